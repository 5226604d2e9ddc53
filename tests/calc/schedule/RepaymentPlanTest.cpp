/*
 * Exercises Check and Calculate of the repayment planner through GoogleTest. Small builders make a
 * Plan, Check either accepts it or returns the message for the user, and Calculate turns an
 * accepted plan into a schedule per loan and a combined one. Results are held against fixed
 * figures, against the globals of uDStruct, against sums of separate loans and against the general
 * event path. Money is compared as displayed text where the cent matters, and as raw values or
 * bits where two computations must agree exactly. The random tests use fixed seeds and skip plans
 * that Check refuses.
 */
#include "schedule/RepaymentPlan.h"
#include "base/CentRound.h"
#include "base/OleDate.h"
#include "schedule/uDStruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace RepaymentPlan;

const TDateTime January5th2026 = EncodeDate(2026, 1, 5);

// Method 0 is the level instalment and 1 the decreasing one, matching the uDStruct routines picked
// in OneLoanWithoutEventsIsTheMainSchedule. Loan fields not listed here, such as the penalty, keep
// their defaults.
Plan OneLoan(Extended principal, Extended rate, int periods, int method,
             TDateTime start = January5th2026)
{
    Plan plan;
    plan.loans = {{principal, rate}};
    plan.startDate = start;
    plan.periodCount = periods;
    plan.repayMethod = method;
    return plan;
}

// Takes the plan by value, so the caller's plan keeps its events. Loans, start date, term and
// method stay, which makes the result the baseline for interest saved.
Plan WithoutEvents(Plan plan)
{
    plan.prepayments.clear();
    plan.rateChanges.clear();
    return plan;
}

// Comparing the displayed text makes two amounts equal when they show the same cents, whatever the
// difference in the digits below.
std::string Shown(Extended amount)
{
    return ShownMoneyText(amount);
}

// One published case: the plan and the texts expected from its combined schedule. The figure for
// interestSaved is the total interest of the same plan without events, less that of the plan
// itself.
struct Example
{
    // Becomes part of the GoogleTest test name, so it must be unique within the suite and hold
    // letters and digits without spaces.
    const char *name;
    Plan plan;
    std::size_t periods;
    std::string first, last, totalInterest, prepaid, interestSaved;
};

// The event reads loan index 0, after period 36, 100000. The balance drops once period 36 is paid,
// so period 37, at rows[36], is the first with a changed payment.
Plan Prepaid(int method, Adjustment adjustment)
{
    Plan plan = OneLoan(300000, 4.9L, 360, method);
    plan.prepayments = {{0, 36, 100000, adjustment}};
    return plan;
}

// The new rate of 4.2 applies after period 12, so rows[11] still has the old instalment and
// rows[12] the new one.
Plan RateReset()
{
    Plan plan = OneLoan(1000000, 4.9L, 360, 0);
    plan.rateChanges = {{0, 12, 4.2L}};
    return plan;
}

// Two level loans over the same 300 periods, without events. Both instalments are constant, so the
// first and last combined payments are equal.
Plan Combined()
{
    Plan plan = OneLoan(700000, 4.2L, 300, 0);
    plan.loans.push_back({300000, 3.1L});
    return plan;
}

class ExampleTest : public testing::TestWithParam<Example>
{};

TEST_P(ExampleTest, ShowsThePublishedFigures)
{
    const Example &e = GetParam();
    // Stops the case if Check returns a message, since the figures below are meant for an accepted
    // plan.
    ASSERT_EQ(Check(e.plan), std::nullopt);
    const Schedule s = Calculate(e.plan).combined;
    // Has to be an ASSERT ahead of the calls to front and back, which are undefined on an empty
    // vector.
    ASSERT_EQ(s.rows.size(), e.periods);
    EXPECT_EQ(Shown(s.rows.front().payment), e.first);
    EXPECT_EQ(Shown(s.rows.back().payment), e.last);
    EXPECT_EQ(Shown(s.totalInterest), e.totalInterest);
    EXPECT_EQ(Shown(s.totalPrepaid), e.prepaid);
    EXPECT_EQ(Shown(s.rows.back().remaining), "0.00");
    const Schedule plain = Calculate(WithoutEvents(e.plan)).combined;
    // Both level prepayment cases must lead back to one baseline: 192680.55 + 80504.31 and
    // 110269.83 + 162915.03 both give 273184.86.
    EXPECT_EQ(Shown(plain.totalInterest - s.totalInterest), e.interestSaved);
}

