#pragma once

// The whole of a plan's loans, from their schedules.

#include "schedule/RepaymentPlan.h"

namespace RepaymentPlan {

// Totals of the whole, as Combine adds them.
void SumLoans(Result &result);

// The whole's rows and totals from the loans' own.
void Combine(Result &result);

} // namespace RepaymentPlan
