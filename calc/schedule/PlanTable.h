#pragma once

#include "base/ScheduleTable.h"
#include "base/YearTotals.h"
#include "schedule/RepaymentPlan.h"

#include <string_view>
#include <vector>

// A plan's schedule as the table its grid shows and its exports write:
// 期数, 还款日期, 月供本金, 月供利息, 月供额, 提前还款, 剩余本金 and the totals.
ScheduleTable MakePlanTable(std::string title, std::vector<TableInput> inputs,
                            const RepaymentPlan::Schedule &schedule,
                            std::string_view decimalSeparator);

// What a schedule pays in each calendar year, and what it still owes at the
// year's last instalment: the planner's chart.
std::vector<YearTotals> PlanYearTotals(const RepaymentPlan::Schedule &schedule);
