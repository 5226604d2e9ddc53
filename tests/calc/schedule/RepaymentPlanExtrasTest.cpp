/*
 * Exercises recurring prepayments and prepayment penalties through the plan calculation: how a
 * series expands into single prepayments, how a penalty is charged, which inputs Check refuses and
 * with what message, and how the figures reach the comparison and the table. Most tests start from
 * OneLoan, add events or penalty rules, let Check accept the plan and then read the rows that
 * Calculate gives. Tables of named cases cover the single rules, and a run over random plans
 * covers their combination. Row k of a schedule is period k + 1, so rows[11] is looked up for
 * period 12.
 */
#include "base/CentRound.h"
#include "base/OleDate.h"
#include "schedule/PlanTable.h"
#include "schedule/RepaymentPlan.h"
#include "summary/PlanResults.h"
#include "summary/PlanSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace RepaymentPlan;

// Loan 0 is the one the messages call 商业贷款; a test that needs the 公积金贷款 pushes a second loan,
// which gets index 1. Events and penalties stay at their defaults until the caller sets them.
Plan OneLoan(Extended principal, Extended rate, int periods, int method)
{
    Plan plan;
    plan.loans = {{principal, rate}};
    plan.startDate = EncodeDate(2025, 1, 10);
    plan.periodCount = periods;
    plan.repayMethod = method;
    return plan;
}

// Stricter than ==: a difference in the last bit fails, and so does +0 against -0. It suits
// schedules that must come from the same arithmetic in the same order.
bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0; // the 80 bits, not the padding
}

// Keeps order and duplicates, so two series meeting on a period show up as 24, 24.
std::vector<int> PeriodsOf(const std::vector<Prepayment> &prepayments)
{
    std::vector<int> periods;
    for (const Prepayment &p : prepayments)
        periods.push_back(p.afterPeriod);
    return periods;
}

// The name becomes part of the test's name, so within a suite it must be unique and made of
// letters and digits.
struct Expansion
{
    const char *name;
    int periods;
    // Each entry gives the loan, the first period, the step, the number of times and the amount,
    // in that order.
    std::vector<RecurringPrepayment> series;
    std::vector<int> expected;
};

class ExpansionTest : public testing::TestWithParam<Expansion>
{};

// The k-th falls after period first + k·every; none at or after the last
// period; several series by period, then in the order given.
TEST_P(ExpansionTest, FallsAfterTheCountedPeriods)
{
    Plan plan = OneLoan(500000, 4, GetParam().periods, 0);
    plan.recurring = GetParam().series;
    const std::vector<Prepayment> expanded = ExpandRecurring(plan);
    EXPECT_EQ(PeriodsOf(expanded), GetParam().expected);
    // The interleaved case gives its first series 1000 and its second 2000, so rising amounts on a
    // shared period prove the given order. Starting at 1 also keeps an empty expansion from being
    // indexed.
    for (std::size_t i = 1; i < expanded.size(); ++i) {
        if (expanded[i].afterPeriod == expanded[i - 1].afterPeriod) {
            EXPECT_LT(expanded[i - 1].amount, expanded[i].amount) << "the series in their order";
        }
    }
}

// CutAtTheLastPeriod asks for 10, 23, 36 and so on, but 36 is the last of 36 periods, so two
// remain. HugeStepStaysInRange ends at 1 + 8·120 = 961, as the next would be 1081, beyond 999.
INSTANTIATE_TEST_SUITE_P(
    Series, ExpansionTest,
    testing::Values(Expansion{"Once", 360, {{0, 12, 12, 1, 1000}}, {12}},
                    Expansion{"Yearly", 360, {{0, 12, 12, 4, 1000}}, {12, 24, 36, 48}},
                    Expansion{"EveryPeriod", 360, {{0, 1, 1, 3, 1000}}, {1, 2, 3}},
                    Expansion{"CutAtTheLastPeriod", 36, {{0, 10, 13, 9, 1000}}, {10, 23}},
                    Expansion{"OneBeforeTheLast", 36, {{0, 35, 1, 5, 1000}}, {35}},
                    Expansion{"TwoSeriesInterleaved",
                              120,
                              {{0, 24, 24, 3, 1000}, {0, 12, 12, 3, 2000}},
                              {12, 24, 24, 36, 48, 72}},
                    Expansion{"HugeStepStaysInRange",
                              999,
                              {{0, 1, 120, 999, 1000}},
                              {1, 121, 241, 361, 481, 601, 721, 841, 961}}),
    [](const testing::TestParamInfo<Expansion> &info) { return info.param.name; });

