/*
 * Reads the bytes of an .xlsx file into the rows of one worksheet: the first that the caller's
 * help takes for a statement, or else the first worksheet of all. The bytes are opened as a zip
 * archive, whose parts are unpacked and parsed as XML; the relationships lead from the package to
 * the workbook and from there to its strings, styles and sheets. Strings and styles are read
 * before the sheets, as cells refer to both by index. Limits are checked along the way, and a
 * failure at any depth throws a Refusal, which parseXlsxSheet turns into the result's message.
 */
#include "statement/XlsxParser.h"

#include "statement/XlsxDateFormats.h"
#include "statement/XlsxPartNames.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <zip.h>

namespace Reconcile {

namespace {

// The bounds of the format itself: a reference past them means a damaged file, while passing the
// caller's XlsxLimits means a table too large.
constexpr int ExcelRows = 1048576;
constexpr int ExcelColumns = 16384;

const char *const Unreadable =
    "无法读取这个 .xlsx 文件（已损坏，或不是 Excel 工作簿）：请在表格程序中"
    "重新另存为 .xlsx 或 CSV 文件后再打开。";
const char *const Locked = "这个 .xlsx 文件设有密码：请在表格程序中去掉密码、另存后再打开。";

// Why a workbook is not read, thrown from deep in the reading.
struct Refusal
{
    std::string message;
};

// Being [[noreturn]], it lets callers use a value straight after the check that would have refused
// it.
[[noreturn]] void refuse(std::string message)
{
    throw Refusal{std::move(message)};
}

[[noreturn]] void tooLarge(const std::string &what)
{
    refuse("表格过大（" + what + "）：请在表格程序中只留下这笔贷款的还款明细，另存后再打开。");
}

// Whole megabytes, rounded down: 67108864 bytes give "64 MB".
std::string megabytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

// The name after a namespace prefix: spreadsheet XML may be written "x:row".
std::string_view localName(const pugi::xml_node &node)
{
    // The view points into the XML tree and is good only while the tree lives.
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child of that name, or an empty node. pugixml lets an empty node be asked for children
// and text, giving nothing, so calls can be nested without a check at each level.
pugi::xml_node child(const pugi::xml_node &node, std::string_view name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (localName(c) == name)
            return c;
    }
    return {};
}

// An attribute by its local name: relationship ids are "r:id".
std::string_view attribute(const pugi::xml_node &node, std::string_view name)
{
    // A missing attribute and an empty one look alike to the caller: both give an empty view.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view key = a.name();
        const std::size_t colon = key.find(':');
        if (colon != std::string_view::npos)
            key.remove_prefix(colon + 1);
        if (key == name)
            return a.value();
    }
    return {};
}

// The whole text must be the number: "12a", " 12", "+12" and an empty text give nothing. "-1" is
// accepted, so callers check the range themselves.
std::optional<long> wholeNumber(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The zip archive in memory, each part unpacked within the limits.
class Archive
{
public:
    Archive(std::string_view bytes, const XlsxLimits &limits) : m_limits(limits)
    {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer with the caller: libzip reads from it without freeing it, so
        // `bytes` must outlive the archive.
        zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source)
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // An opened archive owns its source; when opening fails the source is still ours to free.
        if (source && !m_zip)
            zip_source_free(source);
        zip_error_fini(&error);
        if (!m_zip)
            refuse(Unreadable);
    }
    // Closes without writing anything back.
    ~Archive() { zip_discard(m_zip); }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool has(const std::string &name) const { return indexOf(name) >= 0; }

    // The part's bytes; nothing when the archive has no such part.
    std::optional<std::string> part(const std::string &name)
    {
        const zip_int64_t index = indexOf(name);
        if (index < 0)
            return std::nullopt;
        zip_file_t *file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            const int code = zip_error_code_zip(zip_get_error(m_zip));
            // Encryption has its own message, as the clerk can remove a password but not mend a
            // damaged file.
            refuse(code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ||
                           code == ZIP_ER_ENCRNOTSUPP
                       ? Locked
                       : Unreadable);
        }
        // Closes the part on every way out, also when a refusal is thrown from the loop below.
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> open(file, zip_fclose);
        // The sizes the archive declares may lie: what is unpacked is counted.
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0)
                refuse(Unreadable);
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            m_unpacked += static_cast<std::size_t>(got);
            // Checked after each read, so that at most one buffer of 64 KB is unpacked beyond a
            // limit.
            if (bytes.size() > m_limits.partBytes)
                tooLarge("其中一部分解压后超过 " + megabytes(m_limits.partBytes));
            if (m_unpacked > m_limits.totalBytes)
                tooLarge("解压后超过 " + megabytes(m_limits.totalBytes));
        }
        return bytes;
    }

