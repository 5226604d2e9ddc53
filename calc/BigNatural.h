#pragma once

#include <cstdint>
#include <vector>

// A natural number of any size, with just what the contract engine needs to
// settle a rounding exactly where long double stands too near the boundary:
// products by 64-bit factors, powers, sums, differences and comparison.
class BigNatural
{
public:
    explicit BigNatural(std::uint64_t value = 0);

    // base^exponent.
    static BigNatural power(std::uint64_t base, unsigned exponent);

    BigNatural &operator*=(std::uint64_t factor);
    BigNatural &operator+=(const BigNatural &other);
    // Requires *this >= other.
    BigNatural &operator-=(const BigNatural &other);

    friend BigNatural operator*(BigNatural a, std::uint64_t factor) { return a *= factor; }
    friend BigNatural operator+(BigNatural a, const BigNatural &b) { return a += b; }
    friend BigNatural operator-(BigNatural a, const BigNatural &b) { return a -= b; }

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int compare(const BigNatural &a, const BigNatural &b);

private:
    void multiply(std::uint32_t factor);
    void trim();

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zeros
};
