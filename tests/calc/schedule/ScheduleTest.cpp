/*
 * Sets the inputs of the repayment calculation, runs it and compares the resulting schedule and
 * totals with known figures, calendar dates and general invariants. Inputs and results are shared
 * variables of uDStruct: Calculate writes the five inputs and calls one of the two calculators,
 * after which the tests read Schedule and the totals. The next Calculate replaces those results,
 * so whatever must outlast it has to be copied first. Schedule is read from index 1, and its size
 * is the number of periods plus one. Money is mostly compared as the rounded text a user would
 * see, dates as exact values.
 */
#include "base/CentRound.h"
#include "base/OleDate.h"
#include "schedule/uDStruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace uDStruct;

// A start before the twentieth, used as the default by tests that look at money and not at dates.
const TDateTime March5th2026 = EncodeDate(2026, 3, 5);

// Assigns the five inputs on each call, because they are shared and would otherwise keep the
// values of the test before. Method 0 selects equal instalments and any other value selects
// decreasing ones.
void Calculate(Extended principal, Extended rate, int periods, int method,
               TDateTime start = March5th2026)
{
    Principal = principal;
    AnnualRate = rate;
    StartDate = start;
    PeriodCount = periods;
    RepayMethod = method;
    if (method == 0)
        CalcEqualInstalment();
    else
        CalcDecreasingInstalment();
}

// One period as the views show it: principal, interest, instalment, remaining.
std::string Shown(int k)
{
    // The bounds-checked at() makes a wrong period throw instead of reading past the end; a
    // negative k turns into a huge index and throws too. Periods count from 1, so k needs no
    // shift.
    const RecYueGong &e = Schedule.at(static_cast<std::size_t>(k));
    return ShownMoneyText(e.PrincipalPart) + " " + ShownMoneyText(e.InterestPart) + " " +
           ShownMoneyText(e.Payment) + " " + ShownMoneyText(e.Remaining);
}

std::string ShownTotals()
{
    return ShownMoneyText(TotalPrincipal) + " " + ShownMoneyText(TotalInterest) + " " +
           ShownMoneyText(TotalPayment);
}

// A loan with its expected figures as rounded text. The last period and the totals are always
// checked, while periodsShown may be empty, as it is for the loans of one period.
struct WorkedExample
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *name;
    Extended principal;
    Extended rate;
    int periods;
    int method;
    std::vector<std::string> periodsShown; // the first periods, in order
    std::string lastShown;
    std::string totalsShown;
};

class WorkedExampleTest : public testing::TestWithParam<WorkedExample>
{};

TEST_P(WorkedExampleTest, ShowsTheKnownFigures)
{
    const WorkedExample &c = GetParam();
    Calculate(c.principal, c.rate, c.periods, c.method);
    // Stops here on a wrong size, since the lines below look up periods by number and would throw
    // on a schedule that is too short.
    ASSERT_EQ(Schedule.size(), static_cast<std::size_t>(c.periods) + 1);
    // periodsShown counts from 0 and the schedule from 1, so entry i belongs to period i + 1.
    for (std::size_t i = 0; i < c.periodsShown.size(); ++i)
        EXPECT_EQ(Shown(static_cast<int>(i) + 1), c.periodsShown[i]) << "period " << i + 1;
    EXPECT_EQ(Shown(c.periods), c.lastShown);
    EXPECT_EQ(ShownTotals(), c.totalsShown);
}