private:
    // Part names are not case sensitive.
    zip_int64_t indexOf(const std::string &name) const
    {
        return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    }

    const XlsxLimits &m_limits;
    zip_t *m_zip = nullptr;
    // Adds up over all parts read from this archive; a part read twice counts twice.
    std::size_t m_unpacked = 0;
};

// A part's XML tree; the tags are counted first, so that the tree's size
// follows what the limits let by.
class Xml
{
public:
    Xml(std::string bytes, const XlsxLimits &limits) : m_bytes(std::move(bytes))
    {
        // A tag or an attribute is a node of the tree: '<' and '=' count them.
        const auto count = [&](char c) {
            return static_cast<std::size_t>(std::count(m_bytes.begin(), m_bytes.end(), c));
        };
        // Counts too many rather than too few: closing tags and any '=' in the text are included.
        // `<c r="A1"><v>5</v></c>` has four '<' and one '='. Each of the two counts has the whole
        // limit to itself.
        if (count('<') > limits.marks || count('=') > limits.marks)
            tooLarge("其中一部分超过 " + std::to_string(limits.marks) + " 个标记");
        const pugi::xml_parse_result parsed =
            m_document.load_buffer_inplace(m_bytes.data(), m_bytes.size());
        // Kept apart from damage: parseXlsxSheet reports it as a table too large.
        if (parsed.status == pugi::status_out_of_memory)
            throw std::bad_alloc();
        if (!parsed)
            refuse(Unreadable);
    }
    pugi::xml_node root() const { return m_document.document_element(); }

private:
    // Declared before m_document, so that it is destroyed after the tree that points into it.
    std::string m_bytes; // parsed in place: the tree points into it
    pugi::xml_document m_document;
};

struct Relationship
{
    std::string type; // the last word of its type: "worksheet", "sharedStrings"…
    std::string target;
};

// The relationships of `part` by their id; an empty `part` stands for the package itself. A part
// without any gives an empty map, and of two with the same id the later one wins.
std::map<std::string, Relationship> relationships(Archive &archive, const std::string &part,
                                                  const XlsxLimits &limits)
{
    std::map<std::string, Relationship> found;
    std::optional<std::string> bytes = archive.part(relationshipsOf(part));
    if (!bytes)
        return found;
    const Xml xml(std::move(*bytes), limits);
    for (pugi::xml_node r = xml.root().first_child(); r; r = r.next_sibling()) {
        // External targets are not parts of this archive.
        if (localName(r) != "Relationship" || attribute(r, "TargetMode") == "External")
            continue;
        const std::string_view type = attribute(r, "Type");
        const std::size_t slash = type.rfind('/');
        // Only the word after the last slash is kept, so "…/relationships/worksheet" becomes
        // "worksheet" whatever stands before it.
        found[std::string(attribute(r, "Id"))] = Relationship{
            std::string(slash == std::string_view::npos ? type : type.substr(slash + 1)),
            resolvePartName(folderOf(part), attribute(r, "Target"))};
    }
    return found;
}

// A shared or inline string: its text, or its rich text's runs one after
// the other (phonetic guides left out).
std::string stringText(const pugi::xml_node &item)
{
    // Looks at direct children only, so the "t" inside a phonetic guide is not met. Runs "Pay" and
    // "ment" give "Payment".
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        const std::string_view name = localName(c);
        if (name == "t")
            text += c.text().get();
        else if (name == "r")
            text += child(c, "t").text().get();
    }
    return text;
}

