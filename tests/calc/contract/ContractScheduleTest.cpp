/*
 * Pins the loan schedule calculation to the cent: 30E/360 day counts, due dates, instalments, rate
 * changes, prepayments, pay-offs, rounding, refusals and rates derived from published quotes. Most
 * tests build a Loan, let check accept it, run schedule with its events and compare the posted
 * rows with literal figures. Amounts are integer cents and rates are millionths a year, so 56300
 * means 5.63 %. Random contracts from fixed seeds are held to rules that are recomputed here from
 * the rows themselves. Callers are expected to run check before schedule; one test breaks that
 * order on purpose and expects an empty schedule.
 */
#include "contract/ContractSchedule.h"
#include "ContractFixtures.h"
#include "PostingRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Contract;
using namespace ContractFixtures;

// The statement the issue starts from: 900 000 at LPR 4.65 + 98 BP, 360 months.
Loan statementLoan()
{
    // Principal in cents, yearly rate in millionths, number of months, then the day paid out and
    // the first due date. The rate is 46500 + 9800 = 56300, and 27 July to 27 August counts 30
    // days, so the first period is an ordinary one. The trailing {} takes the default rounding,
    // which the expected figures show to be instalment up and interest down with a carry.
    return {90'000'000, 56300, 360, on(2021, 7, 27), on(2021, 8, 27), Method::EqualInstalment, {}};
}

// A short loan whose events are easy to follow: 120 000 at 4.80 % (0.4 % a
// month), 24 months, due on the 10th.
Loan counterLoan(Method method = Method::EqualInstalment)
{
    // A month's interest on 12 000 000 cents is 12 000 000 × 48000 × 30 ÷ 360 000 000 = 48 000, so
    // the opening month leaves no fraction to carry. The figures expected in period 4 by many
    // tests rest on this loan's first three months; changing a value here invalidates them
    // together.
    return {12'000'000, 48000, 24, on(2023, 3, 10), on(2023, 4, 10), method, {}};
}

// The defaults differ from those of prepayment below: a rate change recomputes the instalment from
// the period's start unless told otherwise, a prepayment with the period's interest. Cases that
// leave the argument out depend on this.
RateChange rateChange(Date effective, RateUnits rate, bool fromNext = false,
                      Recompute recompute = Recompute::FromPeriodStart)
{
    return {effective, rate, fromNext, recompute};
}

// An amount of std::nullopt asks to pay off whatever is owed that day. A number is a part payment,
// unless it equals the day's balance, where the pay-off tests expect the same result as for
// std::nullopt.
Prepayment prepayment(Date paid, std::optional<Cents> amount,
                      Adjust adjust = Adjust::LowerInstalment,
                      Recompute recompute = Recompute::WithPeriodInterest)
{
    return {paid, amount, adjust, recompute};
}

// Leaves the division to the caller, who can then round or carry the remainder as the test needs.
// The largest accepted loan, 99 999 999 999 cents at 999 999 for 60 days, gives just under 6 ×
// 10^18, which fits a signed 64-bit integer; the sum over several months need not.
Cents segmentInterestNumerator(const std::vector<Segment> &segments)
{
    Cents sum = 0;
    for (const Segment &s : segments)
        sum += s.balance * s.rate * s.days;
    return sum;
}

// Days in the 30E/360 year times the millionths a rate is written in, so balance × rate × days
// divided by it gives cents. For 90 000 000 at 56300 over 30 days: 152 010 000 000 000 ÷ 360 000
// 000 = 422 250.
constexpr Cents AccrualDenominator = 360LL * 1'000'000;

// ---------------------------------------------------------------- dates

TEST(ContractDatesTest, DayCountIs30E360AtMonthEnds)
{
    struct Case
    {
        const char *name;
        Date from, to;
        int days;
    };
    // Both days are cut to 30 and a month counts 30: 360 × years + 30 × months + the difference of
    // the days. 31 January to 28 February is 30 + 28 − 30 = 28, but 28 February to 31 March is 30
    // + 30 − 28 = 32, because February's last day is not stretched to 30. So the count between two
    // month-end due dates need not be 30, which matters to the month-end tests further down.
    const Case cases[] = {
        {"a plain month", on(2021, 7, 27), on(2021, 8, 27), 30},
        {"into the new year", on(2022, 12, 27), on(2023, 1, 1), 4},
        {"31st to 28 February", on(2023, 1, 31), on(2023, 2, 28), 28},
        {"31st to 29 February", on(2024, 1, 31), on(2024, 2, 29), 29},
        {"28 February to the 31st", on(2023, 2, 28), on(2023, 3, 31), 32},
        {"29 February to the 29th", on(2024, 2, 29), on(2024, 3, 29), 30},
        {"30th to 31st counts nothing", on(2023, 1, 30), on(2023, 1, 31), 0},
        {"31st to the 1st", on(2023, 1, 31), on(2023, 2, 1), 1},
        {"31st to the 1st a month on", on(2023, 1, 31), on(2023, 3, 1), 31},
        {"a year of 31sts", on(2022, 12, 31), on(2023, 12, 31), 360},
        {"backwards is negative", on(2023, 3, 1), on(2023, 2, 1), -30},
    };
    for (const Case &c : cases) {
        // Puts the case's name into a failure's output, as the line number alone would not tell
        // the rows of the table apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayCount30E360(c.from, c.to), c.days);
    }
}

TEST(ContractDatesTest, DueDatesKeepTheDayOrTakeTheMonthsLast)
{
    struct Case
    {
        const char *name;
        Date firstDue;
        int period;
        Date due;
    };
    // The month is that of firstDue plus period − 1, and the day is firstDue's own, cut to the
    // month's length. Stepping from the previous due date instead would lose the 31st for good
    // after February. The 999th adds 998 months, that is 83 years and 2 months, to August 2021.
    const Case cases[] = {
        {"first is the first due date", on(2023, 1, 31), 1, on(2023, 1, 31)},
        {"31st in February", on(2023, 1, 31), 2, on(2023, 2, 28)},
        {"31st in a leap February", on(2024, 1, 31), 2, on(2024, 2, 29)},
        {"31st comes back in March", on(2023, 1, 31), 3, on(2023, 3, 31)},
        {"31st in April", on(2023, 1, 31), 4, on(2023, 4, 30)},
        {"29th in February", on(2023, 1, 29), 2, on(2023, 2, 28)},
        {"29th in a leap February", on(2024, 1, 29), 2, on(2024, 2, 29)},
        {"29 February a year on", on(2024, 2, 29), 13, on(2025, 2, 28)},
        {"29 February, then the 29th", on(2024, 2, 29), 2, on(2024, 3, 29)},
        {"over the year end", on(2023, 12, 15), 2, on(2024, 1, 15)},
        {"the 999th", on(2021, 8, 27), 999, on(2104, 10, 27)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The disbursement day stays 27 July 2021, even where the first due date lies years later.
        // That does no harm here: the expected dates follow from firstDue and the period alone.
        Loan loan = statementLoan();
        loan.firstDue = c.firstDue;
        EXPECT_EQ(dueDate(loan, c.period), c.due);
    }
    const Loan loan = statementLoan();
    // Period 0 yields the disbursement day, so dueDate(k − 1) to dueDate(k) spans period k even
    // when k is 1. expectInvariants relies on this when it places a prepayment in its period.
    EXPECT_EQ(dueDate(loan, 0), loan.disbursed);
    EXPECT_EQ(lastDueDate(loan), on(2051, 7, 27));
}

// Month and day are written without padding. The refusal cases further down look for dates in
// exactly this form in the messages of check.
TEST(ContractDatesTest, ChineseDateHasNoLeadingZeros)
{
    EXPECT_EQ(chineseDate(on(2023, 1, 27)), "2023年1月27日");
    EXPECT_EQ(chineseDate(on(2021, 12, 5)), "2021年12月5日");
}

// ---------------------------------------------------------------- the figures

TEST(ContractFiguresTest, FirstInstalmentOfTheStatement)
{
    const Schedule s = schedule(statementLoan(), {}, {});
    const Posting &first = instalmentOf(s, 1);
    EXPECT_EQ(first.date, on(2021, 8, 27));
    // Figures holds payment, principal, interest and the balance left, in that order. Interest is
    // 422 250, principal 518 375 − 422 250 = 96 125, and 90 000 000 − 96 125 = 89 903 875 is still
    // owed.
    EXPECT_EQ(figuresOf(first), (Figures{518375, 96125, 422250, 89903875}));
    // An ASSERT, because the next lines index into the vector and must not run when it is empty.
    ASSERT_EQ(first.segments.size(), 1U);
    EXPECT_EQ(first.segments[0].days, 30);
    EXPECT_EQ(first.segments[0].rate, 56300);
    EXPECT_EQ(first.segments[0].balance, 90'000'000);
}

TEST(ContractFiguresTest, JanuaryRepricingSplitsThePeriodAtTheFirst)
{
    const Loan loan = statementLoan();
    // 9800 is the 98 BP spread in millionths. The repricing rule is left at its default, which the
    // next assertions show to be 1 January. Nothing is listed for 1 January 2022, as the quote was
    // still 4.65 and the rate did not move.
    const std::vector<RateChange> changes = rateChanges(loan, {9800, {}, {}}, shippedLpr());
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().effective, on(2023, 1, 1));
    EXPECT_EQ(changes.front().rate, 52800); // LPR 4.30 + 98 BP
    ASSERT_EQ(check(loan, changes, {}), std::nullopt);

    const Schedule s = schedule(loan, changes, {});
    // The balance after December's instalment, on which both parts of January accrue.
    EXPECT_EQ(instalmentOf(s, 17).balance, 88303078); // 2022-12-27
    const Posting &january = instalmentOf(s, 18);
    EXPECT_EQ(january.date, on(2023, 1, 27));
    EXPECT_EQ(figuresOf(january), (Figures{499285, 107318, 391967, 88195760}));
    EXPECT_EQ(january.rate, 52800);
    // 27 December to 1 January counts 4 days, which leaves 26 of the period's 30 for the new rate.
    // The row's own rate is that of the last part.
    ASSERT_EQ(january.segments.size(), 2U);
    EXPECT_EQ(january.segments[0].days, 4);
    EXPECT_EQ(january.segments[0].rate, 56300);
    EXPECT_EQ(january.segments[1].days, 26);
    EXPECT_EQ(january.segments[1].rate, 52800);
    // The two parts as the statement shows them: 552.38 and 3367.29.
    for (const Segment &part : january.segments)
        EXPECT_EQ(part.balance, 88303078);
    // Cut down to whole cents, the parts add up to the posted interest: 55 238 + 336 729 = 391
    // 967. That works because their fractions, about 0.48 and 0.07, stay under one cent together
    // with the carry from earlier months. In another month the two cut parts could come out a cent
    // below the posted figure.
    EXPECT_EQ(88303078LL * 56300 * 4 / AccrualDenominator, 55238);
    EXPECT_EQ(88303078LL * 52800 * 26 / AccrualDenominator, 336729);
    // The instalment is recomputed from the period's start and paid at once.
    EXPECT_EQ(instalmentOf(s, 19).payment, 499285);
}