// The decreasing cases can be followed by hand. The monthly share is 300000 / 360 = 833.33, so
// 270000 is left after period 36 and 170000 after the prepayment. Shortening keeps the share:
// 170000 / 833.33 = 204 more periods, 240 in all. Lowering keeps the 324 periods left and cuts the
// share to 524.69, so the last payment with its interest is 526.83.
INSTANTIATE_TEST_SUITE_P(
    Published, ExampleTest,
    testing::Values(Example{"LevelLowerInstalment", Prepaid(0, Adjustment::LowerInstalment), 360,
                            "1592.18", "1035.07", "192680.55", "100000.00", "80504.31"},
                    Example{"LevelShortenTerm", Prepaid(0, Adjustment::ShortenTerm), 195, "1592.18",
                            "1590.89", "110269.83", "100000.00", "162915.03"},
                    Example{"DecreasingLowerInstalment", Prepaid(1, Adjustment::LowerInstalment),
                            360, "2058.33", "526.83", "154758.33", "100000.00", "66354.17"},
                    Example{"DecreasingShortenTerm", Prepaid(1, Adjustment::ShortenTerm), 240,
                            "2058.33", "836.74", "113108.33", "100000.00", "108004.17"},
                    Example{"RateReset", RateReset(), 360, "5307.27", "4900.05", "768904.10",
                            "0.00", "141712.09"},
                    Example{"CommercialAndProvidentFund", Combined(), 300, "5210.88", "5210.88",
                            "563264.84", "0.00", "0.00"}),
    [](const testing::TestParamInfo<Example> &info) { return info.param.name; });

TEST(RepaymentPlanTest, PeriodAfterThePrepaymentAndTheReset)
{
    for (const Adjustment adjustment : {Adjustment::LowerInstalment, Adjustment::ShortenTerm}) {
        const Schedule level = Calculate(Prepaid(0, adjustment)).combined;
        // Row k holds period k + 1, so rows[35] is period 36. Its remaining balance is already net
        // of the prepayment: 285791.72 - 100000 = 185791.72. Both adjustments agree here because
        // they differ only from the next period on.
        EXPECT_EQ(Shown(level.rows[35].remaining), "185791.72");
        EXPECT_EQ(Shown(level.rows[35].prepaid), "100000.00");
        // Shortening also changes the instalment slightly, from 1592.18 to 1590.89. The term has
        // to be a whole number of periods, here 195 - 36 = 159, and the balance is spread evenly
        // over them.
        EXPECT_EQ(Shown(level.rows[36].payment),
                  adjustment == Adjustment::LowerInstalment ? "1035.07" : "1590.89");
        const Schedule decreasing = Calculate(Prepaid(1, adjustment)).combined;
        // The interest for period 37 is 170000 * 4.9% / 12 = 694.17 either way. Adding the share
        // of 524.69 gives 1218.86, and adding the unchanged 833.33 gives 1527.50.
        EXPECT_EQ(Shown(decreasing.rows[36].payment),
                  adjustment == Adjustment::LowerInstalment ? "1218.86" : "1527.50");
    }
    EXPECT_EQ(Shown(Calculate(RateReset()).combined.rows[12].payment), "4900.05");
}

