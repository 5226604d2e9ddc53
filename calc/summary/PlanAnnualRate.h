#pragma once

#include "contract/ContractPlan.h"
#include "contract/Solve.h"
#include "schedule/RepaymentPlan.h"

#include <optional>
#include <string>

// The 年化利率 of a whole plan, both loans of a 组合贷款 together: what the
// customer receives, every principal less the 手续费, against everything
// paid on either loan.
namespace PlanAnnualRate {

// 按期试算: each period's instalments and prepayments as shown.
std::optional<Solve::AnnualRate> of(const RepaymentPlan::Plan &, const RepaymentPlan::Result &,
                                    Solve::Cents upfrontFee);
// 按合同入账: every posting and its 违约金; nothing where the loans are lent
// on different days, which one day's money received cannot stand for.
std::optional<Solve::AnnualRate> of(const ContractPlan::Plan &, const ContractPlan::Result &,
                                    Solve::Cents upfrontFee);

// As the 对比 tab and the customer's copy show it, to four decimals: "3.5817%"; "—" for none.
std::string compoundText(const std::optional<Solve::AnnualRate> &rate);
std::string simpleText(const std::optional<Solve::AnnualRate> &rate);

} // namespace PlanAnnualRate
