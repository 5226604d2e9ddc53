#pragma once

#include "base/Extended.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

// 方案试算: one or two loans (商业贷款, then 公积金贷款) with prepayments and
// rate resets, each loan run on its own and the schedules added up. A pure
// function over plain structs, with no state of its own.
namespace RepaymentPlan {

struct Loan
{
    Extended principal = 0;  // yuan
    Extended annualRate = 0; // percent per year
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
};

struct Schedule
{
    std::vector<Row> rows;
    Extended totalPrincipal = 0;
    Extended totalInterest = 0;
    Extended totalPayment = 0;
    Extended totalPrepaid = 0;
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

// "商业贷款" for loan 0, "公积金贷款" for loan 1.
std::string LoanName(int loan);

} // namespace RepaymentPlan
