#include "PlanXlsxWriter.h"

#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <algorithm>

namespace {

// Text for a printed page's header or footer, where "&" starts a code.
std::string HeaderText(const std::string &text)
{
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

void SetUpPrinting(lxw_worksheet *worksheet, const SummaryTable &summary)
{
    worksheet_set_paper(worksheet, 9); // A4
    worksheet_set_portrait(worksheet);
    worksheet_fit_to_pages(worksheet, 1, 0);
    std::string header = "&L" + HeaderText(summary.title);
    if (!summary.customer.empty())
        header += "&R" + HeaderText(summary.customer);
    XlsxCheck(worksheet_set_header(worksheet, header.c_str()));
    XlsxCheck(worksheet_set_footer(worksheet, "&C第 &P 页／共 &N 页"));
}

lxw_col_t LastColumn(std::size_t columns)
{
    return static_cast<lxw_col_t>(std::max<std::size_t>(columns, 1) - 1);
}

void WriteRow(XlsxSheet &sheet, lxw_row_t row, const std::vector<TableCell> &cells,
              bool bold = false)
{
    for (std::size_t column = 0; column < cells.size(); ++column)
        sheet.cell(row, static_cast<lxw_col_t>(column), cells[column], bold);
}

void WriteHeader(XlsxSheet &sheet, lxw_row_t row, const std::vector<std::string> &header)
{
    for (std::size_t column = 0; column < header.size(); ++column)
        sheet.text(row, static_cast<lxw_col_t>(column), header[column], true);
}

void WriteSummary(XlsxBook &book, const SummaryTable &summary)
{
    lxw_worksheet *worksheet = book.addSheet("汇总");
    XlsxSheet sheet(book, worksheet);
    const lxw_col_t last =
        LastColumn(std::max(summary.loanHeader.size(), summary.comparisonHeader.size()));
    lxw_row_t row = 0;
    sheet.title(row++, last, summary.title);
    if (!summary.customer.empty())
        sheet.line(row++, last, summary.customer);
    for (const std::string &line : summary.heading)
        sheet.line(row++, last, line);
    ++row;

    WriteHeader(sheet, row++, summary.loanHeader);
    for (const std::vector<TableCell> &loan : summary.loans)
        WriteRow(sheet, row++, loan);
    ++row;

    sheet.line(row++, last, summary.eventsCaption, true);
    for (const std::string &event : summary.events)
        sheet.line(row++, last, event);
    ++row;

    WriteHeader(sheet, row++, summary.comparisonHeader);
    for (const std::vector<TableCell> &figures : summary.comparison)
        WriteRow(sheet, row++, figures);
    ++row;
    for (const std::string &note : summary.notes)
        sheet.line(row++, last, note);

    sheet.setWidths(PlanWidestColumn);
    SetUpPrinting(worksheet, summary);
}

void WriteSchedule(XlsxBook &book, const PlanSheet &schedule, const SummaryTable &summary)
{
    lxw_worksheet *worksheet = book.addSheet(schedule.name);
    XlsxSheet sheet(book, worksheet);
    const ScheduleTable &table = schedule.table;
    const lxw_col_t last = LastColumn(table.header.size());
    lxw_row_t row = 0;
    sheet.title(row++, last, table.title);
    if (!summary.customer.empty())
        sheet.line(row++, last, summary.customer);
    sheet.line(row++, last, schedule.caption, true);
    ++row;

    const lxw_row_t headerRow = row;
    WriteHeader(sheet, row++, table.header);
    for (const std::vector<TableCell> &cells : table.rows)
        WriteRow(sheet, row++, cells);
    WriteRow(sheet, row, table.totals, true);

    sheet.setWidths(PlanWidestColumn);
    worksheet_freeze_panes(worksheet, headerRow + 1, 0);
    XlsxCheck(worksheet_repeat_rows(worksheet, headerRow, headerRow));
    SetUpPrinting(worksheet, summary);
}

} // namespace

void WritePlanXlsx(const PlanWorkbook &workbook, const QString &path, const QString &documentTitle)
{
    XlsxBook book(path);
    WriteSummary(book, workbook.summary);
    for (const PlanSheet &schedule : workbook.schedules)
        WriteSchedule(book, schedule, workbook.summary);
    book.setTitle(documentTitle);
    book.close();
}