// At 12 % a year the monthly rate is 1 %. For 100 over 2 equal periods the instalment is 50.7512:
// 1.00 interest and 49.75 principal leave 50.25, whose interest is 0.50. The last row of
// Equal120At12Over12 reads 10.56 + 0.11 = 10.66 because the parts, 10.5563 and 0.1056, are rounded
// only for display; rounding them inside the calculation would change these figures.
INSTANTIATE_TEST_SUITE_P(Examples, WorkedExampleTest,
                         testing::Values(WorkedExample{"Equal100At12Over2",
                                                       100,
                                                       12,
                                                       2,
                                                       0,
                                                       {"49.75 1.00 50.75 50.25"},
                                                       "50.25 0.50 50.75 0.00",
                                                       "100.00 1.50 101.50"},
                                         WorkedExample{"Decreasing100At12Over2",
                                                       100,
                                                       12,
                                                       2,
                                                       1,
                                                       {"50.00 1.00 51.00 50.00"},
                                                       "50.00 0.50 50.50 0.00",
                                                       "100.00 1.50 101.50"},
                                         WorkedExample{"Equal120At12Over12",
                                                       120,
                                                       12,
                                                       12,
                                                       0,
                                                       {"9.46 1.20 10.66 110.54"},
                                                       "10.56 0.11 10.66 0.00",
                                                       "120.00 7.94 127.94"},
                                         WorkedExample{"Decreasing120At12Over12",
                                                       120,
                                                       12,
                                                       12,
                                                       1,
                                                       {"10.00 1.20 11.20 110.00",
                                                        "10.00 1.10 11.10 100.00",
                                                        "10.00 1.00 11.00 90.00"},
                                                       "10.00 0.10 10.10 0.00",
                                                       "120.00 7.80 127.80"},
                                         WorkedExample{"EqualSinglePeriod",
                                                       1000,
                                                       6,
                                                       1,
                                                       0,
                                                       {},
                                                       "1000.00 5.00 1005.00 0.00",
                                                       "1000.00 5.00 1005.00"},
                                         WorkedExample{"DecreasingSinglePeriod",
                                                       1000,
                                                       6,
                                                       1,
                                                       1,
                                                       {},
                                                       "1000.00 5.00 1005.00 0.00",
                                                       "1000.00 5.00 1005.00"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Figures published elsewhere, computed by nobody here.
TEST(ScheduleOracleTest, SpreadsheetPmt)
{
    // PMT(8%/12, 10, 10000)
    Calculate(10000, 8, 10, 0);
    EXPECT_EQ(ShownMoneyText(Schedule[1].Payment), "1037.03");
}

TEST(ScheduleOracleTest, PublishedMortgageOfAMillionAt4point9Over30Years)
{
    // The L suffix matters: 4.9 has no exact binary form, and a plain literal would be rounded to
    // double before the calculation starts.
    Calculate(1000000, 4.9L, 360, 0);
    EXPECT_EQ(ShownMoneyText(Schedule[1].Payment), "5307.27");
    EXPECT_EQ(ShownMoneyText(TotalInterest), "910616.19");

    // By hand: 1000000 / 360 = 2777.78 principal plus 1000000 * 0.049 / 12 = 4083.33 interest
    // gives 6861.11. Interest then falls evenly to zero, so its sum is 4083.33 * 361 / 2 =
    // 737041.67.
    Calculate(1000000, 4.9L, 360, 1);
    EXPECT_EQ(ShownMoneyText(Schedule[1].Payment), "6861.11");
    EXPECT_EQ(ShownMoneyText(TotalInterest), "737041.67");
}

TEST(ScheduleTest, DecreasingInstalmentsFallByATenthEachMonth)
{
    // The principal part stays at 10.00, so the balance falls by 10 a month and the interest at 1
    // % by 0.10: from 11.20 in period 1 down to 10.10 in period 12.
    Calculate(120, 12, 12, 1);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(ShownMoneyText(Schedule[static_cast<std::size_t>(k)].Payment),
                  ShownMoneyText(11.20L - (k - 1) * 0.10L))
            << "period " << k;
}

struct FirstDueCase
{
    const char *name;
    TDateTime start;
    // Its length is also the number of periods calculated, so a longer list tests a longer loan.
    std::vector<std::string> dueDates;
};

class FirstDueDateTest : public testing::TestWithParam<FirstDueCase>
{};

TEST_P(FirstDueDateTest, FallsOnTheTwentieth)
{
    const FirstDueCase &c = GetParam();
    // Both calculators must give the same due dates, because the date depends on the start and not
    // on the way of repaying.
    for (int method : {0, 1}) {
        Calculate(1000, 5, static_cast<int>(c.dueDates.size()), method, c.start);
        for (std::size_t k = 1; k <= c.dueDates.size(); ++k)
            EXPECT_EQ(DateText(Schedule[k].DueDate), c.dueDates[k - 1])
                << "method " << method << " period " << k;
    }
}

// The boundary lies between the 20th and the 21st: a start on the 20th is still due the same
// month, even with a time of day of 0.99, and a start on the 21st moves to the next month. The
// December starts check that moving on also changes the year.
INSTANTIATE_TEST_SUITE_P(
    Starts, FirstDueDateTest,
    testing::Values(
        FirstDueCase{
            "FifthPaysThisMonth", EncodeDate(2026, 3, 5), {"2026年3月20日", "2026年4月20日"}},
        FirstDueCase{
            "TwentiethPaysThisMonth", EncodeDate(2026, 3, 20), {"2026年3月20日", "2026年4月20日"}},
        FirstDueCase{"TwentiethWithTimeOfDay", EncodeDate(2026, 3, 20) + 0.99, {"2026年3月20日"}},
        FirstDueCase{"TwentyFirstPaysNextMonth",
                     EncodeDate(2026, 3, 21),
                     {"2026年4月20日", "2026年5月20日"}},
        FirstDueCase{"LateDecemberPaysInJanuary",
                     EncodeDate(2026, 12, 25),
                     {"2027年1月20日", "2027年2月20日", "2027年3月20日"}},
        FirstDueCase{"RollsOverIntoJanuary",
                     EncodeDate(2026, 10, 1),
                     {"2026年10月20日", "2026年11月20日", "2026年12月20日", "2027年1月20日"}},
        // -1.25 is 29 December 1899, 06:00.
        FirstDueCase{"BeforeDayZero", -1.25, {"1900年1月20日"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScheduleTest, DueDatesRunPastTheYear9999)
{
    // The first due date is already in the year 10000. Period 999 comes 998 months later, which is
    // 83 years and 2 months, hence March 10083.
    Calculate(1000, 5, 999, 0, EncodeDate(9999, 12, 25));
    EXPECT_EQ(DateText(Schedule[1].DueDate), "10000年1月20日");
    EXPECT_EQ(Schedule[1].DueDate, EncodeDate(10000, 1, 20));
    EXPECT_EQ(DateText(Schedule[999].DueDate), "10083年3月20日");
    EXPECT_EQ(ShownMoneyText(Schedule[999].Remaining), "0.00");
}

// Each due date is the calendar's own 20th of its month, through leap years,
// century rules and past the year 9999, for starts all over the range.
TEST(ScheduleTest, EveryDueDateIsTheTwentiethOfItsMonth)
{
    // 999 periods span a little over 83 years, so each start runs through many leap years. The
    // start in 9917 crosses into the year 10000 near its end, and the one in 1899 soon passes
    // 1900, which is no leap year.
    for (const int startYear : {1601, 1899, 1900, 1999, 2000, 2026, 2099, 9917, 9999}) {
        for (const unsigned startDay : {1U, 20U, 21U, 28U}) {
            // Spreads the starts over different months without another loop: 1601 gives June, 2026
            // November and 2099 December.
            const unsigned startMonth = startYear % 12 + 1;
            Calculate(1000, 5, 999, 1, EncodeDate(startYear, startMonth, startDay));
            int year = startYear;
            // May become 13, as for 21 December 2099; the wrap at the top of the loop turns that
            // into January of the next year before the first comparison.
            unsigned month = startMonth + (startDay > 20 ? 1 : 0);
            for (int k = 1; k <= 999; ++k) {
                if (month > 12) {
                    month = 1;
                    ++year;
                }
                // Ends the test at the first wrong date, as one slip would otherwise repeat for
                // the hundreds of periods after it.
                ASSERT_EQ(Schedule[k].DueDate, EncodeDate(year, month, 20))
                    << "start " << startYear << "-" << startMonth << "-" << startDay << ", period "
                    << k;
                ++month;
            }
        }
    }
}

TEST(ScheduleTest, RecalculatingShorterLeavesNothingStale)
{
    Calculate(50000, 6, 12, 0);
    // A copy, since the calculations below overwrite the shared Schedule.
    const ArrYueGong first = Schedule;
    const Extended firstTotals[] = {TotalPrincipal, TotalInterest, TotalPayment};

    // Longer and by the other method, so that leftover rows 13 to 24 or totals added onto old ones
    // would show in the third calculation.
    Calculate(90000, 9, 24, 1);
    Calculate(50000, 6, 12, 0);

    ASSERT_EQ(Schedule.size(), first.size());
    for (std::size_t k = 1; k < first.size(); ++k) {
        EXPECT_EQ(Schedule[k].DueDate, first[k].DueDate);
        // Exact comparison is right here: the same inputs go through the same arithmetic, so even
        // the last bit has to agree.
        EXPECT_EQ(Schedule[k].Payment, first[k].Payment);
        EXPECT_EQ(Schedule[k].Remaining, first[k].Remaining);
    }
    EXPECT_EQ(TotalPrincipal, firstTotals[0]);
    EXPECT_EQ(TotalInterest, firstTotals[1]);
    EXPECT_EQ(TotalPayment, firstTotals[2]);
}

// Invariants over the accepted inputs, from their bounds inwards.
class ScheduleInvariantTest
    : public testing::TestWithParam<std::tuple<Extended, Extended, int, int>>
{};

TEST_P(ScheduleInvariantTest, SumsAndBalancesHold)
{
    const auto [principal, rate, periods, method] = GetParam();
    // After the twentieth of December, so the first due date falls in the next year, 29 days on;
    // that gap must pass the same limits as the later ones.
    const TDateTime start = EncodeDate(2026, 12, 22);
    Calculate(principal, rate, periods, method, start);

    ASSERT_EQ(Schedule.size(), static_cast<std::size_t>(periods) + 1);
    TDateTime previous = start;
    for (int k = 1; k <= periods; ++k) {
        const RecYueGong &e = Schedule[static_cast<std::size_t>(k)];
        ASSERT_EQ(e.PeriodNo, k);
        // The grid's extremes strain the arithmetic: at 99 % over 999 periods compound growth
        // reaches about 10 to the 34th, while at 0.01 % over one period it hardly differs from 1.
        ASSERT_TRUE(std::isfinite(e.PrincipalPart) && std::isfinite(e.InterestPart) &&
                    std::isfinite(e.Payment) && std::isfinite(e.Remaining))
            << "period " << k;
        ASSERT_GE(e.InterestPart, 0) << "period " << k;
        ASSERT_EQ(DecodeDate(e.DueDate).Day, 20U);
        ASSERT_GT(e.DueDate, previous);
        // Neighbouring twentieths are 28 to 31 days apart, so 32 or more would mean a skipped
        // month.
        ASSERT_LT(e.DueDate - previous, 32);
        previous = e.DueDate;
    }
    // The tolerance grows with the loan: about 0.001 for 999999999 but only 1e-14 for a principal
    // of 0.01, where a fixed one would hide real errors.
    EXPECT_NEAR(TotalPrincipal, principal, 1e-12L * principal);
    EXPECT_NEAR(TotalPayment, TotalPrincipal + TotalInterest, 1e-12L * TotalPayment);
    // Compared as shown, because the unrounded balance may keep a tiny remainder from
    // floating-point arithmetic.
    EXPECT_EQ(ShownMoneyText(Schedule[static_cast<std::size_t>(periods)].Remaining), "0.00");
}

// Combines 5 principals, 6 rates, 6 lengths and 2 methods into 360 loans.
INSTANTIATE_TEST_SUITE_P(
    Grid, ScheduleInvariantTest,
    testing::Combine(testing::Values(0.01L, 1.0L, 250.0L, 123456.78L, 999999999.0L),
                     testing::Values(0.01L, 0.5L, 4.9L, 12.0L, 35.0L, 99.0L),
                     testing::Values(1, 2, 12, 360, 998, 999), testing::Values(0, 1)));

} // namespace
