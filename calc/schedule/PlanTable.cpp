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
        table.rows.push_back({IntegerCell(row.periodNo), DateTableCell(row.dueDate),
                              MoneyTableCell(row.principalPart, decimalSeparator),
                              MoneyTableCell(row.interestPart, decimalSeparator),
                              MoneyTableCell(row.payment, decimalSeparator),
                              MoneyTableCell(row.prepaid, decimalSeparator),
                              MoneyTableCell(row.remaining, decimalSeparator)});
    }
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    MoneyTableCell(schedule.totalPrincipal, decimalSeparator),
                    MoneyTableCell(schedule.totalInterest, decimalSeparator),
                    MoneyTableCell(schedule.totalPayment, decimalSeparator),
                    MoneyTableCell(schedule.totalPrepaid, decimalSeparator),
                    TextCell({})};
    return table;
}

std::vector<YearTotals> TotalsByYear(const RepaymentPlan::Schedule &schedule)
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
