/*
 * Works out one yearly rate for a plan of one or more loans by pooling them: the principals are
 * added up, the rows of each loan are joined into one schedule, and a solver is run once on the
 * pair. The two text functions turn its answer into what is shown.
 */
#include "summary/PlanAnnualRate.h"

#include "base/CentRound.h"
#include "contract/ContractPlanInputs.h"
#include "summary/PeriodSolve.h"

#include <cstdio>

namespace PlanAnnualRate {

std::optional<Solve::AnnualRate> of(const RepaymentPlan::Plan &plan,
                                    const RepaymentPlan::Result &result, Solve::Cents upfrontFee)
{
    if (plan.loans.empty() || result.perLoan.size() != plan.loans.size())
        return std::nullopt;
    // The loans' principals as shown, and their rows as one list of payments.
    Solve::Cents principal = 0;
    // Only the rows are filled, loan after loan and so not in period order; the totals keep their
    // defaults.
    RepaymentPlan::Schedule all;
    for (std::size_t i = 0; i < plan.loans.size(); ++i) {
        principal += ShownCents(plan.loans[i].principal);
        const std::vector<RepaymentPlan::Row> &rows = result.perLoan[i].rows;
        all.rows.insert(all.rows.end(), rows.begin(), rows.end());
    }
    return PeriodSolve::annualRate({CentsToYuan(principal), 0}, all, upfrontFee);
}

std::optional<Solve::AnnualRate> of(const ContractPlan::Plan &plan,
                                    const ContractPlan::Result &result, Solve::Cents upfrontFee)
{
    if (plan.loans.empty() || result.perLoan.size() != plan.loans.size())
        return std::nullopt;
    // The first loan lends its other terms to the pooled one; its principal is cleared because the
    // loop adds it again with the rest.
    Contract::Loan whole = ContractPlan::EngineLoan(plan, 0);
    whole.principal = 0;
    Contract::Schedule all;
    for (std::size_t i = 0; i < plan.loans.size(); ++i) {
        const Contract::Loan loan = ContractPlan::EngineLoan(plan, i);
        if (loan.disbursed != whole.disbursed)
            return std::nullopt;
        whole.principal += loan.principal;
        const std::vector<Contract::Posting> &rows = result.perLoan[i].rows;
        all.rows.insert(all.rows.end(), rows.begin(), rows.end());
    }
    return Solve::annualRate(whole, all, upfrontFee);
}

namespace {

std::string percentText(long double percent)
{
    // The value is already a percentage, so 3.58172 becomes 3.5817%; the L in the format must
    // stay, as it matches long double.
    char text[64];
    std::snprintf(text, sizeof text, "%.4Lf%%", percent);
    return text;
}

} // namespace

std::string compoundText(const std::optional<Solve::AnnualRate> &rate)
{
    return rate ? percentText(rate->compound) : "—";
}

std::string simpleText(const std::optional<Solve::AnnualRate> &rate)
{
    return rate ? percentText(rate->simple) : "—";
}

} // namespace PlanAnnualRate
