/*
 * Checks the loan calculation where it goes beyond a fixed-rate plan: rates read from LPR and 公积金
 * tables, repricing days, recurring prepayments and penalties. Most tests take a base loan, change
 * a field or two, derive rate changes from a table, and compare the rows and totals that schedule
 * returns with worked figures. check is the gate before schedule: it returns nothing for valid
 * input and a message otherwise, and the last part pins those messages and the accepted limits.
 * Amounts are in cents, and rates and penalty percentages count 10000 to one per cent.
 */
#include "ContractFixtures.h"
#include "PostingRows.h"
#include "contract/ContractSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// 公积金 rates, the 1-year LPR, 对年对日, recurring prepayments and 违约金.
namespace {

using namespace Contract;
using namespace ContractFixtures;

// Collects pointers into s.rows in posting order. They are valid only while that schedule lives
// and its rows stay put, so pass a named schedule, not a temporary. Some tests rely on getting the
// original rows and compare an address with &s.rows.back().
std::vector<const Posting *> rowsOfKind(const Schedule &s, Kind kind)
{
    std::vector<const Posting *> rows;
    for (const Posting &row : s.rows) {
        if (row.kind == kind)
            rows.push_back(&row);
    }
    return rows;
}

// ---------------------------------------------------------------- the LPR's two tenors

TEST(ContractTenorTest, ShippedTableHasBothTenorsOnEveryRow)
{
    struct Row
    {
        Date published;
        RateUnits oneYear, fiveYear;
    };
    // Each row holds the one-year rate and then the five-year rate: 42500 and 48500 are 4.25 % and
    // 4.85 %. A new row in the shipped table needs one here as well, or the size check fails.
    const Row expected[] = {
        {on(2019, 8, 20), 42500, 48500},  {on(2019, 9, 20), 42000, 48500},
        {on(2019, 11, 20), 41500, 48000}, {on(2020, 2, 20), 40500, 47500},
        {on(2020, 4, 20), 38500, 46500},  {on(2021, 12, 20), 38000, 46500},
        {on(2022, 1, 20), 37000, 46000},  {on(2022, 5, 20), 37000, 44500},
        {on(2022, 8, 22), 36500, 43000},  {on(2023, 6, 20), 35500, 42000},
        {on(2023, 8, 21), 34500, 42000},  {on(2024, 2, 20), 34500, 39500},
        {on(2024, 7, 22), 33500, 38500},  {on(2024, 10, 21), 31000, 36000},
        {on(2025, 5, 20), 30000, 35000},
    };
    const std::vector<LprQuote> &quotes = shippedLpr();
    // Sizes must agree before the loop, which uses one index for both tables. ASSERT stops here
    // rather than reading past the end of expected.
    ASSERT_EQ(quotes.size(), std::size(expected));
    for (std::size_t i = 0; i < quotes.size(); ++i) {
        SCOPED_TRACE(chineseDate(expected[i].published));
        EXPECT_EQ(quotes[i].published, expected[i].published);
        EXPECT_EQ(quotes[i].oneYear, expected[i].oneYear);
        EXPECT_EQ(quotes[i].fiveYear, expected[i].fiveYear);
    }
}

TEST(ContractTenorTest, DefaultTenorIsOneYearUpToSixtyInstalments)
{
    Loan loan;
    // Pairs on both sides of the limit: 60 instalments still count as one-year, 61 already as
    // five-year.
    for (const auto &[periods, tenor] : {std::pair{1, LprTenor::OneYear},
                                         {60, LprTenor::OneYear},
                                         {61, LprTenor::FiveYear},
                                         {360, LprTenor::FiveYear}}) {
        loan.periods = periods;
        EXPECT_EQ(defaultTenor(loan), tenor) << periods;
    }
}

// 300 000 at the 1-year LPR + 50 BP, 60 months.
Loan oneYearLoan()
{
    // The rate is left at 0 because it comes from the quotes: a test that needs a schedule first
    // stores the result of rateAtDisbursement in it.
    return {30'000'000, 0, 60, on(2023, 3, 10), on(2023, 4, 10), Method::EqualInstalment, {}};
}

TEST(ContractTenorTest, OneYearLoanReadsTheOneYearQuotes)
{
    Loan loan = oneYearLoan();
    // The spread of 5000 is 0.50 %. On 2023-03-10 the row of 2022-08-22 is in force, so the rate
    // is 36500 + 5000 = 41500.
    Floating floating{5000, Repricing::EveryJanuaryFirst, {}, LprTenor::OneYear};
    loan.rate = rateAtDisbursement(loan, floating, shippedLpr());
    EXPECT_EQ(loan.rate, 41500);
    const std::vector<RateChange> changes = rateChanges(loan, floating, shippedLpr());
    // Each 1 January takes the latest one-year quote published by then and adds the spread: 34500,
    // 31000 and 30000 become 39500, 36000 and 35000. Quotes that came and went within a year, such
    // as 33500 from July 2024, leave no trace.
    EXPECT_EQ(changesOf(changes),
              (std::vector<Change>{
                  {on(2024, 1, 1), 39500}, {on(2025, 1, 1), 36000}, {on(2026, 1, 1), 35000}}));
    ASSERT_EQ(check(loan, changes, {}), std::nullopt);
    const Schedule s = schedule(loan, changes, {});
    EXPECT_EQ(instalmentOf(s, 1).payment, 554529);
    // 2024-01-10: 21 days at 4.15 %, 9 at 3.95 %.
    const Posting &january = instalmentOf(s, 10);
    EXPECT_EQ(january.date, on(2024, 1, 10));
    EXPECT_EQ(january.payment, 552206);
    EXPECT_EQ(january.principal, 463976);
    EXPECT_EQ(january.interest, 88230);
    ASSERT_EQ(january.segments.size(), 2U);
    // Days are counted with 30-day months, so the two parts add up to 30 although 10 December to
    // 10 January is 31 calendar days. The new rate applies from 1 January itself, which leaves 21
    // days before it and 9 from it on.
    EXPECT_EQ(january.segments[0].days, 21);
    EXPECT_EQ(january.segments[0].rate, 41500);
    EXPECT_EQ(january.segments[1].days, 9);
    EXPECT_EQ(january.segments[1].rate, 39500);

    // The same loan on the 5-year tenor.
    floating.tenor = LprTenor::FiveYear;
    // The rate has to be read again after the tenor changes, since the loan keeps its own copy.
    // The five-year quote in force is 43000, which gives 48000 with the spread.
    loan.rate = rateAtDisbursement(loan, floating, shippedLpr());
    EXPECT_EQ(loan.rate, 48000);
    EXPECT_EQ(instalmentOf(schedule(loan, {}, {}), 1).payment, 563393);
}

// Days on which only one tenor moved reprice only loans on that tenor.
TEST(ContractTenorTest, EachTenorRepricesOnlyWhenItsOwnQuoteMoved)
{
    struct Case
    {
        const char *name;
        Date disbursed;
        LprTenor tenor;
        std::vector<Change> changes;
    };
    // With a spread of 0 the expected changes are the bare quotes. An empty list means that the 1
    // January in the term found the rate unchanged, and such a day must not produce a change: the
    // five-year quote is 46500 both on 2021-06-01 and on 2022-01-01.
    const Case cases[] = {
        // 2021-12-20 moved only the 1-year quote; 4.60 came on 2022-01-20.
        {"1-year over 2021-12-20", on(2021, 6, 1), LprTenor::OneYear, {{on(2022, 1, 1), 38000}}},
        {"5-year over 2021-12-20", on(2021, 6, 1), LprTenor::FiveYear, {}},
        // 2023-08-21 moved only the 1-year.
        {"1-year over 2023-08-21", on(2023, 7, 1), LprTenor::OneYear, {{on(2024, 1, 1), 34500}}},
        {"5-year over 2023-08-21", on(2023, 7, 1), LprTenor::FiveYear, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Twelve instalments starting 30 days after disbursement span a single 1 January, so a
        // case can have one change at most. The rate of 0 does no harm, because the changes come
        // from the quotes.
        const Loan loan{10'000'000,
                        0,
                        12,
                        c.disbursed,
                        Date{std::chrono::sys_days{c.disbursed} + std::chrono::days{30}},
                        Method::EqualInstalment,
                        {}};
        const Floating floating{0, Repricing::EveryJanuaryFirst, {}, c.tenor};
        EXPECT_EQ(changesOf(rateChanges(loan, floating, shippedLpr())), c.changes);
    }
    // 2019-09-20 moved only the 1-year quote: the 放款日's rate shows it.
    Loan loan = oneYearLoan();
    // A quote counts from its own day of publication: on 2019-09-19 the one-year rate is still
    // 42500, and on the 20th it is 42000. The same loan is read on both tenors, so it is the tenor
    // in Floating that picks the column, not the number of instalments.
    for (const auto &[disbursed, oneYear, fiveYear] :
         {std::tuple{on(2019, 9, 19), 42500, 48500}, {on(2019, 9, 20), 42000, 48500}}) {
        loan.disbursed = disbursed;
        EXPECT_EQ(rateAtDisbursement(loan, {0, {}, {}, LprTenor::OneYear}, shippedLpr()), oneYear);
        EXPECT_EQ(rateAtDisbursement(loan, {0, {}, {}, LprTenor::FiveYear}, shippedLpr()),
                  fiveYear);
    }
}

// A clerk's quote list may lack a tenor's later rows: the last row in force
// on the day counts, whatever its date order in the list.
TEST(ContractTenorTest, QuotesGivenOutOfOrderReadByDate)
{
    // Braces for an LprQuote give the five-year rate before the one-year rate, the reverse of the
    // local Row used for the shipped table. On 2023-03-10 the 2022 row is in force although it is
    // listed last, so the one-year result is 35000 + 100 and the five-year result 45000 + 100.
    // Taking the first or last row by position would work only by chance.
    const std::vector<LprQuote> quotes = {{on(2024, 1, 1), 40000, 30000},
                                          {on(2020, 1, 1), 50000, 45000},
                                          {on(2022, 1, 1), 45000, 35000}};
    Loan loan = oneYearLoan();
    loan.disbursed = on(2023, 3, 10);
    EXPECT_EQ(rateAtDisbursement(loan, {100, {}, {}, LprTenor::OneYear}, quotes), 35100);
    EXPECT_EQ(rateAtDisbursement(loan, {100, {}, {}, LprTenor::FiveYear}, quotes), 45100);
}

// ---------------------------------------------------------------- 对年对日

TEST(ContractAnniversaryTest, TheDayOfTheYearOrTheMonthsLast)
{
    struct Case
    {
        const char *name;
        Date disbursed;
        std::vector<Date> days;
    };
    // The day is worked out from the disbursement date, not from the previous anniversary: a loan
    // of 29 February falls back to the 28th in common years and returns to the 29th in 2024. A
    // loan of the 28th does not move to the month's end in a leap year.
    const Case cases[] = {
        {"29 February: 29 February in a leap year",
         on(2020, 2, 29),
         {on(2021, 2, 28), on(2022, 2, 28), on(2023, 2, 28), on(2024, 2, 29), on(2025, 2, 28)}},
        {"28 February stays on the 28th",
         on(2023, 2, 28),
         {on(2024, 2, 28), on(2025, 2, 28), on(2026, 2, 28), on(2027, 2, 28), on(2028, 2, 28)}},
        {"31 July",
         on(2021, 7, 31),
         {on(2022, 7, 31), on(2023, 7, 31), on(2024, 7, 31), on(2025, 7, 31), on(2026, 7, 31)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A quote a day before each anniversary, a fen apart, shows each
        // repricing day by the change it brings.
        std::vector<LprQuote> quotes = {{on(2000, 1, 1), 50000, 50000}};
        // The rates fall from 49000 by 100 with each anniversary, so no two neighbouring quotes
        // are equal. Two equal ones would hide a repricing day, since an unchanged rate yields no
        // change.
        for (std::size_t k = 0; k < c.days.size(); ++k) {
            const Date before{std::chrono::sys_days{c.days[k]} - std::chrono::days{1}};
            quotes.push_back({before, static_cast<RateUnits>(49000 - 100 * k),
                              static_cast<RateUnits>(49000 - 100 * k)});
        }
        const Date due{std::chrono::sys_days{c.disbursed} + std::chrono::days{31}};
        // Six years of instalments reach beyond the fifth anniversary. After the fifth quote
        // nothing moves any more, so the list ends there.
        const Loan loan{10'000'000, 0, 72, c.disbursed, due, Method::EqualInstalment, {}};
        std::vector<Date> repriced;
        for (const RateChange &change :
             rateChanges(loan, {0, Repricing::EveryAnniversary, {}, LprTenor::FiveYear}, quotes))
            repriced.push_back(change.effective);
        EXPECT_EQ(repriced, c.days);
    }
}

// ---------------------------------------------------------------- 公积金

// 500 000, 首套, 360 months of 等额本息 from 2024-03-15.
Loan fundLoan()
{
    // Here too the rate is 0 until a test fills it in, this time from the fund table.
    return {50'000'000, 0, 360, on(2024, 3, 15), on(2024, 4, 15), Method::EqualInstalment, {}};
}

TEST(ContractFundTest, FirstHomeLoanRepricedEveryJanuaryFirst)
{
    Loan loan = fundLoan();
    const std::optional<RateUnits> rate = fundRateAtDisbursement(loan, {}, shippedFundRates());
    // This also proves that the optional holds a value before the next line dereferences it: a
    // loan from before the first row of the table has no rate.
    ASSERT_EQ(rate, 31000);
    loan.rate = *rate;
    const std::vector<RateChange> changes = fundRateChanges(loan, {}, shippedFundRates());
    EXPECT_EQ(changesOf(changes),
              (std::vector<Change>{{on(2025, 1, 1), 28500}, {on(2026, 1, 1), 26000}}));
    ASSERT_EQ(check(loan, changes, {}), std::nullopt);
    const Schedule s = schedule(loan, changes, {});
    // The four figures are payment, principal, interest and balance: 84343 + 129166 = 213509, and
    // 50,000,000 less 84343 leaves 49,915,657.
    EXPECT_EQ(figuresOf(instalmentOf(s, 1)), (Figures{213509, 84343, 129166, 49915657}));
    const Posting &jan2025 = instalmentOf(s, 10);
    EXPECT_EQ(jan2025.date, on(2025, 1, 15));
    EXPECT_EQ(figuresOf(jan2025), (Figures{206917, 84518, 122399, 49148509}));
    ASSERT_EQ(jan2025.segments.size(), 2U);
    // From 15 December to 1 January is 16 days with 30-day months, and 14 remain at the new rate.
    // The repricing lowers this very instalment, from 213509 to 206917, and not just the one after
    // it.
    EXPECT_EQ(jan2025.segments[0].days, 16);
    EXPECT_EQ(jan2025.segments[0].rate, 31000);
    EXPECT_EQ(jan2025.segments[1].days, 14);
    EXPECT_EQ(jan2025.segments[1].rate, 28500);
    const Posting &jan2026 = instalmentOf(s, 22);
    EXPECT_EQ(jan2026.date, on(2026, 1, 15));
    EXPECT_EQ(figuresOf(jan2026), (Figures{200652, 90989, 109663, 48053572}));
}

TEST(ContractFundTest, RateByHomeTermAndDay)
{
    struct Case
    {
        const char *name;
        bool secondHome;
        int periods;
        Date disbursed;
        std::optional<RateUnits> rate;
    };
    // Sixty instalments still take the column for up to five years, and 61 take the other. A row
    // is in force from its own date, as 2024-05-17 and 2024-05-18 show. Before the earliest row,
    // 2015-08-26, the result is empty instead of falling back on that row.
    const Case cases[] = {
        {"首套 over five years", false, 360, on(2024, 3, 15), 31000},
        {"首套 up to five years", false, 60, on(2024, 3, 15), 26000},
        {"二套 up to five years", true, 60, on(2024, 3, 15), 30250},
        {"二套 over five years", true, 61, on(2024, 3, 15), 35750},
        {"on the row's own day", false, 360, on(2024, 5, 18), 28500},
        {"the day before", false, 360, on(2024, 5, 17), 31000},
        {"the first row", true, 120, on(2015, 8, 26), 35750},
        {"before the first row", false, 360, on(2015, 8, 25), std::nullopt},
        {"the last row", false, 360, on(2026, 6, 1), 26000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = fundLoan();
        loan.periods = c.periods;
        loan.disbursed = c.disbursed;
        EXPECT_EQ(fundRateAtDisbursement(loan, {c.secondHome}, shippedFundRates()), c.rate);
    }
}

TEST(ContractFundTest, ChangesOnlyOnJanuaryFirstsWhereTheRateMoves)
{
    struct Case
    {
        const char *name;
        bool secondHome;
        int periods;
        Date disbursed;
        std::vector<Change> changes;
    };
    // A fund loan of twelve instalments keeps its rate even though its term crosses 2025-01-01
    // after the rates fell in May 2024, while the LPR loans of twelve instalments above are
    // repriced. A rate row takes effect on the following 1 January, and only where the loan's own
    // column moved: the second-home loan has no entry for 2023.
    const Case cases[] = {
        {"twelve instalments keep the rate", false, 12, on(2024, 3, 15), {}},
        // 2025-01-15 is its last due date; 2025-01-01 comes before it.
        {"thirteen are repriced", false, 13, on(2024, 1, 15), {{on(2025, 1, 1), 23500}}},
        // The 2022-10-01 row moved only the 首套 rates.
        {"二套 over 2022-10-01",
         true,
         360,
         on(2022, 3, 1),
         {{on(2025, 1, 1), 33250}, {on(2026, 1, 1), 30750}}},
        {"首套 over 2022-10-01",
         false,
         360,
         on(2022, 3, 1),
         {{on(2023, 1, 1), 31000}, {on(2025, 1, 1), 28500}, {on(2026, 1, 1), 26000}}},
        // The term decides the column, not the time left.
        {"up to five years to the end",
         false,
         60,
         on(2022, 3, 1),
         {{on(2023, 1, 1), 26000}, {on(2025, 1, 1), 23500}, {on(2026, 1, 1), 21000}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = fundLoan();
        loan.periods = c.periods;
        loan.disbursed = c.disbursed;
        // The first due date has to move with the disbursement date. Otherwise a case from 2022
        // would keep the due date of 2024 from fundLoan.
        loan.firstDue = Date{std::chrono::sys_days{c.disbursed} + std::chrono::days{31}};
        EXPECT_EQ(changesOf(fundRateChanges(loan, {c.secondHome}, shippedFundRates())), c.changes);
    }
}

TEST(ContractFundTest, ClerksRowsTakeTheirPlaceByDate)
{
    // A copy, so the added row does not reach the shipped table that the other tests read.
    std::vector<FundRate> rows = shippedFundRates();
    // Given out of order, as a clerk's additions may be merged.
    rows.insert(rows.begin(), {on(2026, 3, 1), 20000, 25000, 24000, 29000});
    Loan loan = fundLoan();
    // The row of 2026-03-01 is found by its date although it stands first. It takes effect on the
    // next 1 January, in 2027, and gives 25000, the value in its column for a first home over more
    // than five years.
    EXPECT_EQ(changesOf(fundRateChanges(loan, {}, rows)),
              (std::vector<Change>{
                  {on(2025, 1, 1), 28500}, {on(2026, 1, 1), 26000}, {on(2027, 1, 1), 25000}}));
}

// ---------------------------------------------------------------- recurring prepayments

// 1 000 000 at 3.50 %, 360 months from 2025-01-10.
Loan millionLoan()
{
    return {100'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), Method::EqualInstalment, {}};
}

TEST(ContractRecurringTest, HundredThousandEveryYearPaysTheLoanOffAfterNinetySixInstalments)
{
    const Loan loan = millionLoan();
    // Extras holds the recurring series first and the penalty second; the empty braces at the end
    // leave the penalty at its defaults. A series gives its first day, the months between, the
    // count, the amount in cents and how the plan is adjusted.
    const Extras extras{
        {{on(2026, 1, 10), 12, 10, 10'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest}},
        {}};
    ASSERT_EQ(check(loan, {}, {}, extras), std::nullopt);
    const Schedule s = schedule(loan, {}, {}, extras);
    const std::vector<const Posting *> prepaid = rowsOfKind(s, Kind::Prepayment);
    // Ten are ordered but seven post in full, from 2026 to 2032. The eighth, on 2033-01-10, meets
    // a balance of 18,940.00, which is less than its 100,000.00, so it becomes the pay-off and the
    // last two do not happen.
    ASSERT_EQ(prepaid.size(), 7U);
    for (std::size_t k = 0; k < prepaid.size(); ++k) {
        EXPECT_EQ(prepaid[k]->date, on(2026 + static_cast<int>(k), 1, 10));
        EXPECT_EQ(prepaid[k]->payment, 10'000'000);
    }
    const std::vector<const Posting *> payOff = rowsOfKind(s, Kind::PayOff);
    ASSERT_EQ(payOff.size(), 1U);
    EXPECT_EQ(payOff[0]->date, on(2033, 1, 10));
    EXPECT_EQ(payOff[0]->payment, 1'894'000);
    // The 96th instalment falls on the same day and has already settled the interest, so the
    // pay-off repays principal alone. It is numbered as the period after that instalment, 97.
    EXPECT_EQ(payOff[0]->interest, 0);
    EXPECT_EQ(payOff[0]->period, 97);
    EXPECT_EQ(&s.rows.back(), payOff[0]);
    EXPECT_EQ(rowsOfKind(s, Kind::Instalment).size(), 96U);
    EXPECT_EQ(s.totalInterest, 15'002'320);
    EXPECT_EQ(s.totalPrincipal, loan.principal);
    // For comparison, the same loan without prepayments: 616,560.00 in interest against
    // 150,023.20.
    EXPECT_EQ(schedule(loan, {}, {}).totalInterest, 61'656'000);
}

TEST(ContractRecurringTest, EmptyExtrasChangeNothing)
{
    const Loan loan = millionLoan();
    const std::vector<RateChange> changes = {{on(2026, 3, 1), 30000, false, {}}};
    const std::vector<Prepayment> prepaid = {{on(2027, 5, 3), 5'000'000, {}, {}}};
    // One schedule comes from the call without extras and the other from a default Extras. Rows,
    // problems and penalties must agree, so callers that know nothing of extras get the same plan.
    const Schedule plain = schedule(loan, changes, prepaid);
    const Schedule extra = schedule(loan, changes, prepaid, Extras{});
    ASSERT_EQ(plain.rows.size(), extra.rows.size());
    for (std::size_t i = 0; i < plain.rows.size(); ++i)
        EXPECT_EQ(figuresOf(plain.rows[i]), figuresOf(extra.rows[i])) << i;
    EXPECT_EQ(extra.totalPenalty, 0);
    EXPECT_EQ(check(loan, changes, prepaid), check(loan, changes, prepaid, Extras{}));
}

// The k-th falls k·everyMonths months on, on the first one's day or the
// month's last; none on or after the last due date.
TEST(ContractRecurringTest, DaysFollowTheFirstOnesDayOfMonth)
{
    struct Case
    {
        const char *name;
        Date first;
        int everyMonths, count, periods;
        std::vector<Date> days;
    };
    // Each day is counted from the first one, not from the one before: a series from 31 January
    // goes to 28 February and then back to 31 March. Days on or after the last due date are
    // dropped without an error, so a count that outlasts the loan is valid input.
    const Case cases[] = {
        {"31st every month",
         on(2025, 1, 31),
         1,
         4,
         360,
         {on(2025, 1, 31), on(2025, 2, 28), on(2025, 3, 31), on(2025, 4, 30)}},
        {"29 February every year",
         on(2028, 2, 29),
         12,
         3,
         360,
         {on(2028, 2, 29), on(2029, 2, 28), on(2030, 2, 28)}},
        {"every six months",
         on(2025, 8, 20),
         6,
         3,
         360,
         {on(2025, 8, 20), on(2026, 2, 20), on(2026, 8, 20)}},
        // The last due date is 2026-01-10: the one falling on it is dropped.
        {"none on the last due date", on(2025, 7, 10), 6, 5, 12, {on(2025, 7, 10)}},
        {"none after it", on(2025, 3, 1), 120, 5, 24, {on(2025, 3, 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = millionLoan();
        // The number of instalments sets the last due date, which is what cuts the series short in
        // the last two cases: twelve from 2025-02-10 end on 2026-01-10.
        loan.periods = c.periods;
        // Small amounts, so that none pays the loan off.
        const Extras extras{{{c.first, c.everyMonths, c.count, 100, Adjust::LowerInstalment,
                              Recompute::FromPeriodStart}},
                            {}};
        ASSERT_EQ(check(loan, {}, {}, extras), std::nullopt);
        const Schedule s = schedule(loan, {}, {}, extras);
        std::vector<Date> days;
        for (const Posting *row : rowsOfKind(s, Kind::Prepayment))
            days.push_back(row->date);
        EXPECT_EQ(days, c.days);
    }
}

TEST(ContractRecurringTest, OnOneDayOneOffsPostFirstThenRecurringInTheOrderGiven)
{
    const Loan loan = millionLoan();
    const Date day = on(2026, 5, 20);
    // The amounts differ so that each posting can be recognised by its payment alone.
    const std::vector<Prepayment> oneOffs = {
        {day, 300, Adjust::LowerInstalment, Recompute::WithPeriodInterest},
        {day, 400, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
    // The second series began a year earlier and reaches the shared day with its second payment,
    // yet it posts after the first one. Position in the list decides, not the starting date, which
    // gives 300, 400, 200, 100.
    const Extras extras{
        {{day, 12, 2, 200, Adjust::LowerInstalment, Recompute::WithPeriodInterest},
         {on(2025, 5, 20), 12, 3, 100, Adjust::LowerInstalment, Recompute::WithPeriodInterest}},
        {}};
    ASSERT_EQ(check(loan, {}, oneOffs, extras), std::nullopt);
    const Schedule s = schedule(loan, {}, oneOffs, extras);
    std::vector<Cents> onTheDay;
    for (const Posting *row : rowsOfKind(s, Kind::Prepayment)) {
        if (row->date == day)
            onTheDay.push_back(row->payment);
    }
    EXPECT_EQ(onTheDay, (std::vector<Cents>{300, 400, 200, 100}));
}

TEST(ContractRecurringTest, OneAtLeastTheBalancePaysItOffAndEndsTheSeries)
{
    struct Case
    {
        const char *name;
        std::vector<Prepayment> oneOffs;
        Cents amount;
        Date payOff;
        Cents repaid; // the 结清's principal
    };
    // 100 000 at 3.50 % over 12 months from 2025-01-10, 9000 a month.
    const Case cases[] = {
        {"the balance exactly", {}, 5'000'000, on(2025, 7, 1), 0},
        {"more than the balance", {}, 9'000'000, on(2025, 4, 1), 0},
        // The one-off on the same day posts first and leaves less.
        {"after that day's one-off",
         {{on(2025, 7, 1), 2'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}},
         4'000'000,
         on(2025, 7, 1),
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan = millionLoan();
        loan.principal = 10'000'000;
        loan.periods = 12;
        // The series falls on 1 April, 1 July and 1 October. With 50,000.00 each time, April
        // leaves a balance that the July payment covers, so the loan ends there and October is not
        // posted. With 90,000.00 the loan already ends in April.
        const Extras extras{
            {{on(2025, 4, 1), 3, 3, c.amount, Adjust::LowerInstalment, Recompute::FromPeriodStart}},
            {}};
        ASSERT_EQ(check(loan, {}, c.oneOffs, extras), std::nullopt);
        const Schedule s = schedule(loan, {}, c.oneOffs, extras);
        const std::vector<const Posting *> payOff = rowsOfKind(s, Kind::PayOff);
        ASSERT_EQ(payOff.size(), 1U);
        EXPECT_EQ(payOff[0], &s.rows.back());
        EXPECT_EQ(payOff[0]->date, c.payOff);
        EXPECT_EQ(payOff[0]->balance, 0);
        // The ordered amount is an upper bound: a pay-off takes what is still owed, not the full
        // sum. Together with the check on totalPrincipal this shows that nothing is repaid twice.
        EXPECT_LE(payOff[0]->principal, c.amount);
        EXPECT_EQ(s.totalPrincipal, loan.principal);
    }
}

TEST(ContractRecurringTest, OneOffAfterARecurringPayOffIsRefused)
{
    const Loan loan = millionLoan();
    const Extras extras{
        {{on(2026, 1, 10), 12, 10, 10'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest}},
        {}};
    const std::vector<Prepayment> late = {
        {on(2034, 3, 1), 100, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
    // To refuse this, check has to find out when the series clears the loan, since 2033-01-10
    // appears nowhere in the input. The message names both the late prepayment and the day the
    // loan was paid off.
    const std::optional<std::string> problem = check(loan, {}, late, extras);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("2034年3月1日 的提前还款在贷款还清之后"), std::string::npos)
        << *problem;
    EXPECT_NE(problem->find("2033年1月10日"), std::string::npos) << *problem;
}

// ---------------------------------------------------------------- 违约金

TEST(ContractPenaltyTest, ChargedOnThePrincipalRepaid)
{
    using K = Penalty::Kind;
    struct Case
    {
        const char *name;
        Penalty penalty;
        Cents charged;
    };
    // A penalty lists its kind, percentage, months of interest, time limit in months and minimum.
    // One month's interest on 200,000.00 at 3.50 % is 583.33. Two months give 1166.67, not twice
    // 583.33, so rounding comes after the multiplication. A limit of 0 means no limit, as the
    // first cases show. A minimum lifts a smaller charge, even one of 0 %, but has no effect under
    // None.
    const Case cases[] = {
        {"1 % of the amount", {K::PercentOfAmount, 10000, 0, 0, 0}, 200000},
        {"one month's interest", {K::MonthsOfInterest, 0, 1, 0, 0}, 58333},
        {"two months' interest", {K::MonthsOfInterest, 0, 2, 0, 0}, 116667},
        {"at least the minimum", {K::PercentOfAmount, 10000, 0, 0, 300000}, 300000},
        {"a minimum below the charge", {K::MonthsOfInterest, 0, 1, 0, 58332}, 58333},
        {"0 % and no minimum", {K::PercentOfAmount, 0, 0, 0, 0}, 0},
        {"0 % with a minimum", {K::PercentOfAmount, 0, 0, 0, 5000}, 5000},
        {"None whatever the fields", {K::None, 10000, 3, 0, 99999}, 0},
        // Within 12 months of 2025-01-10: 2026-01-10 is not before it.
        {"on the day the limit ends", {K::PercentOfAmount, 10000, 0, 12, 0}, 0},
        {"the day before", {K::PercentOfAmount, 10000, 0, 13, 0}, 200000},
    };
    const Loan loan = millionLoan();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Prepayment> prepaid = {
            {on(2026, 1, 10), 20'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
        const Extras extras{{}, c.penalty};
        ASSERT_EQ(check(loan, {}, prepaid, extras), std::nullopt);
        const Schedule s = schedule(loan, {}, prepaid, extras);
        const std::vector<const Posting *> rows = rowsOfKind(s, Kind::Prepayment);
        ASSERT_EQ(rows.size(), 1U);
        // The penalty has its own field and total. It is not part of the row's payment or of
        // totalPaid, so anyone who needs the cash due that day must add the two.
        EXPECT_EQ(rows[0]->penalty, c.charged);
        EXPECT_EQ(rows[0]->payment, 20'000'000);
        EXPECT_EQ(s.totalPenalty, c.charged);
        // It changes nothing else.
        const Schedule without = schedule(loan, {}, prepaid);
        // Equal sizes are needed before the loop indexes both schedules with i.
        ASSERT_EQ(s.rows.size(), without.rows.size());
        for (std::size_t i = 0; i < s.rows.size(); ++i)
            EXPECT_EQ(figuresOf(s.rows[i]), figuresOf(without.rows[i])) << i;
        EXPECT_EQ(s.totalPaid, without.totalPaid);
    }
}

TEST(ContractPenaltyTest, HalfAFenRoundsUp)
{
    const Loan loan = millionLoan();
    const Extras extras{{}, {Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0}};
    // One per cent of 49 cents is 0.49 and becomes 0, while 50 cents give exactly one half and
    // become 1. The pair 149 and 150 shows the same step one cent higher.
    for (const auto &[amount, charged] : {std::pair{Cents{49}, Cents{0}},
                                          {Cents{50}, Cents{1}},
                                          {Cents{149}, Cents{1}},
                                          {Cents{150}, Cents{2}}}) {
        const std::vector<Prepayment> prepaid = {
            {on(2025, 6, 1), amount, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
        const Schedule s = schedule(loan, {}, prepaid, extras);
        // at(0) throws if no prepayment was posted, so the test fails there instead of reading
        // beyond an empty vector.
        EXPECT_EQ(rowsOfKind(s, Kind::Prepayment).at(0)->penalty, charged) << amount;
    }
}

// A limit of one month from 2025-01-31 ends on 2025-02-28, the month's last day.
TEST(ContractPenaltyTest, LimitEndsOnTheDisbursementsDayOfMonth)
{
    Loan loan = millionLoan();
    loan.disbursed = on(2025, 1, 31);
    loan.firstDue = on(2025, 2, 28);
    const Penalty penalty{Penalty::Kind::PercentOfAmount, 10000, 0, 1, 0};
    // The day on which the limit ends is already free of charge: 1 % of 1,000.00 is due on 27
    // February and nothing on the 28th. February has no 31st, so the month's end stands in for it.
    for (const auto &[day, charged] :
         {std::pair{on(2025, 2, 27), Cents{1000}}, {on(2025, 2, 28), Cents{0}}}) {
        const std::vector<Prepayment> prepaid = {
            {day, 100'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
        const Schedule s = schedule(loan, {}, prepaid, {{}, penalty});
        EXPECT_EQ(rowsOfKind(s, Kind::Prepayment).at(0)->penalty, charged) << chineseDate(day);
    }
}

TEST(ContractPenaltyTest, MonthsOfInterestAtTheRateAfterThatDaysChanges)
{
    const Loan loan = millionLoan();
    const Date day = on(2026, 6, 1);
    // The rate falls on the very day of the prepayment. The change has to be applied first,
    // otherwise the month's interest would be taken at 3.50 % and come to 58333.
    const std::vector<RateChange> changes = {{day, 24000, false, Recompute::FromPeriodStart}};
    const std::vector<Prepayment> prepaid = {
        {day, 20'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
    const Schedule s =
        schedule(loan, changes, prepaid, {{}, {Penalty::Kind::MonthsOfInterest, 0, 1, 0, 0}});
    // 200 000 × 2.40 % ÷ 12.
    EXPECT_EQ(rowsOfKind(s, Kind::Prepayment).at(0)->penalty, 40000);
}

TEST(ContractPenaltyTest, PayOffIsChargedOnTheBalanceItRepays)
{
    const Loan loan = millionLoan();
    const Extras extras{{}, {Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0}};
    // An amount of nullopt asks for the whole balance to be repaid, so the second entry becomes
    // the pay-off and the principal it repays is known only from the schedule.
    const std::vector<Prepayment> prepaid = {
        {on(2026, 1, 10), 20'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest},
        {on(2026, 2, 3), std::nullopt, Adjust::LowerInstalment, Recompute::WithPeriodInterest}};
    const Schedule s = schedule(loan, {}, prepaid, extras);
    const Posting &payOff = *rowsOfKind(s, Kind::PayOff).at(0);
    // One per cent in whole cents with halves rounded up: adding 50 before the division does the
    // rounding. The base is the principal, without the interest paid on the same day.
    EXPECT_EQ(payOff.penalty, (payOff.principal + 50) / 100);
    EXPECT_EQ(payOff.payment, payOff.principal + payOff.interest);
    EXPECT_EQ(s.totalPenalty, 200000 + payOff.penalty);
    Cents paid = 0;
    for (const Posting &row : s.rows) {
        paid += row.payment;
        // Instalments carry no penalty. The sum of the payments must equal totalPaid, which
        // confirms that penalties are kept out of it.
        if (row.kind == Kind::Instalment) {
            EXPECT_EQ(row.penalty, 0);
        }
    }
    EXPECT_EQ(s.totalPaid, paid);

    // A recurring one that pays the loan off is charged on what it repays.
    const Extras recurring{
        {{on(2026, 1, 10), 12, 10, 10'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest}},
        {Penalty::Kind::PercentOfAmount, 10000, 0, 0, 0}};
    const Schedule r = schedule(loan, {}, {}, recurring);
    EXPECT_EQ(r.rows.back().kind, Kind::PayOff);
    // One per cent of the 1,894,000 cents repaid, not of the 10,000,000 ordered. The seven full
    // prepayments before it are charged 100000 each.
    EXPECT_EQ(r.rows.back().penalty, 18940);
    EXPECT_EQ(r.totalPenalty, 7 * 100000 + 18940);
}

// ---------------------------------------------------------------- refusals

struct Refusal
{
    // Also becomes part of the generated test's name, so it has to be unique within the table and
    // made of letters, digits or underscores.
    const char *name;
    Extras extras;
    std::vector<std::string> words; // each must appear in the message
};

// GoogleTest finds this function through the namespace of Refusal and prints the name for a
// failing case instead of a dump of the object's bytes. It has to stay in the same namespace as
// the type.
void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

class ContractExtrasRefusalTest : public testing::TestWithParam<Refusal>
{};

// Each case is checked against the loan of 2025-01-10 with its last due date on 2055-01-10. The
// words are looked for one by one, so the rest of a message may be reworded without breaking the
// test.
TEST_P(ContractExtrasRefusalTest, NamesTheFieldOrEventAndWhatToCorrect)
{
    const Refusal &r = GetParam();
    const std::optional<std::string> problem = check(millionLoan(), {}, {}, r.extras);
    // Without a message there is nothing to search, so the test ends here before problem is
    // dereferenced.
    ASSERT_TRUE(problem);
    for (const std::string &word : r.words)
        EXPECT_NE(problem->find(word), std::string::npos) << *problem << " lacks " << word;
    EXPECT_NE(problem->find("！"), std::string::npos) << *problem;
}

// Builds a series that millionLoan accepts and then lets the caller alter it, so a refusal can be
// put down to the altered field. The parameter is a plain function pointer: a lambda passed here
// must not capture anything.
RecurringPrepayment yearly(void (*change)(RecurringPrepayment &) = nullptr)
{
    RecurringPrepayment r{
        on(2026, 1, 10), 12, 5, 1'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest};
    if (change)
        change(r);
    return r;
}

// Fills in a valid percentage of 1 % and one month of interest whatever the kind, then applies the
// change. Because both fields start out valid, a case that spoils one of them tests that field
// alone.
Extras penalised(Penalty::Kind kind, void (*change)(Penalty &))
{
    Extras extras;
    extras.penalty.kind = kind;
    extras.penalty.percent = 10000;
    extras.penalty.months = 1;
    change(extras.penalty);
    return extras;
}

using PK = Penalty::Kind;
// How a message refers to the series built by yearly, by its first day. Cases that move the first
// day spell out their own text.
const char *const Series = "2026年1月10日起的定期提前还款";

// Most numeric cases sit one step outside the range, such as 121 months, a count of 1000 or a
// percentage of 1'000'001, where 1'000'000 is 100 %. The first day must lie strictly between
// disbursement and the last due date, so both of those days are refused. A first day that does not
// exist, 30 February, cannot identify its series, so that message counts instead and speaks of the
// second one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContractExtrasRefusalTest,
    testing::Values(
        Refusal{"EveryZeroMonths",
                {{yearly([](RecurringPrepayment &r) { r.everyMonths = 0; })}, {}},
                {Series, "间隔月数", "1～120"}},
        Refusal{"EveryMonthsTooMany",
                {{yearly([](RecurringPrepayment &r) { r.everyMonths = 121; })}, {}},
                {Series, "间隔月数"}},
        Refusal{"CountZero",
                {{yearly([](RecurringPrepayment &r) { r.count = 0; })}, {}},
                {Series, "次数", "1～999"}},
        Refusal{"CountTooMany",
                {{yearly([](RecurringPrepayment &r) { r.count = 1000; })}, {}},
                {Series, "次数"}},
        Refusal{"AmountZero",
                {{yearly([](RecurringPrepayment &r) { r.amount = 0; })}, {}},
                {Series, "金额"}},
        Refusal{"AmountNegative",
                {{yearly([](RecurringPrepayment &r) { r.amount = -100; })}, {}},
                {Series, "金额"}},
        Refusal{"FirstOnDisbursement",
                {{yearly([](RecurringPrepayment &r) { r.first = on(2025, 1, 10); })}, {}},
                {"2025年1月10日起的定期提前还款", "首次日期", "放款日"}},
        Refusal{"FirstBeforeDisbursement",
                {{yearly([](RecurringPrepayment &r) { r.first = on(2024, 6, 1); })}, {}},
                {"2024年6月1日起的定期提前还款", "放款日"}},
        Refusal{"FirstOnTheLastDueDate",
                {{yearly([](RecurringPrepayment &r) { r.first = on(2055, 1, 10); })}, {}},
                {"2055年1月10日起的定期提前还款", "最后一期还款日", "2055年1月10日"}},
        Refusal{"FirstNotADate",
                {{yearly(), yearly([](RecurringPrepayment &r) { r.first = on(2026, 2, 30); })}, {}},
                {"第2笔定期提前还款", "首次日期"}},
        Refusal{"OptionUnknown",
                {{yearly([](RecurringPrepayment &r) { r.adjust = static_cast<Adjust>(5); })}, {}},
                {Series}},
        Refusal{"PercentNegative",
                penalised(PK::PercentOfAmount, [](Penalty &p) { p.percent = -1; }),
                {"违约金", "百分比"}},
        Refusal{"PercentAboveAHundred",
                penalised(PK::PercentOfAmount, [](Penalty &p) { p.percent = 1'000'001; }),
                {"违约金", "百分比", "0～100%"}},
        Refusal{"MonthsZero",
                penalised(PK::MonthsOfInterest, [](Penalty &p) { p.months = 0; }),
                {"违约金", "月数", "1～24"}},
        Refusal{"MonthsTooMany",
                penalised(PK::MonthsOfInterest, [](Penalty &p) { p.months = 25; }),
                {"违约金", "月数"}},
        Refusal{"WithinMonthsNegative",
                penalised(PK::PercentOfAmount, [](Penalty &p) { p.onlyWithinMonths = -1; }),
                {"违约金", "收取期限", "0～999"}},
        Refusal{"WithinMonthsTooMany",
                penalised(PK::MonthsOfInterest, [](Penalty &p) { p.onlyWithinMonths = 1000; }),
                {"违约金", "收取期限"}},
        Refusal{"MinimumNegative",
                penalised(PK::PercentOfAmount, [](Penalty &p) { p.minimum = -1; }),
                {"违约金", "最低金额"}},
        Refusal{"KindUnknown",
                penalised(static_cast<PK>(9), [](Penalty &) {}),
                {"违约金", "收取方式"}}),
    [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

// Each field is read only under its own kind.
TEST(ContractExtrasCheckTest, AcceptsTheEdgesAndFieldsOfAnotherKind)
{
    struct Case
    {
        const char *name;
        Extras extras;
    };
    // The counterpart of the refusals: values on the limits themselves, and invalid values in
    // fields that the chosen kind does not read. A percentage of -5 is refused under
    // PercentOfAmount but ignored under MonthsOfInterest and None.
    const Case cases[] = {
        {"months ignored by a percentage", penalised(PK::PercentOfAmount,
                                                     [](Penalty &p) {
                                                         p.months = 0;
                                                         p.percent = 1'000'000;
                                                     })},
        {"percent ignored by months of interest", penalised(PK::MonthsOfInterest,
                                                            [](Penalty &p) {
                                                                p.percent = -5;
                                                                p.months = 24;
                                                            })},
        {"None reads neither", penalised(PK::None,
                                         [](Penalty &p) {
                                             p.percent = -5;
                                             p.months = 99;
                                         })},
        {"limit of 999 months",
         penalised(PK::PercentOfAmount, [](Penalty &p) { p.onlyWithinMonths = 999; })},
        {"every month, 999 times",
         {{yearly([](RecurringPrepayment &r) {
              // A payment each month for 999 months goes far beyond the 360 instalments. That is
              // accepted, because the days past the end are dropped, and at one cent each the
              // payments do not clear the loan early.
              r.everyMonths = 1;
              r.count = 999;
              r.amount = 1;
          })},
          {}}},
        {"every 120 months", {{yearly([](RecurringPrepayment &r) { r.everyMonths = 120; })}, {}}},
        {"the day after disbursement",
         {{yearly([](RecurringPrepayment &r) { r.first = on(2025, 1, 11); })}, {}}},
        {"the day before the last due date",
         {{yearly([](RecurringPrepayment &r) { r.first = on(2055, 1, 9); })}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(millionLoan(), {}, {}, c.extras), std::nullopt);
        // Accepting the input is not enough: the schedule built from it must still repay the full
        // 1,000,000.00, whichever extras are set.
        EXPECT_EQ(schedule(millionLoan(), {}, {}, c.extras).totalPrincipal, 100'000'000);
    }
}

} // namespace
