#include "base/CentRound.h"
#include "base/Cents.h"
#include "base/ScheduleTable.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct MoneyCase
{
    const char *name;
    Extended amount;
    const char *separator;
    const char *text;
};

class ShownMoneyTextTest : public testing::TestWithParam<MoneyCase>
{};

TEST_P(ShownMoneyTextTest, RoundsAndFormats)
{
    const MoneyCase &c = GetParam();
    EXPECT_EQ(ShownMoneyText(c.amount, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, ShownMoneyTextTest,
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

INSTANTIATE_TEST_SUITE_P(Signs, ShownMoneyTextTest,
                         testing::Values(MoneyCase{"TinyNegativeIsPlainZero", -1.5e-9L, ".",
                                                   "0.00"},
                                         MoneyCase{"NegativeZero", -0.0L, ".", "0.00"},
                                         MoneyCase{"NegativeBelowHalfCent", -0.004L, ".", "0.00"},
                                         MoneyCase{"NegativeAmount", -12.344L, ".", "-12.34"},
                                         MoneyCase{"NegativeTieToEven", -0.005L, ".", "0.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Layout, ShownMoneyTextTest,
    testing::Values(MoneyCase{"CommaSeparator", 1234567.891L, ",", "1234567,89"},
                    MoneyCase{"NoThousandsSeparators", 999999999.0L, ".", "999999999.00"},
                    MoneyCase{"HundredMillionsAndMore", 82500000000.125L, ".", "82500000000.12"},
                    MoneyCase{"HugeStaysWhole", 1e20L, ".", "100000000000000000000.00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CentRoundTest, ResultCarriesNoNegativeZero)
{
    EXPECT_FALSE(std::signbit(CentRound(-1e-12L)));
    EXPECT_FALSE(std::signbit(CentRound(-0.0L)));
}

// ShownMoneyText as its rule reads: CentRound's double in fixed notation, two
// decimals. Whatever path ShownMoneyText takes, its text must be this one.
std::string RuleText(Extended amount)
{
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), CentRound(amount),
                                   std::chars_format::fixed, 2)
                         .ptr;
    return std::string(buffer.data(), end);
}

TEST(CentRoundTest, TextIsCentRoundsDoubleAtEveryMagnitude)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> exponent(-4, 15); // up to a thousand trillion
    std::uniform_int_distribution<int> near(-3, 3);
    for (int i = 0; i < 200000; ++i) {
        Extended amount = std::pow(10.0L, static_cast<Extended>(exponent(random)));
        if (i % 2)
            amount = -amount;
        if (i % 3 == 0) // just around a half cent, where the ties fall
            amount = std::floor(amount * 100) / 100 + 0.005L + near(random) * 1e-12L;
        ASSERT_EQ(ShownMoneyText(amount), RuleText(amount)) << static_cast<double>(amount);
    }
    // Around 2^40 cents, where the text stops being written from the integer.
    for (long long cents = (1LL << 40) - 1000; cents < (1LL << 40) + 1000; ++cents) {
        const Extended amount = static_cast<Extended>(cents) / 100 + 0.004L;
        ASSERT_EQ(ShownMoneyText(amount), RuleText(amount)) << cents;
        ASSERT_EQ(ShownMoneyText(-amount), RuleText(-amount)) << cents;
    }
}

// `count` amounts from 10^-4 to 10^`most` yuan, spread evenly over the
// powers of ten, every other one negative.
std::vector<Extended> SpreadAmounts(std::uint64_t seed, int count, double most)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> exponent(-4, most);
    std::vector<Extended> amounts;
    amounts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Extended amount = std::pow(10.0L, static_cast<Extended>(exponent(random)));
        amounts.push_back(i % 2 ? -amount : amount);
    }
    return amounts;
}

// What a spreadsheet cell holds is the figure shown: read back, the text
// gives that very double, however CentRound's double lies beside it.
TEST(CentRoundTest, ShownMoneyIsTheTextsDouble)
{
    EXPECT_EQ(ShownMoney(998520.83L), 998520.83);
    EXPECT_NE(CentRound(998520.83L), 998520.83); // the ulp a sheet showed
    EXPECT_FALSE(std::signbit(ShownMoney(-1e-12L)));
    for (const Extended amount : SpreadAmounts(20270101, 200000, 13)) {
        const std::string text = ShownMoneyText(amount);
        ASSERT_EQ(ShownMoney(amount), std::strtod(text.c_str(), nullptr)) << text;
    }
}

// An amount shown from Extended and the same amount taken as cents are one
// text, one cent count and one cell value: a figure the views show reads
// the same whichever engine gave it.
TEST(CentRoundTest, ShownCentsAreTheShownText)
{
    for (const Extended amount : SpreadAmounts(20270102, 100000, 12)) {
        const Cents cents = ShownCents(amount);
        ASSERT_EQ(CentsText(cents), ShownMoneyText(amount)) << static_cast<double>(amount);
        ASSERT_EQ(CentsText(cents, ","), ShownMoneyText(amount, ","));
        const TableCell fromCents = CentsTableCell(cents, ".");
        const TableCell shown = ShownMoneyTableCell(amount, ".");
        ASSERT_EQ(fromCents.text, shown.text);
        ASSERT_EQ(fromCents.value, shown.value) << shown.text;
        ASSERT_EQ(ShownCents(CentsToYuan(cents)), cents);
    }
}

} // namespace
