#pragma once

#include "contract/Solve.h"

#include <optional>
#include <vector>

// The internal rate of return both engines' 年化利率 is: one search over a
// list of payments, whatever engine made them.
namespace Solve {

// One payment the customer makes, `months` after the money was received.
struct Flow
{
    long double months = 0;
    Cents amount = 0;
};

// The monthly rate r at which `received` equals the flows, each discounted by
// (1 + r)^months. Nothing when received is not positive, or when nothing is
// paid after the money was received.
std::optional<long double> monthlyInternalRate(Cents received, const std::vector<Flow> &flows);

// 12·r and (1 + r)^12 − 1, in per cent a year.
AnnualRate annualOf(long double monthly);

} // namespace Solve
