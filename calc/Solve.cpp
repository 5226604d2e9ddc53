#include "Solve.h"

#include "ContractArithmetic.h"

#include <algorithm>

// The four questions on the contract engine. Each is a bisection that keeps
// one end that fits and one that does not, until they are one fen (one
// period) apart: the answer fits, its neighbour past it does not.
namespace Solve {

namespace {

using Contract::Date;
using Contract::Loan;
using Contract::Prepayment;
using Contract::RateChange;
using Contract::Schedule;

// The last `fits` between a value known to fit and one known not to.
template <typename Fits>
std::int64_t largestFitting(std::int64_t fitting, std::int64_t failing, Fits fits)
{
    while (failing - fitting > 1) {
        const std::int64_t middle = fitting + (failing - fitting) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

// The first `fits` between a value known not to fit and one known to.
template <typename Fits>
std::int64_t smallestFitting(std::int64_t failing, std::int64_t fitting, Fits fits)
{
    while (fitting - failing > 1) {
        const std::int64_t middle = failing + (fitting - failing) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

Schedule plainSchedule(const Loan &loan)
{
    return Contract::schedule(loan, {}, {});
}

Date lastPosting(const Schedule &schedule)
{
    return schedule.rows.back().date;
}

// The balance on `day`, once that day's instalment is posted: a prepayment
// on a due date comes after it.
Cents balanceOn(const Loan &loan, const Schedule &schedule, Date day)
{
    Cents balance = loan.principal;
    for (const Contract::Posting &row : schedule.rows) {
        if (row.date > day)
            break;
        balance = row.balance;
    }
    return balance;
}

} // namespace

Cents largestPayment(const Schedule &schedule)
{
    Cents largest = 0;
    for (const Contract::Posting &row : schedule.rows)
        largest = std::max(largest, row.payment);
    return largest;
}

Contract::Prepayment finishingPrepayment(Date paid, Cents amount)
{
    return {paid, amount, Contract::Adjust::ShortenTerm, Contract::Recompute::WithPeriodInterest};
}

Contract::RecurringPrepayment monthlyExtra(Date first, Cents amount)
{
    return {first,
            1,
            Contract::MaxRecurringCount,
            amount,
            Contract::Adjust::ShortenTerm,
            Contract::Recompute::WithPeriodInterest};
}

Answer<Cents> largestPrincipalAnswer(const Loan &given, Cents budget)
{
    Loan loan = given;
    loan.principal = 1;
    if (Contract::check(loan, {}, {}))
        return {std::nullopt, Why::PlanRefused};
    if (budget <= 0)
        return {std::nullopt, Why::BudgetNotPositive};
    const auto fits = [&loan, budget](std::int64_t principal) {
        loan.principal = principal;
        return largestPayment(plainSchedule(loan)) <= budget;
    };
    if (!fits(1))
        return {std::nullopt, Why::BudgetBelowInterest};
    if (fits(Contract::MaxPrincipal))
        return {Contract::MaxPrincipal, Why::Answered};
    return {largestFitting(1, Contract::MaxPrincipal, fits), Why::Answered};
}

std::optional<Cents> largestPrincipal(Loan loan, Cents budget)
{
    return largestPrincipalAnswer(loan, budget).value;
}

Answer<int> fewestPeriodsAnswer(const Loan &given, Cents budget)
{
    Loan loan = given;
    loan.periods = 1;
    if (Contract::check(loan, {}, {}))
        return {std::nullopt, Why::PlanRefused};
    if (budget <= 0)
        return {std::nullopt, Why::BudgetNotPositive};
    Cents firstInterest = 0;
    const auto fits = [&loan, budget, &firstInterest](std::int64_t periods) {
        loan.periods = static_cast<int>(periods);
        const Schedule schedule = plainSchedule(loan);
        firstInterest = schedule.rows.front().interest;
        return largestPayment(schedule) <= budget;
    };
    if (!fits(Contract::MaxPeriods)) {
        return {std::nullopt,
                budget <= firstInterest ? Why::BudgetBelowInterest : Why::OverBudgetAt999};
    }
    if (fits(1))
        return {1, Why::Answered};
    return {static_cast<int>(smallestFitting(1, Contract::MaxPeriods, fits)), Why::Answered};
}

std::optional<int> fewestPeriods(Loan loan, Cents budget)
{
    return fewestPeriodsAnswer(loan, budget).value;
}

Answer<Cents> prepaymentToFinishByAnswer(const Loan &loan, const std::vector<RateChange> &changes,
                                         const std::vector<Prepayment> &prepayments, Date paid,
                                         Date by)
{
    if (Contract::check(loan, changes, prepayments))
        return {std::nullopt, Why::PlanRefused};
    if (!paid.ok() || paid <= loan.disbursed || paid >= Contract::lastDueDate(loan))
        return {std::nullopt, Why::StartOutOfRange};
    for (const Prepayment &given : prepayments) {
        if (given.paid >= paid)
            return {std::nullopt, Why::LaterPrepayment};
    }
    const Schedule plain = Contract::schedule(loan, changes, prepayments);
    if (lastPosting(plain) <= by)
        return {std::nullopt, Why::AlreadyEnds};
    if (!by.ok() || by < paid)
        return {std::nullopt, Why::TargetBeforeStart};

    // The whole balance would be a 结清: the most a prepayment can be is one fen less.
    const Cents most = balanceOn(loan, plain, paid) - 1;
    std::vector<Prepayment> events = prepayments;
    events.push_back(finishingPrepayment(paid, 0));
    const auto fits = [&](std::int64_t amount) {
        events.back().amount = amount;
        return lastPosting(Contract::schedule(loan, changes, events)) <= by;
    };
    if (most < 1 || !fits(most))
        return {std::nullopt, Why::OnlyPayOff};
    // No prepayment (0) is the plan as given, which does not end in time.
    return {smallestFitting(0, most, fits), Why::Answered};
}

std::optional<Cents> prepaymentToFinishBy(const Loan &loan, const std::vector<RateChange> &changes,
                                          const std::vector<Prepayment> &prepayments, Date paid,
                                          Date by)
{
    return prepaymentToFinishByAnswer(loan, changes, prepayments, paid, by).value;
}

Answer<Cents> monthlyExtraToFinishByAnswer(const Loan &loan, const std::vector<RateChange> &changes,
                                           const std::vector<Prepayment> &prepayments, Date first,
                                           Date by)
{
    if (Contract::check(loan, changes, prepayments))
        return {std::nullopt, Why::PlanRefused};
    if (!first.ok() || first <= loan.disbursed || first >= Contract::lastDueDate(loan))
        return {std::nullopt, Why::StartOutOfRange};
    // A one-off prepayment after the series starts could fall after the
    // pay-off it brings, which check refuses.
    for (const Prepayment &given : prepayments) {
        if (given.paid >= first)
            return {std::nullopt, Why::LaterPrepayment};
    }
    const Schedule plain = Contract::schedule(loan, changes, prepayments);
    if (lastPosting(plain) <= by)
        return {std::nullopt, Why::AlreadyEnds};
    if (!by.ok() || by < first)
        return {std::nullopt, Why::TargetBeforeStart};

    // An amount of the whole balance on `first` would be a 结清.
    const Cents most = balanceOn(loan, plain, first) - 1;
    Contract::Extras extras;
    extras.recurring = {monthlyExtra(first, 0)};
    const auto fits = [&](std::int64_t amount) {
        extras.recurring.front().amount = amount;
        return lastPosting(Contract::schedule(loan, changes, prepayments, extras)) <= by;
    };
    if (most < 1 || !fits(most))
        return {std::nullopt, Why::OnlyPayOff};
    return {smallestFitting(0, most, fits), Why::Answered};
}

std::optional<Cents> monthlyExtraToFinishBy(const Loan &loan,
                                            const std::vector<RateChange> &changes,
                                            const std::vector<Prepayment> &prepayments, Date first,
                                            Date by)
{
    return monthlyExtraToFinishByAnswer(loan, changes, prepayments, first, by).value;
}

} // namespace Solve
