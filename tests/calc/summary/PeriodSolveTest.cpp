/*
 * Tests the answers of PeriodSolve by feeding them back into the engine. A helper puts the solved
 * principal, period count or prepayment into a copy of the plan, Calculate runs it, and the
 * largest shown instalment or the number of rows is compared with the budget or target period. The
 * value one fen or one period on the other side is usually run as well and has to miss, which
 * proves that the answer is the limit and not merely a fitting value. Fixed figures come first,
 * then tables of edge cases with their reasons for refusal, then seeded random loans. Budgets and
 * solved amounts are whole fen, while plans hold yuan, so each helper converts on the way in.
 */
#include "summary/PeriodSolve.h"
#include "base/CentRound.h"
#include "base/OleDate.h"
#include "schedule/RepaymentPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace RepaymentPlan;
using Solve::Cents;
using Solve::Why;

// Principal is in yuan and rate in percent a year. The start date is fixed, so a figure expected
// by a test doesn't depend on the day it runs.
Plan oneLoan(Extended principal, Extended rate, int periods, int method = 0)
{
    Plan plan;
    plan.loans = {{principal, rate}};
    plan.startDate = EncodeDate(2025, 6, 10);
    plan.periodCount = periods;
    plan.repayMethod = method;
    return plan;
}

// Converts fen to the yuan a Plan holds: 500'000 becomes 5000.
Extended yuan(Cents amount)
{
    return static_cast<Extended>(amount) / 100;
}

// The returned reference points into the caller's Result, which must outlive it. Calling again
// with the same Result overwrites the schedule it refers to. The plan isn't checked here, and the
// loan index has to exist.
const Schedule &loanSchedule(const Plan &plan, Result &result, int loan = 0)
{
    result = Calculate(plan);
    return result.perLoan[static_cast<std::size_t>(loan)];
}

// Takes the maximum of the unrounded payments of loan 0 and rounds once at the end. Only the
// instalments count; what a row holds as prepaid is left out.
Cents largestShown(const Plan &plan)
{
    Result result;
    Extended largest = 0;
    for (const Row &row : loanSchedule(plan, result).rows)
        largest = std::max(largest, row.payment);
    return ShownCents(largest);
}

// Works on its own copy, as the with... helpers below do, so a test can try an answer and its
// neighbour from the same base plan. Only loan 0 changes.
Plan withPrincipal(Plan plan, Cents principal)
{
    plan.loans[0].principal = yuan(principal);
    return plan;
}

Plan withPeriods(Plan plan, int periods)
{
    plan.periodCount = periods;
    return plan;
}

// The periods the plan's loan `loan` runs, or 0 when the engine refuses the plan.
int periodsOf(const Plan &plan, int loan = 0)
{
    // Check gives a value when it refuses, so Calculate is reached only with an accepted plan.
    if (Check(plan))
        return 0;
    Result result;
    return static_cast<int>(loanSchedule(plan, result, loan).rows.size());
}

Plan withPrepayment(Plan plan, int loan, int afterPeriod, Cents amount)
{
    // ShortenTerm makes the prepayment show up in the number of rows, which is what periodsOf
    // measures.
    plan.prepayments.push_back({loan, afterPeriod, yuan(amount), Adjustment::ShortenTerm});
    return plan;
}

Plan withMonthly(Plan plan, int loan, int first, int by, Cents amount)
{
    // The series is computed once, from the plan as it stood before any of its prepayments is
    // appended.
    for (const Prepayment &p : PeriodSolve::monthlyPrepayments(plan, loan, first, by, amount))
        plan.prepayments.push_back(p);
    return plan;
}

// ---- Figures ----

