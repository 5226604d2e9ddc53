/*
 * Turns a plan of loans and dated events into what the contract engine takes: a loan with its
 * starting rate, rate changes, prepayments and extras. InputsOf gathers these for one loan,
 * picking the events by the loan's index and kind. A fixed loan's rate changes come straight from
 * its events; for the other modes KeyedRepricingsOf derives them from the quotes or the fund table
 * and then lays the clerk's options over them. Repricings takes the same derived changes, so the
 * listed repricings and the calculated schedule agree.
 */
#include "contract/ContractPlan.h"

#include "contract/ContractArithmetic.h"
#include "contract/ContractExtras.h"
#include "contract/ContractPlanInputs.h"

#include <algorithm>
#include <iterator>

namespace ContractPlan {

namespace {

// The options set for the change of one day.
struct DayOptions
{
    Date date;
    bool fromNextInstalment = false;
    Contract::Recompute recompute = Contract::Recompute::FromPeriodStart;
};

// In date order, those of one day in the order given: the last of a day's
// run is the one given last, as the engine takes the last 加点 of a day.
std::vector<DayOptions> ByDate(std::vector<DayOptions> options)
{
    // The sort has to be stable: LastOn takes the final entry of a day's run, which is the latest
    // given only while equal dates keep their order.
    std::stable_sort(options.begin(), options.end(),
                     [](const DayOptions &a, const DayOptions &b) { return a.date < b.date; });
    return options;
}

// Needs `sorted` in date order, as ByDate leaves it. The pointer is into that vector, so it lasts
// only as long as the vector does; null means the day has no options.
const DayOptions *LastOn(const std::vector<DayOptions> &sorted, Date day)
{
    const auto after =
        std::upper_bound(sorted.begin(), sorted.end(), day,
                         [](Date d, const DayOptions &options) { return d < options.date; });
    // The entry just before the upper bound is the last one dated on or before the day, so it
    // still has to be compared: with options on 1 March only, asking for 5 March lands on 1 March
    // and gives null.
    if (after == sorted.begin() || std::prev(after)->date != day)
        return nullptr;
    return &*std::prev(after);
}

std::vector<DayOptions> ChoicesOf(const Plan &plan, int loan)
{
    std::vector<DayOptions> options;
    for (const RepricingChoice &choice : plan.repricingChoices) {
        if (choice.loan == loan)
            options.push_back({choice.date, choice.fromNextInstalment, choice.recompute});
    }
    return ByDate(std::move(options));
}

std::vector<DayOptions> SpreadEventsOf(const Plan &plan, int loan)
{
    std::vector<DayOptions> options;
    for (const Event &event : plan.events) {
        if (event.loan == loan && event.kind == EventKind::SpreadChange)
            options.push_back({event.date, event.fromNextInstalment, event.recompute});
    }
    return ByDate(std::move(options));
}

Contract::Loan WithRate(const Plan &plan, const LoanTerms &terms,
                        const Contract::Floating &floating)
{
    Contract::Loan loan = terms.loan;
    // For a floating or fund loan the rate typed in the terms is overwritten. A fund loan
    // disbursed before the first row has no rate and gets 0, which LoanFieldsValid accepts, so
    // that case has to be told apart elsewhere.
    if (terms.mode == RateMode::Floating)
        loan.rate = Contract::rateAtDisbursement(loan, floating, plan.quotes);
    else if (terms.mode == RateMode::Fund)
        loan.rate = Contract::fundRateAtDisbursement(loan, terms.fund, plan.fundRates).value_or(0);
    return loan;
}

std::vector<Contract::RateChange> FixedRateChangesOf(const Plan &plan, int loan)
{
    std::vector<Contract::RateChange> changes;
    for (const Event &event : plan.events) {
        if (event.loan == loan && event.kind == EventKind::RateChange)
            changes.push_back({event.date, event.rate, event.fromNextInstalment, event.recompute});
    }
    return changes;
}

std::vector<Contract::Prepayment> PrepaymentsOf(const Plan &plan, int loan)
{
    std::vector<Contract::Prepayment> prepayments;
    for (const Event &event : plan.events) {
        if (event.loan != loan)
            continue;
        // A payoff travels as a prepayment without an amount, so event.amount is ignored for it.
        // Both kinds share one list and keep the order of the events.
        if (event.kind == EventKind::Prepayment)
            prepayments.push_back({event.date, event.amount, event.adjust, event.recompute});
        else if (event.kind == EventKind::PayOff)
            prepayments.push_back({event.date, std::nullopt, event.adjust, event.recompute});
    }
    return prepayments;
}

std::vector<Contract::RecurringPrepayment> RecurringOf(const Plan &plan, int loan)
{
    std::vector<Contract::RecurringPrepayment> recurring;
    for (const Event &event : plan.events) {
        if (event.loan == loan && event.kind == EventKind::Recurring) {
            recurring.push_back({event.date, event.everyMonths, event.count, event.amount,
                                 event.adjust, event.recompute});
        }
    }
    return recurring;
}

} // namespace

bool LoanExists(const Plan &plan, int loan)
{
    return loan >= 0 && static_cast<std::size_t>(loan) < plan.loans.size();
}

bool LoanFieldsValid(const Contract::Loan &loan)
{
    using namespace Contract;
    if (loan.principal < 1 || loan.principal > MaxPrincipal || loan.rate < 0 ||
        loan.rate > MaxRate || loan.periods < 1 || loan.periods > MaxPeriods)
        return false;
    if (loan.method != Method::EqualInstalment && loan.method != Method::EqualPrincipal)
        return false;
    if ((loan.rounding.instalment != InstalmentRounding::Up &&
         loan.rounding.instalment != InstalmentRounding::HalfUp) ||
        (loan.rounding.interest != InterestRounding::DownWithCarry &&
         loan.rounding.interest != InterestRounding::HalfUp))
        return false;
    // Both dates must be real calendar days before the day count below reads their parts.
    if (!loan.disbursed.ok() || !loan.firstDue.ok())
        return false;
    // The first period is measured in 30E/360 days, not calendar days: disbursed on the 30th and
    // first due on the 31st of one month counts 0 days and is refused.
    const int firstDays = dayCount30E360(loan.disbursed, loan.firstDue);
    return firstDays >= 1 && firstDays <= MaxFirstPeriodDays;
}

Contract::Floating FloatingOf(const Plan &plan, std::size_t loan)
{
    Contract::Floating floating = plan.loans[loan].floating;
    // The plan's events are the only source of spread changes; whatever the terms hold is dropped
    // so that none is counted twice.
    floating.spreadChanges.clear();
    for (const Event &event : plan.events) {
        if (event.loan == static_cast<int>(loan) && event.kind == EventKind::SpreadChange)
            floating.spreadChanges.push_back({event.date, event.rate, event.fromNextInstalment});
    }
    return floating;
}

Contract::Loan EngineLoan(const Plan &plan, std::size_t loan)
{
    return WithRate(plan, plan.loans[loan], FloatingOf(plan, loan));
}

namespace {

// The days a loan's rate is set anew by the LPR or the 公积金 table; every
// other day's change is a 加点 event's, the clerk's own row.
std::vector<Date> RepricingDaysOf(const LoanTerms &terms, const Contract::Loan &engineLoan,
                                  const std::vector<Contract::RateChange> &changes)
{
    // Fund changes arise on repricing days alone, so their own dates serve as the list. Both
    // branches yield ascending dates, which the binary search in KeyedRepricingsOf depends on.
    if (terms.mode == RateMode::Fund) {
        std::vector<Date> days;
        for (const Contract::RateChange &change : changes)
            days.push_back(change.effective);
        return days;
    }
    return Contract::repricingDays(engineLoan.disbursed, terms.floating.repricing,
                                   Contract::lastDueDate(engineLoan));
}

struct KeyedChanges
{
    // Runs parallel to onRepricingDay: the same index in both describes one change.
    std::vector<Contract::RateChange> changes;
    std::vector<bool> onRepricingDay; // one for each change
};

KeyedChanges KeyedRepricingsOf(const Plan &plan, std::size_t loan)
{
    const LoanTerms &terms = plan.loans[loan];
    if (terms.mode != RateMode::Floating && terms.mode != RateMode::Fund)
        return {};
    const Contract::Floating floating = FloatingOf(plan, loan);
    const Contract::Loan engineLoan = WithRate(plan, terms, floating);
    // Checked before any date is walked, since the loops over the years end at the last due date
    // and so rely on valid dates and a bounded number of periods.
    if (!LoanFieldsValid(engineLoan))
        return {};
    KeyedChanges keyed;
    keyed.changes = terms.mode == RateMode::Fund
                        ? Contract::fundRateChanges(engineLoan, terms.fund, plan.fundRates)
                        : Contract::rateChanges(engineLoan, floating, plan.quotes);
    const std::vector<Date> repricingDays = RepricingDaysOf(terms, engineLoan, keyed.changes);
    // On a repricing day the clerk's choice for it wins, or else the options
    // of a 加点 event of that day; a change on any other day is the 加点
    // event's alone, so a choice left on such a day counts for nothing.
    const int index = static_cast<int>(loan);
    const std::vector<DayOptions> choices = ChoicesOf(plan, index);
    const std::vector<DayOptions> spreadEvents = SpreadEventsOf(plan, index);
    // Only the options are replaced here; the day and the new rate stay as derived. The derived
    // changes always carry FromPeriodStart, so a spread event's own recompute option reaches the
    // engine only through this step. For a change on 1 January with both a choice and a spread
    // event that day, the choice supplies both options and the event still supplies its spread.
    for (Contract::RateChange &change : keyed.changes) {
        const bool repricing =
            std::binary_search(repricingDays.begin(), repricingDays.end(), change.effective);
        keyed.onRepricingDay.push_back(repricing);
        const DayOptions *options = repricing ? LastOn(choices, change.effective) : nullptr;
        if (!options)
            options = LastOn(spreadEvents, change.effective);
        if (options) {
            change.fromNextInstalment = options->fromNextInstalment;
            change.recompute = options->recompute;
        }
    }
    return keyed;
}

} // namespace

std::vector<Contract::RateChange> RepricingsOf(const Plan &plan, std::size_t loan)
{
    return KeyedRepricingsOf(plan, loan).changes;
}

EngineInputs InputsOf(const Plan &plan, std::size_t loan)
{
    const int index = static_cast<int>(loan);
    EngineInputs inputs;
    inputs.loan = EngineLoan(plan, loan);
    // Events that don't suit the mode have no effect: a fixed loan ignores spread changes, and a
    // floating or fund loan ignores rate changes.
    inputs.changes = plan.loans[loan].mode == RateMode::Fixed ? FixedRateChangesOf(plan, index)
                                                              : RepricingsOf(plan, loan);
    inputs.prepayments = PrepaymentsOf(plan, index);
    inputs.extras.recurring = RecurringOf(plan, index);
    inputs.extras.penalty = plan.loans[loan].penalty;
    return inputs;
}

// Ordered by loan, then by date within a loan. A repricing day that leaves the rate as it was
// produces no change and so no entry, and a fixed loan contributes none.
std::vector<Repricing> Repricings(const Plan &plan)
{
    std::vector<Repricing> repricings;
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        const bool fund = plan.loans[loan].mode == RateMode::Fund;
        const KeyedChanges keyed = KeyedRepricingsOf(plan, loan);
        for (std::size_t i = 0; i < keyed.changes.size(); ++i) {
            if (keyed.onRepricingDay[i])
                repricings.push_back({static_cast<int>(loan), keyed.changes[i], fund});
        }
    }
    return repricings;
}

} // namespace ContractPlan
