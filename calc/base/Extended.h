#pragma once

#include <limits>

// Money and rates are computed in the 80-bit extended type: the figures the
// clerks compare with depend on its 64-bit significand, so a build where
// long double is anything else must not compile.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit extended type with a 64-bit significand");

// A date as an OLE Automation day number: day 0 is 30 December 1899, the
// fraction is the time of day.
using TDateTime = double;