// One loan and no events is the main window's schedule, cell by cell as
// shown, over inputs from the bounds inwards.
TEST(RepaymentPlanTest, OneLoanWithoutEventsIsTheMainSchedule)
{
    std::mt19937 random(20261222);
    // Drawing the logarithm spreads the amounts evenly over the orders of magnitude. A plain
    // uniform draw would put about 99 in 100 principals above ten million and hardly ever try
    // small ones.
    std::uniform_real_distribution<double> logPrincipal(std::log(0.01), std::log(999999999.0));
    std::uniform_real_distribution<double> logRate(std::log(0.01), std::log(99.0));
    std::uniform_int_distribution<int> periods(1, 999);
    std::uniform_int_distribution<int> day(0, 3000000);
    for (int i = 0; i < 300; ++i) {
        Extended principal = std::round(std::exp(logPrincipal(random)) * 100) / 100;
        Extended rate = std::round(std::exp(logRate(random)) * 100) / 100;
        int count = periods(random);
        // The first four rounds overwrite the draws with principal, rate and count of 0.01, 0.01,
        // 1; then 999999999, 0.01, 999; then 0.01, 99, 999; then 999999999, 99, 1. The draws are
        // still made, so later rounds do not depend on this block.
        if (i < 4) { // the corners
            principal = i % 2 ? 999999999 : 0.01L;
            rate = i / 2 ? 99 : 0.01L;
            count = i % 3 ? 999 : 1;
        }
        // The logarithm, the exponential and the rounding are done in double, so a value at the
        // edge can miss the long double bound by a hair. Without these two lines Check could
        // refuse it.
        principal = std::max<Extended>(principal, 0.01L);
        rate = std::clamp<Extended>(rate, 0.01L, 99);
        // The modulo folds the top draw of 3000000 back to 0. The latest start is then day
        // 2890794, and 999 months more, about 30400 days, still end before the year 10000.
        const TDateTime start = -109205 + day(random) % 3000000; // 1601 onwards
        for (const int method : {0, 1}) {
            // uDStruct takes its inputs from globals and leaves its schedule and totals in
            // globals, so everything is set before the call and read before the next round
            // overwrites it.
            uDStruct::Principal = principal;
            uDStruct::AnnualRate = rate;
            uDStruct::StartDate = start;
            uDStruct::PeriodCount = count;
            if (method == 0)
                uDStruct::CalcEqualInstalment();
            else
                uDStruct::CalcDecreasingInstalment();
            const Plan plan = OneLoan(principal, rate, count, method, start);
            ASSERT_EQ(Check(plan), std::nullopt);
            const Schedule s = Calculate(plan).combined;
            ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(count));
            for (int k = 1; k <= count; ++k) {
                // The uDStruct schedule is indexed from 1 and the rows from 0, hence k on one side
                // and k - 1 on the other.
                const uDStruct::RecYueGong &e = uDStruct::Schedule[static_cast<std::size_t>(k)];
                const Row &row = s.rows[static_cast<std::size_t>(k - 1)];
                ASSERT_EQ(row.dueDate, e.DueDate);
                ASSERT_EQ(Shown(row.principalPart), Shown(e.PrincipalPart)) << i << " " << k;
                ASSERT_EQ(Shown(row.interestPart), Shown(e.InterestPart)) << i << " " << k;
                ASSERT_EQ(Shown(row.payment), Shown(e.Payment)) << i << " " << k;
                ASSERT_EQ(Shown(row.remaining), Shown(e.Remaining)) << i << " " << k;
            }
            EXPECT_EQ(Shown(s.totalPrincipal), Shown(uDStruct::TotalPrincipal));
            EXPECT_EQ(Shown(s.totalInterest), Shown(uDStruct::TotalInterest));
            EXPECT_EQ(Shown(s.totalPayment), Shown(uDStruct::TotalPayment));
        }
    }
}

// The combined schedule must be the plain sum of the loans computed alone. Equality is exact, with
// no tolerance, so rounding the sum or adding in extra steps would fail here.
TEST(RepaymentPlanTest, TwoLoansAddUp)
{
    for (const int method : {0, 1}) {
        Plan both = OneLoan(700000, 4.2L, 300, method);
        both.loans.push_back({300000, 3.1L});
        const Result result = Calculate(both);
        const Schedule first = Calculate(OneLoan(700000, 4.2L, 300, method)).combined;
        const Schedule second = Calculate(OneLoan(300000, 3.1L, 300, method)).combined;
        ASSERT_EQ(result.perLoan.size(), 2U);
        ASSERT_EQ(result.combined.rows.size(), 300U);
        for (std::size_t k = 0; k < 300; ++k) {
            const Row &row = result.combined.rows[k];
            EXPECT_EQ(row.payment, first.rows[k].payment + second.rows[k].payment);
            EXPECT_EQ(row.interestPart, first.rows[k].interestPart + second.rows[k].interestPart);
            EXPECT_EQ(row.remaining, first.rows[k].remaining + second.rows[k].remaining);
            EXPECT_EQ(row.dueDate, first.rows[k].dueDate);
        }
        EXPECT_EQ(result.combined.totalInterest, first.totalInterest + second.totalInterest);
    }
}

