#pragma once

#include "contract/Solve.h"
#include "schedule/RepaymentPlan.h"

#include <optional>
#include <vector>

// 求解 on the 按期试算 engine, by its own rules: every amount as the schedule
// shows it, to the cent; periods counted as periods; a prepayment paid after
// period k's instalment; "by period N" meaning the loan has no row after N.
// Each question is about one loan of the plan (0 商业贷款, 1 公积金贷款),
// run on its own with its own events, as the engine runs every loan.
namespace PeriodSolve {
using Solve::Answer;
using Solve::Cents;

// The largest principal whose schedule, without events, shows no instalment above `budget`.
Answer<Cents> largestPrincipal(const RepaymentPlan::Plan &, int loan, Cents budget);
// The fewest periods (1 .. 999) whose schedule, without events, shows no instalment above
// `budget`.
Answer<int> fewestPeriods(const RepaymentPlan::Plan &, int loan, Cents budget);
// The smallest prepayment 缩短期限 after period `afterPeriod`, added to the loan's events, after
// which the loan has no period after `byPeriod`. Nothing when only a 结清 will do, when it already
// has none, when `afterPeriod` is not a period before the loan's last, when a given prepayment
// is after it or at it, or when a rate change of the loan is at `byPeriod` or later (it would
// fall after the loan's end).
Answer<Cents> prepaymentToFinishBy(const RepaymentPlan::Plan &, int loan, int afterPeriod,
                                   int byPeriod);
// The smallest amount, prepaid 缩短期限 after every period from `firstAfterPeriod` on (see
// monthlyPrepayments), after which the loan has no period after `byPeriod`. Nothing as for
// prepaymentToFinishBy, or when a rate change of the loan is at `firstAfterPeriod` or later.
Answer<Cents> monthlyExtraToFinishBy(const RepaymentPlan::Plan &, int loan, int firstAfterPeriod,
                                     int byPeriod);
// The prepayments of `amount` after every period from `firstAfterPeriod` to `byPeriod` − 1 while
// the loan runs; where the balance after an instalment is no more than the amount, a 结清 of it,
// and the last.
std::vector<RepaymentPlan::Prepayment> monthlyPrepayments(const RepaymentPlan::Plan &, int loan,
                                                          int firstAfterPeriod, int byPeriod,
                                                          Cents amount);
// 年化利率 (IRR): the monthly r at which the principal as shown less `upfrontFee` equals every
// period's instalment and prepayment as shown, the one of period k discounted by (1 + r)^k.
// Nothing for an empty schedule or a fee ≥ the principal.
std::optional<Solve::AnnualRate> annualRate(const RepaymentPlan::Loan &,
                                            const RepaymentPlan::Schedule &, Cents upfrontFee);

} // namespace PeriodSolve
