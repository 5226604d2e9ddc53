/*
 * Checks the annual rates PlanAnnualRate::of derives from a plan, its calculated result and a fee.
 * A period plan and a contract plan describe the same two loans and must give the same rates, and
 * no rate is returned where one cannot be formed.
 */
#include "PlanAnnualRate.h"
#include "OleDate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Contract::Date on(int year, unsigned month, unsigned day)
{
    return Contract::Date{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

long double fourDecimals(long double percent)
{
    // Cuts a rate to the four decimals the expected figures carry: 3.52418 becomes 35242 / 10000 =
    // 3.5242.
    return std::round(percent * 10'000) / 10'000;
}

// Two loans at the same 3.50 %: the whole costs what each does, and the fee
// counts against both principals together.
TEST(PlanAnnualRateTest, BothLoansOfAPeriodPlanTogether)
{
    RepaymentPlan::Plan plan;
    plan.loans = {{700000, 3.5L}, {300000, 3.5L}};
    plan.startDate = EncodeDate(2025, 1, 10);
    plan.periodCount = 360;
    const RepaymentPlan::Result result = RepaymentPlan::Calculate(plan);
    const auto plain = PlanAnnualRate::of(plan, result, 0);
    ASSERT_TRUE(plain);
    EXPECT_NEAR(fourDecimals(plain->simple), 3.5L, 1e-9L);
    const auto withFee = PlanAnnualRate::of(plan, result, 300'000);
    ASSERT_TRUE(withFee);
    EXPECT_NEAR(fourDecimals(withFee->simple), 3.5242L, 1e-9L);
    // Compounding the simple rate monthly gives this: (1 + 0.035242 / 12)^12 - 1 is about
    // 0.035817.
    EXPECT_NEAR(fourDecimals(withFee->compound), 3.5817L, 1e-9L);
    // The fee is in cents, so this one equals the whole 1,000,000 yuan lent and leaves nothing
    // received to set the payments against.
    EXPECT_FALSE(PlanAnnualRate::of(plan, result, 100'000'000));
}

TEST(PlanAnnualRateTest, BothLoansOfAContractPlanLentTheSameDay)
{
    ContractPlan::Plan plan;
    ContractPlan::LoanTerms commercial, fund;
    // Here principal is in cents and 35000 stands for 3.5 %, so these are the loans of the test
    // above.
    commercial.loan = {70'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), {}, {}};
    fund.loan = {30'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), {}, {}};
    plan.loans = {commercial, fund};
    ASSERT_EQ(ContractPlan::Check(plan), std::nullopt);
    const auto withFee = PlanAnnualRate::of(plan, ContractPlan::Calculate(plan), 300'000);
    ASSERT_TRUE(withFee);
    EXPECT_NEAR(fourDecimals(withFee->simple), 3.5242L, 1e-9L);
    EXPECT_NEAR(fourDecimals(withFee->compound), 3.5817L, 1e-9L);
    // Lent on different days, the money received is not one sum on one day.
    plan.loans[1].loan.disbursed = on(2025, 1, 20);
    plan.loans[1].loan.firstDue = on(2025, 2, 20);
    ASSERT_EQ(ContractPlan::Check(plan), std::nullopt);
    EXPECT_FALSE(PlanAnnualRate::of(plan, ContractPlan::Calculate(plan), 0));
}

} // namespace
