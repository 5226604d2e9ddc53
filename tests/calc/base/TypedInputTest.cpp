/*
 * Checks the step between what a person types and what the calculation reads. plainFigure turns an
 * amount, a rate or basis points into plain digits, and the random test hands its text on to
 * ContractPlan::ReadCents to show that no cent is lost on the way. readDate is tried on whole and
 * partial dates, and HousePrice::loanAmount on prices in cents with a down-payment share counted
 * in millionths. In all three a refusal is an empty optional.
 */
#include "base/TypedInput.h"
#include "base/HousePrice.h"
#include "contract/ContractPlan.h"
#include "statement/StatementValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

using TypedInput::Figure;

struct FigureCase
{
    const char *name;
    std::string typed;
    Figure figure;
    const char *separator;
    // The exact text wanted back, not a number: "900,000.00" must keep its two zeros. Empty means
    // that the entry is refused.
    std::optional<std::string> plain;
};

class PlainFigureTest : public testing::TestWithParam<FigureCase>
{};

TEST_P(PlainFigureTest, ReadsWhatPeopleWrite)
{
    const FigureCase &c = GetParam();
    EXPECT_EQ(TypedInput::plainFigure(c.typed, c.figure, c.separator), c.plain)
        << '"' << c.typed << '"';
}

// 万 moves the decimal point four places in the text itself, so 12.345678万 becomes 123456.78 and
// 0.00015万 becomes 1.5. Whether a comma groups digits or marks the decimals depends on the
// separator: 1,000万 is ten million under a point, while 1,5万 is 15000 under a comma. Signs and
// exponents pass through unchanged and are left for a later reader to judge.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PlainFigureTest,
    testing::Values(
        FigureCase{"Plain", "900000", Figure::Amount, ".", "900000"},
        FigureCase{"BlanksAround", "  900000.5 ", Figure::Amount, ".", "900000.5"},
        FigureCase{"FullWidthDigits", "９０００００", Figure::Amount, ".", "900000"},
        FigureCase{"FullWidthPoint", "１２３４．５６", Figure::Amount, ".", "1234.56"},
        FigureCase{"Grouped", "900,000", Figure::Amount, ".", "900000"},
        FigureCase{"GroupedWithCents", "1,234,567.89", Figure::Amount, ".", "1234567.89"},
        FigureCase{"FullWidthComma", "９００，０００", Figure::Amount, ".", "900000"},
        FigureCase{"Yen", "¥900000", Figure::Amount, ".", "900000"},
        FigureCase{"FullWidthYen", "￥900,000.00", Figure::Amount, ".", "900000.00"},
        FigureCase{"Renminbi", "人民币 900000 元", Figure::Amount, ".", "900000"},
        FigureCase{"Yuan", "900000元", Figure::Amount, ".", "900000"},
        FigureCase{"TenThousands", "90万", Figure::Amount, ".", "900000"},
        FigureCase{"TenThousandsYuan", "90万元", Figure::Amount, ".", "900000"},
        FigureCase{"TenThousandsFraction", "1.25万", Figure::Amount, ".", "12500"},
        FigureCase{"TenThousandsCents", "12.345678万", Figure::Amount, ".", "123456.78"},
        FigureCase{"TenThousandsBelowOne", "0.00015万", Figure::Amount, ".", "1.5"},
        FigureCase{"TenThousandsLeadingPoint", ".5万", Figure::Amount, ".", "5000"},
        FigureCase{"TenThousandsGrouped", "1,000万", Figure::Amount, ".", "10000000"},
        FigureCase{"TenThousandsComma", "1,5万", Figure::Amount, ",", "15000"},
        FigureCase{"SignPassedOn", "-900", Figure::Amount, ".", "-900"},
        FigureCase{"SignAfterYen", "¥-900", Figure::Amount, ".", "-900"},
        FigureCase{"ExponentLeftToTheEngine", "3e5", Figure::Amount, ".", "3e5"},
        FigureCase{"CommaIsTheDecimal", "1234,5", Figure::Amount, ",", "1234,5"}),
    [](const auto &info) { return std::string(info.param.name); });