TEST(RepaymentPlanTest, PayingOffEndsTheLoanAtThatRow)
{
    Plan plan = OneLoan(300000, 4.9L, 360, 0);
    plan.loans.push_back({100000, 3.1L});
    // PayOffAmount stands for the whole balance after the given period, so the caller need not
    // know the figure. It makes the adjustment irrelevant, as no periods are left to adjust.
    plan.prepayments = {{1, 24, PayOffAmount, Adjustment::LowerInstalment}};
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result result = Calculate(plan);
    ASSERT_EQ(result.perLoan[1].rows.size(), 24U);
    EXPECT_EQ(result.perLoan[1].rows.back().remaining, 0);
    // The whole lasts as long as its longest loan, so the combined schedule keeps 360 rows
    // although the second loan has 24.
    EXPECT_EQ(result.combined.rows.size(), 360U);
    // From period 25 the whole is the first loan alone.
    EXPECT_EQ(result.combined.rows[24].payment, result.perLoan[0].rows[24].payment);

    // A prepayment within half a cent of the balance takes all of it.
    Plan exact = OneLoan(300000, 4.9L, 360, 0);
    // The balance after period 36 shows as 285791.72 but has further digits below the cent. Paying
    // the shown figure must end the loan, not leave a sliver to spread over more periods.
    exact.prepayments = {{0, 36, 285791.72L, Adjustment::ShortenTerm}};
    const Schedule s = Calculate(exact).combined;
    ASSERT_EQ(s.rows.size(), 36U);
    // Compared with exact zero, not as text, so a leftover of less than a cent would be caught.
    EXPECT_EQ(s.rows.back().remaining, 0);
}

struct Refusal
{
    // Used as the test name, under the same limits as in Example.
    const char *name;
    Plan plan;
    std::string message;
};

// Starts from a valid plan of two loans and lets the edit break it, so the message can come only
// from what the edit changed. Loan 0 is the one the messages call 商业贷款 and loan 1 the one they
// call 公积金贷款. The edits capture nothing, which lets the lambdas convert to a plain function
// pointer.
Plan Refused(void (*edit)(Plan &))
{
    Plan plan = OneLoan(300000, 4.9L, 360, 0);
    plan.loans.push_back({100000, 3.1L});
    edit(plan);
    return plan;
}

class RefusalTest : public testing::TestWithParam<Refusal>
{};

