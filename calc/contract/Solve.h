#pragma once

// Beside it: this header is also compiled from outside the repo, without the
// repo's include path.
#include "ContractSchedule.h"

#include <optional>
#include <string>
#include <vector>

// 求解: the questions customers bring to the counter, answered the other way
// round from a schedule. Every answer is what the engine's own schedule
// gives: found by bisection over whole fen or whole periods, never by
// inverting a formula, so it holds to the cent by construction.
namespace Solve {
using Contract::Cents;

// Why a question has no answer; whyText says it as one sentence.
enum class Why
{
    Answered,
    PlanRefused,         // the loan or its events are refused as they stand
    BudgetNotPositive,   // a budget of 0 or less
    BudgetBelowInterest, // not even the first period's interest
    OverBudgetAt999,     // 999 instalments still post more than the budget
    AlreadyEnds,         // the loan already ends by then
    OnlyPayOff,          // only paying the whole balance off on that day will do
    StartOutOfRange,     // the prepayment's day (period) not inside the loan
    LaterPrepayment,     // a given prepayment on or after it
    TargetBeforeStart,   // the day (period) to finish by is before the prepayment's
    LaterRateChange,     // 按期试算: a rate change the earlier end would leave after the loan
    FeeNotBelowPrincipal,
    NothingPaid, // an empty schedule
};
// "即使分999期，月供仍超出预算。请提高每月还款额或减少贷款本金！"
std::string whyText(Why why);

template <typename T> struct Answer
{
    std::optional<T> value;
    Why why = Why::Answered;
};

// 按合同入账 (calc/ContractSchedule.h):
// The largest principal whose schedule, without events, posts no instalment above `budget`.
// Nothing when not even one fen fits.
std::optional<Cents> largestPrincipal(Contract::Loan loan, Cents budget);
// The fewest instalments (1 .. 999) whose schedule, without events, posts no instalment above
// `budget`. Nothing when 999 do not.
std::optional<int> fewestPeriods(Contract::Loan loan, Cents budget);
// The smallest one-off prepayment on `paid` (adjust ShortenTerm, recompute WithPeriodInterest),
// added to the given events, after which the loan's last posting is on or before `by`. Nothing
// when only a 结清 on that day will do, when it already is, when `paid` is not after the 放款日
// and before the last due date, or when a given prepayment falls on or after `paid`.
std::optional<Cents> prepaymentToFinishBy(const Contract::Loan &,
                                          const std::vector<Contract::RateChange> &,
                                          const std::vector<Contract::Prepayment> &,
                                          Contract::Date paid, Contract::Date by);
// The smallest monthly amount, as a RecurringPrepayment {first, everyMonths 1, count 999,
// ShortenTerm, WithPeriodInterest}, after which the last posting is on or before `by`. Nothing
// when the loan already ends by then, or when even the balance on `first` less one fen (an
// amount of the whole balance would be a 结清) does not end it in time; nor, as for the one-off,
// when `first` is not after the 放款日 and before the last due date. A given prepayment after
// `first` stays where it is: where the series ends the loan before it, check refuses the plan.
std::optional<Cents> monthlyExtraToFinishBy(const Contract::Loan &,
                                            const std::vector<Contract::RateChange> &,
                                            const std::vector<Contract::Prepayment> &,
                                            Contract::Date first, Contract::Date by);

struct AnnualRate
{
    long double simple = 0, compound = 0; // per cent a year
};
// 年化利率 (IRR): the monthly r at which what the customer receives, principal − upfrontFee on
// the 放款日, equals every posting's payment plus its 违约金, each discounted by
// (1 + r)^(days(放款日, its date) / 30) under 30E/360; simple = 12·r, compound = (1 + r)^12 − 1,
// to 1e-8 of a per cent. Nothing for an empty schedule or a fee ≥ the principal.
std::optional<AnnualRate> annualRate(const Contract::Loan &, const Contract::Schedule &,
                                     Cents upfrontFee);

// The same questions with the reason when there is no answer, for the window.
Answer<Cents> largestPrincipalAnswer(const Contract::Loan &loan, Cents budget);
Answer<int> fewestPeriodsAnswer(const Contract::Loan &loan, Cents budget);
Answer<Cents> prepaymentToFinishByAnswer(const Contract::Loan &,
                                         const std::vector<Contract::RateChange> &,
                                         const std::vector<Contract::Prepayment> &,
                                         Contract::Date paid, Contract::Date by);
Answer<Cents> monthlyExtraToFinishByAnswer(const Contract::Loan &,
                                           const std::vector<Contract::RateChange> &,
                                           const std::vector<Contract::Prepayment> &,
                                           Contract::Date first, Contract::Date by);

// The same on a plan with recurring prepayments (and 违约金, which moves no posting): the
// one-off or the monthly series is added to them.
Answer<Cents> prepaymentToFinishByAnswer(const Contract::Loan &,
                                         const std::vector<Contract::RateChange> &,
                                         const std::vector<Contract::Prepayment> &,
                                         const Contract::Extras &, Contract::Date paid,
                                         Contract::Date by);
Answer<Cents> monthlyExtraToFinishByAnswer(const Contract::Loan &,
                                           const std::vector<Contract::RateChange> &,
                                           const std::vector<Contract::Prepayment> &,
                                           const Contract::Extras &, Contract::Date first,
                                           Contract::Date by);

// The one-off prepayment and the monthly one the questions above add, as the plan takes them.
Contract::Prepayment finishingPrepayment(Contract::Date paid, Cents amount);
Contract::RecurringPrepayment monthlyExtra(Contract::Date first, Cents amount);

// The greatest amount any posting of `schedule` pays (0 for none): what a budget is held to.
Cents largestPayment(const Contract::Schedule &schedule);
} // namespace Solve