// The per cent sign is dropped and nothing is divided by a hundred: 4.9% gives 4.9. The decimal
// separator stays the one passed in, so 4,9% gives 4,9 under a comma.
INSTANTIATE_TEST_SUITE_P(
    Rates, PlainFigureTest,
    testing::Values(FigureCase{"Plain", "4.9", Figure::Percent, ".", "4.9"},
                    FigureCase{"PerCent", "4.9%", Figure::Percent, ".", "4.9"},
                    FigureCase{"FullWidth", "４．９％", Figure::Percent, ".", "4.9"},
                    FigureCase{"FullWidthDigitsOnly", "４.９", Figure::Percent, ".", "4.9"},
                    FigureCase{"BlankBeforeSign", "4.9 %", Figure::Percent, ".", "4.9"},
                    FigureCase{"CommaLocale", "4,9%", Figure::Percent, ",", "4,9"},
                    FigureCase{"BasisPoints", "98", Figure::BasisPoints, ".", "98"},
                    FigureCase{"BasisPointsUnit", "-30BP", Figure::BasisPoints, ".", "-30"},
                    FigureCase{"BasisPointsFullWidth", "－３０ｂｐ", Figure::BasisPoints, ".",
                               "-30"}),
    [](const auto &info) { return std::string(info.param.name); });

