#pragma once

#include "planner/contract/ContractPlanner.h"
#include "planner/period/PeriodInputs.h"

// What 按合同入账 starts from when first shown: 按期试算's loans at fixed
// rates, 起贷日 as 放款日, with their 违约金 and 定期提前还款; the other
// events stay with 按期试算, whose periods the contract's dates do not share.
ContractPlanner::Start ContractStartOf(const PlanFile::PeriodInputs &typed);