std::vector<std::string> sharedStrings(Archive &archive, const std::string &part,
                                       const XlsxLimits &limits)
{
    std::vector<std::string> strings;
    std::optional<std::string> bytes = part.empty() ? std::nullopt : archive.part(part);
    if (!bytes)
        return strings;
    const Xml xml(std::move(*bytes), limits);
    for (pugi::xml_node item = xml.root().first_child(); item; item = item.next_sibling()) {
        // An empty string is kept too: cells refer to strings by their position, and leaving one
        // out would shift all that follow.
        if (localName(item) == "si")
            strings.push_back(stringText(item));
    }
    return strings;
}

// For each cell style (a cell's "s"), whether it shows a date.
std::vector<bool> dateStyles(Archive &archive, const std::string &part, const XlsxLimits &limits)
{
    std::vector<bool> dates;
    std::optional<std::string> bytes = part.empty() ? std::nullopt : archive.part(part);
    if (!bytes)
        return dates;
    const Xml xml(std::move(*bytes), limits);
    // The workbook's own format codes by id. They are gathered first, as the styles below name
    // them by that id.
    std::map<long, bool> ownFormats;
    for (pugi::xml_node f = child(child(xml.root(), "numFmts"), "numFmt"); f;
         f = f.next_sibling()) {
        if (const auto id = wholeNumber(attribute(f, "numFmtId")))
            ownFormats[*id] = isDateFormatCode(attribute(f, "formatCode"));
    }
    for (pugi::xml_node xf = child(child(xml.root(), "cellXfs"), "xf"); xf;
         xf = xf.next_sibling()) {
        // Only real "xf" elements count, since a cell's "s" is the position among them.
        if (localName(xf) != "xf")
            continue;
        // A style without a number format gets 0, which is no built-in date.
        const long id = wholeNumber(attribute(xf, "numFmtId")).value_or(0);
        const auto own = ownFormats.find(id);
        // A format the workbook defines goes before the built-in one of the same id: 14 shows a
        // date unless the workbook gives it a code that does not.
        dates.push_back(own != ownFormats.end() ? own->second : isBuiltInDateFormat(id));
    }
    return dates;
}

struct CellPlace
{
    int row = 0, column = 0; // from 1
};

// "AB12" → row 12, column 28; nothing when it is no cell reference.
std::optional<CellPlace> placeOf(std::string_view reference)
{
    CellPlace place;
    std::size_t i = 0;
    // Letters are digits in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, and "XFD" is 16384, the
    // last column. A fourth letter, a small letter or a "$" is left for the row number, which then
    // fails to parse.
    for (; i < reference.size() && i < 3 && reference[i] >= 'A' && reference[i] <= 'Z'; ++i)
        place.column = place.column * 26 + (reference[i] - 'A' + 1);
    const std::optional<long> row = wholeNumber(reference.substr(i));
    if (i == 0 || !row || *row < 1 || *row > ExcelRows || place.column > ExcelColumns)
        return std::nullopt;
    place.row = static_cast<int>(*row);
    return place;
}

std::string numberText(double value)
{
    char buffer[40];
    // Gives the shortest text that reads back as the same double, whatever the locale: 0.1 stays
    // "0.1". Forty characters are enough for any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct Workbook
{
    // Must be set before cellOf meets a date; it is not owned.
    const XlsxParserHelp *help = nullptr;
    std::vector<std::string> strings;
    std::vector<bool> dateStyle;
    bool system1904 = false;
};

// A cell as the statement reader takes it; an empty cell when it holds nothing.
Cell cellOf(const pugi::xml_node &c, const Workbook &book)
{
    const std::string_view type = attribute(c, "t");
    // Comes first because an inline string is in "is" and has no "v", which the next test would
    // take for an empty cell.
    if (type == "inlineStr")
        return Cell{stringText(child(c, "is")), {}};
    const pugi::xml_node valueNode = child(c, "v");
    // A formula saved without its result ends here too, as an empty cell.
    if (!valueNode)
        return Cell{};
    const std::string_view value = valueNode.text().get();
    if (value.empty())
        return Cell{};
    if (type == "s") {
        const std::optional<long> index = wholeNumber(value);
        // An index with no string behind it means a damaged file; it is refused rather than shown
        // as empty.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= book.strings.size())
            refuse(Unreadable);
        return Cell{book.strings[static_cast<std::size_t>(*index)], {}};
    }
    if (type == "b")
        return Cell{value == "1" ? "TRUE" : "FALSE", {}};
    // "2024-03-05T00:00:00" becomes "2024-03-05"; without a "T" the whole text is kept.
    if (type == "d") // an ISO 8601 date, perhaps with a time after a "T"
        return Cell{std::string(value.substr(0, value.find('T'))), {}};
    if (type == "str" || type == "e")
        return Cell{std::string(value), {}};
    // What is left is a number. Exponents are read, so "1E3" is 1000, but anything after the
    // number refuses the file.
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size())
        refuse(Unreadable);
    const std::optional<long> style = wholeNumber(attribute(c, "s"));
    // A cell without a style, or with one that the styles part lacks, is taken as a plain number.
    const bool isDate = style && *style >= 0 &&
                        static_cast<std::size_t>(*style) < book.dateStyle.size() &&
                        book.dateStyle[static_cast<std::size_t>(*style)];
    if (isDate) {
        // When the help finds no date for the number, the cell falls through and stays a number.
        if (std::optional<std::string> date = book.help->dateText(number, book.system1904))
            return Cell{std::move(*date), {}};
    }
    return Cell{numberText(number), number};
}

