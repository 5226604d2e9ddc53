/*
 * Checks how MoneyText words an amount with two decimals and how CentRound treats values that
 * round to zero. The three value lists feed one parameterized test body, each list covering one
 * concern: ties, signs and layout. A separate test looks at the sign bit, which text cannot fully
 * settle.
 */
#include "CentRound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct MoneyCase
{
    // Becomes part of the test's name through the lambdas below, so it must be unique within its
    // list and hold only letters, digits or underscores.
    const char *name;
    Extended amount;
    const char *separator;
    const char *text;
};

class MoneyTextTest : public testing::TestWithParam<MoneyCase>
{};

TEST_P(MoneyTextTest, RoundsAndFormats)
{
    const MoneyCase &c = GetParam();
    EXPECT_EQ(MoneyText(c.amount, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, MoneyTextTest,
    testing::Values(
        // 0.005 is exactly half of the double nearest 0.01: the tie goes to even.
        MoneyCase{"HalfCentTieToEven", 0.005L, ".", "0.00"},
        // 0.015 as a double lies just below it too.
        MoneyCase{"OneAndAHalfCentsHeldBelow", 0.015, ".", "0.01"},
        MoneyCase{"EighthBelowTheTie", 0.125L, ".", "0.12"},
        // 2.675 as a double lies just below 2.675.
        MoneyCase{"DoubleJustBelow", 2.675, ".", "2.67"},
        // The extended value is cut to double first: 2.675L becomes the same double.
        MoneyCase{"ExtendedCutToDoubleFirst", 2.675L, ".", "2.67"},
        MoneyCase{"PlainRoundUp", 1.006L, ".", "1.01"}, MoneyCase{"Whole", 50.75L, ".", "50.75"},
        MoneyCase{"Zero", 0.0L, ".", "0.00"}),
    [](const auto &info) { return std::string(info.param.name); });

// A negative amount that rounds to zero loses its minus: -0.004 gives "0.00", while -12.344 keeps
// it as "-12.34".
INSTANTIATE_TEST_SUITE_P(Signs, MoneyTextTest,
                         testing::Values(MoneyCase{"TinyNegativeIsPlainZero", -1.5e-9L, ".",
                                                   "0.00"},
                                         MoneyCase{"NegativeZero", -0.0L, ".", "0.00"},
                                         MoneyCase{"NegativeBelowHalfCent", -0.004L, ".", "0.00"},
                                         MoneyCase{"NegativeAmount", -12.344L, ".", "-12.34"},
                                         MoneyCase{"NegativeTieToEven", -0.005L, ".", "0.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

// 82500000000.125 is exact in binary, so it is a true tie and goes to the even cent, .12.
INSTANTIATE_TEST_SUITE_P(
    Layout, MoneyTextTest,
    testing::Values(MoneyCase{"CommaSeparator", 1234567.891L, ",", "1234567,89"},
                    MoneyCase{"NoThousandsSeparators", 999999999.0L, ".", "999999999.00"},
                    MoneyCase{"HundredMillionsAndMore", 82500000000.125L, ".", "82500000000.12"},
                    MoneyCase{"HugeStaysWhole", 1e20L, ".", "100000000000000000000.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CentRoundTest, ResultCarriesNoNegativeZero)
{
    // The sign bit is read directly because -0.0 == 0.0 holds, so an equality check would pass on
    // a negative zero.
    EXPECT_FALSE(std::signbit(CentRound(-1e-12L)));
    EXPECT_FALSE(std::signbit(CentRound(-0.0L)));
}

} // namespace