TEST_P(RefusalTest, NamesWhatToCorrect)
{
    // Check returns an optional, and an empty one never equals a string, so a plan wrongly
    // accepted fails here too.
    EXPECT_EQ(Check(GetParam().plan), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(
        Refusal{"NoLoan", Refused([](Plan &p) { p.loans.clear(); }), "请输入商业贷款本金！"},
        Refusal{"PrincipalTooSmall", Refused([](Plan &p) { p.loans[0].principal = 0.009L; }),
                "请正确输入商业贷款本金！"},
        Refusal{"SecondPrincipalTooLarge",
                Refused([](Plan &p) { p.loans[1].principal = 1000000000; }),
                "请正确输入公积金贷款本金！"},
        Refusal{"RateZero", Refused([](Plan &p) { p.loans[1].annualRate = 0; }),
                "请正确输入公积金贷款年利率！"},
        Refusal{"NoPeriods", Refused([](Plan &p) { p.periodCount = 0; }),
                "请正确输入贷款期数（1～999）！"},
        Refusal{"UnknownLoan", Refused([](Plan &p) {
                    // With two loans the valid indexes are 0 and 1. Index 2 has no loan name, so
                    // the message gives the period alone.
                    p.prepayments = {{2, 12, 1000, Adjustment::ShortenTerm}};
                }),
                "提前还款（第12期后）：所选贷款不存在，请选择已输入的贷款！"},
        Refusal{"AmountZero", Refused([](Plan &p) {
                    p.prepayments = {{0, 12, 0, Adjustment::ShortenTerm}};
                }),
                "提前还款（商业贷款，第12期后）：请正确输入提前还款金额！"},
        Refusal{"AmountNegative", Refused([](Plan &p) {
                    p.prepayments = {{1, 5, -1, Adjustment::ShortenTerm}};
                }),
                "提前还款（公积金贷款，第5期后）：请正确输入提前还款金额！"},
        Refusal{"NewRateTooHigh", Refused([](Plan &p) {
                    // One step of 0.01 above 99, the highest rate that the main schedule test has
                    // accepted.
                    p.rateChanges = {{0, 12, 99.01L}};
                }),
                "利率调整（商业贷款，第12期后）：请正确输入新年利率！"},
        Refusal{"PeriodZero", Refused([](Plan &p) {
                    p.rateChanges = {{0, 0, 4.2L}};
                }),
                "利率调整（商业贷款，第0期后）：请正确输入第几期后（至少为1）！"},
        Refusal{"TwoResetsAtOnePeriod", Refused([](Plan &p) {
                    p.rateChanges = {{1, 12, 4.2L}, {1, 12, 4.0L}};
                }),
                "利率调整（公积金贷款，第12期后）：同一期已有一次利率调整，请删除其中一次！"},
        Refusal{"TwoPrepaymentsAtOnePeriod", Refused([](Plan &p) {
                    p.prepayments = {{0, 12, 1000, Adjustment::ShortenTerm},
                                     {0, 12, 2000, Adjustment::LowerInstalment}};
                }),
                "提前还款（商业贷款，第12期后）：同一期已有一笔提前还款，请删除其中一笔！"},
        Refusal{"AfterTheLastPeriod", Refused([](Plan &p) {
                    // An event takes effect after its period, so one after the last period has
                    // nothing left to act on.
                    p.rateChanges = {{0, 360, 4.2L}};
                }),
                "利率调整（商业贷款，第360期后）：该期后贷款已无剩余期数，请改小第几期后！"},
        Refusal{"AfterTheShortenedTerm", Refused([](Plan &p) {
                    // This prepayment cuts the term to 195 periods, as in LevelShortenTerm. Period
                    // 200 is within the original 360 but past the new end, so the refusal depends
                    // on running the earlier event first.
                    p.prepayments = {{0, 36, 100000, Adjustment::ShortenTerm}};
                    p.rateChanges = {{0, 200, 4.2L}};
                }),
                "利率调整（商业贷款，第200期后）：该期后贷款已无剩余期数，请改小第几期后！"},
        Refusal{"MoreThanTheBalance", Refused([](Plan &p) {
                    // One cent above the balance shown after period 36. The same amount less that
                    // cent is accepted as a payoff in PayingOffEndsTheLoanAtThatRow.
                    p.prepayments = {{0, 36, 285791.73L, Adjustment::ShortenTerm}};
                }),
                "提前还款（商业贷款，第36期后）：金额超过该期后的剩余本金285791.72元，"
                "请改小金额，或选择结清！"},
        Refusal{"AfterThePayoff", Refused([](Plan &p) {
                    p.prepayments = {{1, 24, PayOffAmount, Adjustment::ShortenTerm},
                                     {1, 30, 1000, Adjustment::ShortenTerm}};
                }),
                "提前还款（公积金贷款，第30期后）：该期后贷款已无剩余期数，请改小第几期后！"},
        // Two faults at once: the one met first as the form is read — the
        // loans, the events, the 违约金, events repeated, then the run — is
        // the one named.
        Refusal{"LoanBeforeRepeatedEvents", Refused([](Plan &p) {
                    p.loans[1].annualRate = 0;
                    p.prepayments = {{0, 12, 1000, Adjustment::ShortenTerm},
                                     {0, 12, 2000, Adjustment::ShortenTerm}};
                }),
                "请正确输入公积金贷款年利率！"},
        Refusal{"MethodBeforeEvents", Refused([](Plan &p) {
                    // The methods are 0 and 1, so 2 is refused, and ahead of the reset whose
                    // period is 0.
                    p.repayMethod = 2;
                    p.rateChanges = {{0, 0, 4.2L}};
                }),
                "请选择还款方式！"},
        Refusal{"EventBeforePenalty", Refused([](Plan &p) {
                    p.loans[0].penalty = {Penalty::Kind::PercentOfAmount, 100.01L, 0, 0, 0};
                    p.prepayments = {{0, 12, 0, Adjustment::ShortenTerm}};
                }),
                "提前还款（商业贷款，第12期后）：请正确输入提前还款金额！"},
        Refusal{"PenaltyBeforeRepeatedEvents", Refused([](Plan &p) {
                    // 25 months is one above the limit of 24 that the message states.
                    p.loans[1].penalty = {Penalty::Kind::MonthsOfInterest, 0, 25, 0, 0};
                    p.rateChanges = {{0, 12, 4.2L}, {0, 12, 4.0L}};
                }),
                "公积金贷款违约金：请正确输入利息月数（1～24个月）！"},
        Refusal{"RepeatedEventsBeforeTheRun", Refused([](Plan &p) {
                    // Period 400 lies beyond the term, but that is found only when the plan is
                    // run, so the repeated prepayments are named first.
                    p.rateChanges = {{0, 400, 4.2L}};
                    p.prepayments = {{1, 12, 1000, Adjustment::ShortenTerm},
                                     {1, 12, 2000, Adjustment::ShortenTerm}};
                }),
                "提前还款（公积金贷款，第12期后）：同一期已有一笔提前还款，请删除其中一笔！"}),
    [](const testing::TestParamInfo<Refusal> &info) { return info.param.name; });

// A reset and a payoff at the same period: the reset comes first, while the
// loan still has periods left, so both apply.
TEST(RepaymentPlanTest, ResetBeforePayoffAtOnePeriod)
{
    Plan plan = OneLoan(300000, 4.9L, 360, 1);
    plan.rateChanges = {{0, 24, 4.2L}};
    plan.prepayments = {{0, 24, PayOffAmount, Adjustment::ShortenTerm}};
    EXPECT_EQ(Check(plan), std::nullopt);
    EXPECT_EQ(Calculate(plan).combined.rows.size(), 24U);
}

// Random plans with up to 20 events, as Check lets them through.
TEST(RepaymentPlanTest, InvariantsHoldOverRandomPlans)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> percent(1, 100);
    int checked = 0;
    // Up to 2000 plans are drawn until 400 have been accepted, since random events often collide
    // on a period or outlast a shortened loan.
    for (int i = 0; i < 2000 && checked < 400; ++i) {
        Plan plan = OneLoan(std::uniform_int_distribution<int>(1000, 2000000)(random),
                            1 + percent(random) / 10.0L,
                            std::uniform_int_distribution<int>(12, 999)(random), i % 2);
        if (percent(random) > 50)
            plan.loans.push_back(
                {static_cast<Extended>(std::uniform_int_distribution<int>(1000, 800000)(random)),
                 2.5L});
        const int events = std::uniform_int_distribution<int>(0, 20)(random);
        for (int e = 0; e < events; ++e) {
            const int loan =
                std::uniform_int_distribution<int>(0, int(plan.loans.size()) - 1)(random);
            // Terms start at 12, so the upper bound is at least 6 and the range is valid. Staying
            // in the first half leaves more events with periods to act on.
            const int after = std::uniform_int_distribution<int>(1, plan.periodCount / 2)(random);
            if (percent(random) > 40) {
                // Between 0.25% and 25% of the original principal, so several prepayments together
                // may exceed the balance and be refused by Check.
                const Extended amount = plan.loans[loan].principal * percent(random) / 400;
                plan.prepayments.push_back(
                    {loan, after, amount,
                     percent(random) > 50 ? Adjustment::ShortenTerm : Adjustment::LowerInstalment});
            } else {
                plan.rateChanges.push_back({loan, after, percent(random) / 10.0L});
            }
        }
        if (Check(plan))
            continue;
        ++checked;

        const Result result = Calculate(plan);
        const Plan plain = WithoutEvents(plan);
        const Result before = Calculate(plain);
        Extended principals = 0;
        for (const Loan &loan : plan.loans)
            principals += loan.principal;
        const Schedule &s = result.combined;
        // Principal repaid by instalments and principal prepaid are separate totals, and together
        // they must return what was borrowed. The ratio makes the tolerance relative, so it suits
        // loans of any size.
        ASSERT_NEAR(static_cast<double>((s.totalPrincipal + s.totalPrepaid) / principals), 1.0,
                    1e-12);
        ASSERT_EQ(Shown(s.rows.back().remaining), "0.00");
        for (const Row &row : s.rows)
            ASSERT_GE(row.remaining, -0.005L);
        for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
            const auto &rows = result.perLoan[loan].rows;
            ASSERT_LE(rows.size(), static_cast<std::size_t>(plan.periodCount));
            ASSERT_EQ(Shown(rows.back().remaining), "0.00");
        }
    }
    // Guards against a pass that proves little because nearly all the plans were refused.
    EXPECT_GE(checked, 200);
}