// A series posts exactly as the one-off prepayments it stands for, the one
// that is at least the balance as a 结清, the later ones dropped.
TEST(RepaymentPlanExtrasTest, SeriesPostsAsItsPrepaymentsAndPaysOff)
{
    for (int method : {0, 1}) {
        Plan series = OneLoan(1000000, 3.5L, 360, method);
        series.recurring = {{0, 12, 12, 30, 100000, Adjustment::ShortenTerm}};
        ASSERT_EQ(Check(series), std::nullopt);
        const Schedule s = Calculate(series).combined;

        // Ten prepayments leave at most the instalments' share to pay.
        int posted = 0;
        for (const Row &row : s.rows)
            posted += row.prepaid > 0;
        // Also guards the call to back() below: with two postings the schedule cannot be empty.
        ASSERT_GE(posted, 2);
        const Row &last = s.rows.back();
        EXPECT_EQ(last.periodNo % 12, 0) << "paid off by a prepayment of the series";
        // The closing prepayment is cut to the balance still owed, hence less than the 100000
        // asked for.
        EXPECT_LT(last.prepaid, 100000);
        EXPECT_GT(last.prepaid, 0);
        EXPECT_EQ(last.remaining, 0);
        // One posting for each twelve periods up to the end, so none was skipped and none came
        // after the loan was paid off.
        EXPECT_EQ(posted, last.periodNo / 12);

        Plan oneOff = OneLoan(1000000, 3.5L, 360, method);
        // The one-off plan spells out the series: full amounts for the first posted - 1 times,
        // then a pay-off in place of the one that was cut to the balance.
        for (int k = 1; k < posted; ++k)
            oneOff.prepayments.push_back({0, 12 * k, 100000, Adjustment::ShortenTerm});
        oneOff.prepayments.push_back({0, 12 * posted, PayOffAmount, Adjustment::ShortenTerm});
        ASSERT_EQ(Check(oneOff), std::nullopt);
        const Schedule o = Calculate(oneOff).combined;
        ASSERT_EQ(o.rows.size(), s.rows.size());
        for (std::size_t k = 0; k < s.rows.size(); ++k) {
            ASSERT_TRUE(SameBits(s.rows[k].payment, o.rows[k].payment)) << k;
            ASSERT_TRUE(SameBits(s.rows[k].prepaid, o.rows[k].prepaid)) << k;
            ASSERT_TRUE(SameBits(s.rows[k].remaining, o.rows[k].remaining)) << k;
        }
        EXPECT_TRUE(SameBits(s.totalInterest, o.totalInterest));
    }
}

// On one period the one-off prepayment posts first, then the series; the
// row shows both.
TEST(RepaymentPlanExtrasTest, OneOffAndSeriesOnOnePeriodBothPost)
{
    Plan plan = OneLoan(300000, 4.2L, 240, 0);
    plan.prepayments = {{0, 24, 20000, Adjustment::LowerInstalment}};
    plan.recurring = {{0, 24, 24, 2, 10000, Adjustment::LowerInstalment}};
    ASSERT_EQ(Check(plan), std::nullopt);
    // Period 24 takes 20000 + 10000; period 48 has only the second of the series, 10000.
    const Schedule s = Calculate(plan).combined;
    EXPECT_EQ(ShownMoneyText(s.rows[23].prepaid), "30000.00");
    EXPECT_EQ(ShownMoneyText(s.rows[47].prepaid), "10000.00");
    EXPECT_EQ(ShownMoneyText(s.totalPrepaid), "40000.00");

    // A one-off prepayment after the series has paid the loan off is refused.
    Plan after = OneLoan(100000, 4.2L, 240, 0);
    // The first 60000 after period 12 leaves under 40000, so the second, after period 24, clears
    // the loan. Check must therefore reckon with the series to refuse the one-off after period 30.
    after.recurring = {{0, 12, 12, 5, 60000, Adjustment::ShortenTerm}};
    after.prepayments = {{0, 30, 1000, Adjustment::ShortenTerm}};
    EXPECT_EQ(Check(after),
              "提前还款（商业贷款，第30期后）：该期后贷款已无剩余期数，请改小第几期后！");
}

