#include "XlsxWriter.h"

#include "XlsxBook.h"
#include "XlsxSheet.h"

void WriteXlsx(const ScheduleTable &table, const QString &path, const QString &documentTitle)
{
    XlsxBook book(path);
    XlsxSheet sheet(book, book.addSheet(table.sheetName));

    const lxw_col_t lastColumn = XlsxSheet::lastColumnOf(table.header.size());
    lxw_row_t row = 0;
    sheet.title(row, lastColumn, table.title);
    row += 2;
    for (const TableInput &input : table.inputs) {
        sheet.text(row, 0, input.label);
        sheet.cell(row, 1, input.value);
        sheet.text(row, 2, input.unit);
        ++row;
    }
    sheet.schedule(row + 1, table);

    // A typed figure of thousands of digits would ask for more than a
    // column can be.
    sheet.setWidths(XlsxWidestColumn);
    sheet.printOnA4("&C第 &P 页，共 &N 页");

    book.setTitle(documentTitle);
    book.close();
}
