#include "PlanSummary.h"

#include "CentRound.h"
#include "OleDate.h"

#include <algorithm>
#include <cmath>

namespace PlanSummary {

Cents ShownCents(Extended amount)
{
    // CentRound gives a whole number of cents times 0.01; times 100 it is
    // within an ulp of that whole number.
    return static_cast<Cents>(std::llround(CentRound(amount) * 100.0));
}

TDateTime DayNumber(Contract::Date date)
{
    return EncodeDate(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()));
}

int LastEventPeriod(const RepaymentPlan::Plan &plan)
{
    int last = 0;
    for (const RepaymentPlan::Prepayment &p : plan.prepayments)
        last = std::max(last, p.afterPeriod);
    for (const RepaymentPlan::RateChange &c : plan.rateChanges)
        last = std::max(last, c.afterPeriod);
    return last;
}

Figures FiguresOf(const RepaymentPlan::Schedule &schedule, int lastEventPeriod)
{
    Figures figures;
    if (schedule.rows.empty())
        return figures;
    figures.firstInstalment = ShownCents(schedule.rows.front().payment);
    if (lastEventPeriod > 0) {
        for (const RepaymentPlan::Row &row : schedule.rows) {
            if (row.periodNo == lastEventPeriod + 1) {
                figures.instalmentAfterLastEvent = ShownCents(row.payment);
                break;
            }
        }
    }
    figures.totalInterest = ShownCents(schedule.totalInterest);
    // The principal repaid in instalments and in prepayments is the loans'
    // principal; with the interest as shown, the saving in all paid is the
    // saving in interest to the cent.
    figures.totalPaid =
        ShownCents(schedule.totalPrincipal + schedule.totalPrepaid) + figures.totalInterest;
    figures.instalments = static_cast<int>(schedule.rows.size());
    figures.lastDue = schedule.rows.back().dueDate;
    return figures;
}

std::optional<Contract::Date> LastEventDate(const ContractPlan::Plan &plan)
{
    std::optional<Contract::Date> last;
    for (const ContractPlan::Event &event : plan.events) {
        if (!last || event.date > *last)
            last = event.date;
    }
    return last;
}

Figures FiguresOf(const Contract::Schedule &schedule, std::optional<Contract::Date> lastEvent)
{
    Figures figures;
    for (const Contract::Posting &posting : schedule.rows) {
        if (posting.kind != Contract::Kind::Instalment)
            continue;
        if (figures.instalments == 0)
            figures.firstInstalment = posting.payment;
        if (lastEvent && !figures.instalmentAfterLastEvent && posting.date > *lastEvent)
            figures.instalmentAfterLastEvent = posting.payment;
        ++figures.instalments;
    }
    figures.totalInterest = schedule.totalInterest;
    figures.totalPaid = schedule.totalPaid;
    if (!schedule.rows.empty())
        figures.lastDue = DayNumber(schedule.rows.back().date);
    return figures;
}

Comparison Compare(const Figures &without, const Figures &with,
                   const std::optional<Figures> &otherMethod)
{
    Comparison comparison;
    comparison.without = without;
    comparison.with = with;
    comparison.otherMethod = otherMethod;
    comparison.savedInterest = without.totalInterest - with.totalInterest;
    comparison.savedPaid = without.totalPaid - with.totalPaid;
    comparison.lowerFirstInstalment = without.firstInstalment - with.firstInstalment;
    if (without.instalmentAfterLastEvent && with.instalmentAfterLastEvent)
        comparison.lowerInstalmentAfterLastEvent =
            *without.instalmentAfterLastEvent - *with.instalmentAfterLastEvent;
    comparison.fewerInstalments = without.instalments - with.instalments;
    return comparison;
}

} // namespace PlanSummary
