#include "uDStruct.h"

#include "OleDate.h"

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

// Base raised to a non-negative integer power by repeated squaring, every
// product in extended precision.
Extended IntPower(Extended base, std::uint32_t exponent)
{
    Extended result = 1;
    while (exponent > 0) {
        while ((exponent & 1U) == 0) {
            exponent >>= 1;
            base *= base;
        }
        --exponent;
        result *= base;
    }
    return result;
}

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from the due day of one month to the same day of the next: the length
// of the month, in the proleptic Gregorian calendar the dates are encoded in.
unsigned DaysInMonth(unsigned year, unsigned month)
{
    static constexpr unsigned Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// The walk through the due months shared by both methods. `step` fills the
// money fields of one entry from the balance and lowers the balance.
template <typename Step> void Generate(Step step)
{
    const std::int32_t count = std::max<std::int32_t>(PeriodCount, 0);
    Schedule.resize(static_cast<std::size_t>(count) + 1);

    // A loan started after the due day pays first in the following month.
    const CivilDate start = DecodeDate(StartDate);
    auto y = static_cast<std::uint16_t>(start.Year);
    auto m = static_cast<std::uint16_t>(start.Month);
    if (start.Day > static_cast<unsigned>(DueDay))
        ++m;
    if (m > 12) {
        m = 1;
        ++y;
    }

    TotalPrincipal = 0;
    TotalInterest = 0;
    TotalPayment = 0;

    Extended balance = Principal;
    const Extended rate = AnnualRate / 1200;

    // The first due date is formed once; each next one is a month's days
    // later, which is the same day number without a calendar conversion.
    TDateTime due = EncodeDate(y, m, DueDay);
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
