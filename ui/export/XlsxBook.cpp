#include "XlsxBook.h"

#include "ClerkError.h"
#include "SaveErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

void XlsxFail(lxw_error error)
{
    QString reason = QString::fromUtf8(lxw_strerror(error)).trimmed();
    // The reason is set inside brackets, so its closing full stops go: "Failed.." would become
    // "Failed".
    while (reason.endsWith(u'.'))
        reason.chop(1);
    throw ClerkError(QStringLiteral("Excel 工作簿写入出错（%1）").arg(reason), SaveRemedy);
}

void XlsxCheck(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        XlsxFail(error);
}

namespace {

lxw_workbook *Open(const QString &path, QByteArray &folder)
{
    // Handed back to the caller because `tmpdir` takes a writable char pointer, which data() on a
    // kept array supplies.
    folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    return XlsxChecked(workbook_new_opt(QFile::encodeName(path).constData(), &options));
}

// libxlsxwriter stores a number as 16 significant digits, which for many an
// amount is not the decimal its double stands nearest to: 897102.69 is
// stored as "897102.6899999999", which a spreadsheet keeps and shows. Every
// stored number is rewritten as the shortest text that reads back as the
// same double: an amount's own cents. (16 digits read back as the double
// given wherever it is the nearest to a decimal of as many digits or fewer,
// as every amount, count and day is.)
std::string ShortestNumbers(std::string_view xml)
{
    constexpr std::string_view Open = "<v>", Close = "</v>";
    std::string shortened;
    shortened.reserve(xml.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = xml.find(Open, at);
        if (start == std::string_view::npos)
            break;
        const std::size_t textStart = start + Open.size();
        const std::size_t end = xml.find(Close, textStart);
        if (end == std::string_view::npos)
            break;
        shortened.append(xml.substr(at, textStart - at));
        // A shared string's index reads and writes as the same integer.
        const std::string_view text = xml.substr(textStart, end - textStart);
        double value = 0;
        const auto [last, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
        std::array<char, 32> digits{};
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        if (failure == std::errc() && last == text.data() + text.size() &&
            written.ec == std::errc())
            shortened.append(digits.data(), written.ptr);
        else
            shortened.append(text);
        at = end;
    }
    shortened.append(xml.substr(at));
    return shortened;
}

[[noreturn]] void ZipFail(zip_error_t *error)
{
    const int cause = zip_error_code_system(error);
    if (zip_error_system_type(error) == ZIP_ET_SYS && cause != 0)
        throw ClerkError(SaveErrorText(cause), SaveRemedy);
    XlsxFail(LXW_ERROR_ZIP_FILE_OPERATION);
}

// A sheet's XML whole from the archive; nothing where it cannot be read.
std::optional<std::string> EntryText(zip_t *archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    std::string text(stat.size, '\0');
    zip_file_t *entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        return std::nullopt;
    const zip_int64_t read = zip_fread(entry, text.data(), text.size());
    zip_fclose(entry);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        return std::nullopt;
    return text;
}

// Where a sheet's own rows go in among the library's: before its first row
// past them (rows stand in order), or at the end of the sheet's data.
std::size_t RowsInsertPoint(std::string_view xml, lxw_row_t lastRow)
{
    constexpr std::string_view RowStart = "<row r=\"";
    for (std::size_t at = xml.find(RowStart); at != std::string_view::npos;
         at = xml.find(RowStart, at + RowStart.size())) {
        const char *number = xml.data() + at + RowStart.size();
        unsigned long row = 0; // 1-based in the file
        const auto [end, failure] = std::from_chars(number, xml.data() + xml.size(), row);
        if (failure == std::errc() && row > static_cast<unsigned long>(lastRow) + 1)
            return at;
    }
    return xml.find("</sheetData>");
}

// Gives up on the archive: its error becomes the clerk's, and it is left
// unwritten.
[[noreturn]] void ArchiveFail(zip_t *archive)
{
    zip_error_t copy;
    zip_error_init(&copy);
    zip_error_set(&copy, zip_error_code_zip(zip_get_error(archive)),
                  zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    ZipFail(&copy);
}

// One sheet's part anew: its numbers as ShortestNumbers writes them, and the
// rows it wrote itself in their place.
void RemakeSheet(zip_t *archive, std::size_t sheet, const XlsxBook::SheetRows &rows)
{
    // The library names its sheets' parts in the order they were added.
    const std::string name = "xl/worksheets/sheet" + std::to_string(sheet + 1) + ".xml";
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0)
        ArchiveFail(archive);
    const std::optional<std::string> text = EntryText(archive, zip_uint64_t(index));
    if (!text)
        ArchiveFail(archive);
    std::string xml = ShortestNumbers(*text);
    if (!rows.xml.empty()) {
        const std::size_t at = RowsInsertPoint(xml, rows.lastRow);
        if (at == std::string::npos)
            ArchiveFail(archive);
        xml.insert(at, rows.xml);
    }
    void *copy = std::malloc(xml.size());
    if (!copy)
        ArchiveFail(archive);
    std::memcpy(copy, xml.data(), xml.size());
    zip_source_t *part = zip_source_buffer(archive, copy, xml.size(), 1);
    if (!part) {
        std::free(copy);
        ArchiveFail(archive);
    }
    // Added anew, not replaced: libzip keeps its default, slowest deflate
    // for a part replaced by one of the same method. The parts' order means
    // nothing to a spreadsheet.
    const zip_int64_t added = zip_delete(archive, zip_uint64_t(index)) == 0
                                  ? zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8)
                                  : -1;
    if (added < 0) {
        zip_source_free(part);
        ArchiveFail(archive);
    }
    // The fastest deflate: a schedule's rows are the bulk of the file, and
    // its time is the clerk's wait.
    if (zip_set_file_compression(archive, zip_uint64_t(added), ZIP_CM_DEFLATE, 1) != 0)
        ArchiveFail(archive);
}

// What a closed archive wrote into its in-memory source.
QByteArray SourceBytes(zip_source_t *source)
{
    QByteArray written;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(source) != 0)
        ZipFail(zip_source_error(source));
    written.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(source, written.data(), stat.size);
    zip_source_close(source);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        ZipFail(zip_source_error(source));
    return written;
}

