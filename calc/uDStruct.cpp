#include "uDStruct.h"

#include "DueDates.h"
#include "IntPower.h"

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
    const Extended rate = AnnualRate / 1200;

    // The first due date is formed once; each next one is a month's days
    // later. Stepped in plain locals: a DueDateWalk object here costs the
    // loop a third of its speed.
    const FirstDue first = FirstDueOf(StartDate);
    std::uint16_t y = first.year, m = first.month;
    TDateTime due = first.date;
    for (std::int32_t k = 1; k <= count; ++k) {
        if (k > 1) {
            due += DaysInMonth(y, m);
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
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
    const Extended rate = AnnualRate / 1200;
    const Extended b = IntPower(1 + rate, static_cast<std::uint32_t>(std::max(PeriodCount, 0)));
    const Extended instalment = ((Principal * rate) * b) / (b - 1);

    // The principal share grows by (1 + r) a month. Taking it as the
    // instalment minus the interest instead would feed every rounding error
    // of the balance back into the next month, multiplied by (1 + r): at high
    // rates over long terms the last balance then ends far from zero. Grown
    // from the first share, it gives the same cents wherever that difference
    // is not amplified.
    Extended share = (Principal * rate) / (b - 1);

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