// The short paths (a loan without events, and the whole of two such loans
// written in one pass) give every figure to the last bit as the general
// event handling does: over random plans of one or two loans, some with
// events on one loan only, both methods, from one period to 999.
TEST(RepaymentPlanTest, ShortPathsEqualTheEventHandling)
{
    // Stricter than ==, which treats 0 and -0 as equal. The padding bytes of a long double hold no
    // defined value, so comparing them could fail for equal numbers.
    const auto sameBits = [](Extended a, Extended b) {
        return std::memcmp(&a, &b, 10) == 0; // the 80 bits, not the padding
    };
    std::mt19937 random(19);
    std::uniform_int_distribution<int> percent(1, 100);
    // Kept across the rounds, so the results are refilled after plans with other numbers of loans
    // and rows.
    Result fast, general;
    int compared = 0;
    for (int i = 0; i < 600; ++i) {
        // Each seventh round has a term of 1 to 3 periods, which the wide draw would rarely give.
        const int periods =
            i % 7 == 0 ? 1 + i % 3 : std::uniform_int_distribution<int>(1, 999)(random);
        Plan plan = OneLoan(std::uniform_int_distribution<int>(1, 99999999)(random) / 100.0L,
                            std::uniform_int_distribution<int>(1, 9900)(random) / 100.0L, periods,
                            i % 2, std::uniform_int_distribution<int>(-100000, 200000)(random));
        if (percent(random) > 40)
            plan.loans.push_back({std::uniform_int_distribution<int>(1, 99999999)(random) / 100.0L,
                                  std::uniform_int_distribution<int>(1, 9900)(random) / 100.0L});
        // At least 3 periods are needed to place both events sensibly: 3 gives a prepayment after
        // period 1 and a reset after period 2. With a single period, periods / 2 would be 0, which
        // is not a valid period.
        if (percent(random) > 60 && periods > 2) {
            const int loan = percent(random) % int(plan.loans.size());
            plan.prepayments.push_back(
                {loan, periods / 2, plan.loans[loan].principal / 10, Adjustment::ShortenTerm});
            plan.rateChanges.push_back({loan, periods / 3 + 1, 3.5L});
        }
        if (Check(plan))
            continue;
        ++compared;
        Calculate(plan, fast);
        CalculateEveryLoanByEvents(plan, general);
        ASSERT_EQ(fast.perLoan.size(), general.perLoan.size());
        std::vector<std::pair<const Schedule *, const Schedule *>> schedules = {
            {&fast.combined, &general.combined}};
        for (std::size_t loan = 0; loan < fast.perLoan.size(); ++loan)
            schedules.emplace_back(&fast.perLoan[loan], &general.perLoan[loan]);
        for (const auto &[a, b] : schedules) {
            ASSERT_EQ(a->rows.size(), b->rows.size()) << i;
            for (std::size_t k = 0; k < a->rows.size(); ++k) {
                const Row &x = a->rows[k], &y = b->rows[k];
                ASSERT_EQ(x.periodNo, y.periodNo) << i << " " << k;
                ASSERT_EQ(x.dueDate, y.dueDate) << i << " " << k;
                ASSERT_TRUE(sameBits(x.principalPart, y.principalPart)) << i << " " << k;
                ASSERT_TRUE(sameBits(x.interestPart, y.interestPart)) << i << " " << k;
                ASSERT_TRUE(sameBits(x.payment, y.payment)) << i << " " << k;
                ASSERT_TRUE(sameBits(x.prepaid, y.prepaid)) << i << " " << k;
                ASSERT_TRUE(sameBits(x.remaining, y.remaining)) << i << " " << k;
            }
            ASSERT_TRUE(sameBits(a->totalPrincipal, b->totalPrincipal)) << i;
            ASSERT_TRUE(sameBits(a->totalInterest, b->totalInterest)) << i;
            ASSERT_TRUE(sameBits(a->totalPayment, b->totalPayment)) << i;
            ASSERT_TRUE(sameBits(a->totalPrepaid, b->totalPrepaid)) << i;
        }
    }
    EXPECT_GE(compared, 400);
}