// The workbook at `path` again, each sheet remade (RemakeSheet): the archive
// is remade in memory, the other parts copied as they are, and written over
// the same file, which stays the one a StagedFile syncs and renames.
void RemakeSheets(const QString &path, const std::vector<XlsxBook::SheetRows> &sheetRows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ClerkError(SaveErrorText(EIO), SaveRemedy);
    const QByteArray packed = file.readAll();
    file.close();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(packed.constData(), zip_uint64_t(packed.size()), 0, &error);
    if (!source)
        ZipFail(&error);
    zip_t *archive = zip_open_from_source(source, 0, &error);
    if (!archive) {
        zip_source_free(source);
        ZipFail(&error);
    }
    // The source outlives the archive: it holds the remade workbook.
    zip_source_keep(source);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> remade(source, &zip_source_free);
    for (std::size_t sheet = 0; sheet < sheetRows.size(); ++sheet)
        RemakeSheet(archive, sheet, sheetRows[sheet]);
    if (zip_close(archive) != 0)
        ArchiveFail(archive);
    const QByteArray written = SourceBytes(source);

    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(written) != written.size() || !file.flush())
        throw ClerkError(SaveErrorText(errno != 0 ? errno : EIO), SaveRemedy);
}

} // namespace

XlsxBook::XlsxBook(const QString &path)
    : m_path(path), m_workbook(Open(path, m_folder), &lxw_workbook_free)
{
    lxw_workbook *book = m_workbook.get();
    const auto format = [book] { return XlsxChecked(workbook_add_format(book)); };
    bold = format();
    format_set_bold(bold);
    title = format();
    format_set_bold(title);
    format_set_font_size(title, 14);
    format_set_align(title, LXW_ALIGN_CENTER);
    money = format();
    format_set_num_format(money, "0.00");
    boldMoney = format();
    format_set_bold(boldMoney);
    format_set_num_format(boldMoney, "0.00");
    date = format();
    format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
    integer = format();
    format_set_num_format(integer, "0");
    wrapped = format();
    format_set_text_wrap(wrapped);
    format_set_align(wrapped, LXW_ALIGN_VERTICAL_TOP);
    boldWrapped = format();
    format_set_bold(boldWrapped);
    format_set_text_wrap(boldWrapped);
    format_set_align(boldWrapped, LXW_ALIGN_VERTICAL_TOP);
}

lxw_worksheet *XlsxBook::addSheet(const std::string &name)
{
    lxw_worksheet *sheet = XlsxChecked(workbook_add_worksheet(m_workbook.get(), name.c_str()));
    m_sheets.push_back(sheet);
    m_sheetRows.emplace_back();
    return sheet;
}

int XlsxBook::styleOf(lxw_format *format) const
{
    // The library numbers a format on its first use, for its styles part.
    return format ? lxw_format_get_xf_index(format) : 0;
}

void XlsxBook::addRows(const lxw_worksheet *sheet, lxw_row_t lastRow, std::string xml)
{
    for (std::size_t index = 0; index < m_sheets.size(); ++index) {
        if (m_sheets[index] == sheet) {
            m_sheetRows[index] = {lastRow, std::move(xml)};
            return;
        }
    }
}

void XlsxBook::setTitle(const QString &title)
{
    const QByteArray text = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(text.constData());
    XlsxCheck(workbook_set_properties(m_workbook.get(), &properties));
}

void XlsxBook::close()
{
    // Closing writes the file and frees the workbook, whatever it returns.
    // The library's failures at the disk leave the system's reason in errno.
    errno = 0;
    const lxw_error error = workbook_close(m_workbook.release());
    const int cause = errno;
    switch (error) {
    case LXW_NO_ERROR:
        RemakeSheets(m_path, m_sheetRows);
        return;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (cause != 0)
            throw ClerkError(SaveErrorText(cause), SaveRemedy);
        break;
    default:
        break;
    }
    XlsxFail(error);
}
