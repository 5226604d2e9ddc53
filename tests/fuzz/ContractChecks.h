#pragma once

#include "contract/ContractArithmetic.h"
#include "contract/ContractSchedule.h"

#include <cstdio>
#include <cstdlib>

// What every schedule of the 合同口径 engine must hold, whatever the plan.
namespace ContractChecks {

[[noreturn]] inline void fail(const char *what, std::size_t row = 0)
{
    std::fprintf(stderr, "contract check failed: %s (row %zu)\n", what, row);
    std::abort();
}

inline void require(bool holds, const char *what, std::size_t row = 0)
{
    if (!holds)
        fail(what, row);
}

// The documented ranges of a loan's fields, as check must hold them.
inline bool loanInRange(const Contract::Loan &loan)
{
    using namespace Contract;
    if (loan.principal < 1 || loan.principal > MaxPrincipal || loan.rate < 0 ||
        loan.rate > MaxRate || loan.periods < 1 || loan.periods > MaxPeriods ||
        (loan.method != Method::EqualInstalment && loan.method != Method::EqualPrincipal) ||
        (loan.rounding.instalment != InstalmentRounding::Up &&
         loan.rounding.instalment != InstalmentRounding::HalfUp) ||
        (loan.rounding.interest != InterestRounding::DownWithCarry &&
         loan.rounding.interest != InterestRounding::HalfUp) ||
        !loan.disbursed.ok() || !loan.firstDue.ok())
        return false;
    const int firstDays = dayCount30E360(loan.disbursed, loan.firstDue);
    return firstDays >= 1 && firstDays <= MaxFirstPeriodDays;
}

// An event's day: after the 放款日, before the last due date.
inline bool eventDayInRange(const Contract::Loan &loan, Contract::Date day)
{
    return day.ok() && day > loan.disbursed && day < Contract::lastDueDate(loan);
}

inline bool recomputeKnown(Contract::Recompute how)
{
    return how == Contract::Recompute::FromPeriodStart ||
           how == Contract::Recompute::WithPeriodInterest;
}

inline bool eventsInRange(const Contract::Loan &loan,
                          const std::vector<Contract::RateChange> &changes,
                          const std::vector<Contract::Prepayment> &prepayments)
{
    for (const Contract::RateChange &change : changes) {
        if (!eventDayInRange(loan, change.effective) || change.rate < 0 ||
            change.rate > Contract::MaxRate || !recomputeKnown(change.recompute))
            return false;
    }
    for (const Contract::Prepayment &prepayment : prepayments) {
        if (!eventDayInRange(loan, prepayment.paid) ||
            (prepayment.amount && *prepayment.amount <= 0) ||
            (prepayment.adjust != Contract::Adjust::LowerInstalment &&
             prepayment.adjust != Contract::Adjust::ShortenTerm) ||
            !recomputeKnown(prepayment.recompute))
            return false;
    }
    return true;
}

// The rows of a plan whose fields are in range, refused or not: each balance
// is the one before less the principal, each payment its principal and
// interest (违约金 apart), the interest the accrual of its parts rounded as
// the loan says, instalments one per due date in order, nothing after the
// balance reaches 0, and the totals the sums. An accepted plan is paid off.
inline void checkSchedule(const Contract::Loan &loan, const Contract::Schedule &schedule,
                          bool accepted)
{
    using namespace Contract;
    const std::vector<Posting> &rows = schedule.rows;
    require(!rows.empty(), "no rows");
    Cents balance = loan.principal, principal = 0, interest = 0, paid = 0, penalty = 0;
    std::int64_t carry = 0; // the interest under a cent carried on
    int instalments = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Posting &row = rows[r];
        require(balance > 0, "a row after the loan was paid off", r);
        require(row.principal >= 0 && row.interest >= 0 && row.penalty >= 0,
                "a negative principal, interest or 违约金", r);
        require(row.payment == row.principal + row.interest, "payment is not principal + interest",
                r);
        require(row.balance == balance - row.principal, "balance does not run on", r);
        require(row.balance >= 0, "a negative balance", r);
        require(row.rate >= 0 && row.rate <= MaxRate, "a rate out of range", r);
        require(r == 0 || !(row.date < rows[r - 1].date), "dates not ascending", r);
        require(row.date > loan.disbursed, "a row on or before the 放款日", r);
        require(row.kind != Kind::PayOff || r + 1 == rows.size(), "a row after 结清", r);
        if (row.kind == Kind::Instalment) {
            ++instalments;
            require(row.period == instalments, "instalments not one per period in order", r);
            require(row.date == dueDate(loan, row.period), "an instalment off its due date", r);
        } else {
            require(row.period == instalments + 1, "an event outside the period it falls in", r);
        }
        require(instalments <= loan.periods, "more instalments than the term", r);
        // Interest: the accrual of the row's parts, rounded half up, or down
        // with what is under a cent carried to the next posting.
        std::int64_t accrued = 0;
        int days = 0;
        for (const Segment &part : row.segments) {
            require(part.days >= 0 && part.balance >= 0 && part.rate >= 0 && part.rate <= MaxRate,
                    "a part of a period out of range", r);
            days += part.days;
            accrued += part.balance * part.rate * part.days;
        }
        const int periodDays =
            row.period == 1 ? std::max(0, dayCount30E360(loan.disbursed, loan.firstDue)) : 30;
        if (row.kind == Kind::Prepayment) {
            require(row.segments.empty() && row.interest == 0,
                    "a prepayment posting interest of its own", r);
        } else {
            require(row.kind == Kind::PayOff ? days <= periodDays : days == periodDays,
                    "the parts of a period do not add up to its days", r);
            if (loan.rounding.interest == InterestRounding::HalfUp) {
                require(row.interest == divideHalfUp(accrued, AccrualDenominator),
                        "interest is not its accrual rounded half up", r);
            } else {
                const std::int64_t owed = accrued + carry;
                require(row.interest == owed / AccrualDenominator,
                        "interest is not its accrual rounded down with the carry", r);
                carry = owed % AccrualDenominator;
            }
        }
        balance = row.balance;
        principal += row.principal;
        interest += row.interest;
        paid += row.payment;
        penalty += row.penalty;
    }
    require(schedule.totalPrincipal == principal && schedule.totalInterest == interest &&
                schedule.totalPaid == paid && schedule.totalPenalty == penalty,
            "totals are not the sums");
    require(principal == loan.principal - balance, "principal repaid is not the balance's fall");
    if (accepted)
        require(balance == 0, "an accepted plan not paid off", rows.size() - 1);
}

} // namespace ContractChecks
