/*
 * Lays out a calculated repayment schedule as a table: labelled inputs, a header, one row for each
 * period and a row of totals. Its cells pair the text to show with a number, which is 0 for plain
 * text. The small cell makers fix that pairing, MakeScheduleTable fills the table with them, and
 * GridTexts reads a finished table back as one flat run of texts. The totals arrive as arguments
 * and are not summed from the rows.
 */
#include "ScheduleTable.h"

#include "CentRound.h"
#include "LoanRules.h"
#include "OleDate.h"

#include <algorithm>
#include <utility>

TableCell TextCell(std::string text)
{
    return {TableCell::Kind::Text, std::move(text), 0};
}

TableCell IntegerCell(long long number)
{
    return {TableCell::Kind::Integer, std::to_string(number), static_cast<double>(number)};
}

// The text stays exactly as typed; the number beside it comes from the caller and is not compared
// with it.
TableCell NumberCell(std::string typed, Extended value)
{
    return {TableCell::Kind::Number, std::move(typed), static_cast<double>(value)};
}

// The number is ShownMoney's, not the raw amount.
TableCell MoneyTableCell(Extended amount, std::string_view decimalSeparator)
{
    return {TableCell::Kind::Money, MoneyText(amount, decimalSeparator), ShownMoney(amount)};
}

TableCell DateTableCell(TDateTime date)
{
    return {TableCell::Kind::Date, DateText(date), date};
}

// Row by row: header, periods, then the totals if asked for. The views point into the table's own
// strings, so the table must outlive them and stay unchanged meanwhile.
std::vector<std::string_view> GridTexts(const ScheduleTable &table, bool withTotals)
{
    std::vector<std::string_view> texts;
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

// Any other code gives an empty name, which leaves the 还款方式 cell blank.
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

ScheduleTable MakeScheduleTable(const ScheduleInputs &inputs, const uDStruct::ArrYueGong &schedule,
                                int periodCount, Extended totalPrincipal, Extended totalInterest,
                                Extended totalPayment, std::string_view decimalSeparator)
{
    ScheduleTable table;
    table.title = "中国Zelvane银行按揭贷款客户期供表";
    const auto input = [&table](std::string label, TableCell value, std::string unit) {
        table.inputs.push_back({std::move(label), std::move(value), std::move(unit)});
    };
    input("按揭本金", NumberCell(inputs.principalText, inputs.principal), "元");
    input("贷款利率", NumberCell(inputs.rateText, inputs.annualRate), "% （年利率）");
    input("起贷日", DateTableCell(inputs.startDate), {});
    input("还款方式", TextCell(RepayMethodName(inputs.repayMethod)), {});
    table.header.assign(LoanRules::ScheduleColumns.begin(), LoanRules::ScheduleColumns.end());

    // Element 0 holds no period, so an array of 361 elements yields at most 360 rows. A negative
    // periodCount yields none, and one that is too large stops at the last element.
    const auto count = static_cast<std::size_t>(
        std::clamp<long long>(periodCount, 0, static_cast<long long>(schedule.size()) - 1));
    table.rows.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) {
        const uDStruct::RecYueGong &entry = schedule[k];
        table.rows.push_back({IntegerCell(entry.PeriodNo), DateTableCell(entry.DueDate),
                              MoneyTableCell(entry.PrincipalPart, decimalSeparator),
                              MoneyTableCell(entry.InterestPart, decimalSeparator),
                              MoneyTableCell(entry.Payment, decimalSeparator),
                              MoneyTableCell(entry.Remaining, decimalSeparator)});
    }
    // The empty cells stand under the due date and the remaining balance, keeping the sums under
    // their own columns.
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    MoneyTableCell(totalPrincipal, decimalSeparator),
                    MoneyTableCell(totalInterest, decimalSeparator),
                    MoneyTableCell(totalPayment, decimalSeparator),
                    TextCell({})};
    return table;
}
