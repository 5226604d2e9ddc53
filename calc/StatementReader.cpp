/*
 * Reads a bank's repayment statement from pasted text, from bytes in memory or from a file, and
 * returns either the statement or a message saying why it was refused. The leading bytes choose
 * the path: an OLE signature leads to the workbook reader, anything else is decoded to UTF-8 and
 * read as text. Both paths look for a header row, map its cells to columns and pass the rows below
 * to readRows. Text must settle its separator at the header first, because every later row is
 * split by it.
 */
#include "StatementReader.h"

#include "NumberText.h"
#include "StatementColumns.h"
#include "StatementRows.h"
#include "StatementValues.h"
#include "TextEncoding.h"
#include "TextTable.h"
#include "XlsTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>

namespace Reconcile {

namespace {

// Tested on the raw bytes and again on the decoded text, since decoding can lengthen it: a Chinese
// character of two bytes in GB18030 takes three in UTF-8.
constexpr std::size_t MaxTextBytes = 16 * 1024 * 1024;
constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;
// A header further down than this is not found, and the text is refused.
constexpr std::size_t HeaderSearchLines = 100;
// Far longer than any header or row a bank prints; longer lines are no statement.
constexpr std::size_t MaxLineBytes = 16 * 1024;
// Lines below the header, totals and notes included.
constexpr std::size_t MaxTextLines = 4 * MaxStatementRows;
constexpr std::size_t MaxSheetRows = MaxTextLines;
// The first eight bytes of an OLE compound file, the container of .xls workbooks.
constexpr std::string_view OleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// An .xlsx file is a ZIP archive, so it starts with these bytes.
constexpr std::string_view ZipSignature = "PK\x03\x04";

StatementReading refusal(std::string message)
{
    return {std::nullopt, std::move(message)};
}

bool contains(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

struct Header
{
    std::size_t line = 0;
    Separator separator = Separator::Tab;
};

// The first line that reads as a header with some separator; on one line tabs
// win over commas, and commas over spaces.
std::optional<Header> findHeader(const std::vector<std::string_view> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > MaxLineBytes)
            continue;
        for (const Separator separator : {Separator::Tab, Separator::Comma, Separator::Spaces}) {
            // Without its separator a line would be a single cell, so tab and comma are tried only
            // where they occur. Spaces are tried on every line that gets this far.
            if ((separator == Separator::Tab && !contains(lines[i], '\t')) ||
                (separator == Separator::Comma && !contains(lines[i], ',')))
                continue;
            const StatementColumns columns = columnsOf(splitLine(lines[i], separator));
            // A date column by itself does not make a header, so a title line that mentions a date
            // is passed over.
            if (columns[Column::Date] && columns.found() >= 2)
                return Header{i, separator};
        }
    }
    return std::nullopt;
}

// No separator is known here, so one is guessed for each line. Overlong lines are cut, not
// skipped, so that row numbers still match the text.
std::string noHeaderMessage(const std::vector<std::string_view> &lines)
{
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].substr(0, MaxLineBytes);
        const Separator separator = contains(line, '\t')  ? Separator::Tab
                                    : contains(line, ',') ? Separator::Comma
                                                          : Separator::Spaces;
        rows.push_back(TableRow{static_cast<int>(i + 1), splitLine(line, separator)});
    }
    return headerProblem(rows);
}

std::string lineText(int number)
{
    return "第 " + std::to_string(number) + " 行";
}

