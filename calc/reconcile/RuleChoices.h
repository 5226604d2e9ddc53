#pragma once

#include "reconcile/StatementPlan.h"

#include <string>
#include <vector>

namespace Reconcile {

// The plan's choices that differ from the engine's defaults, one line each
// in words: the rounding first ("月供：四舍五入到分"), then by date
// ("2026年1月1日 重定价：按本期实计利息重算月供", "2024年3月5日 提前还款：缩短期限").
std::vector<std::string> describeChoices(const LoanPlan &plan);

// What a rate change is called there: 调整加点 on a 加点 change's day of a
// floating loan, 重定价 on its other days, 调整利率 for a fixed-rate loan.
std::string rateChangeName(const LoanPlan &plan, const Contract::RateChange &change);

} // namespace Reconcile
