#pragma once

#include "base/Extended.h"

// What a schedule pays in each calendar year, and what it still owes at the
// year's last posting: the planner's chart, for either engine.
struct YearTotals
{
    int year = 0;
    Extended principal = 0;
    Extended interest = 0;
    Extended prepaid = 0;
    Extended remaining = 0;
};