// The penalty's fields are, in order: kind, percent, months, the period limit (0 for none) and the
// minimum.
struct Charge
{
    const char *name;
    Penalty penalty;
    int afterPeriod;
    Extended repaid;
    std::string expected;
};

class PenaltyTest : public testing::TestWithParam<Charge>
{};

// The rate is fixed at 3.5 % a year, so one month on 200000 is 200000 · 3.5 / 1200 = 583.33.
TEST_P(PenaltyTest, ChargesByItsKind)
{
    const Charge &c = GetParam();
    EXPECT_EQ(ShownMoneyText(PenaltyOn(c.penalty, c.afterPeriod, c.repaid, 3.5L)), c.expected);
}

using K = Penalty::Kind;

// Two months give 1166.67, not 2 · 583.33 = 1166.66, so rounding comes after the multiplication.
// The limit is exclusive: with 36, period 35 is charged and period 36 is not, and then even a
// minimum of 5000 does not apply. Within the limit the minimum lifts a charge of zero too, as 0 %
// with a minimum of 300 costs 300.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PenaltyTest,
    testing::Values(
        Charge{"OnePercent", {K::PercentOfAmount, 1, 0, 0, 0}, 12, 200000, "2000.00"},
        Charge{"OneMonth", {K::MonthsOfInterest, 0, 1, 0, 0}, 12, 200000, "583.33"},
        Charge{"TwoMonths", {K::MonthsOfInterest, 0, 2, 0, 0}, 12, 200000, "1166.67"},
        Charge{
            "PercentRoundedAsShown", {K::PercentOfAmount, 1.5L, 0, 0, 0}, 12, 12345.67L, "185.19"},
        Charge{"NoneWhateverTheFields", {K::None, 2, 3, 0, 500}, 12, 200000, "0.00"},
        Charge{"WithinTheFirstPeriods", {K::PercentOfAmount, 1, 0, 36, 0}, 35, 200000, "2000.00"},
        Charge{"AfterTheLimitedPeriods", {K::PercentOfAmount, 1, 0, 36, 5000}, 36, 200000, "0.00"},
        Charge{"AtLeastTheMinimum", {K::MonthsOfInterest, 0, 1, 0, 1000}, 12, 200000, "1000.00"},
        Charge{"MinimumBelowTheCharge", {K::MonthsOfInterest, 0, 1, 0, 100}, 12, 200000, "583.33"},
        Charge{
            "ZeroPercentTakesTheMinimum", {K::PercentOfAmount, 0, 0, 0, 300}, 1, 200000, "300.00"}),
    [](const testing::TestParamInfo<Charge> &info) { return info.param.name; });

