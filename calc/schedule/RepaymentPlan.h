#pragma once

#include "base/Extended.h"
#include "base/LoanRules.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

// 方案试算: one or two loans (商业贷款, then 公积金贷款) with prepayments and
// rate resets, each loan run on its own and the schedules added up. A pure
// function over plain structs, with no state of its own.
namespace RepaymentPlan {

// 违约金 on a prepayment or 结清, charged on the principal it repays.
struct Penalty
{
    enum class Kind
    {
        None,
        PercentOfAmount,  // 按提前还款金额的百分比
        MonthsOfInterest, // 按N个月利息
    };
    Kind kind = Kind::None;
    Extended percent = 0;      // PercentOfAmount: percent of the principal repaid, 0 .. 100
    int months = 0;            // MonthsOfInterest: 1 .. 24
    int onlyWithinPeriods = 0; // charged only after a period before this one; 0: after any
    Extended minimum = 0;      // yuan, at least this where charged
};

struct Loan
{
    Extended principal = 0;  // yuan
    Extended annualRate = 0; // percent per year
    Penalty penalty = {};
};

enum class Adjustment
{
    ShortenTerm,     // 缩短期限
    LowerInstalment, // 减少月供
};

// Paid on period afterPeriod's due date, once its instalment is paid.
struct Prepayment
{
    int loan = 0;
    int afterPeriod = 0;
    Extended amount = 0;
    Adjustment adjustment = Adjustment::LowerInstalment;
};

// 定期提前还款: the k-th of `count` (k = 0, 1, ...) is paid after period
// firstAfterPeriod + k·everyPeriods, as a Prepayment of `amount`.
struct RecurringPrepayment
{
    int loan = 0;
    int firstAfterPeriod = 12;
    int everyPeriods = 12; // 1 .. 120
    int count = 1;         // 1 .. 999
    Extended amount = 0;
    Adjustment adjustment = Adjustment::ShortenTerm;
};

// Interest from period afterPeriod + 1 on is at the new rate.
struct RateChange
{
    int loan = 0;
    int afterPeriod = 0;
    Extended annualRate = 0;
};

struct Plan
{
    std::vector<Loan> loans; // 1 or 2: 商业贷款, then 公积金贷款
    TDateTime startDate = 0;
    int periodCount = 0; // 1..999
    int repayMethod = 0; // 0 equal instalments, 1 decreasing
    std::vector<Prepayment> prepayments;
    std::vector<RateChange> rateChanges;
    std::vector<RecurringPrepayment> recurring;
};

struct Row
{
    int periodNo = 0;
    TDateTime dueDate = 0;
    Extended principalPart = 0;
    Extended interestPart = 0;
    Extended payment = 0;
    Extended prepaid = 0;
    Extended remaining = 0;
    Extended penalty = 0; // 违约金 on the prepayments, in whole cents; not in payment
};

struct Schedule
{
    std::vector<Row> rows;
    Extended totalPrincipal = 0;
    Extended totalInterest = 0;
    Extended totalPayment = 0;
    Extended totalPrepaid = 0;
    Extended totalPenalty = 0;
};

struct Result
{
    Schedule combined;
    std::vector<Schedule> perLoan;
};

// A prepayment of this amount pays the loan off (结清), whatever it owes.
inline constexpr Extended PayOffAmount = std::numeric_limits<Extended>::max();

// The first problem of the plan, as the window's message (UTF-8), naming
// the loan or the event to correct; nothing for a plan Calculate can run.
std::optional<std::string> Check(const Plan &plan);

// The schedules of a plan that Check accepts.
Result Calculate(const Plan &plan);
// The same into `result`, reusing the memory of its rows: for a window that
// recomputes on every change.
void Calculate(const Plan &plan, Result &result);
// The same with every loan run through the event handling, even one without
// events, which Calculate takes on a short path: what that is checked against.
void CalculateEveryLoanByEvents(const Plan &plan, Result &result);

// The series as the prepayments they bring, by period then by series, up to
// the plan's last period (one after it never applies); how many of them a
// loan pays before its balance is gone only the run can tell.
std::vector<Prepayment> ExpandRecurring(const Plan &plan);

// The 违约金 on `repaid` yuan prepaid after period `afterPeriod` at the
// annual rate `annualRate` (percent), in whole cents as shown.
Extended PenaltyOn(const Penalty &penalty, int afterPeriod, Extended repaid, Extended annualRate);

using LoanRules::LoanName;

} // namespace RepaymentPlan
