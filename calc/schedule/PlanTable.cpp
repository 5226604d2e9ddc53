#include "schedule/PlanTable.h"

#include "base/LoanRules.h"
#include "base/OleDate.h"

#include <utility>

ScheduleTable MakePlanTable(std::string title, std::vector<TableInput> inputs,
                            const RepaymentPlan::Schedule &schedule,
                            std::string_view decimalSeparator)
{
    ScheduleTable table;
    table.title = std::move(title);
    table.inputs = std::move(inputs);
    table.header.assign(LoanRules::PlanColumns.begin(), LoanRules::PlanColumns.end());
    // 违约金 is shown only where a prepayment was charged it: after 提前还款,
    // blank on the rows that charge nothing.
    const bool penalty = schedule.totalPenalty != 0;
    constexpr std::ptrdiff_t PenaltyColumn = 6;
    if (penalty)
        table.header.insert(table.header.begin() + PenaltyColumn, "违约金");
    table.rows.reserve(schedule.rows.size());
    for (const RepaymentPlan::Row &row : schedule.rows) {
        std::vector<TableCell> cells = {IntegerCell(row.periodNo),
                                        DateTableCell(row.dueDate),
                                        ShownMoneyTableCell(row.principalPart, decimalSeparator),
                                        ShownMoneyTableCell(row.interestPart, decimalSeparator),
                                        ShownMoneyTableCell(row.payment, decimalSeparator),
                                        ShownMoneyTableCell(row.prepaid, decimalSeparator),
                                        ShownMoneyTableCell(row.remaining, decimalSeparator)};
        if (penalty) {
            cells.insert(cells.begin() + PenaltyColumn,
                         row.penalty != 0 ? ShownMoneyTableCell(row.penalty, decimalSeparator)
                                          : TextCell({}));
        }
        table.rows.push_back(std::move(cells));
    }
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    ShownMoneyTableCell(schedule.totalPrincipal, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalInterest, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalPayment, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalPrepaid, decimalSeparator),
                    TextCell({})};
    if (penalty) {
        table.totals.insert(table.totals.begin() + PenaltyColumn,
                            ShownMoneyTableCell(schedule.totalPenalty, decimalSeparator));
    }
    return table;
}

std::vector<YearTotals> PlanYearTotals(const RepaymentPlan::Schedule &schedule)
{
    std::vector<YearTotals> years;
    for (const RepaymentPlan::Row &row : schedule.rows) {
        const int year = DecodeDate(row.dueDate).Year;
        if (years.empty() || years.back().year != year)
            years.push_back({year});
        YearTotals &totals = years.back();
        totals.principal += row.principalPart;
        totals.interest += row.interestPart;
        totals.prepaid += row.prepaid;
        totals.remaining = row.remaining;
    }
    return years;
}
