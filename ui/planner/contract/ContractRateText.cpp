/*
 * Puts one loan's rate into a phrase. A fixed loan gives the bare rate; the other modes name their
 * basis and repricing day, then the lending-day rate, which comes from the loan EngineLoan builds
 * from the plan.
 */
#include "planner/contract/ContractRateText.h"

#include "contract/ContractPlan.h"
#include "contract/ContractPlanInputs.h"

namespace {

// 加点 as it follows "LPR": "＋98BP", "－12.5BP".
std::string SignedBasisPoints(ContractPlan::RateUnits spread)
{
    // The sign is written here, so the figure goes on without its own: a negative spread is
    // negated first, or it would carry two.
    return (spread < 0 ? "－" : "＋") +
           ContractPlan::BasisPointsText(spread < 0 ? -spread : spread);
}

} // namespace

std::string ContractRateText(const ContractPlan::Plan &plan, std::size_t loan)
{
    const ContractPlan::LoanTerms &terms = plan.loans[loan];
    const Contract::Loan engine = ContractPlan::EngineLoan(plan, loan);
    if (terms.mode == ContractPlan::RateMode::Fixed)
        return ContractPlan::RateText(engine.rate);
    if (terms.mode == ContractPlan::RateMode::Fund) {
        return std::string("公积金利率（") + (terms.fund.secondHome ? "二套" : "首套") +
               "，每年1月1日重定价，放款日" + ContractPlan::RateText(engine.rate) + "）";
    }
    // The 5-year quote is the one a loan takes unless it says otherwise.
    const char *tenor = terms.floating.tenor == Contract::LprTenor::OneYear ? "1年期" : "";
    // A one-year loan repriced on its anniversary reads "1年期LPR…（每满一年重定价，放款日…）".
    return tenor + std::string("LPR") + SignedBasisPoints(terms.floating.spread) + "（" +
           (terms.floating.repricing == Contract::Repricing::EveryJanuaryFirst ? "每年1月1日"
                                                                               : "每满一年") +
           "重定价，放款日" + ContractPlan::RateText(engine.rate) + "）";
}