TEST(ContractFiguresTest, TheCarryKeepsTheBalanceOnTheStatement)
{
    Loan loan = statementLoan();
    // What the same 17 months leave when nothing is posted in whole cents
    // (the planner's way): 883 030.80, the 2 fen the statement disagrees by.
    long double unrounded = 90'000'000;
    // The yearly rate in millionths spread over 12 months: 56300 ÷ 12 000 000 = 0.0046916… a
    // month.
    const long double i = 56300.0L / 12'000'000;
    // The annuity formula B × i ÷ (1 − (1 + i)^−360), left unrounded. The schedule posts this
    // value rounded up to 518 375, so it repays a little more each month than this loop does.
    const long double level = unrounded * i / (1 - std::pow(1 + i, -360.0L));
    for (int k = 0; k < 17; ++k)
        unrounded -= level - unrounded * i;
    // Two cents above the posted balance. They come from the instalment rounded up 17 times; the
    // carry keeps the interest side within a cent of what accrued.
    EXPECT_EQ(std::llround(unrounded), 88303080);
    EXPECT_EQ(instalmentOf(schedule(loan, {}, {}), 17).balance, 88303078);

    // Interest rounded half up with nothing carried leaves a fen less.
    loan.rounding.interest = InterestRounding::HalfUp;
    EXPECT_EQ(instalmentOf(schedule(loan, {}, {}), 17).balance, 88303077);
}

// ---------------------------------------------------------------- the first period: its days and
// its principal

TEST(ContractFirstPeriodTest, AnyLengthPostsTheThirtyDayPrincipal)
{
    struct Case
    {
        const char *name;
        Date disbursed;
        Figures first;
    };
    // The principal part is the 30-day one, 96 125, whatever the length; only the interest follows
    // the days. 900 000.00 accrues 14 075 cents a day, so 42 days give 591 150 and 10 days give
    // 140 750, and the payment is the sum of the two parts.
    const Case cases[] = {
        {"30 days", on(2021, 7, 27), {518375, 96125, 422250, 89903875}},
        {"42 days", on(2021, 7, 15), {687275, 96125, 591150, 89903875}},
        {"10 days", on(2021, 8, 17), {236875, 96125, 140750, 89903875}},
    };
    // The yardstick for everything after the first instalment. At 14 075 cents a day all three
    // lengths accrue whole cents, so none of them leaves a fraction that could shift a later
    // month.
    const Schedule thirty = schedule(statementLoan(), {}, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = statementLoan();
        loan.disbursed = c.disbursed;
        const Schedule s = schedule(loan, {}, {});
        EXPECT_EQ(figuresOf(instalmentOf(s, 1)), c.first);
        EXPECT_EQ(instalmentOf(s, 1).segments.at(0).days,
                  dayCount30E360(c.disbursed, loan.firstDue));
        // From the second instalment on the loan is the 30-day one.
        EXPECT_EQ(figuresOf(instalmentOf(s, 2)), figuresOf(instalmentOf(thirty, 2)));
        // An equal last row shows that the whole remaining loan ran the same course, not just its
        // second month.
        EXPECT_EQ(figuresOf(s.rows.back()), figuresOf(thirty.rows.back()));
    }
}

// Of the 42 days, 16 run on 900 000.00 and 26 on 800 000.00: 225 200 + 325 288.88… gives 550 488
// of interest. The principal is 460 778 − 375 333 = 85 445, from a 30-day month on the reduced
// balance. So the payment is 635 933 this once and 460 778 from the second instalment on.
TEST(ContractFirstPeriodTest, PrepaymentInALongFirstPeriodRecomputesFromItsStart)
{
    Loan loan = statementLoan();
    loan.disbursed = on(2021, 7, 15); // 42 days
    // Asked for 按本期实计利息, a first period of other than 30 days uses 按期初余额.
    const Schedule s = schedule(loan, {}, {prepayment(on(2021, 8, 1), 10'000'000)});
    // A prepayment is posted before the instalment of the period it falls in, so one in period 1
    // takes the very first row.
    ASSERT_EQ(s.rows[0].kind, Kind::Prepayment);
    EXPECT_EQ(s.rows[0].period, 1);
    // A = ⌈annuity(800 000, 5.63 %, 360)⌉ = 4607.78; principal A − ⌊B·i⌋.
    EXPECT_EQ(figuresOf(instalmentOf(s, 1)), (Figures{635933, 85445, 550488, 79914555}));
    EXPECT_EQ(instalmentOf(s, 2).payment, 460778);
}

// ---------------------------------------------------------------- split months, recomputing and
// 缩短期限 on one loan

struct EventCase
{
    const char *name;
    std::vector<RateChange> changes;
    std::vector<Prepayment> prepayments;
    // Counts all postings, not only instalments: a part prepayment adds a row of its own and turns
    // 24 into 25, while a rate change adds none.
    std::size_t rows;
    Figures period4;      // the instalment of the period the events fall in
    Cents period5Payment; // the instalment after it
    int lastPeriod;
    Figures last;
};

// The fixture is empty; it only ties the parameter type to the tests, so that each EventCase runs
// and fails under its own name.
class ContractEventTest : public testing::TestWithParam<EventCase>
{};

TEST_P(ContractEventTest, PostsTheRecomputedSchedule)
{
    const EventCase &c = GetParam();
    const Loan loan = counterLoan();
    // A case that check refuses must stop here. Otherwise the table could pin figures for input
    // that the program turns away.
    ASSERT_EQ(check(loan, c.changes, c.prepayments), std::nullopt);
    const Schedule s = schedule(loan, c.changes, c.prepayments);
    EXPECT_EQ(s.rows.size(), c.rows);
    EXPECT_EQ(figuresOf(instalmentOf(s, 4)), c.period4);
    EXPECT_EQ(instalmentOf(s, 5).payment, c.period5Payment);
    // Checked apart from the row count because prepayments push the two out of step: ShortenTerm
    // ends in period 20 with 21 rows.
    EXPECT_EQ(s.rows.back().period, c.lastPeriod);
    EXPECT_EQ(figuresOf(s.rows.back()), c.last);
}

// Period 4 runs from 2023-06-10 to 2023-07-10; the 20th splits it 10 + 20 days.
const Date June20 = on(2023, 6, 20);
// Three instalments leave 10 562 114. A month at 0.4 % on that is 42 248.46, and 0.76 of a cent
// carried from the months before lifts it to 42 249.22, so 42 249 is posted. Without the carry it
// would be 42 248.
const Figures PlainPeriod4{525383, 483134, 42249, 10078980};