// 缩短期限 never lengthens the term and never raises the instalment (or the
// share); 减少月供 keeps the term.
TEST(RepaymentPlanTest, AdjustmentsKeepTheirPromise)
{
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const int method = i % 2;
        const int periods = std::uniform_int_distribution<int>(24, 999)(random);
        Plan plan = OneLoan(std::uniform_int_distribution<int>(10000, 3000000)(random),
                            std::uniform_int_distribution<int>(100, 1500)(random) / 100.0L, periods,
                            method);
        // Stops two short of the term, so without the prepayment at least two periods would remain
        // after the event.
        const int after = std::uniform_int_distribution<int>(1, periods - 2)(random);
        const Extended amount =
            plan.loans[0].principal * std::uniform_int_distribution<int>(1, 50)(random) / 100;
        const Schedule plain = Calculate(plan).combined;
        for (const Adjustment adjustment : {Adjustment::ShortenTerm, Adjustment::LowerInstalment}) {
            plan.prepayments = {{0, after, amount, adjustment}};
            // A large prepayment late in the term can exceed the balance, and such a plan has no
            // schedule to judge.
            if (Check(plan))
                continue;
            const Schedule s = Calculate(plan).combined;
            // The loan ended with the event's own row, so rows[after] below would be out of range.
            if (s.rows.size() == static_cast<std::size_t>(after))
                continue; // paid off
            const Row &before = s.rows[static_cast<std::size_t>(after - 1)];
            const Row &next = s.rows[static_cast<std::size_t>(after)];
            if (adjustment == Adjustment::LowerInstalment) {
                ASSERT_EQ(s.rows.size(), static_cast<std::size_t>(periods));
            } else {
                ASSERT_LE(s.rows.size(), plain.rows.size());
                // With level instalments the payment itself must not rise. With decreasing ones
                // the payment falls each month anyway through the interest, so the principal share
                // is what has to be compared.
                const Extended was = method == 0 ? before.payment : before.principalPart;
                const Extended now = method == 0 ? next.payment : next.principalPart;
                // The small relative margin allows for rounding when the instalment or share is
                // worked out again from the balance.
                ASSERT_LE(now, was * (1 + 1e-12L)) << i;
            }
        }
    }
}

} // namespace

