#include "XlsxWriter.h"

#include "OleDate.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Spreadsheets count days as OLE Automation does only from 1 March 1900
// (earlier serials are off by Excel's phantom 29 February 1900), and hold
// none after 31 December 9999.
constexpr double FirstSpreadsheetDay = 61;
constexpr double LastSpreadsheetDay = 2958465;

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
        : m_worksheet(worksheet), m_bold(workbook_add_format(workbook)),
          m_title(workbook_add_format(workbook)), m_money(workbook_add_format(workbook)),
          m_boldMoney(workbook_add_format(workbook)), m_date(workbook_add_format(workbook)),
          m_integer(workbook_add_format(workbook))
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
        worksheet_merge_range(m_worksheet, row, 0, row, lastColumn, text.c_str(), m_title);
    }

    void text(lxw_row_t row, lxw_col_t column, const std::string &text, bool bold = false)
    {
        if (!text.empty())
            worksheet_write_string(m_worksheet, row, column, text.c_str(), bold ? m_bold : nullptr);
        fit(column, TextWidth(text));
    }

    void cell(lxw_row_t row, lxw_col_t column, const TableCell &cell, bool bold = false)
    {
        switch (cell.kind) {
        case TableCell::Kind::Integer:
            worksheet_write_number(m_worksheet, row, column, cell.value, m_integer);
            break;
        case TableCell::Kind::Number:
            worksheet_write_number(m_worksheet, row, column, cell.value, bold ? m_bold : nullptr);
            break;
        case TableCell::Kind::Money:
            worksheet_write_number(m_worksheet, row, column, cell.value,
                                   bold ? m_boldMoney : m_money);
            break;
        case TableCell::Kind::Date:
            if (cell.value >= FirstSpreadsheetDay && cell.value <= LastSpreadsheetDay) {
                worksheet_write_number(m_worksheet, row, column, cell.value, m_date);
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
        for (std::size_t column = 0; column < m_widths.size(); ++column)
            worksheet_set_column(m_worksheet, static_cast<lxw_col_t>(column),
                                 static_cast<lxw_col_t>(column), m_widths[column] + 2, nullptr);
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
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        throw std::runtime_error("the workbook could not be created");
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, "月供表");
    Sheet sheet(workbook, worksheet);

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
    worksheet_repeat_rows(worksheet, headerRow, headerRow);
    worksheet_set_footer(worksheet, "&C第 &P 页，共 &N 页");

    const QByteArray title = documentTitle.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    workbook_set_properties(workbook, &properties);

    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(lxw_strerror(error));
}
