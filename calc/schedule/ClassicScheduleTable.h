#pragma once

#include "base/ScheduleTable.h"
#include "schedule/uDStruct.h"

#include <string_view>

// The main window's schedule, kept in uDStruct's state, as one table value.

// What the clerk typed and chose, as the report states it.
struct ScheduleInputs
{
    std::string principalText; // as typed, without surrounding blanks
    Extended principal = 0;
    std::string rateText;
    Extended annualRate = 0;
    TDateTime startDate = 0;
    int repayMethod = 0;
};

// The table of a calculated schedule: entries 1 … periodCount of `schedule`
// with the grid's columns, and the three totals.
ScheduleTable MakeScheduleTable(const ScheduleInputs &inputs, const uDStruct::ArrYueGong &schedule,
                                int periodCount, Extended totalPrincipal, Extended totalInterest,
                                Extended totalPayment, std::string_view decimalSeparator);
