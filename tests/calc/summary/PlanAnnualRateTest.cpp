/*
 * Checks the annual rate worked out for a whole plan of loans and how the summary table prints it.
 * The first two tests calculate a plan, pass it with its result and a fee to PlanAnnualRate::of,
 * and compare the simple and compound percentages, or expect no rate at all. The last test skips
 * the calculation and feeds fixed rates to MakeSummaryTable, so it covers only layout and text.
 */
#include "summary/PlanAnnualRate.h"
#include "base/OleDate.h"
#include "summary/SummaryTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Contract::Date on(int year, unsigned month, unsigned day)
{
    return Contract::Date{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// Rounds to the four decimals the table shows, so 3.52418 becomes 35241.8, then 35242, then
// 3.5242; the 1e-9 tolerance then only absorbs floating-point noise.
long double fourDecimals(long double percent)
{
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
    // Principals here are in yuan but the fee is in cents: 300'000 is 3000 yuan against 1,000,000
    // lent.
    const auto withFee = PlanAnnualRate::of(plan, result, 300'000);
    ASSERT_TRUE(withFee);
    EXPECT_NEAR(fourDecimals(withFee->simple), 3.5242L, 1e-9L);
    EXPECT_NEAR(fourDecimals(withFee->compound), 3.5817L, 1e-9L);
    // A fee of 1,000,000 yuan equals both principals together, so nothing is received and no rate
    // exists.
    EXPECT_FALSE(PlanAnnualRate::of(plan, result, 100'000'000));
}

TEST(PlanAnnualRateTest, BothLoansOfAContractPlanLentTheSameDay)
{
    ContractPlan::Plan plan;
    ContractPlan::LoanTerms commercial, fund;
    // This plan counts in cents, and 35000 is 3.5 %, so the expected rates match the test above.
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
    // The plan passes Check and the fee is 0, so only the differing days can explain the missing
    // rate.
    EXPECT_FALSE(PlanAnnualRate::of(plan, ContractPlan::Calculate(plan), 0));
}

// The copy's summary: two rows of rates after the comparison's own, and a
// line for the fee; none of it where no rates are given.
TEST(PlanAnnualRateTest, SummaryRowsAndFeeLine)
{
    SummaryInputs inputs;
    inputs.otherMethod = "改为按月递减还款";
    // Row and heading counts are taken before rates and fee are set, as the baseline for what
    // those add.
    const std::size_t plainRows = MakeSummaryTable(inputs, ".").comparison.size();
    const std::size_t plainHeading = MakeSummaryTable(inputs, ".").heading.size();
    inputs.annualRates = SummaryInputs::AnnualRates{
        Solve::AnnualRate{3.5L, 3.55669L}, Solve::AnnualRate{3.52418L, 3.58171L}, std::nullopt};
    inputs.fee = "3000.00";
    const SummaryTable table = MakeSummaryTable(inputs, ".");
    ASSERT_EQ(table.comparison.size(), plainRows + 2);
    const std::vector<TableCell> &compound = table.comparison[plainRows];
    const std::vector<TableCell> &simple = table.comparison[plainRows + 1];
    EXPECT_EQ(compound[0].text, "年化利率");
    EXPECT_EQ(compound[1].text, "3.5567%");
    EXPECT_EQ(compound[2].text, "3.5817%");
    // The difference column stays a dash though both rates are known; the next cell is the other
    // method's, given as nullopt.
    EXPECT_EQ(compound[3].text, "—");
    EXPECT_EQ(compound[4].text, "—");
    EXPECT_EQ(simple[0].text, "单利年化");
    EXPECT_EQ(simple[1].text, "3.5000%");
    EXPECT_EQ(simple[2].text, "3.5242%");
    ASSERT_EQ(table.heading.size(), plainHeading + 1);
    EXPECT_EQ(table.heading.back(), "手续费：3000.00元（计入年化利率）");
    EXPECT_EQ(table.notes.back(), "年化利率（IRR，按复利）：含手续费；单利年化为月利率×12。");
}

} // namespace
