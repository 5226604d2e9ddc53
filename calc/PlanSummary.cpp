#include "PlanSummary.h"

#include "CentRound.h"
#include "ContractArithmetic.h"
#include "ContractExtras.h"
#include "ContractPlanInputs.h"

#include <algorithm>
#include <cmath>

namespace PlanSummary {

Cents ShownCents(Extended amount)
{
    // CentRound gives a whole number of cents times 0.01; times 100 it is
    // within an ulp of that whole number.
    return static_cast<Cents>(std::llround(CentRound(amount) * 100.0));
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

namespace {

// A 定期提前还款's last day: the last of its series that falls before the
// loan's last due date; its first day where the loan cannot say.
Contract::Date LastDayOf(const ContractPlan::Plan &plan, const ContractPlan::Event &event)
{
    if (event.kind != ContractPlan::EventKind::Recurring || !event.date.ok() ||
        !ContractPlan::LoanExists(plan, event.loan) || event.everyMonths < 1)
        return event.date;
    const Contract::Loan &loan = plan.loans[static_cast<std::size_t>(event.loan)].loan;
    if (!ContractPlan::LoanFieldsValid(loan))
        return event.date;
    const Contract::Date end = Contract::lastDueDate(loan);
    Contract::Date last = event.date;
    for (int k = 1; k < std::min(event.count, Contract::MaxRecurringCount); ++k) {
        const Contract::Date day = Contract::monthsLater(
            event.date, k * std::min(event.everyMonths, Contract::MaxEveryMonths));
        if (!(day < end))
            break;
        last = day;
    }
    return last;
}

} // namespace

std::optional<LastEvent> LastEventOf(const ContractPlan::Plan &plan)
{
    std::optional<LastEvent> last;
    // The latest by date, then by order given, as the engine recomputes.
    for (const ContractPlan::Event &given : plan.events) {
        ContractPlan::Event event = given;
        event.date = LastDayOf(plan, given);
        if (last && event.date < last->date)
            continue;
        // Only a new rate or 加点 of an 等额本息 loan waits for the next
        // instalment: under 等额本金 a rate moves only the interest, and a
        // prepayment recomputes at once, whatever the row still says.
        const bool rate = event.kind == ContractPlan::EventKind::RateChange ||
                          event.kind == ContractPlan::EventKind::SpreadChange;
        const auto loan = static_cast<std::size_t>(event.loan);
        const bool annuity = loan < plan.loans.size() &&
                             plan.loans[loan].loan.method == Contract::Method::EqualInstalment;
        last = LastEvent{event.date, event.loan, event.fromNextInstalment && rate && annuity};
    }
    return last;
}

namespace {

// What one loan's postings add to the plan's figures.
struct LoanPart
{
    std::optional<Cents> first, afterLastEvent;
    int instalments = 0;
};

LoanPart PartOf(const Contract::Schedule &schedule, int loan,
                const std::optional<LastEvent> &lastEvent)
{
    LoanPart part;
    // 月供下期调整 leaves the instalment of the event's own period as it was.
    int skip = lastEvent && lastEvent->loan == loan && lastEvent->fromNextInstalment ? 1 : 0;
    for (const Contract::Posting &posting : schedule.rows) {
        if (posting.kind != Contract::Kind::Instalment)
            continue;
        if (!part.first)
            part.first = posting.payment;
        if (lastEvent && !part.afterLastEvent && posting.date > lastEvent->date && skip-- <= 0)
            part.afterLastEvent = posting.payment;
        ++part.instalments;
    }
    return part;
}

Figures FiguresOfLoans(const ContractPlan::Result &result, std::size_t from, std::size_t to,
                       const std::optional<LastEvent> &lastEvent)
{
    Figures figures;
    const auto add = [](std::optional<Cents> &sum, const std::optional<Cents> &part) {
        if (part)
            sum = sum.value_or(0) + *part;
    };
    Contract::Date lastDue{};
    for (std::size_t loan = from; loan < to; ++loan) {
        const Contract::Schedule &schedule = result.perLoan[loan];
        const LoanPart part = PartOf(schedule, static_cast<int>(loan), lastEvent);
        add(figures.firstInstalment, part.first);
        add(figures.instalmentAfterLastEvent, part.afterLastEvent);
        figures.instalments = std::max(figures.instalments, part.instalments);
        figures.totalInterest += schedule.totalInterest;
        figures.totalPaid += schedule.totalPaid;
        figures.penalty += schedule.totalPenalty;
        if (!schedule.rows.empty())
            lastDue = std::max(lastDue, schedule.rows.back().date);
    }
    if (lastDue != Contract::Date{})
        figures.lastDue = ContractPlan::DayNumber(lastDue);
    return figures;
}

} // namespace

Figures FiguresOf(const ContractPlan::Result &result, const std::optional<LastEvent> &lastEvent)
{
    return FiguresOfLoans(result, 0, result.perLoan.size(), lastEvent);
}

Figures LoanFiguresOf(const ContractPlan::Result &result, std::size_t loan,
                      const std::optional<LastEvent> &lastEvent)
{
    return FiguresOfLoans(result, loan, std::min(loan + 1, result.perLoan.size()), lastEvent);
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
    comparison.netSaved = comparison.savedInterest - (with.penalty - without.penalty);
    if (without.firstInstalment && with.firstInstalment)
        comparison.lowerFirstInstalment = *without.firstInstalment - *with.firstInstalment;
    if (without.instalmentAfterLastEvent && with.instalmentAfterLastEvent)
        comparison.lowerInstalmentAfterLastEvent =
            *without.instalmentAfterLastEvent - *with.instalmentAfterLastEvent;
    comparison.fewerInstalments = without.instalments - with.instalments;
    return comparison;
}

} // namespace PlanSummary
