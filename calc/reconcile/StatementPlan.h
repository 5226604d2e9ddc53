#pragma once

#include "contract/ContractSchedule.h"

#include <optional>
#include <vector>

namespace Reconcile {

// A 合同口径 loan with its events, as the planner holds it.
struct LoanPlan
{
    Contract::Loan loan; // its rounding included
    std::vector<Contract::RateChange> rateChanges;
    std::vector<Contract::Prepayment> prepayments;
    // A floating loan's 加点 and its changes: the rate changes on a 加点
    // change's day are its, and carry its 月供下期调整 back to it.
    std::optional<Contract::Floating> floating;
};

} // namespace Reconcile
