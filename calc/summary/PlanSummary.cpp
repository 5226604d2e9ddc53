/*
 * Boils schedules down to a few figures in whole cents and subtracts one set from another. For
 * each engine the plan's last event is found first, then the same event is used to read the
 * figures of all the results, so that the instalments compared follow the same moment even in a
 * result that has no events. Compare then takes the differences from the finished figures and does
 * not go back to the rows. The period engine supplies a combined schedule to read, while the
 * contract engine's loans are read one by one and added up here.
 */
#include "summary/PlanSummary.h"

#include "base/CentRound.h"
#include "base/OleDate.h"
#include "contract/ContractArithmetic.h"
#include "contract/ContractExtras.h"
#include "contract/ContractPlanInputs.h"

#include <algorithm>
#include <cmath>

namespace PlanSummary {

// Takes the largest afterPeriod over every kind of event: a prepayment after period 12 and a rate
// change after period 24 give 24. With no events it stays 0, which FiguresOf reads as none.
int LastEventPeriod(const RepaymentPlan::Plan &plan)
{
    int last = 0;
    for (const RepaymentPlan::Prepayment &p : plan.prepayments)
        last = std::max(last, p.afterPeriod);
    for (const RepaymentPlan::RateChange &c : plan.rateChanges)
        last = std::max(last, c.afterPeriod);
    // A series' last prepayment that falls within the term.
    if (!plan.recurring.empty()) {
        for (const RepaymentPlan::Prepayment &p : RepaymentPlan::ExpandRecurring(plan))
            last = std::max(last, p.afterPeriod);
    }
    return last;
}

Figures FiguresOf(const RepaymentPlan::Schedule &schedule, int lastEventPeriod)
{
    Figures figures;
    if (schedule.rows.empty())
        return figures;
    figures.firstInstalment = ShownCents(schedule.rows.front().payment);
    figures.lastInstalment = ShownCents(schedule.rows.back().payment);
    if (lastEventPeriod > 0) {
        for (const RepaymentPlan::Row &row : schedule.rows) {
            // An event after period 12 first shows in the instalment of period 13. If the schedule
            // has ended by then no row matches, and the figure stays empty rather than zero.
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
    figures.penalty = ShownCents(schedule.totalPenalty);
    figures.instalments = static_cast<int>(schedule.rows.size());
    figures.lastDue = schedule.rows.back().dueDate;
    return figures;
}

namespace {

// A 定期提前还款's last day: the last of its series that falls before the
// loan's last due date; its first day where the loan cannot say.
Contract::Date LastDayOf(const ContractPlan::Plan &plan, const ContractPlan::Event &event)
{
    // Everything but a usable series keeps its own date. The loan index is checked here because it
    // is used as a subscript just below.
    if (event.kind != ContractPlan::EventKind::Recurring || !event.date.ok() ||
        !ContractPlan::LoanExists(plan, event.loan) || event.everyMonths < 1)
        return event.date;
    const Contract::Loan &loan = plan.loans[static_cast<std::size_t>(event.loan)].loan;
    // The last due date is worked out from the loan's fields, so they have to be valid first.
    if (!ContractPlan::LoanFieldsValid(loan))
        return event.date;
    const Contract::Date end = Contract::lastDueDate(loan);
    Contract::Date last = event.date;
    // The first day is k = 0, already held in `last`. Each later day is counted from the first
    // one, not from the day before it, so an adjustment for a short month is not carried on. Four
    // prepayments every 3 months from 15 January fall in January, April, July and October; if the
    // loan ends on 20 September, October stops the loop and 15 July is returned. A day equal to
    // the loan's end is left out too.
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
        // Only a strictly earlier event is passed over, so of two on the same day the one given
        // later wins. Series are compared by their last day, not their first.
        if (last && event.date < last->date)
            continue;
        // Only a new rate or 加点 of an 等额本息 loan waits for the next
        // instalment: under 等额本金 a rate moves only the interest, and a
        // prepayment recomputes at once, whatever the row still says.
        const bool rate = event.kind == ContractPlan::EventKind::RateChange ||
                          event.kind == ContractPlan::EventKind::SpreadChange;
        // A negative loan number becomes a huge unsigned value, so the one bounds test below
        // covers it as well.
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
    // Empty means that no such instalment exists, which is kept apart from an amount of 0.
    std::optional<Cents> first, afterLastEvent, last, current;
    int instalments = 0;
};

LoanPart PartOf(const Contract::Schedule &schedule, int loan,
                const std::optional<LastEvent> &lastEvent,
                const std::optional<Contract::Date> &today)
{
    LoanPart part;
    // 月供下期调整 leaves the instalment of the event's own period as it was.
    int skip = lastEvent && lastEvent->loan == loan && lastEvent->fromNextInstalment ? 1 : 0;
    // The rows are taken to be in date order: the first match found is the earliest, and the last
    // instalment seen is the final one. Prepayments and other postings are not counted.
    for (const Contract::Posting &posting : schedule.rows) {
        if (posting.kind != Contract::Kind::Instalment)
            continue;
        if (!part.first)
            part.first = posting.payment;
        part.last = posting.payment;
        // An instalment due on the day itself counts as past; the next one is the current one.
        if (today && !part.current && posting.date > *today)
            part.current = posting.payment;
        // The order of the tests matters: `skip` is lowered only for instalments dated after the
        // event. With skip 1, the first of them fails the test and brings it to 0, and the second
        // is taken; with skip 0 the first is taken at once. The other loan of the plan never
        // skips.
        if (lastEvent && !part.afterLastEvent && posting.date > lastEvent->date && skip-- <= 0)
            part.afterLastEvent = posting.payment;
        ++part.instalments;
    }
    return part;
}

Contract::Date LastInstalmentDate(const Contract::Schedule &schedule)
{
    // Searched from the back because the schedule may end with a posting of another kind. With no
    // instalment at all the default date is returned.
    for (auto row = schedule.rows.rbegin(); row != schedule.rows.rend(); ++row) {
        if (row->kind == Contract::Kind::Instalment)
            return row->date;
    }
    return {};
}

// Adds up the loans from `from` up to but not including `to`. Amounts are summed, while the number
// of instalments is the largest of any loan: 240 and 360 give 360, not 600. Without `today` the
// current instalment stays empty.
Figures FiguresOfLoans(const ContractPlan::Result &result, std::size_t from, std::size_t to,
                       const std::optional<LastEvent> &lastEvent,
                       const std::optional<Contract::Date> &today)
{
    Figures figures;
    // A sum stays empty until some loan has a part to add, so a loan that has ended does not turn
    // a missing figure into 0.
    const auto add = [](std::optional<Cents> &sum, const std::optional<Cents> &part) {
        if (part)
            sum = sum.value_or(0) + *part;
    };
    Contract::Date lastDue{};
    // The last instalment is the one posted last: the longer loan's, or
    // both loans' where they end on the same day.
    Contract::Date lastInstalmentDue{};
    for (std::size_t loan = from; loan < to; ++loan) {
        const Contract::Schedule &schedule = result.perLoan[loan];
        const LoanPart part = PartOf(schedule, static_cast<int>(loan), lastEvent, today);
        add(figures.firstInstalment, part.first);
        add(figures.instalmentAfterLastEvent, part.afterLastEvent);
        // Each loan's own next instalment: the loans may fall due on
        // different days.
        add(figures.currentInstalment, part.current);
        figures.instalments = std::max(figures.instalments, part.instalments);
        figures.totalInterest += schedule.totalInterest;
        figures.totalPaid += schedule.totalPaid;
        figures.penalty += schedule.totalPenalty;
        // This takes the last posting of any kind, so it can be later than the last instalment's
        // date, which is tracked separately.
        if (!schedule.rows.empty())
            lastDue = std::max(lastDue, schedule.rows.back().date);
        if (part.last) {
            const Contract::Date due = LastInstalmentDate(schedule);
            // If one loan ends with 3,000.00 and the other with 1,000.00 at a later date, the
            // figure is 1,000.00; on the same day it is 4,000.00. A loan that ends earlier changes
            // nothing, whichever order they come in. The date is moved on only after both
            // comparisons, which need the old one.
            if (!figures.lastInstalment || due > lastInstalmentDue)
                figures.lastInstalment = part.last;
            else if (due == lastInstalmentDue)
                *figures.lastInstalment += *part.last;
            lastInstalmentDue = std::max(lastInstalmentDue, due);
        }
    }
    // A default date means that no loan had a posting, and lastDue then keeps its 0.
    if (lastDue != Contract::Date{})
        figures.lastDue = DayNumber(lastDue);
    return figures;
}

} // namespace

Figures FiguresOf(const ContractPlan::Result &result, const std::optional<LastEvent> &lastEvent)
{
    return FiguresOfLoans(result, 0, result.perLoan.size(), lastEvent, std::nullopt);
}

Figures FiguresOf(const ContractPlan::Result &result, const std::optional<LastEvent> &lastEvent,
                  Contract::Date today)
{
    return FiguresOfLoans(result, 0, result.perLoan.size(), lastEvent, today);
}

Figures LoanFiguresOf(const ContractPlan::Result &result, std::size_t loan,
                      const std::optional<LastEvent> &lastEvent)
{
    // A loan number past the end makes an empty range, which gives default figures and reads
    // nothing.
    return FiguresOfLoans(result, loan, std::min(loan + 1, result.perLoan.size()), lastEvent,
                          std::nullopt);
}

Cents NetSaved(const Figures &without, const Figures &with)
{
    // The penalty is not part of totalPaid or the interest, so it is taken off here: 500.00 less
    // interest with 120.00 more penalty nets 380.00. The result is negative when the penalty
    // outweighs the saving.
    return without.totalInterest - with.totalInterest - (with.penalty - without.penalty);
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
    comparison.netSaved = NetSaved(without, with);
    // Takes the figure to compare as a member pointer. A difference needs both sides; if either is
    // empty the result is empty too, not the whole of the other amount. It is positive when the
    // plan with events has the lower instalment.
    const auto lower = [&](std::optional<Cents> Figures::*figure) {
        return without.*figure && with.*figure
                   ? std::optional<Cents>(*(without.*figure) - *(with.*figure))
                   : std::nullopt;
    };
    comparison.lowerFirstInstalment = lower(&Figures::firstInstalment);
    comparison.lowerInstalmentAfterLastEvent = lower(&Figures::instalmentAfterLastEvent);
    comparison.lowerCurrentInstalment = lower(&Figures::currentInstalment);
    comparison.lowerLastInstalment = lower(&Figures::lastInstalment);
    comparison.fewerInstalments = without.instalments - with.instalments;
    return comparison;
}

Comparison CompareResults(const RepaymentPlan::Plan &plan,
                          const PlanResults<RepaymentPlan::Result> &results)
{
    // Must come from the plan with its events. The stripped plan would give 0, and its instalment
    // to compare would then be missing.
    const int last = LastEventPeriod(plan);
    std::optional<Figures> other;
    if (results.otherMethod)
        other = FiguresOf(results.otherMethod->combined, last);
    return Compare(FiguresOf(results.withoutEvents.combined, last),
                   FiguresOf(results.plan.combined, last), other);
}

Comparison CompareResults(const ContractPlan::Plan &plan,
                          const PlanResults<ContractPlan::Result> &results, Contract::Date today)
{
    const std::optional<LastEvent> last = LastEventOf(plan);
    std::optional<Figures> other;
    if (results.otherMethod)
        other = FiguresOf(*results.otherMethod, last, today);
    Comparison comparison = Compare(FiguresOf(results.withoutEvents, last, today),
                                    FiguresOf(results.plan, last, today), other);
    comparison.byContract = true;
    // Asked of the full plan, since repricings come from the loans' terms and stay when the events
    // are cleared.
    comparison.repricedWithoutEvents = !ContractPlan::Repricings(plan).empty();
    return comparison;
}

std::vector<Comparison> CompareLoans(const RepaymentPlan::Plan &plan,
                                     const PlanResults<RepaymentPlan::Result> &results)
{
    std::vector<Comparison> loans;
    const int last = LastEventPeriod(plan);
    const std::size_t count = results.plan.perLoan.size();
    // The test on `count` inside the loop condition is what leaves the list empty for a single
    // loan. Both results are indexed by the same number, so they must be made from the same plan.
    // The last event is the whole plan's, even where it belongs to the other loan.
    for (std::size_t loan = 0; count > 1 && loan < count; ++loan) {
        loans.push_back(Compare(FiguresOf(results.withoutEvents.perLoan[loan], last),
                                FiguresOf(results.plan.perLoan[loan], last), std::nullopt));
    }
    return loans;
}

std::vector<Comparison> CompareLoans(const ContractPlan::Plan &plan,
                                     const PlanResults<ContractPlan::Result> &results)
{
    std::vector<Comparison> loans;
    const std::optional<LastEvent> last = LastEventOf(plan);
    const std::size_t count = results.plan.perLoan.size();
    for (std::size_t loan = 0; count > 1 && loan < count; ++loan) {
        // No day is passed on here, so the current instalment is empty in each loan's own
        // comparison.
        loans.push_back(Compare(LoanFiguresOf(results.withoutEvents, loan, last),
                                LoanFiguresOf(results.plan, loan, last), std::nullopt));
    }
    return loans;
}

} // namespace PlanSummary
