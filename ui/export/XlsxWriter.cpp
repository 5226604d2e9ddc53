#include "XlsxWriter.h"

#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <algorithm>

void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle)
{
    XlsxBook book(path);
    lxw_worksheet *worksheet = book.addSheet("月供表");
    XlsxSheet sheet(book, worksheet);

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

    // A typed figure of thousands of digits would ask for more than a
    // column can be.
    sheet.setWidths(XlsxWidestColumn);
    worksheet_freeze_panes(worksheet, headerRow + 1, 0);
    worksheet_set_paper(worksheet, 9); // A4
    worksheet_set_portrait(worksheet);
    worksheet_fit_to_pages(worksheet, 1, 0);
    XlsxCheck(worksheet_repeat_rows(worksheet, headerRow, headerRow));
    XlsxCheck(worksheet_set_footer(worksheet, "&C第 &P 页，共 &N 页"));

    book.setTitle(documentTitle);
    book.close();
}
