#include "contract/Solve.h"

#include "base/Bisection.h"
#include "contract/ContractArithmetic.h"

#include <algorithm>
#include <cmath>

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

// Where a prepayment's search starts: a level annuity's answer, from the
// balance after `day`, the instalment and rate it then pays, and the months
// left to `by`. Only a guess; the schedule decides.
struct Outlook
{
    long double balance = 0, instalment = 0, rate = 0, months = 1;
};

Outlook outlookAfter(const Loan &loan, const Schedule &plain, Date day, Date by)
{
    Outlook outlook;
    outlook.balance = static_cast<long double>(balanceOn(loan, plain, day));
    for (const Contract::Posting &row : plain.rows) {
        if (row.date > day && row.kind == Contract::Kind::Instalment) {
            outlook.instalment = static_cast<long double>(row.payment);
            outlook.rate = static_cast<long double>(row.rate) / Contract::MonthDenominator;
            break;
        }
    }
    outlook.months = std::max(1, Contract::dayCount30E360(day, by) / 30);
    return outlook;
}

// What `months` payments of 1 are worth now at `rate`.
long double annuityValue(long double rate, long double months)
{
    return rate > 0 ? -std::expm1(-months * std::log1p(rate)) / rate : months;
}

std::int64_t guessWithin(long double guess, std::int64_t low, std::int64_t high)
{
    if (!std::isfinite(guess))
        return low;
    return static_cast<std::int64_t>(std::clamp<long double>(
        std::round(guess), static_cast<long double>(low), static_cast<long double>(high)));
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
    const long double guess =
        static_cast<long double>(budget) *
        annuityValue(static_cast<long double>(loan.rate) / Contract::MonthDenominator,
                     given.periods);
    const std::int64_t start = guessWithin(guess, 1, Contract::MaxPrincipal);
    return {largestFittingNear(1, Contract::MaxPrincipal, start, start / 2048, fits),
            Why::Answered};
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
                                         const std::vector<Prepayment> &prepayments,
                                         const Contract::Extras &extras, Date paid, Date by)
{
    if (Contract::check(loan, changes, prepayments, extras))
        return {std::nullopt, Why::PlanRefused};
    if (!paid.ok() || paid <= loan.disbursed || paid >= Contract::lastDueDate(loan))
        return {std::nullopt, Why::StartOutOfRange};
    const Schedule plain = Contract::schedule(loan, changes, prepayments, extras);
    if (lastPosting(plain) <= by)
        return {std::nullopt, Why::AlreadyEnds};
    for (const Prepayment &given : prepayments) {
        if (given.paid >= paid)
            return {std::nullopt, Why::LaterPrepayment};
    }
    if (!by.ok() || by < paid)
        return {std::nullopt, Why::TargetBeforeStart};

    // The whole balance would be a 结清: the most a prepayment can be is one fen less.
    const Cents most = balanceOn(loan, plain, paid) - 1;
    std::vector<Prepayment> events = prepayments;
    events.push_back(finishingPrepayment(paid, 0));
    const auto fits = [&](std::int64_t amount) {
        events.back().amount = amount;
        return lastPosting(Contract::schedule(loan, changes, events, extras)) <= by;
    };
    if (most < 1 || !fits(most))
        return {std::nullopt, Why::OnlyPayOff};
    // No prepayment (0) is the plan as given, which does not end in time.
    const Outlook outlook = outlookAfter(loan, plain, paid, by);
    const std::int64_t guess = guessWithin(
        outlook.balance - outlook.instalment * annuityValue(outlook.rate, outlook.months), 1, most);
    return {smallestFittingNear(0, most, guess, guess / 64, fits), Why::Answered};
}

Answer<Cents> prepaymentToFinishByAnswer(const Loan &loan, const std::vector<RateChange> &changes,
                                         const std::vector<Prepayment> &prepayments, Date paid,
                                         Date by)
{
    return prepaymentToFinishByAnswer(loan, changes, prepayments, {}, paid, by);
}

