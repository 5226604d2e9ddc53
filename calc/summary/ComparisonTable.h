#pragma once

#include "base/ScheduleTable.h"
#include "contract/ContractPlan.h"
#include "schedule/RepaymentPlan.h"
#include "summary/PlanSummary.h"

#include <string>
#include <string_view>
#include <vector>

// A plan against the same loans without its events and under the other
// method, as a table of texts with the values behind them. The planner's
// 对比 tab and the customer's copy both build theirs here from one
// PlanSummary::Comparison, so that a figure can never differ between the
// screen and the paper.
struct ComparisonTable
{
    std::vector<std::string> header;
    std::vector<std::vector<TableCell>> rows; // a label, then one cell a column
};

enum class ComparisonLayout
{
    // The 对比 tab: the plan, without its events, the other method; each
    // column's 节省利息 against the plan without events.
    Screen,
    // The copy: without the plan, with it, what it saves (减少), the other
    // method.
    Copy,
};

ComparisonTable MakeComparisonTable(const PlanSummary::Comparison &comparison,
                                    const std::string &otherMethod, ComparisonLayout layout,
                                    std::string_view decimalSeparator);

// "原还款计划", and "原还款计划（含重定价）" where the loans reprice by their
// contracts without the clerk's events too.
std::string WithoutEventsHeading(const PlanSummary::Comparison &comparison);

// The same table with no figure: its labels only, for a plan whose inputs
// are refused until they are corrected.
void ClearFigures(ComparisonTable &table);

// The heading of the other method's column, "改为按月递减还款", in the
// words each 计息口径 names its methods by.
std::string OtherMethodHeading(const RepaymentPlan::Plan &plan);
std::string OtherMethodHeading(const ContractPlan::Plan &plan);

// The grid's texts of a table, the header first, row by row; they view into
// `table`.
std::vector<std::string_view> GridTexts(const ComparisonTable &table);
