#include "planner/contract/ContractRateText.h"

#include "contract/ContractPlanInputs.h"

namespace {

// 加点 in BP: "98", "12.5", "-30".
std::string BasisPoints(ContractPlan::RateUnits spread)
{
    const ContractPlan::RateUnits magnitude = spread < 0 ? -spread : spread;
    std::string text = std::to_string(magnitude / 100);
    if (const int hundredths = magnitude % 100; hundredths != 0) {
        text += '.' + std::to_string(hundredths / 10);
        if (hundredths % 10 != 0)
            text += std::to_string(hundredths % 10);
    }
    return (spread < 0 ? "－" : "＋") + text;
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
    return tenor + std::string("LPR") + BasisPoints(terms.floating.spread) + "BP（" +
           (terms.floating.repricing == Contract::Repricing::EveryJanuaryFirst ? "每年1月1日"
                                                                               : "每满一年") +
           "重定价，放款日" + ContractPlan::RateText(engine.rate) + "）";
}
