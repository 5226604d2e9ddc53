#include "contract/ContractArithmetic.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>

namespace Contract {

namespace {

// Where long double stands too near a rounding boundary, the value is
// settled exactly, in integers of any size.
using Exact = boost::multiprecision::cpp_int;

long double monthlyRate(RateUnits rate)
{
    return static_cast<long double>(rate) / static_cast<long double>(MonthDenominator);
}

// A value as the exact fraction numerator ÷ denominator.
struct Fraction
{
    Exact numerator, denominator;
};

// On a boundary within a hair of `approx`: `exact()`, the value as a
// fraction, decides its side.
template <typename ExactValue>
Cents roundOnBoundary(long double boundary, bool up, ExactValue exact)
{
    const Fraction value = exact();
    // value ≤ boundary ⟺ 2·numerator ≤ (2·boundary)·denominator.
    const auto twiceBoundary = static_cast<std::uint64_t>(2 * boundary);
    const int side = Exact(value.numerator * 2).compare(Exact(value.denominator * twiceBoundary));
    if (up)
        return static_cast<Cents>(boundary) + (side <= 0 ? 0 : 1);
    // Half up: a value on the half goes up.
    return static_cast<Cents>(std::floor(boundary)) + (side >= 0 ? 1 : 0);
}

// Rounds `approx` as `rounding` says: up, or half up. Where it lies within a
// hair of the boundary it must not cross (a whole cent, or a half), long
// double cannot tell the side, and `exact()`, the value as a fraction,
// decides: an instalment of exactly 102.01 stays 102.01.
template <typename ExactValue>
Cents roundInstalment(long double approx, InstalmentRounding rounding, ExactValue exact)
{
    const bool up = rounding == InstalmentRounding::Up;
    const long double hair = 1e-6L + std::fabs(approx) * 0x1p-40L;
    if (!(approx >= 0 && approx < 0x1p62L)) {
        // Beyond any instalment the checks let through: libm's roundings.
        const long double boundary = up ? std::nearbyint(approx) : std::floor(approx) + 0.5L;
        if (!(std::fabs(approx - boundary) <= hair) || boundary < 0)
            return static_cast<Cents>(up ? std::ceil(approx) : std::floor(approx + 0.5L));
        return roundOnBoundary(boundary, up, exact);
    }
    // Each x87 conversion to an integer, and each ceil or floor, switches
    // the rounding mode and back, which stalls the pipeline: an instalment
    // in cents is converted once, and the fraction left over is exact.
    const auto whole = static_cast<std::int64_t>(approx); // ⌊approx⌋
    const long double fraction = approx - static_cast<long double>(whole);
    const bool upperHalf = fraction >= 0.5L;
    // Up: the whole cent nearest; half up: the half above the whole cent.
    const long double boundary = up ? static_cast<long double>(whole + (upperHalf ? 1 : 0))
                                    : static_cast<long double>(whole) + 0.5L;
    if (!(std::fabs(approx - boundary) <= hair))
        return whole + (up ? (fraction > 0 ? 1 : 0) : (upperHalf ? 1 : 0));
    return roundOnBoundary(boundary, up, exact);
}

// i = u ÷ D, so (1 + i)^n = (D + u)^n ÷ D^n: growth = (D + u)^n, base = D^n.
struct Powers
{
    Exact growth, base;
};

Powers powersOf(RateUnits rate, int count)
{
    const auto months = static_cast<unsigned>(count);
    return {boost::multiprecision::pow(Exact(MonthDenominator + rate), months),
            boost::multiprecision::pow(Exact(MonthDenominator), months)};
}

Cents divideInstalment(Cents amount, int count, InstalmentRounding rounding)
{
    return rounding == InstalmentRounding::Up ? divideUp(amount, count)
                                              : divideHalfUp(amount, count);
}

// (1 + i)^n − 1 by repeated squaring on the excess over 1, as
// (1 + a)(1 + b) − 1 = a + b·(1 + a): only sums and products of positive
// terms, so the smallest rates keep every digit, and no logarithm is
// needed. The squaring (1 + p)² − 1 = p·(2 + p) is one sum and one product
// in a row, the chain every step waits on.
long double growthLessOne(long double i, int count)
{
    long double result = 0, power = i;
    for (auto n = static_cast<unsigned>(count); n > 0; n >>= 1) {
        if (n & 1U)
            result += power * (1 + result);
        power *= 2 + power;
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
    // B·i / (1 − (1 + i)^−n) = B·u·(D + u)^n ÷ (D·((D + u)^n − D^n)).
    return roundInstalment(
        static_cast<long double>(balance) * annuityFactor(rate, count), rounding, [&] {
            const Powers p = powersOf(rate, count);
            return Fraction{p.growth * static_cast<std::uint64_t>(balance) *
                                static_cast<std::uint64_t>(rate),
                            (p.growth - p.base) * static_cast<std::uint64_t>(MonthDenominator)};
        });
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
    // a·O / (1 + a) with a = u·G ÷ (D·(G − D^m)), G = (D + u)^m, m = n − 1:
    // O·u·G ÷ (D·(G − D^m) + u·G).
    return roundInstalment(a * static_cast<long double>(owed) / (1 + a), rounding, [&] {
        const Powers p = powersOf(rate, count - 1);
        const Exact uG = p.growth * static_cast<std::uint64_t>(rate);
        return Fraction{uG * static_cast<std::uint64_t>(owed),
                        (p.growth - p.base) * static_cast<std::uint64_t>(MonthDenominator) + uG};
    });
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
    // A whole number of months within a hair: the smallest n with
    // (1 + i)^n ≥ A ÷ (A − B·i), decided exactly.
    const long double whole = std::nearbyint(months);
    if (whole >= 1 && whole <= MaxPeriods &&
        std::fabs(months - whole) <= 1e-9L * std::max(1.0L, months)) {
        const Powers p = powersOf(rate, static_cast<int>(whole));
        const auto a = static_cast<std::uint64_t>(instalment);
        const auto d = static_cast<std::uint64_t>(MonthDenominator);
        // (D + u)^n·A·D ≥ A·D·D^n + (D + u)^n·B·u, every factor within 64 bits.
        const bool enough = p.growth * a * d >=
                            p.base * a * d + p.growth * static_cast<std::uint64_t>(balance * rate);
        return static_cast<std::int64_t>(whole) + (enough ? 0 : 1);
    }
    return static_cast<std::int64_t>(std::ceil(months));
}

} // namespace Contract
