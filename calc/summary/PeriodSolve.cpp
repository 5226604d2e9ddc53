#include "summary/PeriodSolve.h"

#include "base/Bisection.h"
#include "base/CentRound.h"
#include "base/LoanRules.h"
#include "contract/InternalRate.h"

#include <algorithm>
#include <cmath>

// The questions on the 按期试算 engine, searched as on the contract engine:
// a bisection that keeps an end that fits and one that does not.
namespace PeriodSolve {

namespace {

using RepaymentPlan::Plan;
using RepaymentPlan::Prepayment;
using RepaymentPlan::Result;
using Solve::largestFitting;
using Solve::smallestFitting;
using Solve::Why;

constexpr Cents MaxPrincipal = 99'999'999'900; // LoanRules::MaxPrincipal in fen
// A prepayment leaving less than half a cent behind is a 结清 in the engine.
constexpr Extended HalfCent = 0.005L;

bool validLoan(const Plan &plan, int loan)
{
    return loan >= 0 && static_cast<std::size_t>(loan) < plan.loans.size();
}

// The plan's loan `loan` alone, as loan 0, with its own events or none.
Plan loanAlone(const Plan &plan, int loan, bool withEvents)
{
    Plan alone;
    alone.loans = {plan.loans[static_cast<std::size_t>(loan)]};
    alone.startDate = plan.startDate;
    alone.periodCount = plan.periodCount;
    alone.repayMethod = plan.repayMethod;
    if (!withEvents)
        return alone;
    for (Prepayment prepayment : plan.prepayments) {
        if (prepayment.loan == loan) {
            prepayment.loan = 0;
            alone.prepayments.push_back(prepayment);
        }
    }
    for (RepaymentPlan::RateChange change : plan.rateChanges) {
        if (change.loan == loan) {
            change.loan = 0;
            alone.rateChanges.push_back(change);
        }
    }
    for (RepaymentPlan::RecurringPrepayment series : plan.recurring) {
        if (series.loan == loan) {
            series.loan = 0;
            alone.recurring.push_back(series);
        }
    }
    return alone;
}

Cents largestShownPayment(const RepaymentPlan::Schedule &schedule)
{
    Extended largest = 0;
    for (const RepaymentPlan::Row &row : schedule.rows)
        largest = std::max(largest, row.payment);
    return ShownCents(largest);
}

// The periods of the loan alone under `plan`, or nothing when the engine refuses it.
std::optional<int> periodsOf(const Plan &plan, Result &result)
{
    if (RepaymentPlan::Check(plan))
        return std::nullopt;
    RepaymentPlan::Calculate(plan, result);
    return static_cast<int>(result.perLoan[0].rows.size());
}

Prepayment shortening(int afterPeriod, Extended amount)
{
    return {0, afterPeriod, amount, RepaymentPlan::Adjustment::ShortenTerm};
}

// What prepaying after `afterPeriod` to finish by `byPeriod` requires of the loan alone,
// its schedule as given in `plain`.
Why refusalToPrepay(const Plan &alone, const Result &plain, int afterPeriod, int byPeriod,
                    int latestRateChange)
{
    if (afterPeriod < 1 || afterPeriod >= alone.periodCount)
        return Why::StartOutOfRange;
    if (plain.perLoan[0].rows.size() <= static_cast<std::size_t>(std::max(byPeriod, 0)))
        return Why::AlreadyEnds;
    for (const Prepayment &given : alone.prepayments) {
        if (given.afterPeriod >= afterPeriod)
            return Why::LaterPrepayment;
    }
    if (byPeriod < afterPeriod)
        return Why::TargetBeforeStart;
    for (const RepaymentPlan::RateChange &change : alone.rateChanges) {
        if (change.afterPeriod >= latestRateChange)
            return Why::LaterRateChange;
    }
    return Why::Answered;
}

// The most a prepayment after period k can be without paying the balance off.
Cents mostBelowPayOff(const Result &plain, int afterPeriod)
{
    const Extended balance =
        plain.perLoan[0].rows[static_cast<std::size_t>(afterPeriod - 1)].remaining;
    Cents most = ShownCents(balance) - 1;
    while (most > 0 && balance - CentsToYuan(most) < HalfCent)
        --most;
    return most;
}

} // namespace

Answer<Cents> largestPrincipal(const Plan &plan, int loan, Cents budget)
{
    if (!validLoan(plan, loan))
        return {std::nullopt, Why::PlanRefused};
    Plan alone = loanAlone(plan, loan, false);
    alone.loans[0].principal = LoanRules::MinPrincipal;
    if (RepaymentPlan::Check(alone))
        return {std::nullopt, Why::PlanRefused};
    if (budget <= 0)
        return {std::nullopt, Why::BudgetNotPositive};
    Result result;
    const auto fits = [&](std::int64_t principal) {
        alone.loans[0].principal = CentsToYuan(principal);
        RepaymentPlan::Calculate(alone, result);
        return largestShownPayment(result.perLoan[0]) <= budget;
    };
    if (!fits(1))
        return {std::nullopt, Why::BudgetBelowInterest};
    if (fits(MaxPrincipal))
        return {MaxPrincipal, Why::Answered};
    return {largestFitting(1, MaxPrincipal, fits), Why::Answered};
}

Answer<int> fewestPeriods(const Plan &plan, int loan, Cents budget)
{
    if (!validLoan(plan, loan))
        return {std::nullopt, Why::PlanRefused};
    Plan alone = loanAlone(plan, loan, false);
    alone.periodCount = 1;
    if (RepaymentPlan::Check(alone))
        return {std::nullopt, Why::PlanRefused};
    if (budget <= 0)
        return {std::nullopt, Why::BudgetNotPositive};
    Result result;
    const auto fits = [&](std::int64_t periods) {
        alone.periodCount = static_cast<int>(periods);
        RepaymentPlan::Calculate(alone, result);
        return largestShownPayment(result.perLoan[0]) <= budget;
    };
    if (!fits(LoanRules::MaxPeriods)) {
        const Cents interest = ShownCents(result.perLoan[0].rows.front().interestPart);
        return {std::nullopt, budget <= interest ? Why::BudgetBelowInterest : Why::OverBudgetAt999};
    }
    if (fits(1))
        return {1, Why::Answered};
    return {static_cast<int>(smallestFitting(1, LoanRules::MaxPeriods, fits)), Why::Answered};
}

Answer<Cents> prepaymentToFinishBy(const Plan &plan, int loan, int afterPeriod, int byPeriod)
{
    if (!validLoan(plan, loan))
        return {std::nullopt, Why::PlanRefused};
    Plan alone = loanAlone(plan, loan, true);
    Result result;
    if (!periodsOf(alone, result))
        return {std::nullopt, Why::PlanRefused};
    // A rate change after the last period is refused: one from byPeriod on
    // would be, wherever the loan now ends.
    if (const Why why = refusalToPrepay(alone, result, afterPeriod, byPeriod, byPeriod);
        why != Why::Answered)
        return {std::nullopt, why};

    const Cents most = mostBelowPayOff(result, afterPeriod);
    alone.prepayments.push_back(shortening(afterPeriod, 0));
    const auto fits = [&](std::int64_t amount) {
        alone.prepayments.back().amount = CentsToYuan(amount);
        const std::optional<int> periods = periodsOf(alone, result);
        return periods && *periods <= byPeriod;
    };
    if (most < 1 || !fits(most))
        return {std::nullopt, Why::OnlyPayOff};
    return {smallestFitting(0, most, fits), Why::Answered};
}

std::vector<Prepayment> monthlyPrepayments(const Plan &plan, int loan, int firstAfterPeriod,
                                           int byPeriod, Cents amount)
{
    std::vector<Prepayment> added;
    if (!validLoan(plan, loan) || firstAfterPeriod < 1)
        return added;
    Plan alone = loanAlone(plan, loan, true);
    const std::size_t given = alone.prepayments.size();
    // None can follow the loan's last period, whatever the target.
    const int end = std::min(byPeriod, alone.periodCount);
    for (int period = firstAfterPeriod; period < end; ++period)
        alone.prepayments.push_back(shortening(period, CentsToYuan(amount)));
    // The engine refuses a prepayment after the loan's end or above its
    // balance: the longest run it takes is what the loan runs through.
    const auto takes = [&](std::size_t count) {
        Plan part = alone;
        part.prepayments.resize(given + count);
        return !RepaymentPlan::Check(part);
    };
    const std::size_t all = alone.prepayments.size() - given;
    std::size_t taken = all;
    if (!takes(all))
        taken = static_cast<std::size_t>(
            largestFitting(0, static_cast<std::int64_t>(all), [&](std::int64_t count) {
                return takes(static_cast<std::size_t>(count));
            }));
    alone.prepayments.resize(given + taken);
    if (taken < all) {
        // The next one met a balance no more than the amount: it pays that off.
        const int period = firstAfterPeriod + static_cast<int>(taken);
        Result result;
        RepaymentPlan::Calculate(alone, result);
        const std::vector<RepaymentPlan::Row> &rows = result.perLoan[0].rows;
        if (rows.size() > static_cast<std::size_t>(period - 1) &&
            rows[static_cast<std::size_t>(period - 1)].remaining > 0)
            alone.prepayments.push_back(shortening(period, RepaymentPlan::PayOffAmount));
    }
    for (std::size_t i = given; i < alone.prepayments.size(); ++i) {
        Prepayment prepayment = alone.prepayments[i];
        prepayment.loan = loan;
        added.push_back(prepayment);
    }
    return added;
}

Answer<Cents> monthlyExtraToFinishBy(const Plan &plan, int loan, int firstAfterPeriod, int byPeriod)
{
    if (!validLoan(plan, loan))
        return {std::nullopt, Why::PlanRefused};
    Plan alone = loanAlone(plan, loan, true);
    Result result;
    if (!periodsOf(alone, result))
        return {std::nullopt, Why::PlanRefused};
    // A rate change from the first prepayment on could fall after the end
    // that any amount brings.
    if (const Why why =
            refusalToPrepay(alone, result, firstAfterPeriod, byPeriod, firstAfterPeriod);
        why != Why::Answered)
        return {std::nullopt, why};

    const Cents most = mostBelowPayOff(result, firstAfterPeriod);
    const std::size_t given = alone.prepayments.size();
    for (int period = firstAfterPeriod; period < byPeriod; ++period)
        alone.prepayments.push_back(shortening(period, 0));
    // With no rate change after the first one, the engine refuses these
    // prepayments only where the loan ends before the last of them: an
    // amount above a balance, which would pay it off, or a period the loan
    // no longer has. Either way it ends before byPeriod.
    const auto fits = [&](std::int64_t amount) {
        for (std::size_t i = given; i < alone.prepayments.size(); ++i)
            alone.prepayments[i].amount = CentsToYuan(amount);
        if (RepaymentPlan::Check(alone))
            return true;
        RepaymentPlan::Calculate(alone, result);
        return result.perLoan[0].rows.size() <= static_cast<std::size_t>(byPeriod);
    };
    if (most < 1 || !fits(most))
        return {std::nullopt, Why::OnlyPayOff};
    return {smallestFitting(0, most, fits), Why::Answered};
}

std::optional<Solve::AnnualRate> annualRate(const RepaymentPlan::Loan &loan,
                                            const RepaymentPlan::Schedule &schedule,
                                            Cents upfrontFee)
{
    const Cents principal = ShownCents(loan.principal);
    if (schedule.rows.empty() || upfrontFee < 0 || upfrontFee >= principal)
        return std::nullopt;
    // Each period's instalment and prepayment as shown, paid k months on.
    std::vector<Solve::Flow> flows;
    flows.reserve(schedule.rows.size());
    for (const RepaymentPlan::Row &row : schedule.rows) {
        flows.push_back({static_cast<long double>(row.periodNo),
                         ShownCents(row.payment) + ShownCents(row.prepaid)});
    }
    const std::optional<long double> monthly =
        Solve::monthlyInternalRate(principal - upfrontFee, flows);
    if (!monthly)
        return std::nullopt;
    return Solve::annualOf(*monthly);
}

} // namespace PeriodSolve