// A row below the header, split as the header is. Space-aligned rows may
// leave a column blank; then their cells go under the header's columns by
// where they stand.
std::optional<std::string> rowBelow(std::string_view line, Separator separator,
                                    std::size_t headerWidth, const std::vector<PlacedCell> &header,
                                    TableRow &row)
{
    // The result is a message on failure and nothing on success. row.line must already be set,
    // since the messages quote it.
    if (line.size() > MaxLineBytes)
        return lineText(row.line) + "过长（超过 16 KB）：请检查粘贴或打开的是否是还款明细。";
    if (separator != Separator::Spaces) {
        row.cells = splitLine(line, separator);
        // 3,497.46 unquoted in a CSV line would read as 3 and a stray 497.46:
        // a cell past the header, or more filled cells than it has columns.
        const auto filled = [](const Cell &cell) { return !isBlankCell(cell.text); };
        // (No more filled cells than cells: a row as wide as the header holds.)
        const bool overflows =
            row.cells.size() > headerWidth &&
            (std::any_of(row.cells.begin() + static_cast<long>(headerWidth), row.cells.end(),
                         filled) ||
             static_cast<std::size_t>(std::count_if(row.cells.begin(), row.cells.end(), filled)) >
                 headerWidth);
        // With three columns, "1,3,497.46,500.00" splits into four cells and the filled fourth one
        // is refused. "1,500.00,400.00,," has five cells but passes, as the extra ones are blank.
        if (overflows && separator == Separator::Comma)
            return lineText(row.line) + "比表头多出几项：金额中的千位分隔符请加引号（如 "
                                        "\"3,497.46\"），或改用制表符分隔。";
        if (overflows)
            return lineText(row.line) + "比表头多出几项：请检查这一行的制表符。";
        return std::nullopt;
    }
    std::vector<PlacedCell> placed = placedCells(line);
    // As many cells as the header has are taken in order. A lone cell, such as a note, is kept as
    // it is without being placed under a column.
    if (placed.size() == header.size() || placed.size() <= 1) {
        for (PlacedCell &cell : placed)
            row.cells.push_back(Cell{std::move(cell.text), {}});
    } else if (auto cells = alignUnder(header, placed)) {
        row.cells = std::move(*cells);
    } else {
        return lineText(row.line) + "与表头对不齐：请用制表符或逗号分隔各列后再粘贴。";
    }
    return std::nullopt;
}

StatementReading readXls(const std::string &path)
{
    const XlsWorkbook workbook = readXlsWorkbook(path, MaxSheetRows);
    if (!workbook.message.empty())
        return refusal(workbook.message);
    // The first sheet with a header decides the result: if readRows refuses its rows, later sheets
    // are not tried.
    for (const std::vector<TableRow> &sheet : workbook.sheets) {
        if (const auto header = headerRow(sheet)) {
            const std::vector<TableRow> below(sheet.begin() + static_cast<long>(*header) + 1,
                                              sheet.end());
            return readRows(columnsOf(sheet[*header].cells), below, workbook.system1904);
        }
    }
    // With no header on any sheet, the message describes the first sheet only.
    return refusal(
        headerProblem(workbook.sheets.empty() ? std::vector<TableRow>{} : workbook.sheets.front()));
}

// libfreexl reads only from a path, so bytes handed over go through a file of
// our own for the moment it takes.
StatementReading readXlsBytes(std::string_view bytes)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::random_device random;
    // Two random numbers in the name make it unlikely that two readings at once share a file.
    const std::filesystem::path path =
        folder / ("mivo-statement-" + std::to_string(random()) + std::to_string(random()) + ".xls");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out write errors while they can still be reported; a failed lookup of
        // the temporary folder gets the same message. The enclosing block then closes the file
        // before readXls opens it by path.
        if (error || !out.flush())
            return refusal("无法打开这个 .xls 文件：临时文件夹不可写，请检查磁盘空间后再试。");
    }
    StatementReading reading = readXls(path.string());
    // A failed removal is ignored and leaves the reading as it is.
    std::filesystem::remove(path, error);
    return reading;
}

// Some online banks' "Excel" exports are web pages named .xls.
bool isWebPage(std::string_view text)
{
    // Only the first 1024 bytes are searched, in lower case so that <HTML and <Table match too.
    std::string start(text.substr(0, 1024));
    std::transform(start.begin(), start.end(), start.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return start.find("<html") != std::string::npos || start.find("<table") != std::string::npos;
}

// The order matters: the ZIP test needs the raw bytes and comes before decoding, which could
// otherwise blame the encoding, while the web page test needs decoded text.
StatementReading readDecoded(std::string_view bytes)
{
    if (bytes.substr(0, ZipSignature.size()) == ZipSignature)
        return refusal("这是 .xlsx 或其他压缩格式的文件：请在表格程序中另存为 .xls 或 CSV "
                       "文件后再打开。");
    if (bytes.size() > MaxTextBytes)
        return refusal("内容过大（超过 16 MB）：请只粘贴或打开一笔贷款的还款明细。");
    const std::optional<std::string> text = decodeToUtf8(bytes);
    if (!text)
        return refusal("文件的编码无法识别（既不是 UTF-8，也不是 GB18030）：请在表格程序中另存为 "
                       "UTF-8 的 CSV 文件后再打开。");
    if (isWebPage(*text))
        return refusal("这是网页（HTML）格式的文件，只是名为 .xls：请在表格程序中打开后另存为 .xls "
                       "或 CSV 文件再打开。");
    return readStatementText(*text);
}

} // namespace

