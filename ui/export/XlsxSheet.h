#pragma once

#include "XlsxBook.h"
#include "base/ScheduleTable.h"

#include <string>
#include <vector>

// One sheet being written: cells by kind (amounts as numbers in "0.00",
// dates as date cells where a spreadsheet can hold them), each column as
// wide as its longest cell in characters, a Chinese character counting two.
class XlsxSheet
{
public:
    XlsxSheet(XlsxBook &book, lxw_worksheet *worksheet);

    // The title, merged over the columns up to `lastColumn`.
    void title(lxw_row_t row, lxw_col_t lastColumn, const std::string &text);
    // A line of text merged over the columns up to `lastColumn`, broken
    // into as many lines as it needs there: it widens no column.
    void line(lxw_row_t row, lxw_col_t lastColumn, const std::string &text, bool bold = false);
    void text(lxw_row_t row, lxw_col_t column, const std::string &text, bool bold = false);
    void cell(lxw_row_t row, lxw_col_t column, const TableCell &cell, bool bold = false);
    // Cells, or a header's bold texts, from the first column on.
    void cellRow(lxw_row_t row, const std::vector<TableCell> &cells, bool bold = false);
    void headingRow(lxw_row_t row, const std::vector<std::string> &texts);
    // A schedule from `headerRow` on: its header, which stays in view and
    // heads every printed page, its rows and its bold totals. Its rows are
    // written as the file's XML here, each number as the shortest text that
    // reads back as its value, an amount as its shown cents.
    void schedule(lxw_row_t headerRow, const ScheduleTable &table);
    // Printed on A4 upright, as wide as one page, with `footer` (and
    // `header`, where there is one) on every page, in the spreadsheet's
    // codes for headers and footers.
    void printOnA4(const char *footer, const std::string &header = {});

    // The last of `columns` columns, or the first where there are none.
    static lxw_col_t lastColumnOf(std::size_t columns);

    // Sets each column's width to its longest cell and a margin, at most
    // `widest` characters, and the merged lines' heights for those widths.
    void setWidths(double widest);

private:
    void fit(lxw_col_t column, double width);
    void rowXml(std::string &xml, lxw_row_t row, const std::vector<TableCell> &cells);

    XlsxBook &m_book;
    lxw_worksheet *m_worksheet;
    std::vector<double> m_widths;
    struct Line
    {
        lxw_row_t row;
        lxw_col_t lastColumn;
        double width;
    };
    std::vector<Line> m_lines;
};

// What Excel holds in one cell, in characters, and as a column's width.
inline constexpr int XlsxCellCharacterLimit = 32767;
inline constexpr double XlsxWidestColumn = 255;