TEST(PeriodSolveFiguresTest, LargestPrincipalIsTheAnnuityOfTheBudgetAsShown)
{
    const Plan plan = oneLoan(1000000, 3.1L, 360);
    const Solve::Answer<Cents> answer = PeriodSolve::largestPrincipal(plan, 0, 500'000);
    ASSERT_TRUE(answer.value);
    EXPECT_EQ(largestShown(withPrincipal(plan, *answer.value)), 500'000);
    // One more fen of principal adds only about 0.004 fen to the instalment, so crossing the
    // rounding edge shows exactly one fen more, not a larger jump.
    EXPECT_EQ(largestShown(withPrincipal(plan, *answer.value + 1)), 500'001);
    // An instalment shows as 5000.00 up to 5000.005: the principal whose
    // unrounded annuity that is lies within a fen of the answer.
    const long double i = 3.1L / 1200;
    // The annuity factor with the monthly rate as a fraction: 3.1 % a year is 3.1 / 1200 a month.
    // The budget of 5000 then carries about 1.17 million yuan over 360 periods.
    const long double factor = i / (1 - std::pow(1 + i, -360.0L));
    EXPECT_NEAR(static_cast<long double>(*answer.value), 500'000.5L / factor, 1.0L);
}

TEST(PeriodSolveFiguresTest, FewestPeriodsForSixThousandAMonth)
{
    const Plan plan = oneLoan(1000000, 3.5L, 360);
    // 229 is the limit because its instalment shows as 5992.43, within 6000.00, while 228 periods
    // already need 6010.91.
    EXPECT_EQ(PeriodSolve::fewestPeriods(plan, 0, 600'000).value, 229);
    EXPECT_EQ(largestShown(withPeriods(plan, 229)), 599'243);
    // Shown to the nearest fen, where the contract posts 6010.92 rounded up.
    EXPECT_EQ(largestShown(withPeriods(plan, 228)), 601'091);
}

TEST(PeriodSolveFiguresTest, AnnualRateWithAndWithoutAFee)
{
    // Fees are in fen, rates in percent to four decimals. Without a fee the simple rate is the
    // loan's own 3.5, and the compound one is (1 + 0.035 / 12)^12 - 1, or 3.5567 %. The fee of
    // 3000 yuan raises both.
    const struct
    {
        Cents fee;
        long double simple, compound;
    } cases[] = {{0, 3.5L, 3.5567L}, {300'000, 3.5242L, 3.5817L}};
    const Plan plan = oneLoan(1000000, 3.5L, 360);
    Result result;
    const Schedule &schedule = loanSchedule(plan, result);
    for (const auto &c : cases) {
        SCOPED_TRACE("fee " + std::to_string(c.fee));
        const auto rate = PeriodSolve::annualRate(plan.loans[0], schedule, c.fee);
        ASSERT_TRUE(rate);
        EXPECT_NEAR(std::round(rate->simple * 10'000) / 10'000, c.simple, 1e-9L);
        EXPECT_NEAR(std::round(rate->compound * 10'000) / 10'000, c.compound, 1e-9L);
    }
}

TEST(PeriodSolveFiguresTest, AnnualRateOfThePeoplesBankExample)
{
    // The schedule is filled by hand, so this checks annualRate apart from the engine: twelve
    // equal payments of 8833.30 against 100 000 yuan less a fee of 1000.
    Schedule schedule;
    for (int period = 1; period <= 12; ++period) {
        Row row;
        row.periodNo = period;
        row.payment = 8833.30L;
        schedule.rows.push_back(row);
    }
    const auto rate = PeriodSolve::annualRate({100000, 12}, schedule, 100'000);
    ASSERT_TRUE(rate);
    // 1.066983 % a month times 12 gives 12.80 % simple, and compounded over twelve months it gives
    // 13.58 %.
    EXPECT_NEAR(rate->simple / 12, 1.066983L, 5e-7L);
    EXPECT_NEAR(std::round(rate->simple * 100) / 100, 12.80L, 1e-9L);
    EXPECT_NEAR(std::round(rate->compound * 100) / 100, 13.58L, 1e-9L);
    // The prepayments count with the instalments.
    schedule.rows[5].prepaid = 1000;
    EXPECT_GT(PeriodSolve::annualRate({100000, 12}, schedule, 100'000)->simple, rate->simple);
    // The fee equals the whole principal of 100 000 yuan, so nothing is paid out and no rate
    // exists. A schedule without rows has none either.
    EXPECT_FALSE(PeriodSolve::annualRate({100000, 12}, schedule, 10'000'000));
    EXPECT_FALSE(PeriodSolve::annualRate({100000, 12}, Schedule{}, 0));
}

// ---- Without an answer, and the edges ----

TEST(PeriodSolveBudgetTest, AnswersOrSaysWhyNot)
{
    Plan twoLoans = oneLoan(1000000, 3.5L, 360);
    twoLoans.loans.push_back({300000, 2.85L});
    const struct
    {
        const char *name;
        Plan plan;
        int loan;
        Cents budget;
        // The two questions can end differently. A month's interest on 1 000 000 at 3.5 % is about
        // 2916.67, so with 2900 no term is long enough, and with 3000 it would take more than 999
        // periods. A smaller principal fits either budget.
        Why principalWhy, periodsWhy;
    } cases[] = {
        {"budget 0", oneLoan(1000000, 3.5L, 360), 0, 0, Why::BudgetNotPositive,
         Why::BudgetNotPositive},
        {"no such loan", oneLoan(1000000, 3.5L, 360), 1, 500'000, Why::PlanRefused,
         Why::PlanRefused},
        {"rate out of range", oneLoan(1000000, 120, 360), 0, 500'000, Why::PlanRefused,
         Why::PlanRefused},
        {"below the interest", oneLoan(1000000, 3.5L, 360), 0, 290'000, Why::Answered,
         Why::BudgetBelowInterest},
        {"999 not enough", oneLoan(1000000, 3.5L, 360), 0, 300'000, Why::Answered,
         Why::OverBudgetAt999},
        {"the 公积金 loan", twoLoans, 1, 200'000, Why::Answered, Why::Answered},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto principal = PeriodSolve::largestPrincipal(c.plan, c.loan, c.budget);
        EXPECT_EQ(principal.why, c.principalWhy);
        EXPECT_EQ(principal.value.has_value(), c.principalWhy == Why::Answered);
        const auto periods = PeriodSolve::fewestPeriods(c.plan, c.loan, c.budget);
        EXPECT_EQ(periods.why, c.periodsWhy);
        EXPECT_EQ(periods.value.has_value(), c.periodsWhy == Why::Answered);
    }
    // The 公积金 loan's question is about it alone: 300 000 at 2.85 % in
    // 2000 a month takes 186 periods.
    EXPECT_EQ(PeriodSolve::fewestPeriods(twoLoans, 1, 200'000).value, 186);
}

TEST(PeriodSolvePrepaymentTest, AnswersOrSaysWhyNot)
{
    // 120 000 at 4.80 %, 24 periods.
    const Plan plain = oneLoan(120000, 4.8L, 24);
    Plan earlier = plain;
    // A prepayment already at period 3 blocks a question that starts at 2 or at 3, but not one
    // that starts at 5.
    earlier.prepayments = {{0, 3, 10000, Adjustment::LowerInstalment}};
    Plan laterChange = plain;
    laterChange.rateChanges = {{0, 20, 3.9L}};
    Plan earlierChange = plain;
    earlierChange.rateChanges = {{0, 4, 3.9L}};
    Plan refused = plain;
    // Prepaying 990 000 on a loan of 120 000 makes the plan itself invalid.
    refused.prepayments = {{0, 3, 990000, Adjustment::LowerInstalment}};
    Plan otherLoan = plain;
    otherLoan.loans.push_back({50000, 3.1L});
    // Loan 1 prepays after period 8, the very period asked about for loan 0. Counted against loan
    // 0, it would give LaterPrepayment.
    otherLoan.prepayments = {{1, 8, 10000, Adjustment::ShortenTerm}};
    const struct
    {
        const char *name;
        Plan plan;
        // With 24 periods the start may be 1 to 23. A target equal to the start leaves only paying
        // off in full, and a target of 24 is met without any prepayment.
        int afterPeriod, byPeriod;
        Why why;
    } cases[] = {
        {"period 0", plain, 0, 12, Why::StartOutOfRange},
        {"the last period", plain, 24, 24, Why::StartOutOfRange},
        {"a prepayment after it", earlier, 2, 12, Why::LaterPrepayment},
        {"a prepayment at it", earlier, 3, 12, Why::LaterPrepayment},
        {"already ends then", plain, 6, 24, Why::AlreadyEnds},
        {"target before it", plain, 6, 5, Why::TargetBeforeStart},
        {"only a 结清", plain, 6, 6, Why::OnlyPayOff},
        {"a rate change after the target", laterChange, 6, 18, Why::LaterRateChange},
        {"refused plan", refused, 6, 12, Why::PlanRefused},
        {"by the next period", plain, 6, 7, Why::Answered},
        {"after the events", earlier, 5, 12, Why::Answered},
        {"after a rate change", earlierChange, 6, 12, Why::Answered},
        {"the other loan's events are its own", otherLoan, 8, 12, Why::Answered},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = PeriodSolve::prepaymentToFinishBy(c.plan, 0, c.afterPeriod, c.byPeriod);
        EXPECT_EQ(answer.why, c.why);
        if (c.why != Why::Answered) {
            EXPECT_EQ(answer.value, std::nullopt);
            continue;
        }
        ASSERT_TRUE(answer.value);
        const Plan with = withPrepayment(c.plan, 0, c.afterPeriod, *answer.value);
        // periodsOf gives 0 for a refused plan, which would pass the upper bound below, so
        // acceptance is checked on its own.
        EXPECT_EQ(Check(with), std::nullopt);
        EXPECT_LE(periodsOf(with), c.byPeriod);
        // One fen less has to run past the target. When the answer is a single fen, the plan
        // without the prepayment takes the place of a prepayment of zero.
        EXPECT_GT(*answer.value > 1
                      ? periodsOf(withPrepayment(c.plan, 0, c.afterPeriod, *answer.value - 1))
                      : periodsOf(c.plan),
                  c.byPeriod);
    }
}

TEST(PeriodSolveMonthlyTest, AnswersOrSaysWhyNot)
{
    const Plan plain = oneLoan(120000, 4.8L, 24);
    Plan earlier = plain;
    earlier.prepayments = {{0, 3, 10000, Adjustment::LowerInstalment}};
    Plan change = plain;
    // The change at period 8 lies before the target of 18 but after the first extra payment at 6,
    // and that is enough for a refusal. Starting at 9 leaves it behind.
    change.rateChanges = {{0, 8, 3.9L}};
    const struct
    {
        const char *name;
        Plan plan;
        int first, byPeriod;
        Why why;
    } cases[] = {
        {"period 0", plain, 0, 12, Why::StartOutOfRange},
        {"a prepayment after it", earlier, 2, 12, Why::LaterPrepayment},
        {"already ends then", plain, 6, 30, Why::AlreadyEnds},
        {"target before it", plain, 6, 5, Why::TargetBeforeStart},
        {"only a 结清", plain, 6, 6, Why::OnlyPayOff},
        {"a rate change after the first", change, 6, 18, Why::LaterRateChange},
        {"by the next period", plain, 6, 7, Why::Answered},
        {"half the term", plain, 1, 12, Why::Answered},
        {"after the events", earlier, 4, 16, Why::Answered},
        {"after a rate change", change, 9, 18, Why::Answered},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = PeriodSolve::monthlyExtraToFinishBy(c.plan, 0, c.first, c.byPeriod);
        EXPECT_EQ(answer.why, c.why);
        if (c.why != Why::Answered) {
            EXPECT_EQ(answer.value, std::nullopt);
            continue;
        }
        ASSERT_TRUE(answer.value);
        const Plan with = withMonthly(c.plan, 0, c.first, c.byPeriod, *answer.value);
        EXPECT_EQ(Check(with), std::nullopt);
        EXPECT_LE(periodsOf(with), c.byPeriod);
        if (*answer.value > 1) {
            EXPECT_GT(periodsOf(withMonthly(c.plan, 0, c.first, c.byPeriod, *answer.value - 1)),
                      c.byPeriod);
        }
    }
}

TEST(PeriodSolveMonthlyTest, TheLastPrepaymentPaysOffWhatIsLeft)
{
    const Plan plan = oneLoan(120000, 4.8L, 24);
    // 20 000 a month from period 2: the sixth one finds less than that.
    const std::vector<Prepayment> added =
        PeriodSolve::monthlyPrepayments(plan, 0, 2, 20, 2'000'000);
    ASSERT_FALSE(added.empty());
    // The last entry is left out because it carries PayOffAmount instead of the monthly sum.
    // Amounts come back in yuan, so 2'000'000 fen reads as 20000.
    for (std::size_t i = 0; i + 1 < added.size(); ++i) {
        EXPECT_EQ(added[i].afterPeriod, 2 + static_cast<int>(i));
        EXPECT_EQ(added[i].amount, 20000);
    }
    EXPECT_EQ(added.back().amount, PayOffAmount);
    Plan with = plan;
    with.prepayments = added;
    ASSERT_EQ(Check(with), std::nullopt);
    Result result;
    const Schedule &schedule = loanSchedule(with, result);
    // Paying off ends the schedule in that same period, with a balance of exactly zero.
    EXPECT_EQ(static_cast<int>(schedule.rows.size()), added.back().afterPeriod);
    EXPECT_EQ(schedule.rows.back().remaining, 0);
    // An amount the loan never meets stops at the period before the target.
    const std::vector<Prepayment> small = PeriodSolve::monthlyPrepayments(plan, 0, 2, 20, 10'000);
    // Periods 2 to 19 make 18 prepayments, none at the target period 20 itself.
    ASSERT_EQ(small.size(), 18u);
    EXPECT_EQ(small.back().afterPeriod, 19);
}

TEST(PeriodSolveMonthlyTest, ATargetPastTheLoanGivesTheSeriesToItsEnd)
{
    const Plan plan = oneLoan(120000, 4.8L, 24);
    const std::vector<Prepayment> toTheEnd =
        PeriodSolve::monthlyPrepayments(plan, 0, 2, 24, 10'000);
    ASSERT_FALSE(toTheEnd.empty());
    // Period 24 is the loan's last, so a series starting there is empty. The largest int values
    // check that the loan's length bounds the series, not the distance to the target.
    const struct
    {
        int first, by;
        std::size_t size;
    } cases[] = {
        {2, 25, toTheEnd.size()},
        {2, 1000, toTheEnd.size()},
        {2, std::numeric_limits<int>::max(), toTheEnd.size()},
        {24, std::numeric_limits<int>::max(), 0},
        {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " .. " + std::to_string(c.by));
        const std::vector<Prepayment> added =
            PeriodSolve::monthlyPrepayments(plan, 0, c.first, c.by, 10'000);
        // Stops the test on a different size, since the loop indexes toTheEnd by the same
        // positions.
        ASSERT_EQ(added.size(), c.size);
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i].afterPeriod, toTheEnd[i].afterPeriod);
            EXPECT_EQ(added[i].amount, toTheEnd[i].amount);
        }
    }
}

// ---- The definition over random loans ----

Plan randomPlan(std::mt19937_64 &random)
{
    // Both ends are included, and each call advances the caller's generator.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Principals run from 1.00 to 3 000 000.00 yuan and rates from 0.01 to 15.00 %. About one plan
    // in six is short, with 1 to 12 periods, and one in four uses repayment method 1.
    Plan plan = oneLoan(yuan(std::uniform_int_distribution<Cents>(100, 300'000'000)(random)),
                        static_cast<Extended>(pick(1, 1500)) / 100,
                        pick(0, 5) == 0 ? pick(1, 12) : pick(12, 420), pick(0, 3) == 0 ? 1 : 0);
    plan.startDate = EncodeDate(2020, 1, 1) + pick(0, 2000);
    return plan;
}

TEST(PeriodSolveDefinitionTest, BudgetAnswersFitAndTheirNeighboursDoNot)
{
    std::mt19937_64 random(20250611);
    for (int n = 0; n < 120; ++n) {
        const Plan plan = randomPlan(random);
        const Cents shown = largestShown(plan);
        // Draws from about half to twice the present instalment, so answers fall on both sides of
        // the plan's own figures. The added 1 keeps the budget positive even when the instalment
        // shows as 0.
        const Cents budget =
            std::uniform_int_distribution<Cents>(shown / 2 + 1, shown * 2 + 1)(random);
        SCOPED_TRACE("plan " + std::to_string(n) + ", budget " + std::to_string(budget));
        const auto principal = PeriodSolve::largestPrincipal(plan, 0, budget);
        ASSERT_TRUE(principal.value);
        EXPECT_LE(largestShown(withPrincipal(plan, *principal.value)), budget);
        EXPECT_GT(largestShown(withPrincipal(plan, *principal.value + 1)), budget);

        const auto periods = PeriodSolve::fewestPeriods(plan, 0, budget);
        // Having no answer is right only if even 999 periods exceed the budget.
        if (!periods.value) {
            EXPECT_GT(largestShown(withPeriods(plan, 999)), budget);
            continue;
        }
        EXPECT_LE(largestShown(withPeriods(plan, *periods.value)), budget);
        if (*periods.value > 1) {
            EXPECT_GT(largestShown(withPeriods(plan, *periods.value - 1)), budget);
        }
    }
}

TEST(PeriodSolveDefinitionTest, PrepaymentsFinishInTimeAndOneFenLessDoesNot)
{
    std::mt19937_64 random(20230811);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int answered = 0, monthlyAnswered = 0;
    for (int n = 0; n < 120; ++n) {
        Plan plan = randomPlan(random);
        // Six periods keep the ranges below valid: after is then drawn from at least 2 to 5, which
        // leaves a period before it for the rate change.
        plan.periodCount = std::max(plan.periodCount, 6);
        const int after = pick(2, plan.periodCount - 1);
        // Half the plans get a rate change, always before the prepayment period, so it can't be
        // the reason for a refusal.
        if (pick(0, 1))
            plan.rateChanges.push_back(
                {0, pick(1, after - 1), static_cast<Extended>(pick(1, 900)) / 100});
        // The target may equal the start or the last period, so some plans have no answer by
        // design.
        const int by = pick(after, plan.periodCount);
        SCOPED_TRACE("plan " + std::to_string(n));
        const auto once = PeriodSolve::prepaymentToFinishBy(plan, 0, after, by);
        if (once.value) {
            ++answered;
            EXPECT_LE(periodsOf(withPrepayment(plan, 0, after, *once.value)), by);
            EXPECT_GT(*once.value > 1 ? periodsOf(withPrepayment(plan, 0, after, *once.value - 1))
                                      : periodsOf(plan),
                      by);
        } else {
            EXPECT_NE(once.why, Why::Answered);
        }
        const auto monthly = PeriodSolve::monthlyExtraToFinishBy(plan, 0, after, by);
        if (monthly.value) {
            ++monthlyAnswered;
            const Plan with = withMonthly(plan, 0, after, by, *monthly.value);
            ASSERT_EQ(Check(with), std::nullopt);
            EXPECT_LE(periodsOf(with), by);
            if (*monthly.value > 1) {
                EXPECT_GT(periodsOf(withMonthly(plan, 0, after, by, *monthly.value - 1)), by);
            }
            // A monthly amount never needs to be more than the one-off.
            if (once.value) {
                // The monthly series begins in the same period as the one-off, so with an equal
                // amount its first payment alone would do.
                EXPECT_LE(*monthly.value, *once.value);
            }
        } else {
            EXPECT_NE(monthly.why, Why::Answered);
        }
        // Ends at the first failing plan, which keeps the output to one case and skips the counts
        // below.
        if (HasFailure())
            return;
    }
    // A solver that refused everything would pass the loop, so more than 50 of the 120 plans must
    // really be answered for each question.
    EXPECT_GT(answered, 50);
    EXPECT_GT(monthlyAnswered, 50);
}

} // namespace