std::vector<TableRow> sheetRows(const Xml &xml, const Workbook &book, const std::string &sheetName,
                                const XlsxLimits &limits)
{
    std::vector<TableRow> rows;
    std::size_t cells = 0;
    int lastRow = 0;
    for (pugi::xml_node r = child(child(xml.root(), "sheetData"), "row"); r; r = r.next_sibling()) {
        if (localName(r) != "row")
            continue;
        // A row or cell without its reference follows the one before it.
        const std::string_view rowReference = attribute(r, "r");
        const std::optional<long> number =
            rowReference.empty() ? std::optional<long>(lastRow + 1) : wholeNumber(rowReference);
        // Row numbers must rise, so a repeated or backward row refuses the file; gaps are allowed.
        if (!number || *number <= lastRow || *number > ExcelRows)
            refuse(Unreadable);
        lastRow = static_cast<int>(*number);
        TableRow row{lastRow, {}};
        int lastColumn = 0;
        for (pugi::xml_node c = child(r, "c"); c; c = c.next_sibling()) {
            if (localName(c) != "c")
                continue;
            const std::string_view reference = attribute(c, "r");
            // After a cell at B2, one without a reference is taken as C2.
            std::optional<CellPlace> place =
                reference.empty() ? CellPlace{lastRow, lastColumn + 1} : placeOf(reference);
            if (!place || place->row != lastRow || place->column <= lastColumn)
                refuse(Unreadable);
            lastColumn = place->column;
            Cell cell = cellOf(c, book);
            // Passed over before the limits are applied, so that styled but empty cells far to the
            // right do not make a sheet too large.
            if (cell.text.empty())
                continue;
            // Must come before the resize, which would otherwise make room for up to 16384 cells
            // in a row.
            if (static_cast<std::size_t>(place->column) > limits.columns)
                tooLarge("工作表“" + sheetName + "”超过 " + std::to_string(limits.columns) + " 列");
            // Fills the gap with empty cells, so that a cell's index is its column less one. A
            // cell in column 5 after one in column 2 makes the row five long, with two empty cells
            // between.
            row.cells.resize(static_cast<std::size_t>(place->column));
            row.cells.back() = std::move(cell);
        }
        if (row.cells.empty())
            continue;
        // Counts the filling as well: a row with its only cell in column 5 adds 5.
        cells += row.cells.size();
        if (cells > limits.cells)
            tooLarge("工作表“" + sheetName + "”的内容超过 " + std::to_string(limits.cells) +
                     " 个单元格");
        // Tested before the row is added, so a sheet of exactly limits.rows rows still passes.
        // Rows without text have been dropped by then and do not count.
        if (rows.size() == limits.rows)
            tooLarge("工作表“" + sheetName + "”超过 " + std::to_string(limits.rows) + " 行");
        rows.push_back(std::move(row));
    }
    return rows;
}

