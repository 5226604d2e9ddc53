#include "schedule/uDStruct.h"

#include "base/DueDates.h"
#include "base/LoanRules.h"

#include <algorithm>
#include <cstdint>

namespace uDStruct {

ArrYueGong Schedule;
Extended Principal = 0;
Extended AnnualRate = 0;
TDateTime StartDate = 0;
std::int32_t PeriodCount = 0;
std::int32_t RepayMethod = 0;
Extended TotalPrincipal = 0;
Extended TotalInterest = 0;
Extended TotalPayment = 0;

namespace {

// The walk through the due months shared by both methods. `step` fills the
// money fields of one entry from the balance and lowers the balance.
template <typename Step> void Generate(Step step)
{
    const std::int32_t count = std::max<std::int32_t>(PeriodCount, 0);
    Schedule.resize(static_cast<std::size_t>(count) + 1);

    TotalPrincipal = 0;
    TotalInterest = 0;
    TotalPayment = 0;

    Extended balance = Principal;
    const Extended rate = LoanRules::MonthlyRate(AnnualRate);

    // The first due date is formed once; each next one is a month's days
    // later. Stepped in plain locals: a DueDateWalk object here costs the
    // loop a third of its speed.
    const FirstDue first = FirstDueOf(StartDate);
    std::uint16_t y = first.year, m = first.month;
    TDateTime due = first.date;
    for (std::int32_t k = 1; k <= count; ++k) {
        if (k > 1)
            StepDueDate(y, m, due);
        RecYueGong &entry = Schedule[static_cast<std::size_t>(k)];
        entry.PeriodNo = k;
        entry.DueDate = due;
        step(entry, balance, rate);
        entry.Remaining = balance;

        TotalPrincipal += entry.PrincipalPart;
        TotalInterest += entry.InterestPart;
        TotalPayment += entry.Payment;
    }
}

} // namespace

void CalcEqualInstalment()
{
    const Extended rate = LoanRules::MonthlyRate(AnnualRate);
    // The principal share grows by (1 + r) a month: at high rates over long
    // terms, taking it as the instalment minus the interest would leave the
    // last balance far from zero.
    const LoanRules::Annuity annuity = LoanRules::LevelAnnuity(
        Principal, rate, static_cast<std::uint32_t>(std::max(PeriodCount, 0)));
    const Extended instalment = annuity.instalment;
    Extended share = annuity.share;

    Generate([instalment, &share](RecYueGong &entry, Extended &balance, Extended r) {
        entry.Payment = instalment;
        entry.InterestPart = balance * r;
        entry.PrincipalPart = share;
        balance -= entry.PrincipalPart;
        share *= 1 + r;
    });
}

void CalcDecreasingInstalment()
{
    const Extended share = Principal / PeriodCount;

    Generate([share](RecYueGong &entry, Extended &balance, Extended r) {
        entry.InterestPart = balance * r;
        entry.PrincipalPart = share;
        entry.Payment = entry.InterestPart + entry.PrincipalPart;
        balance -= entry.PrincipalPart;
    });
}

} // namespace uDStruct
