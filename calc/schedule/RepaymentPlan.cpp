#include "schedule/RepaymentPlan.h"

#include "base/CentRound.h"
#include "schedule/RepaymentPlanCombine.h"
#include "schedule/RepaymentPlanEvents.h"
#include "schedule/RepaymentPlanRun.h"

#include <algorithm>
#include <cstdint>

namespace RepaymentPlan {

namespace {

void CalculateInto(const Plan &plan, Result &result, bool shortPaths)
{
    const std::size_t loans = plan.loans.size();
    result.perLoan.resize(loans);
    const bool plain = shortPaths && plan.periodCount > 0 && plan.prepayments.empty() &&
                       plan.rateChanges.empty() && plan.recurring.empty();
    if (plain && loans == 2) {
        // Both loans run their full term: the second one's pass writes the
        // whole too.
        RunPlainLoanInto(plan, plan.loans[0], result.perLoan[0]);
        RunPlainLoanInto(plan, plan.loans[1], result.perLoan[1], &result.perLoan[0],
                         &result.combined);
        SumLoans(result);
        return;
    }
    for (std::size_t i = 0; i < loans; ++i) {
        const int loan = static_cast<int>(i);
        if (shortPaths && plan.periodCount > 0 && !HasEvents(plan, loan))
            RunPlainLoanInto(plan, plan.loans[i], result.perLoan[i]);
        else
            RunLoanInto(plan, loan, result.perLoan[i]);
    }
    Combine(result);
}

} // namespace

std::vector<Prepayment> ExpandRecurring(const Plan &plan)
{
    std::vector<Prepayment> expanded;
    for (const RecurringPrepayment &r : plan.recurring) {
        if (r.firstAfterPeriod < 1 || r.everyPeriods < 1 || !(r.amount > 0))
            continue;
        const int count = std::min(r.count, MaxRecurringCount);
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t period = r.firstAfterPeriod + k * r.everyPeriods;
            if (period >= plan.periodCount)
                break;
            expanded.push_back({r.loan, static_cast<int>(period), r.amount, r.adjustment});
        }
    }
    std::stable_sort(
        expanded.begin(), expanded.end(),
        [](const Prepayment &a, const Prepayment &b) { return a.afterPeriod < b.afterPeriod; });
    return expanded;
}

// 违约金 is charged on the principal a prepayment repays when it follows a
// period before the one it is limited to (none: always): a percentage of
// it, or months of interest on it at the rate from then on, rounded to the
// cent as shown, then at least the minimum.
Extended PenaltyOn(const Penalty &penalty, int afterPeriod, Extended repaid, Extended annualRate)
{
    if (penalty.kind != Penalty::Kind::PercentOfAmount &&
        penalty.kind != Penalty::Kind::MonthsOfInterest)
        return 0;
    if (penalty.onlyWithinPeriods > 0 && afterPeriod >= penalty.onlyWithinPeriods)
        return 0;
    const Extended charged = penalty.kind == Penalty::Kind::PercentOfAmount
                                 ? repaid * penalty.percent / 100
                                 : repaid * annualRate / 100 / 12 * penalty.months;
    return std::max<Extended>(CentRound(charged), CentRound(penalty.minimum));
}

Result Calculate(const Plan &plan)
{
    Result result;
    Calculate(plan, result);
    return result;
}

void Calculate(const Plan &plan, Result &result)
{
    CalculateInto(plan, result, true);
}

void CalculateEveryLoanByEvents(const Plan &plan, Result &result)
{
    CalculateInto(plan, result, false);
}

} // namespace RepaymentPlan