std::optional<Cents> prepaymentToFinishBy(const Loan &loan, const std::vector<RateChange> &changes,
                                          const std::vector<Prepayment> &prepayments, Date paid,
                                          Date by)
{
    return prepaymentToFinishByAnswer(loan, changes, prepayments, paid, by).value;
}

Answer<Cents> monthlyExtraToFinishByAnswer(const Loan &loan, const std::vector<RateChange> &changes,
                                           const std::vector<Prepayment> &prepayments,
                                           const Contract::Extras &given, Date first, Date by)
{
    if (Contract::check(loan, changes, prepayments, given))
        return {std::nullopt, Why::PlanRefused};
    if (!first.ok() || first <= loan.disbursed || first >= Contract::lastDueDate(loan))
        return {std::nullopt, Why::StartOutOfRange};
    const Schedule plain = Contract::schedule(loan, changes, prepayments, given);
    if (lastPosting(plain) <= by)
        return {std::nullopt, Why::AlreadyEnds};
    if (!by.ok() || by < first)
        return {std::nullopt, Why::TargetBeforeStart};

    // An amount of the whole balance on `first` would be a 结清.
    const Cents most = balanceOn(loan, plain, first) - 1;
    Contract::Extras extras = given;
    extras.recurring.push_back(monthlyExtra(first, 0));
    // Prepayments after `by` change only postings after it: whether the
    // loan ends by then is the same without them, and cheaper to find.
    const int monthsToBy = (static_cast<int>(by.year()) - static_cast<int>(first.year())) * 12 +
                           static_cast<int>(static_cast<unsigned>(by.month())) -
                           static_cast<int>(static_cast<unsigned>(first.month()));
    extras.recurring.back().count = std::clamp(monthsToBy + 1, 1, Contract::MaxRecurringCount);
    // Where to look: the amount a level annuity would need to pay the
    // balance off in the months a try ran grows about as a line with the
    // amount tried, and the answer is near where it reaches the annuity's
    // amount for the months to `by`. The schedule decides what fits.
    const Outlook outlook = outlookAfter(loan, plain, first, by);
    const auto annuityAmount = [&outlook](long double months) {
        return outlook.balance / annuityValue(outlook.rate, months) - outlook.instalment;
    };
    const auto tryAt = [&](std::int64_t amount) {
        extras.recurring.back().amount = amount;
        const Date last = lastPosting(Contract::schedule(loan, changes, prepayments, extras));
        const long double ran = Contract::dayCount30E360(first, last) / 30.0L + 1;
        return std::pair<bool, long double>{last <= by, annuityAmount(ran)};
    };
    const auto [mostFits, mostMeasure] = tryAt(most);
    if (most < 1 || !mostFits)
        return {std::nullopt, Why::OnlyPayOff};
    const long double plainRan = Contract::dayCount30E360(first, lastPosting(plain)) / 30.0L + 1;
    // No prepayment (0) is the plan as given, which does not end in time.
    return {smallestFittingByMeasure(0, annuityAmount(plainRan), most, mostMeasure,
                                     annuityAmount(outlook.months + 1), tryAt),
            Why::Answered};
}

Answer<Cents> monthlyExtraToFinishByAnswer(const Loan &loan, const std::vector<RateChange> &changes,
                                           const std::vector<Prepayment> &prepayments, Date first,
                                           Date by)
{
    return monthlyExtraToFinishByAnswer(loan, changes, prepayments, {}, first, by);
}

std::optional<Cents> monthlyExtraToFinishBy(const Loan &loan,
                                            const std::vector<RateChange> &changes,
                                            const std::vector<Prepayment> &prepayments, Date first,
                                            Date by)
{
    return monthlyExtraToFinishByAnswer(loan, changes, prepayments, first, by).value;
}

} // namespace Solve
