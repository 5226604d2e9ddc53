#pragma once

#include "contract/ContractSchedule.h"

#include <cstdint>
#include <limits>
#include <optional>

// The money arithmetic of the 合同口径 engine, every rounding named where it
// happens. Only the annuity factor's power and the term's logarithm are
// computed in long double; everything posted is an integer.
namespace Contract {

inline constexpr Cents MaxPrincipal = 99'999'999'999;
inline constexpr RateUnits MaxRate = 999'999;
inline constexpr int MaxPeriods = 999;
inline constexpr int MaxFirstPeriodDays = 60;
// 违约金 and recurring prepayments.
inline constexpr RateUnits MaxPercent = 1'000'000; // 100 %
inline constexpr int MaxPenaltyMonths = 24;
inline constexpr int MaxWithinMonths = 999;
inline constexpr int MaxEveryMonths = 120;
inline constexpr int MaxRecurringCount = 999;

// 100 % a year is 1 000 000 rate units. Interest accrues as balance × rate ×
// days over AccrualDenominator cents; a numerator over it is an exact
// fraction of a cent.
inline constexpr std::int64_t AccrualDenominator = 360LL * 1'000'000;
// The monthly rate i = rate ÷ 12, as balance × rate over MonthDenominator.
inline constexpr std::int64_t MonthDenominator = 12LL * 1'000'000;

// The balance never grows (every instalment pays at least its interest), so
// the longest period's accrual plus the carry fits 64 bits: no wider type
// is needed anywhere on the way.
static_assert(MaxPrincipal * MaxRate * MaxFirstPeriodDays <=
                  std::numeric_limits<std::int64_t>::max() - AccrualDenominator,
              "a period's accrued interest must fit 64 bits");
static_assert(MaxPrincipal * MaxRate * MaxPenaltyMonths <=
                      std::numeric_limits<std::int64_t>::max() &&
                  MaxPrincipal * MaxPercent <= std::numeric_limits<std::int64_t>::max(),
              "a 违约金 must fit 64 bits");

// Divisions of non-negative integers, one per rounding.
inline std::int64_t divideDown(std::int64_t num, std::int64_t den)
{
    return num / den;
}
inline std::int64_t divideUp(std::int64_t num, std::int64_t den)
{
    return num / den + (num % den != 0 ? 1 : 0);
}
inline std::int64_t divideHalfUp(std::int64_t num, std::int64_t den)
{
    return num / den + (2 * (num % den) >= den ? 1 : 0);
}

// ⌊B·i⌋: a 30-day month's interest on `balance`, as a first period of
// other than 30 days and a deferred rate change count it.
inline Cents monthInterest(Cents balance, RateUnits rate)
{
    return divideDown(balance * rate, MonthDenominator);
}

// The level instalment that pays `balance` off in `count` months at `rate`
// (B·i / (1 − (1+i)⁻ⁿ)), rounded up to the cent, or half up.
Cents annuityInstalment(Cents balance, RateUnits rate, int count, InstalmentRounding rounding);

// 按本期实计利息: the instalment that, paid this period with its
// posted `interest` and then every month at `rate`, ends the loan on time.
Cents withPeriodInterestInstalment(Cents balance, Cents interest, RateUnits rate, int count,
                                   InstalmentRounding rounding);

// 缩短期限: the instalments `instalment` needs to pay `balance` off,
// counting the current one; nothing when it never would (A ≤ B·i).
std::optional<std::int64_t> termForInstalment(Cents instalment, Cents balance, RateUnits rate);

// 等额本金: the principal part of each of `count` instalments, half up.
inline Cents equalPrincipalPart(Cents balance, int count)
{
    return divideHalfUp(balance, count);
}

} // namespace Contract