// A change to 54000 on 20 June accrues 14 082.82 + 31 686.34, and with 0.76 carried posts 45 769
// whichever way the instalment is recomputed; only the payment differs. A prepayment of 2 000 000
// gives 14 082.82 + 22 832.30 + 0.76, posted as 36 915. ShortenTerm keeps the payment of 525 383,
// so its principal is 525 383 − 36 915 = 488 468. The lambda at the end names the tests;
// GoogleTest needs these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContractEventTest,
    testing::Values(
        EventCase{"NoEvents", {}, {}, 24, PlainPeriod4, 525383, 24, {525370, 523277, 2093, 0}},
        EventCase{"SameRateChangesNothing",
                  {rateChange(June20, 48000)},
                  {},
                  24,
                  PlainPeriod4,
                  525383,
                  24,
                  {525370, 523277, 2093, 0}},
        EventCase{"RateFromPeriodStart",
                  {rateChange(June20, 54000)},
                  {},
                  24,
                  {528227, 482458, 45769, 10079656},
                  528227,
                  24,
                  {526297, 523939, 2358, 0}},
        EventCase{"RateWithPeriodInterest",
                  {rateChange(June20, 54000, false, Recompute::WithPeriodInterest)},
                  {},
                  24,
                  {528140, 482371, 45769, 10079743},
                  528140,
                  24,
                  {528121, 525755, 2366, 0}},
        // This period pays the old instalment; the next the annuity of the
        // balance the old rate would have left.
        EventCase{"RateFromNextInstalment",
                  {rateChange(June20, 54000, true)},
                  {},
                  24,
                  {525383, 479614, 45769, 10082500},
                  528100,
                  24,
                  {531932, 529549, 2383, 0}},
        // Off the annuity's path after that, the same rate again must not
        // recompute from the period's start (it would give 5283.48).
        EventCase{"SameRateAfterADeferredChangeChangesNothing",
                  {rateChange(June20, 54000, true), rateChange(on(2023, 12, 20), 54000)},
                  {},
                  24,
                  {525383, 479614, 45769, 10082500},
                  528100,
                  24,
                  {531932, 529549, 2383, 0}},
        // On a due date: the whole next period at the new rate.
        EventCase{"RateOnADueDate",
                  {rateChange(on(2023, 6, 10), 54000)},
                  {},
                  24,
                  {528227, 480697, 47530, 10081417},
                  528227,
                  24,
                  {528222, 525856, 2366, 0}},
        EventCase{"RateFromNextInstalmentInTheLastPeriod",
                  {rateChange(on(2025, 2, 20), 54000, true)},
                  {},
                  24,
                  PlainPeriod4,
                  525383,
                  24,
                  {525545, 523277, 2268, 0}},
        EventCase{"PrepaymentWithPeriodInterest",
                  {},
                  {prepayment(June20, 2'000'000)},
                  25,
                  {426031, 389116, 36915, 8172998},
                  426031,
                  24,
                  {426014, 424316, 1698, 0}},
        EventCase{
            "PrepaymentFromPeriodStart",
            {},
            {prepayment(June20, 2'000'000, Adjust::LowerInstalment, Recompute::FromPeriodStart)},
            25,
            {425899, 388984, 36915, 8173130},
            425899,
            24,
            {428767, 427059, 1708, 0}},
        // 85 621.14 at 5253.83 a month needs 17 instalments from period 4.
        EventCase{"ShortenTerm",
                  {},
                  {prepayment(June20, 2'000'000, Adjust::ShortenTerm)},
                  21,
                  {525383, 488468, 36915, 8073646},
                  525383,
                  20,
                  {468456, 466590, 1866, 0}},
        EventCase{"ShortenTermThatCannotShorten",
                  {},
                  {prepayment(June20, 1, Adjust::ShortenTerm)},
                  25,
                  {525383, 483134, 42249, 10078979},
                  525383,
                  24,
                  {525369, 523276, 2093, 0}},
        // At 99.9999 % the old instalment does not pay the interest.
        EventCase{"ShortenTermUnderARateItCannotPay",
                  {rateChange(on(2023, 6, 15), 999999)},
                  {prepayment(June20, 100'000, Adjust::ShortenTerm)},
                  25,
                  {1071332, 336366, 734966, 10125748},
                  1071332,
                  24,
                  {392781, 362567, 30214, 0}},
        // The latest event decides: here the 减少月供 one, given second.
        EventCase{
            "TwoPrepaymentsOneDayLowerLast",
            {},
            {prepayment(June20, 1'000'000, Adjust::ShortenTerm),
             prepayment(June20, 500'000, Adjust::LowerInstalment, Recompute::FromPeriodStart)},
            26,
            {450770, 412521, 38249, 8649593},
            450770,
            24,
            {452918, 451114, 1804, 0}},
        EventCase{"TwoPrepaymentsOneDayShortenLast",
                  {},
                  {prepayment(June20, 500'000, Adjust::LowerInstalment, Recompute::FromPeriodStart),
                   prepayment(June20, 1'000'000, Adjust::ShortenTerm)},
                  23,
                  {525383, 487134, 38249, 8574980},
                  525383,
                  21,
                  {479383, 477473, 1910, 0}},
        // A later rate change decides over an earlier prepayment's option.
        EventCase{"RateChangeAfterPrepayment",
                  {rateChange(on(2023, 6, 25), 54000)},
                  {prepayment(June20, 2'000'000)},
                  25,
                  {428204, 389148, 39056, 8172966},
                  428204,
                  24,
                  {428777, 426856, 1921, 0}},
        // ... but not a 月供下期调整 one: the prepayment recomputes, at the new rate.
        EventCase{"DeferredRateChangeAfterPrepayment",
                  {rateChange(on(2023, 6, 25), 54000, true)},
                  {prepayment(June20, 2'000'000)},
                  25,
                  {428231, 389175, 39056, 8172939},
                  428231,
                  24,
                  {428210, 426292, 1918, 0}}),
    [](const testing::TestParamInfo<EventCase> &info) { return std::string(info.param.name); });

TEST(ContractEventTest, WithPeriodInterestEndsTheLoanOnTime)
{
    // The instalment paid in the period of the prepayment is the one paid
    // every month after, and the last instalment comes out at about it.
    const Schedule s = schedule(counterLoan(), {}, {prepayment(June20, 2'000'000)});
    // Period 4 is the one the prepayment falls in, and its payment, 426 031, is what the later
    // months are measured against.
    const Cents level = instalmentOf(s, 4).payment;
    // Stops before 24, because the last instalment clears whatever is left and may differ.
    for (int k = 5; k < 24; ++k)
        EXPECT_EQ(instalmentOf(s, k).payment, level) << "period " << k;
    EXPECT_LE(s.rows.back().payment, level);
    // The last instalment is 426 014, which is 17 cents under the level. A level rounded up repays
    // slightly too much each month, so the last one is expected a little lower; the bound keeps
    // the gap from growing unnoticed.
    EXPECT_GE(s.rows.back().payment, level - 24);
}

// The two lists are separate arguments, so nothing the caller passes tells which event of a shared
// day goes first. schedule has to settle it, and the order shows in the posted rate and in the
// parts.
TEST(ContractEventTest, OnOneDayTheRateComesBeforeThePrepayment)
{
    // Given after the prepayment, the rate change still applies first.
    const Schedule s = schedule(
        counterLoan(), {rateChange(June20, 54000)},
        {prepayment(June20, 2'000'000, Adjust::LowerInstalment, Recompute::FromPeriodStart)});
    // Rows 0 to 2 are the first three instalments. at() throws if the schedule is shorter, where
    // [] would read past the end.
    const Posting &prepaid = s.rows.at(3);
    ASSERT_EQ(prepaid.kind, Kind::Prepayment);
    // This is where the order becomes visible: had the prepayment come first, its row would still
    // carry 48000.
    EXPECT_EQ(prepaid.rate, 54000);
    const Posting &june = instalmentOf(s, 4);
    ASSERT_EQ(june.segments.size(), 2U);
    EXPECT_EQ(june.segments[0].rate, 48000);
    // What three instalments leave. The second part starts from 10 562 114 − 2 000 000 = 8 562
    // 114. Two events on one day make a single cut, with no part of 0 days between them.
    EXPECT_EQ(june.segments[0].balance, 10562114);
    EXPECT_EQ(june.segments[1].rate, 54000);
    EXPECT_EQ(june.segments[1].balance, 8562114);
}

TEST(ContractEventTest, SeveralPrepaymentsOneDayPostInTheOrderGiven)
{
    // The amounts neither rise nor fall along the list, so sorting them by size in either
    // direction would be noticed.
    const Schedule s = schedule(
        counterLoan(), {},
        {prepayment(June20, 300'000), prepayment(June20, 100'000), prepayment(June20, 200'000)});
    ASSERT_GE(s.rows.size(), 6U);
    const Cents before = instalmentOf(s, 3).balance;
    const Cents amounts[] = {300'000, 100'000, 200'000};
    // Follows the balance row by row, so each prepayment is checked against what the one before it
    // left.
    Cents balance = before;
    for (int i = 0; i < 3; ++i) {
        const Posting &row = s.rows[static_cast<std::size_t>(3 + i)];
        balance -= amounts[i];
        EXPECT_EQ(row.kind, Kind::Prepayment);
        EXPECT_EQ(row.date, June20);
        EXPECT_EQ(row.period, 4);
        // A prepayment row is principal only: payment and principal are equal and interest is 0.
        // The days already accrued on the amount are charged with the instalment that follows.
        EXPECT_EQ(figuresOf(row), (Figures{amounts[i], amounts[i], 0, balance}));
    }
    EXPECT_EQ(s.rows[6].kind, Kind::Instalment);
    // The amounts accrued their 10 days: one part before, one after.
    const Posting &june = instalmentOf(s, 4);
    // Three prepayments on one day still cut the period only once, and the whole 600 000 is gone
    // in the second part.
    ASSERT_EQ(june.segments.size(), 2U);
    EXPECT_EQ(june.segments[0].days, 10);
    EXPECT_EQ(june.segments[0].balance, before);
    EXPECT_EQ(june.segments[1].days, 20);
    EXPECT_EQ(june.segments[1].balance, before - 600'000);
}

// ---------------------------------------------------------------- month ends: 30E/360, splits and
// the posted rate

TEST(ContractMonthEndTest, EventsSplitBy30E360AndCapAtThePeriod)
{
    struct Case
    {
        const char *name;
        Date firstDue, change;
        int period;
        // The first part is the 30E/360 count from the period's start, capped at 30; the second is
        // what remains of 30. From 28 February, 1 March is 30 + 1 − 28 = 3 days in and leaves 27.
        // 30 March would be 32 days in, so it is cut to 30 and leaves 0. Counting the second part
        // by its own dates would make such a month longer than 30 days.
        int daysBefore, daysAfter;
    };
    // Due on the 31st: the periods run Jan 31 → Feb 28 → Mar 31 → Apr 30 → May 31.
    const Case cases[] = {
        {"mid-February", on(2023, 1, 31), on(2023, 2, 15), 2, 15, 15},
        {"1 March after 28 February", on(2023, 1, 31), on(2023, 3, 1), 3, 3, 27},
        {"30 March is past the period's 30 days", on(2023, 1, 31), on(2023, 3, 30), 3, 30, 0},
        {"30 May after 30 April", on(2023, 1, 31), on(2023, 5, 30), 5, 30, 0},
        {"1 March after 29 February", on(2024, 1, 29), on(2024, 3, 1), 3, 2, 28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = counterLoan();
        // 1 January of the same year keeps the first period within the accepted 1 to 60 days for
        // both due days in the table: 29 days to the 31st and 28 to the 29th.
        loan.disbursed = on(static_cast<int>(c.firstDue.year()), 1, 1);
        loan.firstDue = c.firstDue;
        const std::vector<RateChange> changes = {rateChange(c.change, 54000)};
        ASSERT_EQ(check(loan, changes, {}), std::nullopt);
        const Schedule s = schedule(loan, changes, {});
        const Posting &row = instalmentOf(s, c.period);
        // Two parts are expected even when the second has 0 days, since the row takes its rate
        // from the last part.
        ASSERT_EQ(row.segments.size(), 2U);
        EXPECT_EQ(row.segments[0].days, c.daysBefore);
        EXPECT_EQ(row.segments[0].rate, 48000);
        EXPECT_EQ(row.segments[1].days, c.daysAfter);
        EXPECT_EQ(row.segments[1].rate, 54000);
        EXPECT_EQ(row.rate, 54000); // the last part's, even of 0 days
    }
}

TEST(ContractMonthEndTest, ZeroDayLastPartAccruesNothing)
{
    Loan loan = counterLoan();
    // 1 to 31 March counts 29 days. From then on the due dates are month ends, and period 3 runs
    // from 30 April to 31 May.
    loan.disbursed = on(2023, 3, 1);
    loan.firstDue = on(2023, 3, 31);
    const Schedule plain = schedule(loan, {}, {});
    // 30 May, in the period from 30 April to 31 May: 30 days already.
    const Schedule rate = schedule(loan, {rateChange(on(2023, 5, 30), 54000)}, {});
    // 30 days at the old rate are followed by 0 at the new one, so the interest equals that of the
    // loan without events. The payment moves all the same, because recomputing does not wait for
    // the new rate to accrue anything.
    EXPECT_EQ(instalmentOf(rate, 3).interest, instalmentOf(plain, 3).interest);
    EXPECT_EQ(instalmentOf(rate, 3).payment, 528355); // recomputed at 5.40 %

    const Schedule prepaid = schedule(loan, {}, {prepayment(on(2023, 5, 30), 1'000'000)});
    const Posting &may = instalmentOf(prepaid, 3);
    // By 30 May the prepaid amount has accrued the period's full 30 days, so the prepayment lowers
    // no interest before the next period.
    EXPECT_EQ(may.interest, instalmentOf(plain, 3).interest);
    ASSERT_EQ(may.segments.size(), 2U);
    EXPECT_EQ(may.segments[1].days, 0);
    EXPECT_EQ(may.segments[1].balance, instalmentOf(plain, 2).balance - 1'000'000);
}

// ---------------------------------------------------------------- 结清

TEST(ContractPayOffTest, PaysTheBalanceAndItsInterestToThatDay)
{
    const Loan loan = counterLoan();
    // No amount means all that is owed. The balance needed to ask for the same thing by number is
    // then read from this schedule.
    const Schedule none = schedule(loan, {}, {prepayment(June20, std::nullopt)});
    const Cents balance = instalmentOf(none, 3).balance;
    const Schedule exact = schedule(loan, {}, {prepayment(June20, balance)});
    // Both ways of asking must give the same rows: naming the exact balance is a pay-off, not a
    // prepayment that leaves 0.00 and lets further instalments follow.
    for (const Schedule *s : {&none, &exact}) {
        // Three instalments and the pay-off; nothing may be posted once the balance has reached 0.
        ASSERT_EQ(s->rows.size(), 4U);
        const Posting &off = s->rows.back();
        EXPECT_EQ(off.kind, Kind::PayOff);
        EXPECT_EQ(off.date, June20);
        EXPECT_EQ(off.period, 4);
        // 10 days: 140.828… plus the carry, rounded down.
        EXPECT_EQ(figuresOf(off), (Figures{balance + 14083, balance, 14083, 0}));
        ASSERT_EQ(off.segments.size(), 1U);
        EXPECT_EQ(off.segments[0].days, 10);
        EXPECT_EQ(s->totalPrincipal, loan.principal);
    }
}

TEST(ContractPayOffTest, OnADueDateItPostsOnlyTheCarry)
{
    const Loan loan = counterLoan();
    const Schedule s = schedule(loan, {}, {prepayment(on(2023, 7, 10), std::nullopt)});
    // 10 July is the fourth due date. Its instalment is posted first, and the pay-off follows as
    // an event of period 5, since a due date is the first day of the period after it.
    ASSERT_EQ(s.rows.size(), 5U);
    EXPECT_EQ(s.rows[3].kind, Kind::Instalment);
    const Posting &off = s.rows[4];
    EXPECT_EQ(off.kind, Kind::PayOff);
    EXPECT_EQ(off.period, 5);
    // 0 days accrue nothing, and what is carried after four months is about 0.22 of a cent.
    // Rounded down that is 0, so the payment is the balance alone.
    EXPECT_EQ(figuresOf(off), (Figures{s.rows[3].balance, s.rows[3].balance, 0, 0}));
}

TEST(ContractPayOffTest, RateChangesAfterItAreNeitherAppliedNorRefused)
{
    const Loan loan = counterLoan();
    const std::vector<Prepayment> off = {prepayment(June20, std::nullopt)};
    // Listed latest first, so the result may not depend on the order given. The September change
    // lies after the pay-off, the other one on the same day.
    const std::vector<RateChange> later = {rateChange(on(2023, 9, 1), 30000),
                                           rateChange(June20, 30000)};
    EXPECT_EQ(check(loan, later, off), std::nullopt);
    const Schedule s = schedule(loan, later, off);
    ASSERT_EQ(s.rows.size(), 4U);
    EXPECT_EQ(s.rows.back().kind, Kind::PayOff);
    EXPECT_EQ(s.rows.back().rate, 30000); // that day's change comes first
}

TEST(ContractPayOffTest, HalfUpInterestCarriesNothing)
{
    Loan loan = counterLoan();
    loan.rounding.interest = InterestRounding::HalfUp;
    const Schedule s = schedule(loan, {}, {prepayment(June20, std::nullopt)});
    const Posting &off = s.rows.back();
    // 140.828… rounds to 140.83 whatever the earlier months left.
    EXPECT_EQ(off.interest, 14083);
    for (const Posting &row : s.rows) {
        // A prepayment row has no parts, so there is nothing to recompute its interest from.
        if (row.kind != Kind::Prepayment) {
            // With half-up rounding each row stands alone, with no remainder from the month
            // before. (2n + d) ÷ (2d) in integers is n ÷ d rounded half up: 14 082.82 becomes 14
            // 083. Doubling keeps the half exact and stays well inside 64 bits for a loan of this
            // size.
            const Cents numerator = segmentInterestNumerator(row.segments);
            EXPECT_EQ(row.interest,
                      (2 * numerator + AccrualDenominator) / (2 * AccrualDenominator));
        }
    }
}

// ---------------------------------------------------------------- 等额本金

TEST(ContractEqualPrincipalTest, PrincipalPartIsFixedUntilALowerInstalmentPrepayment)
{
    struct Case
    {
        const char *name;
        std::vector<RateChange> changes;
        std::vector<Prepayment> prepayments;
        Figures period4;
        // Shows whether the part decided in period 4 still holds in the month after the event.
        Cents period5Principal;
        int lastPeriod;
    };
    // The part is 12 000 000 ÷ 24 = 500 000, so period 4 starts from 10 500 000 and an undisturbed
    // month costs 42 000. After a prepayment of 2 000 000 the interest is 14 000 for 10 days and
    // 22 666.67 for the other 20, posted as 36 666.
    const Case cases[] = {
        {"no events", {}, {}, {542000, 500000, 42000, 10000000}, 500000, 24},
        // 10 days at 4.80 % and 20 at 5.40 % on 105 000: 455.00; the part stays.
        {"rate change",
         {rateChange(June20, 54000)},
         {},
         {545500, 500000, 45500, 10000000},
         500000,
         24},
        // 85 000 over 21 instalments: 4047.619… → 4047.62 from this period on.
        {"减少月供",
         {},
         {prepayment(June20, 2'000'000)},
         {441428, 404762, 36666, 8095238},
         404762,
         24},
        // 85 000 at 5000 a month: 17 instalments from period 4.
        {"缩短期限",
         {},
         {prepayment(June20, 2'000'000, Adjust::ShortenTerm)},
         {536666, 500000, 36666, 8000000},
         500000,
         20},
        // A later rate change in the period moves only the interest (10 days
        // at 4.80 % on 105 000, 10 on 85 000, 10 at 5.40 %: 380.83); the
        // prepayment still decides the part, or the term.
        {"减少月供, then a rate change",
         {rateChange(on(2023, 6, 30), 54000)},
         {prepayment(June20, 2'000'000)},
         {442845, 404762, 38083, 8095238},
         404762,
         24},
        {"缩短期限, then a rate change",
         {rateChange(on(2023, 6, 30), 54000)},
         {prepayment(June20, 2'000'000, Adjust::ShortenTerm)},
         {538083, 500000, 38083, 8000000},
         500000,
         20},
        // 104 999.99 still needs 21: the part is recomputed, 4999.9995 → 5000.00.
        {"缩短期限 that cannot shorten",
         {},
         {prepayment(June20, 1, Adjust::ShortenTerm)},
         {541999, 500000, 41999, 9999999},
         500000,
         24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loan loan = counterLoan(Method::EqualPrincipal);
        ASSERT_EQ(check(loan, c.changes, c.prepayments), std::nullopt);
        const Schedule s = schedule(loan, c.changes, c.prepayments);
        EXPECT_EQ(figuresOf(instalmentOf(s, 4)), c.period4);
        // Compares the principal part, not the payment: under this method the payment falls every
        // month along with the interest, so only the part can be expected to stay the same.
        EXPECT_EQ(instalmentOf(s, 5).principal, c.period5Principal);
        EXPECT_EQ(s.rows.back().period, c.lastPeriod);
        EXPECT_EQ(s.rows.back().balance, 0);
    }
}

TEST(ContractEqualPrincipalTest, RateChangeLeavesAnUnevenPartAlone)
{
    // 120 000.11 ÷ 24 = 5000.0046… → 5000.00; recomputed on the 105 000.11
    // left after three it would be 5000.01.
    Loan loan = counterLoan(Method::EqualPrincipal);
    loan.principal = 12'000'011;
    const Schedule s = schedule(loan, {rateChange(June20, 54000)}, {});
    for (int k = 1; k < 24; ++k)
        EXPECT_EQ(instalmentOf(s, k).principal, 500000) << "period " << k;
    // 12 000 011 − 23 × 500 000 = 500 011: the last instalment takes the whole difference that
    // rounding the part has left.
    EXPECT_EQ(s.rows.back().principal, 500011);
}

TEST(ContractEqualPrincipalTest, PartRoundsHalfUpAndTheLastTakesTheRest)
{
    // 100.05 over 2: 50.025 → 50.03, then 50.02.
    Loan loan = counterLoan(Method::EqualPrincipal);
    loan.principal = 10005;
    loan.periods = 2;
    const Schedule s = schedule(loan, {}, {});
    ASSERT_EQ(s.rows.size(), 2U);
    // Interest is 10 005 × 0.004 = 40.02, posted as 40 with 0.02 carried. The second month accrues
    // 5002 × 0.004 = 20.008, and the carry is too small to lift it above 20.
    EXPECT_EQ(figuresOf(s.rows[0]), (Figures{5043, 5003, 40, 5002}));
    EXPECT_EQ(figuresOf(s.rows[1]), (Figures{5022, 5002, 20, 0}));
}

// ---------------------------------------------------------------- rate 0 and the rounding choices

TEST(ContractRoundingTest, InstalmentRoundsUpOrHalfUp)
{
    struct Case
    {
        const char *name;
        Cents principal;
        RateUnits rate;
        int periods;
        InstalmentRounding rounding;
        std::vector<Cents> payments; // the first, then the last
    };
    // At rate 0 the annuity formula would divide 0 by 0, so the instalment has to be a plain
    // division: 100 000 ÷ 3 = 33 333.33…. Rounded up it posts 33 334 twice and then 33 332; half
    // up, 33 333 twice and then 33 334.
    const Case cases[] = {
        // 1610.4649…: KMyMoney's published 1610.46 is the half-up one.
        {"5 % up", 30'000'000, 50000, 360, InstalmentRounding::Up, {161047}},
        {"5 % half up", 30'000'000, 50000, 360, InstalmentRounding::HalfUp, {161046}},
        // 201.00 at 12 % over 2 is exactly 102.01 a month; 100.50 exactly
        // 51.005, a tie that goes up. Long double alone lands a hair off.
        {"a whole cent stays", 20'100, 120000, 2, InstalmentRounding::Up, {10201}},
        {"a whole cent stays, ten times", 201'000, 120000, 2, InstalmentRounding::Up, {102010}},
        {"a tie goes up", 10'050, 120000, 2, InstalmentRounding::HalfUp, {5101}},
        {"rate 0 up", 100'000, 0, 3, InstalmentRounding::Up, {33334, 33334, 33332}},
        {"rate 0 half up", 100'000, 0, 3, InstalmentRounding::HalfUp, {33333, 33333, 33334}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = counterLoan();
        loan.principal = c.principal;
        loan.rate = c.rate;
        loan.periods = c.periods;
        loan.rounding.instalment = c.rounding;
        const Schedule s = schedule(loan, {}, {});
        // Compares from the first row on, for as many payments as the case lists. A case with a
        // single value checks only the opening instalment.
        for (std::size_t k = 0; k < c.payments.size(); ++k)
            EXPECT_EQ(s.rows.at(k).payment, c.payments[k]) << "row " << k;
        if (c.rate == 0) {
            EXPECT_EQ(s.totalInterest, 0);
        }
    }
}

TEST(ContractRoundingTest, RecomputedInstalmentsFollowTheChoice)
{
    // At rate 0, 100 000.00 over 4: 75 000.00 left after the first, then a
    // prepayment in the second period.
    struct Case
    {
        const char *name;
        Prepayment prepaid;
        Cents up, halfUp; // the second instalment
    };
    // Inside the second period, 10 April to 10 May, when one instalment of 2 500 000 has been
    // paid.
    const Date april20 = on(2023, 4, 20);
    const Case cases[] = {
        // 74 998.00 over 3: 24 999.333…
        {"减少月供", prepayment(april20, 200), 2'499'934, 2'499'933},
        // 74 999.98 at 25 000.00 a month still needs 3: recomputed, 24 999.993…
        {"缩短期限 that cannot shorten", prepayment(april20, 2, Adjust::ShortenTerm), 2'500'000,
         2'499'999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = counterLoan();
        loan.rate = 0;
        loan.principal = 10'000'000;
        loan.periods = 4;
        // The same loan runs twice, first with the default, rounding up, and then half up. 10 000
        // 000 divides evenly by 4, so the instalment before the prepayment is the same under both;
        // a difference can only come from the recomputation.
        EXPECT_EQ(instalmentOf(schedule(loan, {}, {c.prepaid}), 2).payment, c.up);
        loan.rounding.instalment = InstalmentRounding::HalfUp;
        EXPECT_EQ(instalmentOf(schedule(loan, {}, {c.prepaid}), 2).payment, c.halfUp);
    }
}

// ---------------------------------------------------------------- invariants over random contracts

struct RandomContract
{
    Loan loan;
    std::vector<RateChange> changes;
    std::vector<Prepayment> prepayments;
    Extras extras; // recurring prepayments and 违约金
};

// Adds real calendar days by way of sys_days, so month lengths and leap years come out right.
// These are not 30E/360 days: 30 January plus 1 is the 31st, which the day count calls 0 days
// later.
Date addDays(Date day, int days)
{
    return Date{std::chrono::sys_days{day} + std::chrono::days{days}};
}

// Draws a loan within the ranges check accepts, then events that may still be refused, for
// instance an amount above its day's balance. The standard fixes the engine's numbers but not
// those of uniform_int_distribution, so one seed may give other contracts with another library.
// Adding, removing or reordering a draw also changes the contracts that follow, which is why the
// callers ask for minimum counts and not exact ones.
RandomContract randomContract(std::mt19937_64 &random, bool withEvents, bool withExtras = false)
{
    // Both ends are included, and low must not exceed high. The std::max calls below keep that
    // true for one-period loans and tiny principals.
    const auto pick = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    RandomContract c;
    Loan &loan = c.loan;
    // All three are drawn and then one is chosen, so small, ordinary and huge loans come up about
    // equally often; a single draw over the whole range would hardly ever give a small one. The
    // top value is the largest principal check accepts.
    const std::int64_t sizes[] = {pick(1, 100'000), pick(100'000, 1'000'000'000),
                                  pick(1'000'000'000, 99'999'999'999)};
    loan.principal = sizes[pick(0, 2)];
    // 0 % and the full accepted range each get a quarter of the draws, and the band from 2 % to 8
    // %, listed twice, gets half. The same array serves the rate changes below, so a change can
    // repeat a rate already in force.
    const std::int64_t rates[] = {0, pick(1, 999'999), pick(20'000, 80'000), pick(20'000, 80'000)};
    loan.rate = static_cast<RateUnits>(rates[pick(0, 3)]);
    // 1 and 2 are listed by themselves because they are the edge cases where the first instalment
    // is also the last, or is followed directly by it. 999 is the longest term accepted.
    const std::int64_t terms[] = {1, 2, pick(3, 60), pick(60, 360), pick(300, 999)};
    loan.periods = static_cast<int>(terms[pick(0, 4)]);
    loan.disbursed = addDays(on(2000, 1, 1), static_cast<int>(pick(0, 365 * 30)));
    // The date is drawn in calendar days but judged by its 30E/360 count, so it is drawn again
    // until the count is 1 to 60. 30 to 31 January counts 0; 1 June plus 62 days is 2 August,
    // which counts 61.
    do
        loan.firstDue = addDays(loan.disbursed, static_cast<int>(pick(1, 62)));
    while (dayCount30E360(loan.disbursed, loan.firstDue) < 1 ||
           dayCount30E360(loan.disbursed, loan.firstDue) > 60);
    // About one contract in three repays equal principal. The two rounding choices below are drawn
    // separately, so they mix freely with either method.
    loan.method = pick(0, 2) == 2 ? Method::EqualPrincipal : Method::EqualInstalment;
    loan.rounding.instalment =
        pick(0, 2) == 2 ? InstalmentRounding::HalfUp : InstalmentRounding::Up;
    loan.rounding.interest =
        pick(0, 2) == 2 ? InterestRounding::HalfUp : InterestRounding::DownWithCarry;
    // Leaves both event lists empty, for the test that looks at the loan alone.
    if (!withEvents)
        return c;

    // Calendar days from disbursement to the last due date. Events have to fall strictly between
    // the two, hence span − 1 as the upper end below.
    const int span = static_cast<int>(
        (std::chrono::sys_days{lastDueDate(loan)} - std::chrono::sys_days{loan.disbursed}).count());
    // Gives a day on which an event is normally allowed. For a one-period loan std::max keeps the
    // range valid, but the due date drawn is then the last one; check refuses an event there and
    // the test skips the contract.
    const auto eventDay = [&]() {
        // A third of them on a due date, where a period starts.
        if (pick(0, 2) == 0)
            return dueDate(loan, static_cast<int>(pick(1, std::max(1, loan.periods - 1))));
        return addDays(loan.disbursed, static_cast<int>(pick(1, std::max(1, span - 1))));
    };
    // Days are drawn independently, so the list is unsorted and may hold several changes on one
    // day; schedule has to cope with both.
    for (std::int64_t n = pick(0, 8); n > 0; --n) {
        c.changes.push_back(
            {eventDay(), static_cast<RateUnits>(rates[pick(0, 3)]), pick(0, 3) == 0,
             pick(0, 1) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
    }
    for (std::int64_t n = pick(0, 5); n > 0; --n) {
        // Stays empty about one time in ten, which asks for a pay-off. Otherwise the amount is at
        // most a tenth or a two-hundredth of the principal, and at least 1, as a loan of a few
        // cents would divide down to 0.
        std::optional<Cents> amount;
        if (pick(0, 9) != 0)
            amount = pick(1, std::max<Cents>(1, loan.principal / (pick(0, 1) ? 10 : 200)));
        c.prepayments.push_back(
            {eventDay(), amount, pick(0, 1) ? Adjust::ShortenTerm : Adjust::LowerInstalment,
             pick(0, 1) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
    }
    if (!withExtras)
        return c;
    for (std::int64_t n = pick(0, 2); n > 0; --n) {
        // Often a due date, often the same day as another series.
        const Date first = n == 2 && !c.extras.recurring.empty() && pick(0, 2) == 0
                               ? c.extras.recurring.front().first
                               : eventDay();
        // At most a fiftieth, a fifth or the whole of the principal. Small amounts let a series
        // run for long, large ones make it end the loan part-way.
        const std::int64_t amounts[] = {pick(1, std::max<Cents>(1, loan.principal / 50)),
                                        pick(1, std::max<Cents>(1, loan.principal / 5)),
                                        pick(1, loan.principal)};
        // A series may be drawn with far more repetitions than the loan has months.
        // expectRecurringPosted stops counting at the last due date and at the day the loan was
        // paid off.
        c.extras.recurring.push_back(
            {first, static_cast<int>(pick(1, 2) == 1 ? 12 : pick(1, 120)),
             static_cast<int>(pick(1, 2) == 1 ? pick(1, 30) : pick(1, 999)), amounts[pick(0, 2)],
             pick(0, 1) ? Adjust::ShortenTerm : Adjust::LowerInstalment,
             pick(0, 1) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
    }
    Penalty &penalty = c.extras.penalty;
    // The cast needs 0, 1 and 2 to be valid values of Penalty::Kind. A kind added there is not
    // drawn until the upper bound is raised as well.
    penalty.kind = static_cast<Penalty::Kind>(pick(0, 2));
    penalty.percent = static_cast<RateUnits>(pick(0, 1'000'000));
    penalty.months = static_cast<int>(pick(1, 24));
    // 0 means no time limit, as expectedPenalty reads it, and about half of the contracts get it.
    penalty.onlyWithinMonths = pick(0, 1) ? 0 : static_cast<int>(pick(0, 999));
    penalty.minimum = pick(0, 1) ? 0 : pick(0, 100'000);
    return c;
}

// The 违约金 a posting should carry, from its own figures: what a
// prepayment or 结清 repays, at its posted rate, if its day is before the
// limit.
Cents expectedPenalty(const RandomContract &c, const Posting &row)
{
    const Penalty &p = c.extras.penalty;
    if (row.kind == Kind::Instalment || p.kind == Penalty::Kind::None)
        return 0;
    if (p.onlyWithinMonths > 0) {
        // Counts months from 0 so that division and remainder by 12 give year and month. Disbursed
        // on 31 August 2021 with a limit of 6 months: 7 + 6 = 13, one year on and remainder 1, so
        // February 2022.
        const int months = static_cast<int>(static_cast<unsigned>(c.loan.disbursed.month())) - 1 +
                           p.onlyWithinMonths;
        const auto year =
            std::chrono::year{static_cast<int>(c.loan.disbursed.year()) + months / 12};
        const auto month = std::chrono::month{static_cast<unsigned>(months % 12) + 1};
        const auto last =
            std::chrono::year_month_day_last{year, std::chrono::month_day_last{month}};
        // The day is cut to the month's last, 28 February in that example. The limit itself is
        // outside: a payment made on that very day bears nothing.
        const Date limit{year, month, std::min(c.loan.disbursed.day(), last.day())};
        if (row.date >= limit)
            return 0;
    }
    // P × percent ÷ 1 000 000 or P × rate × months ÷ 12 000 000, half up.
    const std::int64_t num = p.kind == Penalty::Kind::PercentOfAmount
                                 ? row.principal * p.percent
                                 : row.principal * row.rate * p.months;
    const std::int64_t den = p.kind == Penalty::Kind::PercentOfAmount ? 1'000'000 : 12'000'000;
    // Half up in integers, then raised to the minimum. 1 000 000 cents at 48000 for 3 months give
    // 1 000 000 × 48000 × 3 ÷ 12 000 000 = 12 000, and a minimum of 20 000 would make it 20 000. 2
    // × num fits 64 bits for what randomContract draws: at most 10^11 × 10^6 × 24 × 2 = 4.8 ×
    // 10^18.
    return std::max((2 * num + den) / (2 * den), p.minimum);
}

// Walks the rows once, rebuilds balance, totals and accrued interest, and compares them with what
// schedule reports. The contract must have passed check. A failed ASSERT returns from this
// function only, so a caller looping over contracts has to look at HasFailure afterwards.
void expectInvariants(const RandomContract &c, const Schedule &s)
{
    const Loan &loan = c.loan;
    ASSERT_FALSE(s.rows.empty());
    Cents principal = 0, interest = 0, paid = 0, balance = loan.principal;
    // What accrued, in whole cents and the fraction over: the sum of a
    // long loan's numerators does not fit 64 bits.
    Cents accruedCents = 0;
    // Stays below AccrualDenominator between rows, so adding one more remainder cannot overflow.
    std::int64_t accruedFraction = 0;
    // The last instalment seen so far; a prepayment or pay-off belongs to the one after it.
    int period = 0;
    Cents penalty = 0;
    for (const Posting &row : s.rows) {
        EXPECT_EQ(row.payment, row.principal + row.interest);
        EXPECT_EQ(row.penalty, expectedPenalty(c, row));
        penalty += row.penalty;
        EXPECT_GE(row.principal, 0);
        EXPECT_GE(row.interest, 0);
        EXPECT_GE(row.balance, 0);
        // Ties each row to the one before it, whatever their kinds, so no principal can appear or
        // vanish between two postings.
        EXPECT_EQ(row.balance, balance - row.principal);
        balance = row.balance;
        principal += row.principal;
        interest += row.interest;
        paid += row.payment;
        if (row.kind == Kind::Instalment) {
            // Counts up within the comparison, so a skipped or repeated period fails at the row
            // where it happens.
            EXPECT_EQ(row.period, ++period);
            EXPECT_EQ(row.date, dueDate(loan, row.period));
            int days = 0;
            for (const Segment &part : row.segments)
                days += part.days;
            // After the first period the parts add up to 30 however often events cut it, even
            // between month ends that lie 28 or 32 days apart by the plain count.
            EXPECT_EQ(days, row.period == 1 ? dayCount30E360(loan.disbursed, loan.firstDue) : 30);
        } else {
            EXPECT_EQ(row.period, period + 1); // before its period's instalment
            EXPECT_GT(row.date, loan.disbursed);
            // The start of the period is included and its end is not: an event on a due date is
            // posted after that day's instalment and belongs to the next period. In period 1 the
            // line above also rules out the disbursement day itself.
            EXPECT_GE(row.date, dueDate(loan, row.period - 1));
            EXPECT_LT(row.date, dueDate(loan, row.period));
        }
        // Instalments and pay-offs settle accrued interest and therefore list their parts. A
        // prepayment settles none and leaves its days to the row that follows.
        if (row.kind != Kind::Prepayment) {
            ASSERT_FALSE(row.segments.empty());
            EXPECT_EQ(row.rate, row.segments.back().rate);
            const std::int64_t numerator = segmentInterestNumerator(row.segments);
            // Whole cents and remainder are kept apart row by row. With 0.7 of a cent left over
            // and 0.6 added, one cent moves across and 0.3 stays.
            accruedCents += numerator / AccrualDenominator;
            accruedFraction += numerator % AccrualDenominator;
            accruedCents += accruedFraction / AccrualDenominator;
            accruedFraction %= AccrualDenominator;
        } else {
            EXPECT_TRUE(row.segments.empty());
        }
    }
    // Days may repeat, as with a prepayment on a due date or several on one day, but they may not
    // go back.
    for (std::size_t i = 1; i < s.rows.size(); ++i)
        EXPECT_LE(s.rows[i - 1].date, s.rows[i].date);
    EXPECT_EQ(principal, loan.principal);
    EXPECT_EQ(s.rows.back().balance, 0);
    // Fewer instalments than agreed are fine: a shortened term, a pay-off or instalments rounded
    // up can end the loan early.
    EXPECT_LE(period, loan.periods);
    EXPECT_EQ(s.totalPrincipal, principal);
    EXPECT_EQ(s.totalInterest, interest);
    EXPECT_EQ(s.totalPaid, paid);
    EXPECT_EQ(s.totalPenalty, penalty);
    // The carry loses nothing: what is posted is all that accrued, bar the
    // last fraction of a cent.
    if (loan.rounding.interest == InterestRounding::DownWithCarry) {
        // Only for the carrying choice. Half-up interest is rounded month by month, so its total
        // may lie above or below what accrued.
        EXPECT_EQ(interest, accruedCents);
    }
}

TEST(ContractInvariantsTest, HoldOverRandomContractsWithEvents)
{
    // A fixed seed makes a failure repeatable; the trace below gives the number of the contract to
    // look at.
    std::mt19937_64 random(20230127);
    int accepted = 0;
    for (int n = 0; n < 400; ++n) {
        const RandomContract c = randomContract(random, true);
        // check returns a message when it refuses, so a value here means that the contract is
        // skipped.
        if (check(c.loan, c.changes, c.prepayments))
            continue; // an amount above its day's balance, or after a pay-off
        ++accepted;
        SCOPED_TRACE("contract " + std::to_string(n));
        expectInvariants(c, schedule(c.loan, c.changes, c.prepayments));
        // Stops at the first contract that fails, since one wrong rule would otherwise report row
        // after row for hundreds of them.
        if (HasFailure())
            return;
    }
    // Keeps the test from passing on nothing: if check began to refuse most contracts, the loop
    // would skip them without a word.
    EXPECT_GT(accepted, 200);
}

// Every recurring prepayment before the pay-off and the last due date is
// posted, as a prepayment or as the 结清 that ends the loan; none after it.
void expectRecurringPosted(const RandomContract &c, const Schedule &s)
{
    // The last posting ends the loan, whether it is an instalment or a pay-off.
    const Date paidOff = s.rows.back().date;
    std::vector<Date> due;
    for (const RecurringPrepayment &r : c.extras.recurring) {
        for (int k = 0; k < r.count; ++k) {
            // Counted from the first day of the series and not from the previous one, in months
            // from 0. So a monthly series from 31 January falls on 28 February and then on 31
            // March again.
            const int months =
                static_cast<int>(static_cast<unsigned>(r.first.month())) - 1 + k * r.everyMonths;
            const auto year = std::chrono::year{static_cast<int>(r.first.year()) + months / 12};
            const auto month = std::chrono::month{static_cast<unsigned>(months % 12) + 1};
            const auto last =
                std::chrono::year_month_day_last{year, std::chrono::month_day_last{month}};
            const Date day{year, month, std::min(r.first.day(), last.day())};
            // Days only grow with k, so the rest of the series can be dropped at the first one too
            // late. The last due date itself is already too late for an event.
            if (day >= lastDueDate(c.loan) || day > paidOff)
                break;
            due.push_back(day);
        }
    }
    std::vector<Date> posted;
    for (const Posting &row : s.rows) {
        if (row.kind != Kind::Instalment)
            posted.push_back(row.date);
    }
    // The one-offs are posted too: each recurring day before the pay-off
    // is among them at least as often as it falls.
    for (const Date day : due) {
        // Two series may share a day, so the test compares how often a day falls with how often it
        // was posted, not just whether it appears.
        const std::size_t fell = static_cast<std::size_t>(std::count(due.begin(), due.end(), day));
        const std::size_t rows =
            static_cast<std::size_t>(std::count(posted.begin(), posted.end(), day));
        // More rows than recurring days are allowed, as a one-off may share the day. For the day
        // of a pay-off row itself nothing is compared, since that single row may stand for more
        // than one prepayment due then.
        if (day < paidOff) {
            EXPECT_GE(rows, fell) << chineseDate(day);
        } else if (s.rows.back().kind == Kind::Instalment) {
            // Paid off by the last instalment that day: dropped.
            EXPECT_EQ(rows, 0U) << chineseDate(day);
        }
    }
}

TEST(ContractInvariantsTest, HoldWithRecurringPrepaymentsAndPenalties)
{
    std::mt19937_64 random(20250110);
    int accepted = 0, recurring = 0, penalised = 0;
    for (int n = 0; n < 600; ++n) {
        const RandomContract c = randomContract(random, true, true);
        if (check(c.loan, c.changes, c.prepayments, c.extras))
            continue;
        ++accepted;
        SCOPED_TRACE("contract " + std::to_string(n));
        const Schedule s = schedule(c.loan, c.changes, c.prepayments, c.extras);
        expectInvariants(c, s);
        if (!c.extras.recurring.empty()) {
            ++recurring;
            expectRecurringPosted(c, s);
        }
        // The comparison adds 1 when it holds, which counts the contracts where a penalty was
        // really charged.
        penalised += s.totalPenalty > 0;
        if (HasFailure())
            return;
    }
    // One floor for each thing this test is about. If the generator stopped producing series or
    // penalties, the loop alone would still pass.
    EXPECT_GT(accepted, 200);
    EXPECT_GT(recurring, 100);
    EXPECT_GT(penalised, 50);
}

TEST(ContractInvariantsTest, WithoutEventsInstalmentsAreLevel)
{
    std::mt19937_64 random(20210727);
    for (int n = 0; n < 300; ++n) {
        RandomContract c = randomContract(random, false);
        // From 1000.00 up, neither the instalment nor its principal part
        // rounds to 0.00.
        c.loan.principal = std::max<Cents>(c.loan.principal, 100'000);
        SCOPED_TRACE("contract " + std::to_string(n));
        // Asserts where the loops above skip: without events, no loan that randomContract draws
        // may be refused.
        ASSERT_EQ(check(c.loan, {}, {}), std::nullopt);
        const Schedule s = schedule(c.loan, {}, {});
        expectInvariants(c, s);
        // Rounded up every month, a long loan may end early: never late.
        ASSERT_LE(s.rows.size(), static_cast<std::size_t>(c.loan.periods));
        // All equal but the first and the last: the instalment (等额本息) or
        // its principal part (等额本金). Rounded half up at a rate where the
        // annuity is within a fen of the interest, a month's interest can
        // outgrow the instalment.
        const bool level = c.loan.method == Method::EqualInstalment;
        if (level && c.loan.rounding.instalment == InstalmentRounding::HalfUp &&
            c.loan.rate > 100'000)
            continue;
        // Picks the figure that stays level under the loan's method, so one loop can serve both.
        const auto part = [level](const Posting &row) {
            return level ? row.payment : row.principal;
        };
        // Row 1 is the yardstick because row 0 may cover a first period of another length, and k +
        // 1 < size leaves out the last row. Loans of three rows or fewer compare nothing here.
        for (std::size_t k = 2; k + 1 < s.rows.size(); ++k)
            EXPECT_EQ(part(s.rows[k]), part(s.rows[1])) << "row " << k;
        if (level && s.rows.size() > 2 && c.loan.rounding.instalment == InstalmentRounding::Up &&
            c.loan.rounding.interest == InterestRounding::DownWithCarry) {
            // The last instalment pays what rounding the instalment up and
            // the interest down left: not more. (Interest rounded half up
            // can post more than accrued, and push it over.)
            EXPECT_LE(s.rows.back().payment, s.rows[1].payment);
        }
        if (HasFailure())
            return;
    }
}

TEST(ContractInvariantsTest, ExtremesNeitherOverflowNorHang)
{
    for (const Method method : {Method::EqualInstalment, Method::EqualPrincipal}) {
        for (const RateUnits rate : {0, 1, 999'999}) {
            SCOPED_TRACE(std::to_string(rate) +
                         (method == Method::EqualInstalment ? " 等额本息" : " 等额本金"));
            RandomContract c;
            // The largest principal and the longest term, at the highest rate in the last turn of
            // the loop. With a first period of 60 days the accrual comes to just under 6 × 10^18,
            // where a signed 64-bit integer ends at about 9.2 × 10^18.
            c.loan = {99'999'999'999, rate, 999, on(2021, 1, 1), on(2021, 3, 1), method, {}};
            ASSERT_EQ(dayCount30E360(c.loan.disbursed, c.loan.firstDue), 60);
            // Every seventh period gets a rate change 3 days and a prepayment 5 days after its
            // start, so both cut the same period and the change comes first. The remainders of k
            // by 2, 3 and 5 vary the options independently of each other.
            for (int k = 1; k < 999; k += 7) {
                const Date due = dueDate(c.loan, k);
                c.changes.push_back(
                    {addDays(due, 3), k % 2 ? 999'999 : rate, k % 3 == 0,
                     k % 5 ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
                c.prepayments.push_back({addDays(due, 5), 1'000 + k,
                                         k % 2 ? Adjust::ShortenTerm : Adjust::LowerInstalment,
                                         Recompute::WithPeriodInterest});
            }
            // 缩短期限 at 99.9999 % ends the loan early: drop the prepayments
            // after it, the latest first, until check accepts.
            while (check(c.loan, c.changes, c.prepayments) && !c.prepayments.empty())
                c.prepayments.pop_back();
            ASSERT_EQ(check(c.loan, c.changes, c.prepayments), std::nullopt);
            // The loop above may drop prepayments, down to none at all. More than ten left means
            // that the events were really put to work.
            EXPECT_GT(c.prepayments.size(), 10U);
            expectInvariants(c, schedule(c.loan, c.changes, c.prepayments));
        }
    }
    // The smallest loan over the longest term, rounded half up: an
    // instalment of 0.00 until the last takes the fen.
    RandomContract tiny;
    // A month's interest on 1 cent is 999 999 ÷ 12 000 000, about 0.083 of a cent, so interest and
    // instalment both round to 0 and the balance stays at 1 month after month.
    tiny.loan = {1,
                 999'999,
                 999,
                 on(2021, 1, 1),
                 on(2021, 2, 1),
                 Method::EqualInstalment,
                 {InstalmentRounding::HalfUp, InterestRounding::HalfUp}};
    // The pay-off in 2030 takes the cent long before the 999th period, after a run of rows that
    // are all zeros apart from the balance.
    tiny.prepayments = {
        {on(2030, 1, 5), std::nullopt, Adjust::ShortenTerm, Recompute::FromPeriodStart}};
    ASSERT_EQ(check(tiny.loan, {}, tiny.prepayments), std::nullopt);
    expectInvariants(tiny, schedule(tiny.loan, {}, tiny.prepayments));
}

// ---------------------------------------------------------------- refusals

struct Refusal
{
    const char *name;
    Loan loan;
    std::vector<RateChange> changes;
    std::vector<Prepayment> prepayments;
    // Fragments and not whole messages, so the wording can change as long as the field, the date
    // or the amount in question is still named.
    std::vector<std::string> says; // each must appear in the message
};

class ContractRefusalTest : public testing::TestWithParam<Refusal>
{};

TEST_P(ContractRefusalTest, NamesTheFieldOrEventAndWhatToCorrect)
{
    const Refusal &r = GetParam();
    const std::optional<std::string> message = check(r.loan, r.changes, r.prepayments);
    // The lines below dereference message, so the test has to end here if check accepted the
    // input.
    ASSERT_TRUE(message.has_value());
    for (const std::string &part : r.says)
        EXPECT_NE(message->find(part), std::string::npos) << *message << "\nlacks " << part;
    // The window's style: full-width punctuation, ending with "！".
    EXPECT_EQ(message->find_first_of("!:()"), std::string::npos) << *message;
    // Compares byte offsets: the full-width mark takes 3 bytes in UTF-8 and has to start 3 before
    // the end. If it is absent, rfind gives npos and the comparison fails. The search for ASCII
    // marks above cannot hit the middle of a Chinese character, since UTF-8 uses no ASCII bytes
    // there.
    EXPECT_EQ(message->rfind("！"), message->size() - std::string("！").size()) << *message;
    EXPECT_NE(message->find("请"), std::string::npos) << *message;
}

// Takes the loan by value and hands back the altered copy, so one base loan serves many cases. The
// plain function pointer accepts only lambdas without captures.
Loan with(Loan loan, void (*change)(Loan &))
{
    change(loan);
    return loan;
}

// Falls in the second period of statementLoan, 27 August to 27 September. One instalment has been
// paid by then, so the day's balance is 89 903 875, the 899038.75 that a message below must quote.
const Date Sept1 = on(2021, 9, 1);

// Most field cases stand one step outside a range, and AcceptsTheEdgesOfEveryRange holds the
// matching values just inside; moving a limit means changing both. In the case with two
// prepayments on one day, 89 903 875 − 50 000 000 leaves 39 903 875, so the second one, of 40 000
// 000, is refused with 399038.75.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContractRefusalTest,
    testing::Values(
        Refusal{"PrincipalZero",
                with(statementLoan(), [](Loan &l) { l.principal = 0; }),
                {},
                {},
                {"贷款本金"}},
        Refusal{"PrincipalTooLarge",
                with(statementLoan(), [](Loan &l) { l.principal = 100'000'000'000; }),
                {},
                {},
                {"贷款本金"}},
        Refusal{"RateNegative",
                with(statementLoan(), [](Loan &l) { l.rate = -1; }),
                {},
                {},
                {"年利率"}},
        Refusal{"RateTooLarge",
                with(statementLoan(), [](Loan &l) { l.rate = 1'000'000; }),
                {},
                {},
                {"年利率"}},
        Refusal{"PeriodsZero",
                with(statementLoan(), [](Loan &l) { l.periods = 0; }),
                {},
                {},
                {"贷款期数"}},
        Refusal{"PeriodsTooMany",
                with(statementLoan(), [](Loan &l) { l.periods = 1000; }),
                {},
                {},
                {"贷款期数"}},
        Refusal{"DisbursedPastTheCalendar",
                with(statementLoan(),
                     [](Loan &l) {
                         // std::chrono::year ends at 32767, so 360 months from here would run past
                         // what the type can hold. The refusal has to come from the disbursement
                         // day itself, before later due dates matter.
                         l.disbursed = on(32760, 1, 1);
                         l.firstDue = on(32760, 2, 1);
                     }),
                {},
                {},
                {"放款日", "9999年"}},
        Refusal{"LastDuePastTheCalendar",
                with(statementLoan(),
                     [](Loan &l) {
                         // Here the disbursement is still within the calendar limit, but 359
                         // months after February 9990 the last due date would fall in January
                         // 10020. The message therefore has to name the first due date and the
                         // number of periods.
                         l.disbursed = on(9990, 1, 1);
                         l.firstDue = on(9990, 2, 1);
                     }),
                {},
                {},
                {"首次还款日", "贷款期数"}},
        Refusal{"FirstDueSameDay",
                with(statementLoan(), [](Loan &l) { l.firstDue = l.disbursed; }),
                {},
                {},
                {"首次还款日", "0天"}},
        Refusal{"FirstDueOn30thAfter30th",
                with(statementLoan(),
                     [](Loan &l) {
                         // One calendar day apart, yet 30E/360 counts 0 days because the 31st is
                         // cut to 30. Comparing the dates alone would let this pair through.
                         l.disbursed = on(2023, 1, 30);
                         l.firstDue = on(2023, 1, 31);
                     }),
                {},
                {},
                {"首次还款日", "2023年1月31日"}},
        Refusal{"FirstDue61Days",
                with(statementLoan(), [](Loan &l) { l.firstDue = on(2021, 9, 28); }),
                {},
                {},
                {"首次还款日", "61天"}},
        Refusal{"FirstDueNotADate",
                with(statementLoan(), [](Loan &l) { l.firstDue = on(2021, 9, 31); }),
                {},
                {},
                {"首次还款日"}},
        Refusal{"RateChangeOnDisbursement",
                statementLoan(),
                {rateChange(on(2021, 7, 27), 50000)},
                {},
                {"2021年7月27日 的利率调整", "放款日"}},
        Refusal{"RateChangeOnTheLastDueDate",
                statementLoan(),
                {rateChange(on(2051, 7, 27), 50000)},
                {},
                {"2051年7月27日 的利率调整", "最后一期还款日"}},
        Refusal{"RateChangeRateOutOfRange",
                statementLoan(),
                {rateChange(on(2023, 1, 1), 1'000'000)},
                {},
                {"2023年1月1日 的利率调整", "年利率"}},
        Refusal{"PrepaymentBeforeDisbursement",
                statementLoan(),
                {},
                {prepayment(on(2021, 7, 1), 100)},
                {"2021年7月1日 的提前还款", "放款日"}},
        Refusal{"PrepaymentAfterTheLastDueDate",
                statementLoan(),
                {},
                {prepayment(on(2052, 1, 1), 100)},
                {"2052年1月1日 的提前还款", "最后一期还款日"}},
        Refusal{"PrepaymentOfZero",
                statementLoan(),
                {},
                {prepayment(Sept1, 0)},
                {"2021年9月1日 的提前还款", "金额"}},
        Refusal{"PrepaymentAboveTheBalance",
                statementLoan(),
                {},
                {prepayment(Sept1, 90'000'000)},
                {"2021年9月1日 的提前还款", "899038.75元", "结清"}},
        // The balance on its day is after that day's earlier prepayments.
        Refusal{"SecondPrepaymentAboveWhatTheFirstLeft",
                statementLoan(),
                {},
                {prepayment(Sept1, 50'000'000), prepayment(Sept1, 40'000'000)},
                {"2021年9月1日 的提前还款", "399038.75元", "结清"}},
        Refusal{"PrepaymentAfterPayOff",
                statementLoan(),
                {},
                {prepayment(on(2030, 2, 1), 100), prepayment(on(2030, 1, 5), std::nullopt)},
                {"2030年2月1日 的提前还款在贷款还清之后", "2030年1月5日"}},
        Refusal{"PrepaymentTheDayOfPayOff",
                statementLoan(),
                {},
                {prepayment(on(2030, 1, 5), std::nullopt), prepayment(on(2030, 1, 5), 100)},
                {"2030年1月5日 的提前还款在贷款还清之后"}},
        // 99 038.75 left at 5183.75 a month: paid off on 2023-05-27.
        Refusal{
            "PrepaymentAfterAShortenedTerm",
            statementLoan(),
            {},
            {prepayment(Sept1, 80'000'000, Adjust::ShortenTerm), prepayment(on(2023, 5, 27), 100)},
            {"2023年5月27日 的提前还款在贷款还清之后"}},
        Refusal{"PrepaymentOptionUnknown",
                statementLoan(),
                {},
                {{Sept1, 100, static_cast<Adjust>(7), Recompute::FromPeriodStart}},
                {"2021年9月1日 的提前还款"}}),
    [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST(ContractCheckTest, AcceptsTheEdgesOfEveryRange)
{
    struct Case
    {
        const char *name;
        Loan loan;
        std::vector<RateChange> changes;
        std::vector<Prepayment> prepayments;
    };
    const Loan s = statementLoan();
    // The accepting side of the refusal table: each value here is the last one still allowed. 27
    // July to 27 September counts exactly 60 days, and 89 903 875 is all that is owed on 1
    // September.
    const Case cases[] = {
        {"one fen", with(s, [](Loan &l) { l.principal = 1; }), {}, {}},
        {"the largest principal", with(s, [](Loan &l) { l.principal = 99'999'999'999; }), {}, {}},
        {"rate 0", with(s, [](Loan &l) { l.rate = 0; }), {}, {}},
        {"the highest rate", with(s, [](Loan &l) { l.rate = 999'999; }), {}, {}},
        {"one period", with(s, [](Loan &l) { l.periods = 1; }), {}, {}},
        {"999 periods", with(s, [](Loan &l) { l.periods = 999; }), {}, {}},
        {"first due after 1 day", with(s, [](Loan &l) { l.firstDue = on(2021, 7, 28); }), {}, {}},
        {"first due after 60 days", with(s, [](Loan &l) { l.firstDue = on(2021, 9, 27); }), {}, {}},
        {"events the day after disbursement",
         s,
         {rateChange(on(2021, 7, 28), 50000)},
         {prepayment(on(2021, 7, 28), 100)}},
        {"events the day before the last due date",
         s,
         {rateChange(on(2051, 7, 26), 50000)},
         {prepayment(on(2051, 7, 26), 100)}},
        {"an amount equal to its day's balance", s, {}, {prepayment(Sept1, 89'903'875)}},
        {"a rate change after the pay-off",
         s,
         {rateChange(on(2040, 1, 1), 50000)},
         {prepayment(Sept1, std::nullopt)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.loan, c.changes, c.prepayments), std::nullopt);
        // Accepting a loan has to mean that it can also be scheduled, with the whole principal
        // repaid even at the edges.
        const Schedule result = schedule(c.loan, c.changes, c.prepayments);
        EXPECT_EQ(result.totalPrincipal, c.loan.principal);
    }
}

// A loan check refuses for its own fields, scheduled all the same by a caller
// that did not check: at the largest principal and rate, a first period
// past 60 days (or counted from a day that is no date) would overflow the
// accrual's 64 bits, so nothing is posted rather than figures that wrapped.
TEST(ContractCheckTest, LoanOutOfItsRangesPostsNothing)
{
    // Both fields are set to the highest accepted values, so that a first period which is too long
    // would overflow the accrual instead of merely giving odd figures.
    const auto largest = [](Loan &l) { l.principal = 99'999'999'999, l.rate = 999'999; };
    // Applies the largest values first and the case's own change second, so a case can still
    // override the principal or the rate.
    const auto loan = [&](void (*change)(Loan &)) {
        Loan l = statementLoan();
        largest(l);
        change(l);
        return l;
    };
    // The second case shows the size of the problem: 27 July 2021 to 27 June 2022 counts 330 days,
    // and 10^11 × 10^6 × 330 is about 3.3 × 10^19, more than three times what signed 64 bits hold.
    const std::pair<const char *, Loan> cases[] = {
        {"放款日 not a date", loan([](Loan &l) {
             // Builds 30 February. The chrono types accept such a value without complaint and only
             // report it through ok(), so it can reach schedule like any other date.
             l.disbursed = std::chrono::year(1995) / 2 / 30, l.firstDue = on(1995, 10, 24);
         })},
        {"first period of 330 days", loan([](Loan &l) { l.firstDue = on(2022, 6, 27); })},
        {"principal past its range", loan([](Loan &l) { l.principal = 1'000'000'000'000; })},
        {"rate past its range", loan([](Loan &l) { l.rate = 100'000'000; })},
        {"negative rate", with(statementLoan(), [](Loan &l) { l.rate = -1; })},
        {"1000 periods", with(statementLoan(), [](Loan &l) { l.periods = 1000; })},
    };
    for (const auto &[name, bad] : cases) {
        SCOPED_TRACE(name);
        // First confirms that check refuses the loan, so that the empty schedule below is the
        // answer to bad input and not to a loan with nothing to post.
        ASSERT_NE(check(bad, {}, {prepayment(Sept1, 100)}), std::nullopt);
        const Schedule result = schedule(bad, {}, {prepayment(Sept1, 100)});
        EXPECT_EQ(result.rows.size(), 0U);
        EXPECT_EQ(result.totalPaid, 0);
    }
}

// ---------------------------------------------------------------- LPR

TEST(ContractLprTest, ShippedTableIsInDateOrder)
{
    const std::vector<LprQuote> &quotes = shippedLpr();
    // The size and the last entry are pinned, so adding a quote means updating both here. A new
    // five-year figure can also add repricings to the expected lists of the 360-month cases below.
    ASSERT_EQ(quotes.size(), 15U);
    EXPECT_EQ(quotes.front().published, on(2019, 8, 20));
    EXPECT_EQ(quotes.front().fiveYear, 48500);
    // The quote behind the January 2023 figures: 43000 + 9800 = 52800.
    EXPECT_EQ(quotes[8].published, on(2022, 8, 22));
    EXPECT_EQ(quotes[8].fiveYear, 43000);
    EXPECT_EQ(quotes.back().published, on(2025, 5, 20));
    EXPECT_EQ(quotes.back().fiveYear, 35000);
    // Strictly rising, so no two quotes share a day and the latest one up to a given date is
    // unambiguous.
    for (std::size_t i = 1; i < quotes.size(); ++i)
        EXPECT_LT(quotes[i - 1].published, quotes[i].published);
}

TEST(ContractLprTest, RateAtDisbursementIsTheLastQuotePlusTheSpread)
{
    struct Case
    {
        const char *name;
        Date disbursed;
        Floating floating;
        RateUnits rate;
    };
    // A quote counts from its own publication day: 43000 + 9800 = 52800 on 22 August 2022, but
    // 44500 + 9800 = 54300 the day before. A spread of −60000 on 46500 would give −13500 and is
    // held at 0.
    const Case cases[] = {
        {"98 BP", on(2021, 7, 27), {9800, {}, {}}, 56300},
        {"on a publication day", on(2022, 8, 22), {9800, {}, {}}, 52800},
        {"the day before it", on(2022, 8, 21), {9800, {}, {}}, 54300},
        {"negative spread", on(2021, 7, 27), {-3000, {}, {}}, 43500},
        {"never below zero", on(2021, 7, 27), {-60000, {}, {}}, 0},
        {"a spread change on the day counts",
         on(2021, 7, 27),
         {9800, {}, {{on(2021, 7, 27), 5800, false}}},
         52300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = statementLoan();
        // Only the date is replaced. The loan's own rate stays at 56300 while most cases expect
        // another, so the result must come from quote and spread.
        loan.disbursed = c.disbursed;
        EXPECT_EQ(rateAtDisbursement(loan, c.floating, shippedLpr()), c.rate);
    }
}

struct Repriced
{
    const char *name;
    int periods;
    Floating floating;
    std::vector<Change> changes;
};

class ContractRepricingTest : public testing::TestWithParam<Repriced>
{};

TEST_P(ContractRepricingTest, ListsOnlyTheDaysTheRateChanges)
{
    const Repriced &r = GetParam();
    Loan loan = statementLoan();
    loan.periods = r.periods;
    // The loan's own rate is 56300 in every case, even for a spread of −3000, where the loan
    // starts at 43500. No change is expected on 1 January 2022 there, so rates are compared with
    // the one derived at disbursement and not with the loan's field.
    EXPECT_EQ(changesOf(rateChanges(loan, r.floating, shippedLpr())), r.changes);
}

const Repricing January = Repricing::EveryJanuaryFirst;
const Repricing Anniversary = Repricing::EveryAnniversary;

// Each rate is a quote plus the spread in force: on 1 January 2024 that is 42000 + 9800 = 51800.
// With the spread cut to 5800 in March 2022, 46500 + 5800 = 52300 applies at once and 43000 + 5800
// = 48800 from January 2023. The flag at the end of an entry comes from the spread change; a
// repricing on its own has false, and when both fall on one day the spread change's flag is kept.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContractRepricingTest,
    testing::Values(
        // 2022-01-01 still takes 4.65 (4.60 came on the 20th): no change.
        Repriced{"EveryJanuaryFirst",
                 360,
                 {9800, January, {}},
                 {{on(2023, 1, 1), 52800, false},
                  {on(2024, 1, 1), 51800, false},
                  {on(2025, 1, 1), 45800, false},
                  {on(2026, 1, 1), 44800, false}}},
        Repriced{"EveryAnniversary",
                 360,
                 {9800, Anniversary, {}},
                 {{on(2022, 7, 27), 54300, false},
                  {on(2023, 7, 27), 51800, false},
                  {on(2024, 7, 27), 48300, false},
                  {on(2025, 7, 27), 44800, false}}},
        // Between repricings a new 加点 goes on the last repricing's quote
        // (4.65 from 2022-01-01), not on the quote published since.
        Repriced{"SpreadChangeBetweenRepricings",
                 360,
                 {9800, January, {{on(2022, 3, 1), 5800, true}}},
                 {{on(2022, 3, 1), 52300, true},
                  {on(2023, 1, 1), 48800, false},
                  {on(2024, 1, 1), 47800, false},
                  {on(2025, 1, 1), 41800, false},
                  {on(2026, 1, 1), 40800, false}}},
        Repriced{"SpreadChangeOnARepricingDayMakesOneChange",
                 360,
                 {9800, January, {{on(2023, 1, 1), 5800, true}}},
                 {{on(2023, 1, 1), 48800, true},
                  {on(2024, 1, 1), 47800, false},
                  {on(2025, 1, 1), 41800, false},
                  {on(2026, 1, 1), 40800, false}}},
        // The quote stays 4.65 on 2022-01-01; the 加点 alone changes the rate.
        Repriced{"SpreadChangeOnARepricingDayWithoutANewQuote",
                 12,
                 {9800, January, {{on(2022, 1, 1), 8800, true}}},
                 {{on(2022, 1, 1), 55300, true}}},
        Repriced{"SpreadChangeThatKeepsTheRate",
                 12,
                 {9800, January, {{on(2021, 10, 1), 9800, true}}},
                 {}},
        Repriced{"SpreadChangesGivenOutOfOrder",
                 12,
                 {9800, January, {{on(2021, 12, 1), 7800, false}, {on(2021, 10, 1), 8800, true}}},
                 {{on(2021, 10, 1), 55300, true}, {on(2021, 12, 1), 54300, false}}},
        Repriced{"NegativeSpread", 24, {-3000, January, {}}, {{on(2023, 1, 1), 40000, false}}},
        // The last due date, 2022-07-27, is the first anniversary: not listed.
        Repriced{"NothingOnTheLastDueDate", 12, {9800, Anniversary, {}}, {}},
        Repriced{
            "TheDayBeforeTheEnd", 13, {9800, Anniversary, {}}, {{on(2022, 7, 27), 54300, false}}},
        Repriced{
            "SpreadChangeAfterTheEnd", 12, {9800, Anniversary, {{on(2022, 7, 27), 0, false}}}, {}}),
    [](const testing::TestParamInfo<Repriced> &info) { return std::string(info.param.name); });

// 对年对日: a 29 February reprices on 28 February, and on 29 February in a leap year.
TEST(ContractLprTest, AnniversaryOf29FebruaryIsThe29thInALeapYear)
{
    // 60 instalments from 29 March 2024 end in February 2029, which has no 29th, so the last due
    // date is the 28th. That puts the fifth anniversary on the last due date itself.
    const Loan loan{
        10'000'000, 40000, 60, on(2024, 2, 29), on(2024, 3, 29), Method::EqualInstalment, {}};
    // A quote on 29 February 2028 is that year's repricing's own.
    const std::vector<LprQuote> quotes = {
        {on(2024, 1, 1), 40000}, {on(2025, 2, 1), 39000},  {on(2026, 2, 1), 38000},
        {on(2027, 2, 1), 37000}, {on(2028, 2, 28), 36000}, {on(2028, 2, 29), 35000},
        {on(2029, 2, 1), 34000},
    };
    // With a spread of 0 the rates are the quotes themselves, so each expected figure points
    // directly at the quote it was taken from.
    EXPECT_EQ(rateAtDisbursement(loan, {0, Anniversary, {}}, quotes), 40000);
    // The last due date is 2029-02-28: that year's repricing is not listed.
    EXPECT_EQ(changesOf(rateChanges(loan, {0, Anniversary, {}}, quotes)),
              (std::vector<Change>{{on(2025, 2, 28), 39000, false},
                                   {on(2026, 2, 28), 38000, false},
                                   {on(2027, 2, 28), 37000, false},
                                   {on(2028, 2, 29), 35000, false}}));
}

TEST(ContractLprTest, ChangesFeedTheScheduleAsTheyAre)
{
    // The statement's own events: the repricings, a cut of 加点 and a
    // prepayment, all accepted and posted to the end.
    const Loan loan = statementLoan();
    // The spread falls to 6800 on 15 May 2022, inside period 10, with the flag that leaves the
    // current instalment as it is. 46500 + 6800 = 53300 is the rate from that day on.
    const std::vector<RateChange> changes =
        rateChanges(loan, {9800, January, {{on(2022, 5, 15), 6800, true}}}, shippedLpr());
    const std::vector<Prepayment> prepaid = {prepayment(on(2023, 3, 10), 10'000'000)};
    ASSERT_EQ(check(loan, changes, prepaid), std::nullopt);
    const Schedule s = schedule(loan, changes, prepaid);
    EXPECT_EQ(s.totalPrincipal, loan.principal);
    EXPECT_EQ(s.rows.back().balance, 0);
    // The 加点 cut on 15 May is paid from June's instalment on.
    EXPECT_EQ(instalmentOf(s, 10).payment, instalmentOf(s, 9).payment);
    // Periods 9, 10 and 11 are due in April, May and June 2022. May still pays the old amount
    // although its row already shows 53300, since the new rate accrues from the 15th; only June's
    // payment is recomputed.
    EXPECT_LT(instalmentOf(s, 11).payment, instalmentOf(s, 10).payment);
    EXPECT_EQ(instalmentOf(s, 10).rate, 53300);
}

} // namespace
