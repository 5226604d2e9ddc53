#pragma once

#include "contract/ContractPlan.h"
#include "planner/contract/ContractEventsModel.h"
#include "planner/contract/ContractLoanInputs.h"

#include <vector>

// 按合同入账's inputs as the clerk typed them, its events and the options
// chosen on its repricings: what a plan file keeps of them.
namespace PlanFile {

struct ContractInputs
{
    ContractLoanInputs loans[2];
    int periodCount = 1;
    int method = 0;
    int instalmentRounding = 0;
    int interestRounding = 0;
    std::vector<ContractEventsModel::Event> events;
    std::vector<ContractPlan::RepricingChoice> repricingChoices;
};

} // namespace PlanFile