// In a schedule the 违约金 is charged on the principal each prepayment
// repays, at the rate from then on, and changes nothing else.
TEST(RepaymentPlanExtrasTest, PenaltyInTheScheduleChangesNothingElse)
{
    Plan plan = OneLoan(600000, 4.9L, 360, 0);
    plan.loans.push_back({200000, 3.1L});
    plan.rateChanges = {{0, 12, 3.5L}};
    plan.prepayments = {{0, 12, 200000, Adjustment::ShortenTerm},
                        {1, 48, PayOffAmount, Adjustment::ShortenTerm}};
    // Falls on loan 0 after periods 24, 36 and 48. With that loan's limit of 36 set below, only
    // the first of them is charged.
    plan.recurring = {{0, 24, 12, 3, 50000, Adjustment::LowerInstalment}};
    // Calculated before the penalties are set, so that the same plan without them is the
    // yardstick.
    const Result plain = Calculate(plan);
    plan.loans[0].penalty = {K::MonthsOfInterest, 0, 1, 36, 0};
    plan.loans[1].penalty = {K::PercentOfAmount, 2, 0, 0, 0};
    ASSERT_EQ(Check(plan), std::nullopt);
    const Result charged = Calculate(plan);

    const std::vector<Row> &rows = charged.combined.rows;
    // Must be an ASSERT, as the loop indexes both schedules by the same k.
    ASSERT_EQ(rows.size(), plain.combined.rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ASSERT_TRUE(SameBits(rows[k].payment, plain.combined.rows[k].payment));
        ASSERT_TRUE(SameBits(rows[k].remaining, plain.combined.rows[k].remaining));
    }
    // 200 000 after period 12 at the new 3.50 %: one month 583.33; 50 000
    // after period 24: 145.83; after period 36 no longer charged.
    EXPECT_EQ(ShownMoneyText(rows[11].penalty), "583.33");
    EXPECT_EQ(ShownMoneyText(rows[23].penalty), "145.83");
    EXPECT_EQ(ShownMoneyText(rows[35].penalty), "0.00");
    // The 公积金 loan's 结清 after period 48 pays 2 % of its balance.
    const Row &payOff = charged.perLoan[1].rows.back();
    EXPECT_EQ(ShownMoneyText(payOff.penalty), ShownMoneyText(CentRound(payOff.prepaid * 2 / 100)));
    EXPECT_EQ(ShownMoneyText(charged.combined.totalPenalty),
              ShownMoneyText(583.33L + 145.83L + payOff.penalty));
}

// The compared figures take the 违约金 as the schedule shows it, and the
// plan without events charges none; the table gives the column only then.
TEST(RepaymentPlanExtrasTest, ComparisonAndTableGiveThePenalty)
{
    Plan plan = OneLoan(1000000, 3.5L, 360, 0);
    plan.recurring = {{0, 12, 12, 3, 100000, Adjustment::ShortenTerm}};
    plan.loans[0].penalty = {K::MonthsOfInterest, 0, 1, 0, 0};
    PlanResults<Result> results;
    CalculateResults(plan, results);
    const PlanSummary::Comparison c = PlanSummary::CompareResults(plan, results);
    // Each charge is 100000 · 3.5 / 1200 = 291.67, or 29167 cents, and the rounded charges are
    // added up. Rounding only the sum would give 875.00 instead of 875.01.
    EXPECT_EQ(c.with.penalty, 3 * 29167);
    EXPECT_EQ(c.without.penalty, 0);
    EXPECT_EQ(c.netSaved, c.savedInterest - 3 * 29167);
    EXPECT_GT(c.savedInterest, 0);

    // The penalty takes column 6 of 8, and without one the table has 7 columns. A period with no
    // charge, such as period 13, shows an empty cell rather than 0.00.
    const ScheduleTable charged = MakePlanTable({}, {}, results.plan.combined, ".");
    ASSERT_EQ(charged.header.size(), 8U);
    EXPECT_EQ(charged.header[6], "违约金");
    EXPECT_EQ(charged.rows[11][6].text, "291.67");
    EXPECT_EQ(charged.rows[12][6].text, "");
    EXPECT_EQ(charged.totals[6].text, "875.01");
    EXPECT_EQ(MakePlanTable({}, {}, results.withoutEvents.combined, ".").header.size(), 7U);
}

// The edit is a plain function pointer, so the lambdas in the cases must not capture anything. An
// empty message means that the plan must be accepted.
struct Refusal
{
    const char *name;
    void (*edit)(Plan &);
    std::string message;
};

class ExtrasRefusalTest : public testing::TestWithParam<Refusal>
{};

// The starting plan is valid, which the Fits case confirms with an edit that does nothing. A
// message in another case is thus due to its one edit.
TEST_P(ExtrasRefusalTest, NamesWhatToCorrect)
{
    Plan plan = OneLoan(300000, 4.9L, 360, 0);
    plan.loans.push_back({100000, 3.1L});
    plan.recurring = {{1, 12, 12, 5, 10000, Adjustment::ShortenTerm}};
    GetParam().edit(plan);
    EXPECT_EQ(Check(plan).value_or(""), GetParam().message);
}

