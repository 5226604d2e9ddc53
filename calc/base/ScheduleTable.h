#pragma once

#include "base/Cents.h"
#include "base/Extended.h"

#include <chrono>
#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

// A schedule as one table value for everything that hands it on (clipboard,
// CSV, Excel): each cell's text exactly as the grid shows it, with the value
// behind it, so that a figure can never differ between the outputs.

struct TableCell
{
    enum class Kind
    {
        Text,
        Integer, // a count, such as the period number
        Number,  // an input as typed, e.g. the principal "2.5e2" worth 250
        Money,   // an amount, worth the figure shown (ShownMoney)
        Date,    // a day, worth its OLE Automation day number
    };
    Kind kind = Kind::Text;
    std::string text; // UTF-8
    double value = 0;
};

struct TableInput
{
    std::string label; // "按揭本金"
    TableCell value;
    std::string unit; // "元"; may be empty
};

struct ScheduleTable
{
    std::string sheetName = "月供表"; // the workbook's one sheet
    std::string title;
    std::vector<TableInput> inputs;
    std::vector<std::string> header;
    std::vector<std::vector<TableCell>> rows; // one a period
    std::vector<TableCell> totals;
};

TableCell TextCell(std::string text);
TableCell IntegerCell(long long number);
TableCell NumberCell(std::string typed, Extended value);
// An amount worked out in Extended, as the views show it (ShownMoneyText).
TableCell ShownMoneyTableCell(Extended amount, std::string_view decimalSeparator);
// A posted amount: its text exact from the cents, its value the double
// nearest to it.
TableCell CentsTableCell(Cents amount, std::string_view decimalSeparator);
// A day, from its day number or its civil date: DateText's text.
TableCell DateTableCell(TDateTime date);
TableCell DateTableCell(std::chrono::year_month_day date);

// 违约金 is a column only where a prepayment was charged it: put before
// `column` in the header, in each row (blank where the row is charged
// nothing) and in the totals, each amount through `cell`. The table's rows
// are `rows`, one each.
template <typename Row, typename Amount, typename Cell>
void InsertPenaltyColumn(ScheduleTable &table, std::ptrdiff_t column, const std::vector<Row> &rows,
                         Amount Row::*penalty, Amount total, Cell cell)
{
    if (total == 0)
        return;
    table.header.insert(table.header.begin() + column, "违约金");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Amount charged = rows[r].*penalty;
        table.rows[r].insert(table.rows[r].begin() + column,
                             charged != 0 ? cell(charged) : TextCell({}));
    }
    table.totals.insert(table.totals.begin() + column, cell(total));
}

// The header's, the rows' and (with `withTotals`) the totals' texts, row by
// row, as a grid takes them; they view into `table`.
std::vector<std::string_view> GridTexts(const ScheduleTable &table, bool withTotals);

// "按月等额还款" or "按月递减还款"; empty for any other code.
std::string RepayMethodName(int repayMethod);
