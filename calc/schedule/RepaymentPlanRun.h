#pragma once

// Running one loan of a plan through its periods into its schedule.

#include "schedule/RepaymentPlan.h"

#include <optional>
#include <string>

namespace RepaymentPlan {

// The short path for a loan without events, every figure the same to the
// last bit as RunLoanInto's. With `first` (the first loan's rows of the same
// length, run before), `combined` gets the whole's rows in the same pass.
void RunPlainLoanInto(const Plan &plan, const Loan &loan, Schedule &schedule,
                      const Schedule *first = nullptr, Schedule *combined = nullptr);

// Runs one loan into `schedule`, reusing its rows' memory; gives the first
// event that cannot apply.
std::optional<std::string> RunLoanInto(const Plan &plan, int loanIndex, Schedule &schedule);

} // namespace RepaymentPlan