// Bad values sit just outside the range where there is one: 121 for a step up to 120, 1000 for a
// count up to 999. With two loans, index 2 is the first unknown one, and its message can name no
// loan.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ExtrasRefusalTest,
    testing::Values(
        Refusal{"Fits", [](Plan &) {}, ""},
        Refusal{"UnknownLoan", [](Plan &p) { p.recurring[0].loan = 2; },
                "定期提前还款（首次第12期后）：所选贷款不存在，请选择已输入的贷款！"},
        Refusal{"FirstZero", [](Plan &p) { p.recurring[0].firstAfterPeriod = 0; },
                "定期提前还款（公积金贷款，首次第0期后）：请正确输入首次在第几期后（至少为1）！"},
        Refusal{"FirstAtTheEnd", [](Plan &p) { p.recurring[0].firstAfterPeriod = 360; },
                "定期提前还款（公积金贷款，首次第360期后）：首次不在最后一期（第360期）之前，"
                "请改小首次在第几期后或删除该事项！"},
        Refusal{"EveryZero", [](Plan &p) { p.recurring[0].everyPeriods = 0; },
                "定期提前还款（公积金贷款，首次第12期后）：请正确输入间隔期数（1～120）！"},
        Refusal{"EveryTooLong", [](Plan &p) { p.recurring[0].everyPeriods = 121; },
                "定期提前还款（公积金贷款，首次第12期后）：请正确输入间隔期数（1～120）！"},
        Refusal{"CountTooLarge", [](Plan &p) { p.recurring[0].count = 1000; },
                "定期提前还款（公积金贷款，首次第12期后）：请正确输入次数（1～999）！"},
        Refusal{"AmountNotANumber", [](Plan &p) { p.recurring[0].amount = std::nan(""); },
                "定期提前还款（公积金贷款，首次第12期后）：请正确输入每次金额（须大于0元）！"},
        Refusal{"PercentTooLarge",
                [](Plan &p) {
                    p.loans[0].penalty = {K::PercentOfAmount, 100.01L, 0, 0, 0};
                },
                "商业贷款违约金：请正确输入提前还款金额的百分比（0～100%）！"},
        Refusal{"MonthsUnreadUnderPercent",
                [](Plan &p) {
                    // 99 months would be refused for the kind that charges interest; here the
                    // field is not read, so the plan passes.
                    p.loans[0].penalty = {K::PercentOfAmount, 1, 99, 0, 0};
                },
                ""},
        Refusal{"MonthsZero",
                [](Plan &p) {
                    p.loans[1].penalty = {K::MonthsOfInterest, 0, 0, 0, 0};
                },
                "公积金贷款违约金：请正确输入利息月数（1～24个月）！"},
        Refusal{"MonthsTooMany",
                [](Plan &p) {
                    p.loans[1].penalty = {K::MonthsOfInterest, 0, 25, 0, 0};
                },
                "公积金贷款违约金：请正确输入利息月数（1～24个月）！"},
        Refusal{"WithinTooLong",
                [](Plan &p) {
                    p.loans[1].penalty = {K::MonthsOfInterest, 0, 3, 1000, 0};
                },
                "公积金贷款违约金：请正确输入收取期限（放款后0～999期，0为不限）！"},
        Refusal{"MinimumNegative",
                [](Plan &p) {
                    p.loans[0].penalty = {K::PercentOfAmount, 1, 0, 0, -1};
                },
                "商业贷款违约金：请正确输入最低金额（0～999999999.00元）！"},
        Refusal{"NoneReadsNothing",
                [](Plan &p) {
                    // With no penalty, even negative values in the other fields are ignored.
                    p.loans[0].penalty = {K::None, -5, -5, -5, -5};
                },
                ""}),
    [](const testing::TestParamInfo<Refusal> &info) { return info.param.name; });

