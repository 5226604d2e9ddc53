#include "XlsxWriter.h"

#include "ClerkError.h"
#include "OleDate.h"
#include "SaveErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// Spreadsheets count days as OLE Automation does only from 1 March 1900
// (earlier serials are off by Excel's phantom 29 February 1900), and hold
// none after 31 December 9999.
constexpr double FirstSpreadsheetDay = 61;
constexpr double LastSpreadsheetDay = 2958465;
// What Excel holds: characters in a cell, and a column's width.
constexpr int CellCharacterLimit = 32767;
constexpr double WidestColumn = 255;

[[noreturn]] void Fail(lxw_error error)
{
    QString reason = QString::fromUtf8(lxw_strerror(error)).trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    throw ClerkError(QStringLiteral("Excel 工作簿写入出错（%1）").arg(reason), SaveRemedy);
}

void Check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        Fail(error);
}

template <typename Made> Made *Checked(Made *made)
{
    if (!made)
        Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return made;
}

// A cell's text the sheet refused; too long a text is the clerk's to shorten.
void CheckCell(lxw_error error, lxw_row_t row, lxw_col_t column, const std::string &text)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        char cell[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(cell, row, column);
        throw ClerkError(
            QStringLiteral("单元格 %1 的文字有 %2 个字符，Excel 的一格最多只能存 %3 个字符")
                .arg(QString::fromLatin1(cell))
                .arg(QString::fromStdString(text).toUcs4().size())
                .arg(CellCharacterLimit),
            QStringLiteral("请删去输入中多余的字符后再导出！"));
    }
    Check(error);
}

// Display width in character cells: Chinese characters take two.
double TextWidth(const std::string &utf8)
{
    const QString text = QString::fromStdString(utf8);
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width;
}

class Sheet
{
public:
    Sheet(lxw_workbook *workbook, lxw_worksheet *worksheet)
        : m_worksheet(worksheet), m_bold(Checked(workbook_add_format(workbook))),
          m_title(Checked(workbook_add_format(workbook))),
          m_money(Checked(workbook_add_format(workbook))),
          m_boldMoney(Checked(workbook_add_format(workbook))),
          m_date(Checked(workbook_add_format(workbook))),
          m_integer(Checked(workbook_add_format(workbook)))
    {
        format_set_bold(m_bold);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        format_set_num_format(m_money, "0.00");
        format_set_bold(m_boldMoney);
        format_set_num_format(m_boldMoney, "0.00");
        format_set_num_format(m_date, "yyyy\"年\"m\"月\"d\"日\"");
        format_set_num_format(m_integer, "0");
    }

    void title(lxw_row_t row, lxw_col_t lastColumn, const std::string &text)
    {
        CheckCell(
            worksheet_merge_range(m_worksheet, row, 0, row, lastColumn, text.c_str(), m_title), row,
            0, text);
    }

    void text(lxw_row_t row, lxw_col_t column, const std::string &text, bool bold = false)
    {
        if (!text.empty())
            CheckCell(worksheet_write_string(m_worksheet, row, column, text.c_str(),
                                             bold ? m_bold : nullptr),
                      row, column, text);
        fit(column, TextWidth(text));
    }

    void cell(lxw_row_t row, lxw_col_t column, const TableCell &cell, bool bold = false)
    {
        switch (cell.kind) {
        case TableCell::Kind::Integer:
            Check(worksheet_write_number(m_worksheet, row, column, cell.value, m_integer));
            break;
        case TableCell::Kind::Number:
            Check(worksheet_write_number(m_worksheet, row, column, cell.value,
                                         bold ? m_bold : nullptr));
            break;
        case TableCell::Kind::Money:
            Check(worksheet_write_number(m_worksheet, row, column, cell.value,
                                         bold ? m_boldMoney : m_money));
            break;
        case TableCell::Kind::Date:
            if (cell.value >= FirstSpreadsheetDay && cell.value <= LastSpreadsheetDay) {
                Check(worksheet_write_number(m_worksheet, row, column, cell.value, m_date));
                break;
            }
            [[fallthrough]];
        case TableCell::Kind::Text:
            text(row, column, cell.text, bold);
            return;
        }
        fit(column, TextWidth(cell.text));
    }

    void setWidths()
    {
        // A typed figure of thousands of digits would ask for more than a
        // column can be.
        for (std::size_t column = 0; column < m_widths.size(); ++column)
            Check(worksheet_set_column(m_worksheet, static_cast<lxw_col_t>(column),
                                       static_cast<lxw_col_t>(column),
                                       std::min(m_widths[column] + 2, WidestColumn), nullptr));
    }

private:
    void fit(lxw_col_t column, double width)
    {
        if (m_widths.size() <= column)
            m_widths.resize(column + 1, 0);
        m_widths[column] = std::max(m_widths[column], width);
    }

    lxw_worksheet *m_worksheet;
    lxw_format *m_bold;
    lxw_format *m_title;
    lxw_format *m_money;
    lxw_format *m_boldMoney;
    lxw_format *m_date;
    lxw_format *m_integer;
    std::vector<double> m_widths;
};

} // namespace

void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle)
{
    const QByteArray file = QFile::encodeName(path);
    // The library's own temporary files go beside the workbook, onto the
    // disk whose room decides whether it can be written.
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    // Freed without writing anything unless it gets as far as being closed.
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> workbook(
        Checked(workbook_new_opt(file.constData(), &options)), &lxw_workbook_free);
    lxw_worksheet *worksheet = Checked(workbook_add_worksheet(workbook.get(), "月供表"));
    Sheet sheet(workbook.get(), worksheet);

    const auto lastColumn =
        static_cast<lxw_col_t>(std::max<std::size_t>(table.header.size(), 1) - 1);
    lxw_row_t row = 0;
    sheet.title(row, lastColumn, table.title);
    row += 2;
    for (const TableInput &input : table.inputs) {
        sheet.text(row, 0, input.label);
        sheet.cell(row, 1, input.value);
        sheet.text(row, 2, input.unit);
        ++row;
    }
    ++row;

    const lxw_row_t headerRow = row;
    for (std::size_t column = 0; column < table.header.size(); ++column)
        sheet.text(row, static_cast<lxw_col_t>(column), table.header[column], true);
    ++row;
    for (const std::vector<TableCell> &cells : table.rows) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            sheet.cell(row, static_cast<lxw_col_t>(column), cells[column]);
        ++row;
    }
    for (std::size_t column = 0; column < table.totals.size(); ++column)
        sheet.cell(row, static_cast<lxw_col_t>(column), table.totals[column], true);

    sheet.setWidths();
    worksheet_freeze_panes(worksheet, headerRow + 1, 0);
    worksheet_set_paper(worksheet, 9); // A4
    worksheet_set_portrait(worksheet);
    worksheet_fit_to_pages(worksheet, 1, 0);
    Check(worksheet_repeat_rows(worksheet, headerRow, headerRow));
    Check(worksheet_set_footer(worksheet, "&C第 &P 页，共 &N 页"));

    const QByteArray title = documentTitle.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    Check(workbook_set_properties(workbook.get(), &properties));

    // Closing writes the file and frees the workbook, whatever it returns.
    // The library's failures at the disk leave the system's reason in errno.
    errno = 0;
    const lxw_error error = workbook_close(workbook.release());
    const int cause = errno;
    switch (error) {
    case LXW_NO_ERROR:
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
    Fail(error);
}
