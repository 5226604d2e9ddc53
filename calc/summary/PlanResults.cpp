/*
 * Runs the engine up to three times for one plan: as given, stripped of its events, and with the
 * repayment method swapped if the engine's check accepts that. One template holds the sequence for
 * both engines, and the overloads above it supply the steps that differ. The plan passed in is not
 * altered, since the helpers that change it work on copies.
 */
#include "summary/PlanResults.h"

#include <utility>

namespace {

RepaymentPlan::Plan WithoutEvents(RepaymentPlan::Plan plan)
{
    plan.prepayments.clear();
    plan.rateChanges.clear();
    plan.recurring.clear();
    return plan;
}

ContractPlan::Plan WithoutEvents(ContractPlan::Plan plan)
{
    // The LPR's repricings come with the loans, not with the clerk's events.
    plan.events.clear();
    return plan;
}

RepaymentPlan::Plan UnderOtherMethod(RepaymentPlan::Plan plan)
{
    // Swaps 0 and 1, so the field must hold one of the two.
    plan.repayMethod = 1 - plan.repayMethod;
    return plan;
}

ContractPlan::Plan UnderOtherMethod(ContractPlan::Plan plan)
{
    for (ContractPlan::LoanTerms &terms : plan.loans) {
        terms.loan.method = terms.loan.method == Contract::Method::EqualInstalment
                                ? Contract::Method::EqualPrincipal
                                : Contract::Method::EqualInstalment;
    }
    return plan;
}

void CalculateInto(const RepaymentPlan::Plan &plan, RepaymentPlan::Result &result)
{
    RepaymentPlan::Calculate(plan, result);
}

void CalculateInto(const ContractPlan::Plan &plan, ContractPlan::Result &result)
{
    result = ContractPlan::Calculate(plan);
}

bool Accepted(const RepaymentPlan::Plan &plan)
{
    return !RepaymentPlan::Check(plan);
}

bool Accepted(const ContractPlan::Plan &plan)
{
    return !ContractPlan::Check(plan);
}

// The overloads it calls must stand above it: they are found where the template is defined, and
// argument lookup searches the plans' own namespaces, not this one.
template <typename Plan, typename Result>
void CalculateThree(const Plan &plan, PlanResults<Result> &results)
{
    CalculateInto(plan, results.plan);
    CalculateInto(WithoutEvents(plan), results.withoutEvents);
    // The other method may refuse what this one takes (a prepayment that
    // leaves an 等额本金 loan nothing to pay, say): then it has no column.
    const Plan other = UnderOtherMethod(plan);
    if (!Accepted(other)) {
        results.otherMethod.reset();
        return;
    }
    // An existing result is kept so that its rows' memory can be used again; emplace would throw
    // it away.
    if (!results.otherMethod)
        results.otherMethod.emplace();
    CalculateInto(other, *results.otherMethod);
}

} // namespace

void CalculateResults(const RepaymentPlan::Plan &plan, PlanResults<RepaymentPlan::Result> &results)
{
    CalculateThree(plan, results);
}

void CalculateResults(const ContractPlan::Plan &plan, PlanResults<ContractPlan::Result> &results)
{
    CalculateThree(plan, results);
}
