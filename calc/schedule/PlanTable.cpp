/*
 * Both functions go once through the rows of a finished repayment schedule and leave it unchanged.
 * One turns each row into table cells and takes the totals from the schedule instead of adding
 * them up; the other groups the rows by calendar year for a chart.
 */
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
    table.rows.reserve(schedule.rows.size());
    for (const RepaymentPlan::Row &row : schedule.rows) {
        std::vector<TableCell> cells = {IntegerCell(row.periodNo),
                                        DateTableCell(row.dueDate),
                                        ShownMoneyTableCell(row.principalPart, decimalSeparator),
                                        ShownMoneyTableCell(row.interestPart, decimalSeparator),
                                        ShownMoneyTableCell(row.payment, decimalSeparator),
                                        ShownMoneyTableCell(row.prepaid, decimalSeparator),
                                        ShownMoneyTableCell(row.remaining, decimalSeparator)};
        table.rows.push_back(std::move(cells));
    }
    // Seven cells in the rows' order. The 6 passed below is the place of the remaining principal
    // counted from 0, right after the prepaid amount, so moving columns means changing that index
    // too.
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    ShownMoneyTableCell(schedule.totalPrincipal, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalInterest, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalPayment, decimalSeparator),
                    ShownMoneyTableCell(schedule.totalPrepaid, decimalSeparator),
                    TextCell({})};
    // 违约金 after 提前还款.
    InsertPenaltyColumn(table, 6, schedule.rows, &RepaymentPlan::Row::penalty,
                        schedule.totalPenalty, [decimalSeparator](Extended amount) {
                            return ShownMoneyTableCell(amount, decimalSeparator);
                        });
    return table;
}

std::vector<YearTotals> PlanYearTotals(const RepaymentPlan::Schedule &schedule)
{
    std::vector<YearTotals> years;
    for (const RepaymentPlan::Row &row : schedule.rows) {
        const int year = DecodeDate(row.dueDate).Year;
        // Only the latest entry is compared, so rows must come in date order: 2024, 2024, 2025
        // gives two entries, while a year that returned later would open a second one.
        if (years.empty() || years.back().year != year)
            years.push_back({year});
        YearTotals &totals = years.back();
        totals.principal += row.principalPart;
        totals.interest += row.interestPart;
        totals.prepaid += row.prepaid;
        // Assigned, not added: each row overwrites the one before, so the year keeps its last
        // row's balance.
        totals.remaining = row.remaining;
    }
    return years;
}
