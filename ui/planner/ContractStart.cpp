/*
 * Turns the loans typed for 按期试算 into the values the contract planner opens with. Slot 0 holds the
 * commercial loan and slot 1 the fund loan throughout.
 */
#include "planner/ContractStart.h"

#include "ScheduleReport.h"

ContractPlanner::Start ContractStartOf(const PlanFile::PeriodInputs &typed)
{
    ContractPlanner::Start start;
    start.principal[0] = StrippedText(typed.commercialPrincipal);
    start.rate[0] = StrippedText(typed.commercialRate);
    start.principal[1] = StrippedText(typed.fundPrincipal);
    start.rate[1] = StrippedText(typed.fundRate);
    // The penalties are indexed by the same loan order as principal and rate above, so a
    // reordering must be made in both places.
    for (int loan = 0; loan < 2; ++loan) {
        const PeriodPenaltyFields::Inputs &penalty = typed.penalties[loan];
        start.penalty[loan] = {penalty.kind, penalty.percent, penalty.months, penalty.within,
                               penalty.minimum};
    }
    start.date = typed.startDate;
    start.periods = typed.periodCount;
    start.method = typed.repayMethod;
    for (const PeriodEventsModel::Event &event : typed.events) {
        // Other event kinds are passed over, so the series may come out empty.
        if (event.kind == PeriodEventsModel::Kind::Recurring)
            start.series.push_back({event.loan, event.afterPeriod, event.everyPeriods, event.count,
                                    event.amount,
                                    event.choice == PeriodEventsModel::ShortenChoice});
    }
    return start;
}
