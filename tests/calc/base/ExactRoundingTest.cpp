#include "contract/ContractArithmetic.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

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

using Exact = boost::multiprecision::cpp_int;

// The instalment B·i / (1 − (1 + i)^−n) as the exact fraction
// B·u·(D + u)^n ÷ (D·((D + u)^n − D^n)), rounded up or half up in integers.
std::int64_t ExactInstalment(std::int64_t balance, std::int64_t rate, int count, bool up)
{
    const Exact d = Contract::MonthDenominator;
    const Exact growth = boost::multiprecision::pow(d + rate, unsigned(count));
    const Exact numerator = Exact(balance) * rate * growth;
    const Exact denominator = d * (growth - boost::multiprecision::pow(d, unsigned(count)));
    Exact rounded;
    if (up)
        rounded = (numerator + denominator - 1) / denominator;
    else
        rounded = (2 * numerator + denominator) / (2 * denominator);
    return rounded.convert_to<std::int64_t>();
}

// Every instalment, whichever path computed it, is the exact annuity
// rounded as asked; the powers run far past 64 bits.
TEST(ExactRoundingTest, InstalmentIsTheExactAnnuityRounded)
{
    using namespace Contract;
    std::mt19937_64 random(20210727);
    std::uniform_int_distribution<std::int64_t> balances(1, 5'000'000'000), rates(1, 250'000);
    std::uniform_int_distribution<int> counts(2, MaxPeriods);
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t balance = balances(random), rate = rates(random);
        const int count = counts(random);
        SCOPED_TRACE(testing::Message() << balance << " at " << rate << " over " << count);
        EXPECT_EQ(annuityInstalment(balance, rate, count, InstalmentRounding::Up),
                  ExactInstalment(balance, rate, count, true));
        EXPECT_EQ(annuityInstalment(balance, rate, count, InstalmentRounding::HalfUp),
                  ExactInstalment(balance, rate, count, false));
    }
}

// The term an instalment pays a balance off in is the least n whose
// annuity is at most that instalment: one month fewer would not do.
TEST(ExactRoundingTest, TermIsTheLeastThatPaysOff)
{
    using namespace Contract;
    std::mt19937_64 random(20230101);
    std::uniform_int_distribution<std::int64_t> balances(100'000, 500'000'000),
        rates(1'000, 200'000);
    std::uniform_int_distribution<int> counts(2, 480);
    for (int i = 0; i < 300; ++i) {
        const std::int64_t balance = balances(random), rate = rates(random);
        const int count = counts(random);
        // An instalment that is exactly the annuity of some term, and one
        // a cent below it.
        const std::int64_t exact = ExactInstalment(balance, rate, count, true);
        SCOPED_TRACE(testing::Message() << balance << " at " << rate << " over " << count);
        const std::optional<std::int64_t> term = termForInstalment(exact, balance, rate);
        ASSERT_TRUE(term);
        EXPECT_LE(*term, count);
        EXPECT_LE(ExactInstalment(balance, rate, int(*term), true), exact);
        if (*term > 1) {
            EXPECT_GT(ExactInstalment(balance, rate, int(*term) - 1, true), exact);
        }
    }
}

} // namespace
