/*
 * Does arithmetic on naturals held as 32-bit limbs, with carries and borrows worked out in 64
 * bits. Zero is the empty vector, and every operation leaves a nonzero top limb. Comparison
 * depends on that, since it looks at the lengths first.
 */
#include "BigNatural.h"

BigNatural::BigNatural(std::uint64_t value)
{
    // Zero adds no limb; 2^32 + 5 becomes {5, 1}.
    while (value != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigNatural BigNatural::power(std::uint64_t base, unsigned exponent)
{
    // Starting from 1 makes an exponent of 0 give 1, even for base 0.
    BigNatural result(1);
    while (exponent-- > 0)
        result *= base;
    return result;
}

BigNatural &BigNatural::operator*=(std::uint64_t factor)
{
    const auto high = static_cast<std::uint32_t>(factor >> 32);
    if (high != 0) {
        // Copied before the low half changes *this, because the result is the old value × high ×
        // 2^32 plus the old value × low.
        BigNatural upper = *this;
        upper.multiply(high);
        // Shifting an empty zero would leave a lone zero limb.
        if (!upper.m_limbs.empty())
            upper.m_limbs.insert(upper.m_limbs.begin(), 0); // × 2^32
        multiply(static_cast<std::uint32_t>(factor));
        return *this += upper;
    }
    multiply(static_cast<std::uint32_t>(factor));
    return *this;
}

// By a 32-bit factor, so that each limb's product and carry fit 64 bits.
void BigNatural::multiply(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : m_limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    // A factor of 0 clears every limb, so they are all dropped here.
    trim();
}

BigNatural &BigNatural::operator+=(const BigNatural &other)
{
    if (m_limbs.size() < other.m_limbs.size())
        m_limbs.resize(other.m_limbs.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < m_limbs.size(); ++k) {
        const std::uint64_t sum =
            std::uint64_t{m_limbs[k]} + (k < other.m_limbs.size() ? other.m_limbs[k] : 0) + carry;
        m_limbs[k] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigNatural &BigNatural::operator-=(const BigNatural &other)
{
    // Example: {0, 1} - {1} borrows in the first limb, giving 4294967295, then 1 - 1 leaves 0,
    // which trim drops.
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < m_limbs.size(); ++k) {
        std::int64_t difference = std::int64_t{m_limbs[k]} - borrow -
                                  (k < other.m_limbs.size() ? std::int64_t{other.m_limbs[k]} : 0);
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0)
            difference += std::int64_t{1} << 32;
        m_limbs[k] = static_cast<std::uint32_t>(difference);
    }
    trim();
    return *this;
}

int compare(const BigNatural &a, const BigNatural &b)
{
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    // Testing before the decrement lets the unsigned index stop after limb 0.
    for (std::size_t k = a.m_limbs.size(); k-- > 0;) {
        if (a.m_limbs[k] != b.m_limbs[k])
            return a.m_limbs[k] < b.m_limbs[k] ? -1 : 1;
    }
    return 0;
}

void BigNatural::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}