namespace {

// Recomputing into the same result leaves nothing of the plan before.
TEST(RepaymentPlanTest, ReusedResultHoldsOnlyTheNewPlan)
{
    // Chosen to leave as much behind as possible: a second loan, a prepaid amount in one row and a
    // non-zero prepaid total, none of which the plain plan has.
    Plan busy = Prepaid(0, Adjustment::ShortenTerm);
    busy.loans.push_back({200000, 3.1L});
    busy.rateChanges = {{1, 12, 2.9L}};
    const Plan plain = OneLoan(300000, 4.9L, 360, 0);
    Result reused;
    Calculate(busy, reused);
    Calculate(plain, reused);
    const Result fresh = Calculate(plain);
    ASSERT_EQ(reused.perLoan.size(), 1U);
    ASSERT_EQ(reused.combined.rows.size(), fresh.combined.rows.size());
    for (std::size_t k = 0; k < fresh.combined.rows.size(); ++k) {
        // The busy plan put 100000 into row 35, so a row reused without clearing this field would
        // show up here.
        EXPECT_EQ(reused.combined.rows[k].prepaid, 0);
        EXPECT_EQ(reused.combined.rows[k].payment, fresh.combined.rows[k].payment);
        EXPECT_EQ(reused.combined.rows[k].remaining, fresh.combined.rows[k].remaining);
    }
    EXPECT_EQ(reused.combined.totalInterest, fresh.combined.totalInterest);
    EXPECT_EQ(reused.combined.totalPrepaid, 0);
}

} // namespace