// Random plans with series, one-off prepayments, resets and 违约金, as Check
// lets them through: the principal is repaid once, the balance never goes
// below zero, each loan ends within its term, and 违约金 stands only where
// a prepayment was made, in whole cents, at least the minimum.
TEST(RepaymentPlanExtrasTest, InvariantsHoldOverRandomPlansWithSeries)
{
    // The fixed seed repeats the same run with a given standard library. Another library may draw
    // other numbers from it, as the standard leaves the distribution's method open.
    std::mt19937 random(26);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int checked = 0;
    // Tries up to 2000 plans but stops once 300 have passed Check, since refused plans count for
    // nothing.
    for (int i = 0; i < 2000 && checked < 300; ++i) {
        Plan plan =
            OneLoan(uniform(1000, 2000000), 1 + uniform(1, 100) / 10.0L, uniform(12, 999), i % 2);
        if (uniform(0, 1))
            plan.loans.push_back({static_cast<Extended>(uniform(1000, 800000)), 2.85L});
        // The fields are filled whatever the kind, within the ranges Check accepts, so the unread
        // ones hold values as well.
        for (Loan &loan : plan.loans) {
            loan.penalty.kind = static_cast<K>(uniform(0, 2));
            loan.penalty.percent = uniform(0, 300) / 100.0L;
            loan.penalty.months = uniform(1, 24);
            loan.penalty.onlyWithinPeriods = uniform(0, 1) ? 0 : uniform(1, 120);
            loan.penalty.minimum = uniform(0, 1) ? 0 : uniform(1, 500000) / 100.0L;
        }
        const int loans = static_cast<int>(plan.loans.size());
        for (int e = uniform(1, 4); e > 0; --e) {
            const int loan = uniform(0, loans - 1);
            plan.recurring.push_back(
                {loan, uniform(1, plan.periodCount - 1), uniform(1, 120), uniform(1, 999),
                 plan.loans[loan].principal * uniform(1, 100) / 300,
                 uniform(0, 1) ? Adjustment::ShortenTerm : Adjustment::LowerInstalment});
        }
        for (int e = uniform(0, 4); e > 0; --e) {
            const int loan = uniform(0, loans - 1);
            // Keeps these events to about the first quarter of the term, 1 to 4 for 12 periods. A
            // one-off prepayment after a series has paid off its loan would have the plan refused.
            const int after = uniform(1, plan.periodCount / 4 + 1);
            if (uniform(0, 1))
                plan.prepayments.push_back(
                    {loan, after, plan.loans[loan].principal / 50, Adjustment::LowerInstalment});
            else
                plan.rateChanges.push_back({loan, after, uniform(10, 80) / 10.0L});
        }
        if (Check(plan))
            continue;
        ++checked;

        const Result result = Calculate(plan);
        Extended principals = 0;
        for (const Loan &loan : plan.loans)
            principals += loan.principal;
        const Schedule &s = result.combined;
        // Instalment principal and prepayments are separate totals; only together do they make up
        // what was lent.
        ASSERT_NEAR(static_cast<double>((s.totalPrincipal + s.totalPrepaid) / principals), 1.0,
                    1e-12);
        Extended penalties = 0;
        for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
            const Penalty &rule = plan.loans[loan].penalty;
            const std::vector<Row> &rows = result.perLoan[loan].rows;
            ASSERT_LE(rows.size(), static_cast<std::size_t>(plan.periodCount));
            ASSERT_EQ(ShownMoneyText(rows.back().remaining), "0.00");
            for (const Row &row : rows) {
                // Allows for rounding noise of less than half a cent.
                ASSERT_GE(row.remaining, -0.005L);
                ASSERT_GE(row.penalty, 0);
                // Most cent amounts have no exact binary form, so being whole is tested with a
                // tolerance.
                ASSERT_LT(std::abs(row.penalty * 100 - std::round(row.penalty * 100)), 1e-6L);
                if (row.prepaid == 0 || rule.kind == K::None) {
                    // Rows at or past the limit get only the general checks above. For the others
                    // a lower bound is what can be asserted, as one row may hold several
                    // prepayments, each with its own charge.
                    ASSERT_EQ(row.penalty, 0);
                } else if (rule.onlyWithinPeriods == 0 || row.periodNo < rule.onlyWithinPeriods) {
                    ASSERT_GE(row.penalty, Extended(CentRound(rule.minimum)));
                }
                penalties += row.penalty;
            }
        }
        // Compared as shown text, because the order of adding may change the last bits.
        ASSERT_EQ(ShownMoneyText(s.totalPenalty), ShownMoneyText(penalties));
    }
    // Without this the test would pass even if Check refused nearly every plan.
    EXPECT_GE(checked, 200);
}

} // namespace