// The workbook part, as the package's relationships name it.
std::string workbookPart(Archive &archive, const XlsxLimits &limits)
{
    for (const auto &[id, relationship] : relationships(archive, "", limits)) {
        if (relationship.type == "officeDocument")
            return relationship.target;
    }
    // The usual place, tried when the package does not name its workbook.
    return "xl/workbook.xml";
}

XlsxSheetCells readSheet(std::string_view bytes, const XlsxLimits &limits,
                         const XlsxParserHelp &help)
{
    Archive archive(bytes, limits);
    const std::string bookPart = workbookPart(archive, limits);
    std::optional<std::string> bookBytes = archive.part(bookPart);
    if (!bookBytes) {
        // An OpenDocument file is a zip archive too, and names its kind in "mimetype". The check
        // with has() comes first, as the result of part() is used without a test.
        if (archive.has("mimetype") &&
            archive.part("mimetype")->find("opendocument") != std::string::npos)
            refuse("这是 OpenDocument 格式（.ods）的表格：请在表格程序中另存为 .xlsx 或 CSV "
                   "文件后再打开。");
        refuse("这个压缩文件不是 Excel 工作簿（.xlsx）：请打开银行导出的还款明细（CSV、XLS、"
               "XLSX 或 PDF 文件）。");
    }
    const Xml bookXml(std::move(*bookBytes), limits);
    const std::map<std::string, Relationship> parts = relationships(archive, bookPart, limits);
    // Gives the first match in the order of the ids, or an empty name, which sharedStrings and
    // dateStyles take to mean there is no such part.
    const auto partOfType = [&](std::string_view type) {
        for (const auto &[id, relationship] : parts) {
            if (relationship.type == type)
                return relationship.target;
        }
        return std::string();
    };
    Workbook book;
    book.help = &help;
    const std::string_view date1904 = attribute(child(bookXml.root(), "workbookPr"), "date1904");
    book.system1904 = date1904 == "1" || date1904 == "true";
    book.strings = sharedStrings(archive, partOfType("sharedStrings"), limits);
    book.dateStyle = dateStyles(archive, partOfType("styles"), limits);

    XlsxSheetCells result;
    result.system1904 = book.system1904;
    std::size_t read = 0;
    for (pugi::xml_node s = child(child(bookXml.root(), "sheets"), "sheet"); s;
         s = s.next_sibling()) {
        const auto found = parts.find(std::string(attribute(s, "id")));
        // Chart sheets and other kinds are passed over here and do not count towards the limit on
        // sheets.
        if (localName(s) != "sheet" || found == parts.end() || found->second.type != "worksheet")
            continue;
        // Reached only when one more worksheet follows after limits.sheets of them were read and
        // none was a statement.
        if (read == limits.sheets)
            tooLarge("超过 " + std::to_string(limits.sheets) + " 个工作表仍未找到还款明细的表头");
        ++read;
        std::optional<std::string> sheetBytes = archive.part(found->second.target);
        if (!sheetBytes)
            refuse(Unreadable);
        // The XML tree is a temporary and is gone after this statement; the rows hold copies of
        // their text, so only one sheet's tree is in memory at a time.
        std::vector<TableRow> rows = sheetRows(Xml(std::move(*sheetBytes), limits), book,
                                               std::string(attribute(s, "name")), limits);
        // Ends the search, so the sheets after this one are not unpacked.
        if (help.isStatement(rows)) {
            result.rows = std::move(rows);
            return result;
        }
        // Kept as the answer in case no sheet turns out to be a statement.
        if (read == 1)
            result.rows = std::move(rows);
    }
    if (read == 0)
        refuse(Unreadable);
    return result;
}

} // namespace

// Refusals and a lack of memory come back as a message with no rows; any other exception passes on
// to the caller.
XlsxSheetCells parseXlsxSheet(std::string_view bytes, const XlsxLimits &limits,
                              const XlsxParserHelp &help)
{
    try {
        return readSheet(bytes, limits, help);
    } catch (const Refusal &refusal) {
        return XlsxSheetCells{{}, false, refusal.message};
    } catch (const std::bad_alloc &) {
        XlsxSheetCells sheet;
        sheet.message = "表格过大（读取时内存不够）：请在表格程序中只留下这笔贷款的还款明细，"
                        "另存后再打开。";
        return sheet;
    }
}

} // namespace Reconcile
