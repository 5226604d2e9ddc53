/*
 * Lays out an already calculated schedule as a display table: the inputs, the header, one row per
 * period and a totals row. Nothing is recalculated here, and the totals are shown as passed in, so
 * they must belong to the same schedule and period count.
 */
#include "schedule/ClassicScheduleTable.h"

#include "base/LoanRules.h"

#include <algorithm>
#include <utility>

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

    // Entry 0 is not shown, so one less than the array's size is the most rows there can be: with
    // 361 entries, a periodCount of 400 gives 360 rows and a negative one gives none. The array
    // must hold at least entry 0, or the upper bound would fall below the lower.
    const auto count = static_cast<std::size_t>(
        std::clamp<long long>(periodCount, 0, static_cast<long long>(schedule.size()) - 1));
    table.rows.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) {
        const uDStruct::RecYueGong &entry = schedule[k];
        table.rows.push_back({IntegerCell(entry.PeriodNo), DateTableCell(entry.DueDate),
                              ShownMoneyTableCell(entry.PrincipalPart, decimalSeparator),
                              ShownMoneyTableCell(entry.InterestPart, decimalSeparator),
                              ShownMoneyTableCell(entry.Payment, decimalSeparator),
                              ShownMoneyTableCell(entry.Remaining, decimalSeparator)});
    }
    // Six cells in the order of the rows above, blank under the due date and the remaining
    // principal, which have no total.
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    ShownMoneyTableCell(totalPrincipal, decimalSeparator),
                    ShownMoneyTableCell(totalInterest, decimalSeparator),
                    ShownMoneyTableCell(totalPayment, decimalSeparator),
                    TextCell({})};
    return table;
}