// Grouping commas need one to three digits in front and exactly three in each later group, so
// 90,0000 and 900,00 are refused rather than read as a nearby amount. An exponent is accepted
// alone but not together with 万.
INSTANTIATE_TEST_SUITE_P(
    Refused, PlainFigureTest,
    testing::Values(FigureCase{"Empty", "", Figure::Amount, ".", std::nullopt},
                    FigureCase{"OnlyDecoration", "¥元", Figure::Amount, ".", std::nullopt},
                    FigureCase{"OnlyPerCent", "%", Figure::Percent, ".", std::nullopt},
                    FigureCase{"BadGroups", "90,0000", Figure::Amount, ".", std::nullopt},
                    FigureCase{"ShortLastGroup", "900,00", Figure::Amount, ".", std::nullopt},
                    FigureCase{"LongFirstGroup", "9000,000", Figure::Amount, ".", std::nullopt},
                    FigureCase{"LeadingComma", ",900", Figure::Amount, ".", std::nullopt},
                    FigureCase{"TenThousandsOfNothing", "万", Figure::Amount, ".", std::nullopt},
                    FigureCase{"TenThousandsOfExponent", "3e1万", Figure::Amount, ".",
                               std::nullopt},
                    FigureCase{"TenThousandsTwice", "9万万", Figure::Amount, ".", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// What reaches the contract engine is exact: the cents of an amount written
// any way the box takes are the cents of its plain digits.
TEST(PlainFigureTest, EveryFormGivesTheSameCents)
{
    std::mt19937_64 random(20210727);
    // Amounts run from one cent to 999,999,999.99. The constant seed above repeats the same
    // sequence on each run with a given library, so a failure can be reproduced.
    std::uniform_int_distribution<long long> cents(1, 99'999'999'999);
    for (int i = 0; i < 2000; ++i) {
        const long long amount = cents(random);
        const std::string yuan = std::to_string(amount / 100);
        // Adding 100 and cutting off the first digit keeps the leading zero: 5 cents gives "105"
        // and then "05".
        const std::string fraction = std::to_string(100 + amount % 100).substr(1);
        std::string grouped;
        for (std::size_t k = 0; k < yuan.size(); ++k) {
            // A comma goes in where the digits still to come are a multiple of three: 1234567 gets
            // one before the 2 and one before the 5.
            if (k > 0 && (yuan.size() - k) % 3 == 0)
                grouped += ',';
            grouped += yuan[k];
        }
        // The amount in 万: the point moved four places left.
        const std::string digits = std::string(6, '0') + yuan + fraction;
        std::string wan =
            digits.substr(0, digits.size() - 6) + "." + digits.substr(digits.size() - 6);
        // Leading zeros go, but one digit stays before the point. For 1234.56 the text
        // 000000.123456 becomes 0.123456, because the search for a nonzero character stops at the
        // point and the second bound is one place earlier.
        wan.erase(0, std::min(wan.find_first_not_of('0'), wan.find('.') - 1));
        for (const std::string &typed :
             {yuan + "." + fraction, "¥" + grouped + "." + fraction + "元", wan + "万"}) {
            const std::optional<std::string> plain =
                TypedInput::plainFigure(typed, Figure::Amount, ".");
            ASSERT_TRUE(plain) << typed;
            EXPECT_EQ(ContractPlan::ReadCents(*plain, "."), amount) << typed << " -> " << *plain;
        }
    }
}

TEST(TypedDateTest, ReadsWholeDatesOnly)
{
    using namespace std::chrono;
    // Month and day may have one digit or two, and the closing 日 may be left out. A date with
    // separators uses the same one twice, as 2021/7-27 is refused below.
    for (const char *typed :
         {"2021-7-27", "2021-07-27", "2021/7/27", "2021.7.27", "20210727", "2021年7月27日",
          "2021年7月27", " 2021-7-27 ", "２０２１年７月２７日"})
        EXPECT_EQ(TypedInput::readDate(typed), 2021y / 7 / 27) << typed;
    EXPECT_EQ(TypedInput::readDate("2024/2/29"), 2024y / 2 / 29);
    EXPECT_EQ(TypedInput::readDate("9999-12-31"), 9999y / 12 / 31);
    // Nothing that is only part of a date, or another date, is guessed.
    for (const char *typed :
         {"", "2026120", "202612011", "2023 01 01", "2021-7", "2021-7-27-1", "2021/7-27", "21-7-27",
          "02021-7-27", "2021-13-1", "2021-2-29", "2021-0-10", "2021-1-0", "2021-7-127",
          "2021年7月", "2021年7月27日日", "27/7/2021", "2021-7-27 10:23", "2021-7-x"})
        EXPECT_EQ(TypedInput::readDate(typed), std::nullopt) << typed;
}

// 贷款额 from 房价 and 首付比例: known answers, the refusals, and over random
// prices the loan and the down payment add up to the price within a cent.
TEST(HousePriceTest, LoanIsPriceLessTheDownPayment)
{
    // Shares count millionths, so 300'000 is 30 % and 1'000'000 would leave nothing to lend, which
    // is refused, while a share of 0 lends the whole price.
    EXPECT_EQ(HousePrice::loanAmount(300'000'000, 300'000), 210'000'000); // 300万, 30 %
    EXPECT_EQ(HousePrice::loanAmount(123'456'789, 355'000), 79'629'629);  // 35.5 %: .0089 up
    EXPECT_EQ(HousePrice::loanAmount(1, 500'000), 1);                     // half a cent, up
    EXPECT_EQ(HousePrice::loanAmount(100, 0), 100);
    EXPECT_EQ(HousePrice::loanAmount(100, 1'000'000), std::nullopt);
    EXPECT_EQ(HousePrice::loanAmount(0, 300'000), std::nullopt);
    EXPECT_EQ(HousePrice::loanAmount(100, -1), std::nullopt);
    // The largest price a box takes does not overflow.
    EXPECT_EQ(HousePrice::loanAmount(9'000'000'000'000'000'000, 1), 8'999'991'000'000'000'000);
    std::mt19937_64 random(20270102);
    std::uniform_int_distribution<std::int64_t> prices(1, 10'000'000'000'000);
    std::uniform_int_distribution<std::int64_t> shares(0, 999'999);
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t price = prices(random), share = shares(random);
        const std::optional<std::int64_t> loan = HousePrice::loanAmount(price, share);
        ASSERT_TRUE(loan);
        // The cast comes before the multiplication because the largest price here times a million
        // is 10^19, more than a 64-bit integer holds.
        const long double exact = static_cast<long double>(price) * (1'000'000 - share) / 1'000'000;
        // Rounding to a whole cent may move the result by half a cent at most; the extra 1e-6
        // allows for the floating-point error in exact.
        EXPECT_LE(std::fabs(static_cast<long double>(*loan) - exact), 0.5L + 1e-6L)
            << price << " " << share;
    }
}

} // namespace
