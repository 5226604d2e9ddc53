#include "ContractArithmetic.h"

#include <cmath>

namespace Contract {

namespace {

long double monthlyRate(RateUnits rate)
{
    return static_cast<long double>(rate) / static_cast<long double>(MonthDenominator);
}

Cents roundInstalment(long double exact, InstalmentRounding rounding)
{
    return static_cast<Cents>(rounding == InstalmentRounding::Up ? std::ceil(exact)
                                                                 : std::floor(exact + 0.5L));
}

Cents divideInstalment(Cents amount, int count, InstalmentRounding rounding)
{
    return rounding == InstalmentRounding::Up ? divideUp(amount, count)
                                              : divideHalfUp(amount, count);
}

// (1 + i)^n − 1 by repeated squaring on the excess over 1, as
// (1 + a)(1 + b) − 1 = a + b + ab: only sums of positive terms, so the
// smallest rates keep every digit, and no logarithm is needed.
long double growthLessOne(long double i, int count)
{
    long double result = 0, power = i;
    for (auto n = static_cast<unsigned>(count); n > 0; n >>= 1) {
        if (n & 1U)
            result += power + result * power;
        power += power + power * power;
    }
    return result;
}

// i / (1 − (1 + i)^−n) = i + i / ((1 + i)^n − 1).
long double annuityFactor(RateUnits rate, int count)
{
    const long double i = monthlyRate(rate);
    return i + i / growthLessOne(i, count);
}

} // namespace

Cents annuityInstalment(Cents balance, RateUnits rate, int count, InstalmentRounding rounding)
{
    if (rate == 0)
        return divideInstalment(balance, count, rounding);
    // One month is B·(1 + i), exact in integers: no power can land a whole
    // cent on the wrong side.
    if (count == 1) {
        const std::int64_t interest = balance * rate;
        return balance + (rounding == InstalmentRounding::Up
                              ? divideUp(interest, MonthDenominator)
                              : divideHalfUp(interest, MonthDenominator));
    }
    return roundInstalment(static_cast<long double>(balance) * annuityFactor(rate, count),
                           rounding);
}

Cents withPeriodInterestInstalment(Cents balance, Cents interest, RateUnits rate, int count,
                                   InstalmentRounding rounding)
{
    const Cents owed = balance + interest;
    if (count <= 1)
        return owed;
    if (rate == 0)
        return divideInstalment(owed, count, rounding);
    const long double a = annuityFactor(rate, count - 1);
    return roundInstalment(a * static_cast<long double>(owed) / (1 + a), rounding);
}

std::optional<std::int64_t> termForInstalment(Cents instalment, Cents balance, RateUnits rate)
{
    if (instalment <= 0)
        return std::nullopt;
    if (rate == 0)
        return divideUp(balance, instalment);
    // A ≤ B·i, compared exactly: the instalment never gets past the interest.
    if (instalment * MonthDenominator <= balance * rate)
        return std::nullopt;
    const long double interestShare = static_cast<long double>(balance * rate) /
                                      (static_cast<long double>(instalment) * MonthDenominator);
    const long double months = -std::log1p(-interestShare) / std::log1p(monthlyRate(rate));
    // Far beyond any term: the caller keeps the term anyway.
    if (!(months < static_cast<long double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::ceil(months));
}

} // namespace Contract
