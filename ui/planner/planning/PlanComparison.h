#pragma once

#include "DisplayText.h"
#include "summary/ComparisonTable.h"
#include "summary/PlanAnnualRate.h"
#include "summary/PlanResults.h"
#include "summary/PlanSummary.h"

#include <optional>
#include <utility>
#include <vector>

// The 对比 tab's table of a plan: the comparison as the copy prints it, in
// the screen's columns (the plan, without its events, the other method),
// and below it the 年化利率 of each with the 手续费 `fee`, by compound
// interest and the simple figure.
template <typename Plan, typename Result>
ComparisonTable ScreenComparison(const PlanSummary::Comparison &comparison, const Plan &plan,
                                 const PlanResults<Result> &results, Contract::Cents fee)
{
    ComparisonTable table = MakeComparisonTable(comparison, OtherMethodHeading(plan),
                                                ComparisonLayout::Screen, LocaleDecimalSeparator());
    std::optional<Solve::AnnualRate> rates[3];
    rates[0] = PlanAnnualRate::of(plan, results.plan, fee);
    rates[1] = PlanAnnualRate::of(plan, results.withoutEvents, fee);
    if (results.otherMethod)
        rates[2] = PlanAnnualRate::of(plan, *results.otherMethod, fee);
    for (const auto &[label, text] :
         {std::pair{"年化利率（IRR，按复利）", &PlanAnnualRate::compoundText},
          std::pair{"年化利率（单利）", &PlanAnnualRate::simpleText}}) {
        std::vector<TableCell> row{TextCell(label)};
        for (const auto &rate : rates)
            row.push_back(TextCell(text(rate)));
        table.rows.push_back(std::move(row));
    }
    return table;
}
