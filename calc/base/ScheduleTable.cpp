/*
 * Builds cells that pair a shown text with the number behind it, and flattens a finished table
 * into the run of texts a grid takes.
 */
#include "base/ScheduleTable.h"

#include "base/CentRound.h"
#include "base/OleDate.h"

#include <utility>

TableCell TextCell(std::string text)
{
    return {TableCell::Kind::Text, std::move(text), 0};
}

TableCell IntegerCell(long long number)
{
    return {TableCell::Kind::Integer, std::to_string(number), static_cast<double>(number)};
}

TableCell NumberCell(std::string typed, Extended value)
{
    return {TableCell::Kind::Number, std::move(typed), static_cast<double>(value)};
}

TableCell ShownMoneyTableCell(Extended amount, std::string_view decimalSeparator)
{
    // Text and value both come from the rounded figure: an amount of 0.125 gives "0.12" and 0.12,
    // not 0.125.
    return {TableCell::Kind::Money, ShownMoneyText(amount, decimalSeparator), ShownMoney(amount)};
}

TableCell CentsTableCell(Cents amount, std::string_view decimalSeparator)
{
    // 100.0 is exact, so below 2^53 cents the division rounds just once: 499285 gives the double
    // nearest 4992.85.
    return {TableCell::Kind::Money, CentsText(amount, decimalSeparator),
            static_cast<double>(amount) / 100.0};
}

TableCell DateTableCell(std::chrono::year_month_day date)
{
    // Going through the day number makes text and value name the same day, even for 31 April,
    // which becomes 1 May in both.
    return DateTableCell(DayNumber(date));
}

TableCell DateTableCell(TDateTime date)
{
    return {TableCell::Kind::Date, DateText(date), date};
}

std::vector<std::string_view> GridTexts(const ScheduleTable &table, bool withTotals)
{
    std::vector<std::string_view> texts;
    // The two extra rows are the header and the totals.
    texts.reserve((table.rows.size() + 2) * table.header.size());
    for (const std::string &header : table.header)
        texts.push_back(header);
    for (const std::vector<TableCell> &row : table.rows) {
        for (const TableCell &cell : row)
            texts.push_back(cell.text);
    }
    if (withTotals) {
        for (const TableCell &cell : table.totals)
            texts.push_back(cell.text);
    }
    return texts;
}

std::string RepayMethodName(int repayMethod)
{
    switch (repayMethod) {
    case 0:
        return "按月等额还款";
    case 1:
        return "按月递减还款";
    default:
        return {};
    }
}
