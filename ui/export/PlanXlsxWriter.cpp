/*
 * Writes a workbook with the summary as its first sheet, followed by one sheet for each schedule.
 * Each sheet is filled from the top down with a running row counter, then gets its column widths
 * and print setup. The book is closed last, after the sheets and the document title.
 */
#include "PlanXlsxWriter.h"

#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <algorithm>

namespace {

// Text for a printed page's header or footer, where "&" starts a code.
std::string HeaderText(const std::string &text)
{
    // "A&B" becomes "A&&B", which prints as a single "&".
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

void SetUpPrinting(XlsxSheet &sheet, const SummaryTable &summary)
{
    // "&L" and "&R" put the title on the left and the customer on the right. They are added
    // outside HeaderText(), which would double their "&" and turn them into plain text.
    std::string header = "&L" + HeaderText(summary.title);
    if (!summary.customer.empty())
        header += "&R" + HeaderText(summary.customer);
    sheet.printOnA4("&C第 &P 页／共 &N 页", header);
}

void WriteSummary(XlsxBook &book, const SummaryTable &summary)
{
    XlsxSheet sheet(book, book.addSheet("汇总"));
    // Full-width lines run to the last column of the wider of the two tables.
    const lxw_col_t last = XlsxSheet::lastColumnOf(
        std::max(summary.loanHeader.size(), summary.comparisonHeader.size()));
    lxw_row_t row = 0;
    sheet.title(row++, last, summary.title);
    if (!summary.customer.empty())
        sheet.line(row++, last, summary.customer);
    for (const std::string &line : summary.heading)
        sheet.line(row++, last, line);
    // Moving the counter without writing leaves a blank row between blocks. Since the customer
    // line and the lists vary in length, no block has a fixed row.
    ++row;

    sheet.headingRow(row++, summary.loanHeader);
    for (const std::vector<TableCell> &loan : summary.loans)
        sheet.cellRow(row++, loan);
    ++row;

    sheet.line(row++, last, summary.eventsCaption, true);
    for (const std::string &event : summary.events)
        sheet.line(row++, last, event);
    ++row;

    sheet.headingRow(row++, summary.comparisonHeader);
    for (const std::vector<TableCell> &figures : summary.comparison)
        sheet.cellRow(row++, figures);
    ++row;
    for (const std::string &note : summary.notes)
        sheet.line(row++, last, note);

    sheet.setWidths(PlanWidestColumn);
    SetUpPrinting(sheet, summary);
}

void WriteSchedule(XlsxBook &book, const PlanSheet &schedule, const SummaryTable &summary)
{
    XlsxSheet sheet(book, book.addSheet(schedule.name));
    const ScheduleTable &table = schedule.table;
    const lxw_col_t last = XlsxSheet::lastColumnOf(table.header.size());
    lxw_row_t row = 0;
    sheet.title(row++, last, table.title);
    if (!summary.customer.empty())
        sheet.line(row++, last, summary.customer);
    sheet.line(row++, last, schedule.caption, true);
    // The extra 1 leaves a blank row under the caption. With a customer, rows 0 to 2 are taken and
    // the table starts at row 4; without one it starts at 3.
    sheet.schedule(row + 1, table);

    sheet.setWidths(PlanWidestColumn);
    SetUpPrinting(sheet, summary);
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
