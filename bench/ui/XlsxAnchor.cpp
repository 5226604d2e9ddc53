/*
 * Writes a schedule table into a new one-sheet workbook through direct libxlsxwriter calls. One
 * function creates the workbook, its sheet and the shared formats, then moves a single row counter
 * down through title, inputs, header, body and totals. Table values pass through a helper that
 * picks the write call and the format from the cell's kind. The file is complete only after the
 * closing call.
 */
#include "XlsxAnchor.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace {

struct Formats
{
    lxw_format *bold, *title, *money, *boldMoney, *date, *integer;
};

// The bold flag affects Number, Money and Text; an Integer or Date in the totals looks as it does
// in the body.
void Cell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const TableCell &cell,
          const Formats &f, bool bold)
{
    switch (cell.kind) {
    case TableCell::Kind::Integer:
        worksheet_write_number(sheet, row, column, cell.value, f.integer);
        return;
    case TableCell::Kind::Number:
        worksheet_write_number(sheet, row, column, cell.value, bold ? f.bold : nullptr);
        return;
    case TableCell::Kind::Money:
        worksheet_write_number(sheet, row, column, cell.value, bold ? f.boldMoney : f.money);
        return;
    case TableCell::Kind::Date:
        worksheet_write_number(sheet, row, column, cell.value, f.date);
        return;
    case TableCell::Kind::Text:
        if (!cell.text.empty())
            worksheet_write_string(sheet, row, column, cell.text.c_str(), bold ? f.bold : nullptr);
        return;
    }
}

} // namespace

void WriteXlsxCellsAlone(const ScheduleTable &table, const char *path)
{
    // The workbook owns the sheet and the formats, so their pointers are valid only until
    // workbook_close.
    lxw_workbook *workbook = workbook_new(path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "月供表");
    Formats f{workbook_add_format(workbook), workbook_add_format(workbook),
              workbook_add_format(workbook), workbook_add_format(workbook),
              workbook_add_format(workbook), workbook_add_format(workbook)};
    format_set_bold(f.bold);
    format_set_bold(f.title);
    format_set_font_size(f.title, 14);
    format_set_align(f.title, LXW_ALIGN_CENTER);
    format_set_num_format(f.money, "0.00");
    format_set_bold(f.boldMoney);
    format_set_num_format(f.boldMoney, "0.00");
    format_set_num_format(f.date, "yyyy\"年\"m\"月\"d\"日\"");
    format_set_num_format(f.integer, "0");

    // Counting at least one column keeps the unsigned subtraction from wrapping: six headings give
    // 5, none gives 0.
    const auto lastColumn =
        static_cast<lxw_col_t>(std::max<std::size_t>(table.header.size(), 1) - 1);
    lxw_row_t row = 0;
    worksheet_merge_range(sheet, row, 0, row, lastColumn, table.title.c_str(), f.title);
    row += 2;
    for (const TableInput &input : table.inputs) {
        worksheet_write_string(sheet, row, 0, input.label.c_str(), nullptr);
        Cell(sheet, row, 1, input.value, f, false);
        if (!input.unit.empty())
            worksheet_write_string(sheet, row, 2, input.unit.c_str(), nullptr);
        ++row;
    }
    ++row;
    // Kept for the freeze and the repeat below, as row moves on. Counted from 0, four inputs fill
    // rows 2 to 5, row 6 stays blank, the header is row 7 and the body starts at 8.
    const lxw_row_t headerRow = row;
    for (std::size_t column = 0; column < table.header.size(); ++column)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column),
                               table.header[column].c_str(), f.bold);
    ++row;
    for (const std::vector<TableCell> &cells : table.rows) {
        for (std::size_t column = 0; column < cells.size(); ++column)
            Cell(sheet, row, static_cast<lxw_col_t>(column), cells[column], f, false);
        ++row;
    }
    for (std::size_t column = 0; column < table.totals.size(); ++column)
        Cell(sheet, row, static_cast<lxw_col_t>(column), table.totals[column], f, true);
    worksheet_freeze_panes(sheet, headerRow + 1, 0);
    worksheet_repeat_rows(sheet, headerRow, headerRow);
    workbook_close(workbook);
}
