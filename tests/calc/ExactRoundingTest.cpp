#include "BigNatural.h"
#include "ContractArithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BigNaturalTest, ComputesPastSixtyFourBits)
{
    // 13 000 000^3 = 2 197 000 000 000 000 000 000 (71 bits).
    const BigNatural cube = BigNatural::power(13'000'000, 3);
    EXPECT_EQ(compare(cube, BigNatural(2'197'000'000'000'000'000ULL) * 1000), 0);
    // Factors above 2^32, and a difference that borrows through every limb.
    const BigNatural big = BigNatural(0xFFFF'FFFF'FFFF'FFFFULL) * 0xFFFF'FFFF'FFFF'FFFFULL;
    const BigNatural same = BigNatural::power(2, 128) - BigNatural::power(2, 65) + BigNatural(1);
    EXPECT_EQ(compare(big, same), 0);
    EXPECT_EQ(compare(big + BigNatural(1), big), 1);
    EXPECT_EQ(compare(BigNatural::power(2, 64) - BigNatural(1), BigNatural(~0ULL)), 0);
    EXPECT_EQ(compare(BigNatural(0) * 12345, BigNatural()), 0);
}

// The roundings' boundaries, where long double alone lands a hair off: the
// exact value decides.
TEST(ExactRoundingTest, BoundariesAreSettledExactly)
{
    using namespace Contract;
    // 201.00 at 12 % (i = 1 %) over 2: exactly 102.01.
    EXPECT_EQ(annuityInstalment(20'100, 120000, 2, InstalmentRounding::Up), 10201);
    EXPECT_EQ(annuityInstalment(20'100, 120000, 2, InstalmentRounding::HalfUp), 10201);
    // 100.50 the same way: exactly 51.005, half up to 51.01, up to 51.01.
    EXPECT_EQ(annuityInstalment(10'050, 120000, 2, InstalmentRounding::HalfUp), 5101);
    EXPECT_EQ(annuityInstalment(10'050, 120000, 2, InstalmentRounding::Up), 5101);
    // A hair above or below a boundary still rounds as before.
    EXPECT_EQ(annuityInstalment(20'101, 120000, 2, InstalmentRounding::Up), 10202);
    EXPECT_EQ(annuityInstalment(20'099, 120000, 2, InstalmentRounding::Up), 10201);
    // 102.01 pays 201.00 off in exactly two months at 1 %.
    EXPECT_EQ(termForInstalment(10201, 20'100, 120000), 2);
    EXPECT_EQ(termForInstalment(10200, 20'100, 120000), 3);
    // 按本期实计利息 on 201.00 with nothing posted and two left: a = 1.01, and
    // 201.00 · 1.01 ÷ 2.01 is exactly 101.00.
    EXPECT_EQ(withPeriodInterestInstalment(20'100, 0, 120000, 2, InstalmentRounding::Up), 10100);
}

} // namespace
