#pragma once

#include "contract/ContractPlan.h"
#include "schedule/RepaymentPlan.h"

#include <optional>

// What the planner compares a plan with: its own result, the same loans
// without the clerk's events, and the plan under the other method where that
// can run. Both 计息口径 make the three the same way.
template <typename Result> struct PlanResults
{
    Result plan;
    Result withoutEvents;
    std::optional<Result> otherMethod;
};

// The three results of a plan its engine's Check accepts. The 按期试算 ones
// are made into `results`, reusing its rows' memory: the window recalculates
// on every change.
void CalculateResults(const RepaymentPlan::Plan &plan, PlanResults<RepaymentPlan::Result> &results);
void CalculateResults(const ContractPlan::Plan &plan, PlanResults<ContractPlan::Result> &results);