StatementReading readStatementText(std::string_view text)
{
    if (text.size() > MaxTextBytes)
        return refusal("内容过大（超过 16 MB）：请只粘贴或打开一笔贷款的还款明细。");
    // A byte order mark left in place would stick to the first header cell and could hide its
    // name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size() && lines.size() < HeaderSearchLines;)
        lines.push_back(nextLine(text, pos));
    const std::optional<Header> header = findHeader(lines);
    if (!header)
        return refusal(noHeaderMessage(lines));
    const std::string_view headerLine = lines[header->line];
    const std::vector<Cell> headerCells = splitLine(headerLine, header->separator);
    const StatementColumns columns = columnsOf(headerCells);
    // A spreadsheet's export pads the header with empty cells; they are no columns.
    std::size_t headerWidth = headerCells.size();
    // "日期,本金,利息,," splits into five cells but counts as three columns.
    while (headerWidth > 0 && isBlankCell(headerCells[headerWidth - 1].text))
        --headerWidth;
    const std::vector<PlacedCell> placedHeader = header->separator == Separator::Spaces
                                                     ? placedCells(headerLine)
                                                     : std::vector<PlacedCell>{};
    // The search may have read up to 100 lines ahead, so the position is worked out again from
    // where the header's view lies in the text. This relies on the lines being views into text,
    // taken after the byte order mark was dropped.
    std::size_t pos = static_cast<std::size_t>(headerLine.data() - text.data()) + headerLine.size();
    nextLine(text, pos); // past the header's end of line
    std::vector<TableRow> rows;
    // Numbers count from 1 as an editor shows them: a header at index 0 makes the next line number
    // 2. Blank lines are skipped but still counted, so messages point to the right line.
    for (int number = static_cast<int>(header->line) + 2; pos < text.size(); ++number) {
        const std::string_view line = nextLine(text, pos);
        if (TrimBlanks(line).empty())
            continue;
        // Tested before adding, so exactly MaxTextLines filled lines are accepted and the next one
        // is refused.
        if (rows.size() == MaxTextLines)
            return refusal("还款记录超过 " + std::to_string(MaxStatementRows) +
                           " 行：请只粘贴或打开一笔贷款的还款明细。");
        TableRow &row = rows.emplace_back(TableRow{number, {}});
        if (auto problem = rowBelow(line, header->separator, headerWidth, placedHeader, row))
            return refusal(std::move(*problem));
    }
    return readRows(columns, rows);
}

StatementReading readStatementBytes(std::string_view bytes)
{
    if (bytes.substr(0, OleSignature.size()) == OleSignature)
        return readXlsBytes(bytes);
    return readDecoded(bytes);
}

// Each check narrows what the next one may meet: only a regular file has its size taken and is
// opened, and the size is limited before memory is set aside for it.
StatementReading readStatementFile(const std::filesystem::path &path)
{
    // The cause in our words: the system's own text may be English.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return refusal("文件不存在（可能已被移走、改名或删除）：请重新选择文件。");
    if (std::filesystem::is_directory(status))
        return refusal("这是一个文件夹，不是文件：请打开其中的还款明细文件。");
    if (!std::filesystem::is_regular_file(status))
        return refusal("这不是普通文件：请打开银行导出的还款明细文件。");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return refusal(
            "没有读取这个文件的权限：请把它复制到自己的文件夹，或请管理员开放读取权限。");
    if (size > MaxFileBytes)
        return refusal("文件过大（超过 64 MB）：请只打开一笔贷款的还款明细。");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since its size was taken; only the bytes that arrived are kept.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets eof and fail but not bad, so it passes here; bad means the read itself
    // broke.
    if (in.bad())
        return refusal("文件读到一半出错（磁盘或网络故障）：请把它复制到本机后再打开。");
    // The content decides, not the extension. The workbook reader opens the original path again,
    // which saves the temporary copy that readXlsBytes needs.
    if (bytes.substr(0, OleSignature.size()) == OleSignature)
        return readXls(path.string());
    return readDecoded(bytes);
}

} // namespace Reconcile
