/*
 * Checks the solver that runs the repayment plan backwards: from a budget to a principal or a
 * number of periods, from an end date to a prepayment or monthly extra, and from a schedule to its
 * annual rate. Expected answers are mostly not computed a second way. The tests put an answer back
 * into the loan or its prepayments, build the schedule again, and require that it fits while the
 * neighbouring value, a fen or a period away, does not. Fixed figures and tables of refusals come
 * first, then random loans drawn from fixed seeds.
 */
#include "contract/Solve.h"
#include "contract/ContractArithmetic.h"
#include "contract/ContractSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Contract;
using Solve::Why;

// Builds the calendar date as given, without checking that the day exists in that month, so
// callers must pass real dates.
Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// A year-month-day value has no day arithmetic, so the date goes through a serial day count and
// back. Month ends and leap years come out right: 31 January 2021 plus 58 days is 30 March 2021.
Date addDays(Date day, int days)
{
    return Date{std::chrono::sys_days{day} + std::chrono::days{days}};
}

// 3.10 %, 360 months, lent 2025-06-10, first due 2025-07-10.
Loan budgetLoan(Cents principal = 100'000'000)
{
    // Amounts are in fen and rates in ten-thousandths of a per cent, so 31000 is 3.10 % and the
    // default principal is 1 000 000.00.
    return {principal, 31000, 360, on(2025, 6, 10), on(2025, 7, 10), Method::EqualInstalment, {}};
}

// 1 000 000 at 3.50 %, lent 2025-01-10, first due 2025-02-10.
Loan millionLoan(int periods = 360)
{
    return {100'000'000, 35000, periods, on(2025, 1, 10), on(2025, 2, 10), Method::EqualInstalment,
            {}};
}

// Measures the loan as it stands, with no rate changes and no prepayments, which is the plan a
// budget is compared with. The budget tests use it as their yardstick.
Cents largestPaymentOf(const Loan &loan)
{
    return Solve::largestPayment(schedule(loan, {}, {}));
}

// The date of the last row is when the loan ends. The schedule must have at least one row, so
// callers pass only plans that should be accepted.
Date lastPostingOf(const Loan &loan, const std::vector<RateChange> &changes,
                   const std::vector<Prepayment> &prepayments)
{
    return schedule(loan, changes, prepayments).rows.back().date;
}

// ---- The figures the counter quotes ----

TEST(SolveFiguresTest, LargestPrincipalForFiveThousandAMonth)
{
    // The loan passed in supplies the rate, term and dates. Its own principal of 1 000 000.00 is
    // no ceiling, since the answer is 1 170 915.21.
    const std::optional<Cents> principal = Solve::largestPrincipal(budgetLoan(), 500'000);
    ASSERT_EQ(principal, 117'091'521);
    EXPECT_EQ(largestPaymentOf(budgetLoan(*principal)), 500'000);
    // One fen more principal lifts the largest payment to 5 000.01, so the answer sits exactly on
    // the edge of the budget.
    EXPECT_EQ(largestPaymentOf(budgetLoan(*principal + 1)), 500'001);
}

TEST(SolveFiguresTest, FewestPeriodsForSixThousandAMonth)
{
    ASSERT_EQ(Solve::fewestPeriods(millionLoan(), 600'000), 229);
    // The budget of 6 000.00 lies between the two terms: 229 periods ask 5 992.43 and 228 ask 6
    // 010.92, so 229 is the fewest that fits.
    EXPECT_EQ(schedule(millionLoan(229), {}, {}).rows[1].payment, 599'243);
    EXPECT_EQ(schedule(millionLoan(228), {}, {}).rows[1].payment, 601'092);
}

// Per cent to four decimals, as the counter quotes it.
long double fourDecimals(long double percent)
{
    return std::round(percent * 10'000) / 10'000;
}

TEST(SolveFiguresTest, AnnualRateWithAndWithoutAFee)
{
    const struct
    {
        // In fen: 300'000 is a fee of 3 000.00 on 1 000 000.00, which raises the simple rate from
        // 3.5 % to 3.5242 %.
        Cents fee;
        long double simple, compound;
    } cases[] = {{0, 3.5L, 3.5567L}, {300'000, 3.5242L, 3.5817L}};
    const Schedule s = schedule(millionLoan(), {}, {});
    for (const auto &c : cases) {
        SCOPED_TRACE("fee " + std::to_string(c.fee));
        const std::optional<Solve::AnnualRate> rate = Solve::annualRate(millionLoan(), s, c.fee);
        ASSERT_TRUE(rate);
        // Both sides are already at four decimals, so the tiny tolerance only absorbs
        // floating-point noise and a wrong last digit still fails.
        EXPECT_NEAR(fourDecimals(rate->simple), c.simple, 1e-9L);
        EXPECT_NEAR(fourDecimals(rate->compound), c.compound, 1e-9L);
    }
}

// The central bank's example: 100 000 lent with a 1 000 fee, so 99 000
// received, then 12 payments of 8 833.30 a month apart.
TEST(SolveFiguresTest, AnnualRateOfThePeoplesBankExample)
{
    // The loan's own rate is 0 on purpose. The rate found must come from the dates and payments of
    // the rows and from the fee, and it is 12.80 % all the same.
    const Loan loan{10'000'000, 0, 12, on(2024, 3, 15), on(2024, 4, 15), Method::EqualInstalment,
                    {}};
    // The rows are filled by hand because the example fixes the payment at 8 833.30. A schedule
    // computed from this loan's zero rate would ask for less.
    Schedule s;
    for (int period = 1; period <= 12; ++period) {
        Posting row;
        row.date = dueDate(loan, period);
        row.period = period;
        row.payment = 883'330;
        s.rows.push_back(row);
    }
    const std::optional<Solve::AnnualRate> rate = Solve::annualRate(loan, s, 100'000);
    ASSERT_TRUE(rate);
    // The monthly rate is checked before rounding. 1.066983 times 12 gives 12.80 simple, and
    // 1.01066983 to the twelfth power gives 13.58 compound.
    EXPECT_NEAR(rate->simple / 12, 1.066983L, 5e-7L);
    EXPECT_NEAR(std::round(rate->simple * 100) / 100, 12.80L, 1e-9L);
    EXPECT_NEAR(std::round(rate->compound * 100) / 100, 13.58L, 1e-9L);
}

// ---- The questions without an answer, and the edges that have one ----

struct PrincipalCase
{
    const char *name;
    Loan loan;
    Cents budget;
    // Left empty with Why::Answered, it means that some answer must exist without its figure being
    // fixed here, as in the one-fen case.
    std::optional<Cents> principal; // nothing: no answer, for `why`
    Why why;
};

TEST(SolveLargestPrincipalTest, AnswersOrSaysWhyNot)
{
    Loan noPeriods = budgetLoan();
    noPeriods.periods = 0;
    Loan badFirstDue = budgetLoan();
    badFirstDue.firstDue = on(2025, 9, 10); // 90 days after the 放款日
    Loan free = budgetLoan();
    free.rate = 0;
    free.periods = 100;
    // The last case asks for far more than may be lent, and the answer stops at MaxPrincipal
    // instead of being refused.
    const PrincipalCase cases[] = {
        {"budget 0", budgetLoan(), 0, std::nullopt, Why::BudgetNotPositive},
        {"negative budget", budgetLoan(), -100, std::nullopt, Why::BudgetNotPositive},
        {"no periods", noPeriods, 500'000, std::nullopt, Why::PlanRefused},
        {"first due too far", badFirstDue, 500'000, std::nullopt, Why::PlanRefused},
        // A fen a month still lends something: the first instalment pays it all.
        {"one fen a month", budgetLoan(), 1, std::nullopt, Why::Answered},
        // Without interest, 100 instalments of 10.00 lend 1 000.00, and a fen
        // more makes one of them 10.01.
        {"no interest", free, 1000, 100'000, Why::Answered},
        {"more than the counter lends", budgetLoan(), 99'999'999'999, MaxPrincipal, Why::Answered},
    };
    for (const PrincipalCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Solve::Answer<Cents> answer = Solve::largestPrincipalAnswer(c.loan, c.budget);
        EXPECT_EQ(answer.why, c.why);
        // The short form must return the same value as the form that gives a reason, both when
        // there is an answer and when there is none.
        EXPECT_EQ(Solve::largestPrincipal(c.loan, c.budget), answer.value);
        if (c.why != Why::Answered)
            EXPECT_EQ(answer.value, std::nullopt);
        else if (c.principal)
            EXPECT_EQ(answer.value, c.principal);
        else
            EXPECT_TRUE(answer.value);
    }
}

struct PeriodsCase
{
    const char *name;
    Loan loan;
    Cents budget;
    // As in the principal table, an empty value beside Why::Answered only asks that an answer
    // exists.
    std::optional<int> periods;
    Why why;
};

TEST(SolveFewestPeriodsTest, AnswersOrSaysWhyNot)
{
    Loan longFirst = millionLoan();
    // From 10 January to 10 March is 60 days, so the first interest alone is about 5 833.33. Even
    // over 999 periods some 168 of principal comes on top, which passes 6 000.00, while later
    // instalments would fit easily.
    longFirst.firstDue = on(2025, 3, 10);
    Loan tooMuch = millionLoan();
    // The number of periods is what is searched for here, so the principal is taken as given and
    // one beyond the limit refuses the whole plan.
    tooMuch.principal = MaxPrincipal + 1;
    const PeriodsCase cases[] = {
        // A month's interest is 2 916.66: 999 instalments still need 3 085.
        {"below the interest", millionLoan(), 290'000, std::nullopt, Why::BudgetBelowInterest},
        {"999 not enough", millionLoan(), 300'000, std::nullopt, Why::OverBudgetAt999},
        {"budget 0", millionLoan(), 0, std::nullopt, Why::BudgetNotPositive},
        {"principal out of range", tooMuch, 600'000, std::nullopt, Why::PlanRefused},
        // One instalment pays the principal and a month's interest.
        {"all at once", millionLoan(), 100'291'667, 1, Why::Answered},
        {"a fen short of all at once", millionLoan(), 100'291'665, 2, Why::Answered},
        // 60 days: the first instalment pays two months' interest besides its principal.
        {"long first period over budget", longFirst, 600'000, std::nullopt, Why::OverBudgetAt999},
        {"long first period", longFirst, 800'000, std::nullopt, Why::Answered},
    };
    for (const PeriodsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Solve::Answer<int> answer = Solve::fewestPeriodsAnswer(c.loan, c.budget);
        EXPECT_EQ(answer.why, c.why);
        EXPECT_EQ(Solve::fewestPeriods(c.loan, c.budget), answer.value);
        if (c.why != Why::Answered)
            EXPECT_EQ(answer.value, std::nullopt);
        else if (c.periods)
            EXPECT_EQ(answer.value, c.periods);
        else
            EXPECT_TRUE(answer.value);
    }
}

struct PrepaymentCase
{
    const char *name;
    std::vector<RateChange> changes;
    std::vector<Prepayment> prepayments;
    // `paid` is the day of the extra payment and `by` the latest date the last posting may have. A
    // last posting on `by` itself is in time.
    Date paid, by;
    Why why;
};

// On the 24-month loan of 120 000 at 4.80 %, due on the 10th.
TEST(SolvePrepaymentTest, AnswersOrSaysWhyNot)
{
    // The 24th due date is 2025-03-10. Hence a payment on that day starts too late, and a target
    // on or after it is already met without paying anything.
    const Loan loan{
        12'000'000, 48000, 24, on(2023, 3, 10), on(2023, 4, 10), Method::EqualInstalment, {}};
    // Paid on 2023-06-01. It stands in the way when the new payment falls on or before that day,
    // and is simply part of the plan when the new one comes later.
    const Prepayment earlier{on(2023, 6, 1), 1'000'000, Adjust::LowerInstalment,
                             Recompute::WithPeriodInterest};
    // Around 2023-08-01 the next due date is 08-10. A target of 08-09 leaves no posting to end on,
    // so only paying off would do, while 08-10 has an answer.
    const PrepaymentCase cases[] = {
        {"on the 放款日", {}, {}, on(2023, 3, 10), on(2024, 3, 10), Why::StartOutOfRange},
        {"before the 放款日", {}, {}, on(2023, 1, 10), on(2024, 3, 10), Why::StartOutOfRange},
        {"on the last due date", {}, {}, on(2025, 3, 10), on(2025, 3, 10), Why::StartOutOfRange},
        {"a prepayment after it",
         {},
         {earlier},
         on(2023, 5, 20),
         on(2024, 3, 10),
         Why::LaterPrepayment},
        {"a prepayment that day",
         {},
         {earlier},
         on(2023, 6, 1),
         on(2024, 3, 10),
         Why::LaterPrepayment},
        {"already ends then", {}, {}, on(2023, 8, 1), on(2025, 3, 10), Why::AlreadyEnds},
        {"already ends before", {}, {}, on(2023, 8, 1), on(2026, 1, 1), Why::AlreadyEnds},
        {"target before the day", {}, {}, on(2023, 8, 1), on(2023, 7, 31), Why::TargetBeforeStart},
        // Only a 结清 ends the loan on the day of the prepayment itself.
        {"that very day", {}, {}, on(2023, 8, 1), on(2023, 8, 1), Why::OnlyPayOff},
        {"before the next due date", {}, {}, on(2023, 8, 1), on(2023, 8, 9), Why::OnlyPayOff},
        {"refused plan",
         {},
         {{on(2023, 6, 1), 99'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}},
         on(2023, 8, 1),
         on(2024, 3, 10),
         Why::PlanRefused},
        // One fen left after it: the next instalment ends the loan.
        {"by the next due date", {}, {}, on(2023, 8, 1), on(2023, 8, 10), Why::Answered},
        {"on a due date", {}, {}, on(2023, 8, 10), on(2024, 8, 10), Why::Answered},
        {"after the events",
         {{on(2023, 5, 3), 39000, false, Recompute::FromPeriodStart}},
         {earlier},
         on(2023, 9, 15),
         on(2024, 1, 31),
         Why::Answered},
        {"with a rate change after it",
         {{on(2024, 5, 3), 39000, true, Recompute::FromPeriodStart}},
         {},
         on(2023, 9, 15),
         on(2024, 10, 9),
         Why::Answered},
    };
    for (const PrepaymentCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Solve::Answer<Cents> answer =
            Solve::prepaymentToFinishByAnswer(loan, c.changes, c.prepayments, c.paid, c.by);
        EXPECT_EQ(answer.why, c.why);
        EXPECT_EQ(Solve::prepaymentToFinishBy(loan, c.changes, c.prepayments, c.paid, c.by),
                  answer.value);
        if (c.why != Why::Answered) {
            EXPECT_EQ(answer.value, std::nullopt);
            continue;
        }
        ASSERT_TRUE(answer.value);
        // The answer is tested by use: added to the prepayments already there, it must pass check
        // and end the loan in time.
        std::vector<Prepayment> with = c.prepayments;
        with.push_back(Solve::finishingPrepayment(c.paid, *answer.value));
        EXPECT_EQ(check(loan, c.changes, with), std::nullopt);
        EXPECT_LE(lastPostingOf(loan, c.changes, with), c.by);
        // One fen less must end the loan late. This is what makes the answer the smallest and not
        // merely one that is large enough.
        with.back().amount = *answer.value - 1;
        // An answer of one fen would leave a prepayment of zero, so the comparison is made with no
        // such prepayment at all.
        if (*answer.value == 1)
            with.pop_back();
        EXPECT_GT(lastPostingOf(loan, c.changes, with), c.by);
    }
}

struct MonthlyCase
{
    const char *name;
    std::vector<Prepayment> prepayments;
    // The date of the first monthly extra and the latest date the loan may end.
    Date first, by;
    Why why;
};

TEST(SolveMonthlyExtraTest, AnswersOrSaysWhyNot)
{
    const Loan loan{
        12'000'000, 48000, 24, on(2023, 3, 10), on(2023, 4, 10), Method::EqualInstalment, {}};
    const Prepayment earlier{on(2023, 6, 1), 1'000'000, Adjust::LowerInstalment,
                             Recompute::WithPeriodInterest};
    // The reasons follow those for a single prepayment, except that a prepayment already planned
    // after the first extra does not stop the search.
    const MonthlyCase cases[] = {
        {"on the 放款日", {}, on(2023, 3, 10), on(2024, 3, 10), Why::StartOutOfRange},
        {"on the last due date", {}, on(2025, 3, 10), on(2025, 3, 10), Why::StartOutOfRange},
        {"already ends then", {}, on(2023, 8, 1), on(2025, 3, 10), Why::AlreadyEnds},
        {"target before the first", {}, on(2023, 8, 1), on(2023, 7, 1), Why::TargetBeforeStart},
        {"that very day", {}, on(2023, 8, 1), on(2023, 8, 1), Why::OnlyPayOff},
        {"refused plan",
         {{on(2023, 6, 1), 99'000'000, Adjust::LowerInstalment, Recompute::WithPeriodInterest}},
         on(2023, 8, 1),
         on(2024, 3, 10),
         Why::PlanRefused},
        {"by the next due date", {}, on(2023, 8, 1), on(2023, 8, 10), Why::Answered},
        {"a year early", {earlier}, on(2023, 7, 25), on(2024, 3, 10), Why::Answered},
        // The series comes first; the later one-off still falls inside the loan.
        {"a prepayment after it", {earlier}, on(2023, 5, 20), on(2024, 3, 10), Why::Answered},
        {"from a due date", {}, on(2023, 9, 10), on(2024, 9, 10), Why::Answered},
    };
    for (const MonthlyCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Solve::Answer<Cents> answer =
            Solve::monthlyExtraToFinishByAnswer(loan, {}, c.prepayments, c.first, c.by);
        EXPECT_EQ(answer.why, c.why);
        EXPECT_EQ(Solve::monthlyExtraToFinishBy(loan, {}, c.prepayments, c.first, c.by),
                  answer.value);
        if (c.why != Why::Answered) {
            EXPECT_EQ(answer.value, std::nullopt);
            continue;
        }
        ASSERT_TRUE(answer.value);
        Extras extras;
        // The answer becomes a series of its own beside the one-off prepayments, which stay in
        // their own list.
        extras.recurring = {Solve::monthlyExtra(c.first, *answer.value)};
        EXPECT_EQ(check(loan, {}, c.prepayments, extras), std::nullopt);
        EXPECT_LE(schedule(loan, {}, c.prepayments, extras).rows.back().date, c.by);
        // The only series here is the one just added, so front() is the answer's. It is reduced by
        // a fen, or removed when that would leave zero.
        extras.recurring.front().amount = *answer.value - 1;
        if (*answer.value == 1)
            extras.recurring.clear();
        EXPECT_GT(schedule(loan, {}, c.prepayments, extras).rows.back().date, c.by);
    }
}

// A plan's own recurring prepayments stay, and the answer is added to them.
TEST(SolveExtrasTest, AnswersAddToTheRecurringPrepaymentsGiven)
{
    // Uses the overloads that take extras: the plan already holds a yearly prepayment of 20 000.00
    // and a penalty rule, and both must count while the solver searches.
    const Loan loan = millionLoan(240);
    Extras given;
    given.recurring = {
        {on(2025, 12, 20), 12, 20, 2'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest}};
    given.penalty = {Penalty::Kind::PercentOfAmount, 10000, 0, 36, 0};
    const Date from = on(2027, 3, 1), by = on(2036, 6, 30);
    const Date plainEnd = schedule(loan, {}, {}, given).rows.back().date;
    // The given series alone must not end the loan by the target, or the solver would have nothing
    // to find and the comparisons below would prove nothing.
    ASSERT_GT(plainEnd, by);
    const Solve::Answer<Cents> once =
        Solve::prepaymentToFinishByAnswer(loan, {}, {}, given, from, by);
    ASSERT_TRUE(once.value);
    // `given` is passed again with the answer, because the amount is only right together with the
    // series it was found for.
    EXPECT_LE(
        schedule(loan, {}, {Solve::finishingPrepayment(from, *once.value)}, given).rows.back().date,
        by);
    EXPECT_GT(schedule(loan, {}, {Solve::finishingPrepayment(from, *once.value - 1)}, given)
                  .rows.back()
                  .date,
              by);
    // Without the series given, more is needed.
    EXPECT_GT(*Solve::prepaymentToFinishBy(loan, {}, {}, from, by), *once.value);

    const Solve::Answer<Cents> monthly =
        Solve::monthlyExtraToFinishByAnswer(loan, {}, {}, given, from, by);
    ASSERT_TRUE(monthly.value);
    Extras with = given;
    // The new series goes after the given one, so back() below changes the answer and leaves the
    // clerk's own series as it was.
    with.recurring.push_back(Solve::monthlyExtra(from, *monthly.value));
    EXPECT_EQ(check(loan, {}, {}, with), std::nullopt);
    EXPECT_LE(schedule(loan, {}, {}, with).rows.back().date, by);
    with.recurring.back().amount = *monthly.value - 1;
    EXPECT_GT(schedule(loan, {}, {}, with).rows.back().date, by);
    // A series the clerk gave that check refuses is a plan refused.
    Extras refused = given;
    refused.recurring.front().everyMonths = 0;
    EXPECT_EQ(Solve::monthlyExtraToFinishByAnswer(loan, {}, {}, refused, from, by).why,
              Why::PlanRefused);
}

// ---- The definition itself, over random loans ----

struct RandomLoan
{
    Loan loan;
    Cents budget = 0;
};

// Draws loans from 1.00 to 3 000 000.00, with a zero rate about one time in six and a term of at
// most 12 periods about one time in five, so that the edge cases turn up often. The number and
// order of draws decide every later loan, so adding a draw changes all loans after it.
Loan randomLoan(std::mt19937_64 &random)
{
    // Both bounds are included, and low must not exceed high. The generator is held by reference,
    // so each draw moves the caller's sequence on.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Loan loan;
    loan.principal = std::uniform_int_distribution<Cents>(100, 300'000'000)(random);
    loan.rate = pick(0, 5) == 0 ? 0 : pick(1, 150'000);
    loan.periods = pick(1, 5) == 0 ? pick(1, 12) : pick(12, 420);
    loan.disbursed = addDays(on(2020, 1, 1), pick(0, 2000));
    // At most 58 calendar days, because February can make the 30E/360 count longer: 31 January to
    // 30 March 2021 counts as 60. A first period of 60 days is answered above and one of 90 is
    // refused.
    loan.firstDue = addDays(loan.disbursed, pick(1, 58));
    loan.method = pick(0, 3) == 0 ? Method::EqualPrincipal : Method::EqualInstalment;
    return loan;
}

TEST(SolveDefinitionTest, LargestPrincipalFitsAndOneFenMoreDoesNot)
{
    // The fixed seed repeats the same loans on every run with one standard library. Another
    // library may turn the same generator output into different draws.
    std::mt19937_64 random(20250610);
    for (int n = 0; n < 150; ++n) {
        Loan loan = randomLoan(random);
        const Cents budget = std::uniform_int_distribution<Cents>(1, 2'000'000)(random);
        SCOPED_TRACE("loan " + std::to_string(n) + ", budget " + std::to_string(budget));
        const std::optional<Cents> principal = Solve::largestPrincipal(loan, budget);
        // Each loan here has a budget of at least one fen, so an answer must exist whatever the
        // rate, term or method.
        ASSERT_TRUE(principal);
        loan.principal = *principal;
        EXPECT_LE(largestPaymentOf(loan), budget);
        // At MaxPrincipal there is no larger loan to compare with, since a principal beyond it is
        // refused.
        if (*principal < MaxPrincipal) {
            loan.principal = *principal + 1;
            EXPECT_GT(largestPaymentOf(loan), budget);
        }
    }
}

TEST(SolveDefinitionTest, FewestPeriodsFitAndOneFewerDoNot)
{
    std::mt19937_64 random(20250110);
    int answered = 0;
    for (int n = 0; n < 150; ++n) {
        Loan loan = randomLoan(random);
        // Around what the loan's own term would ask.
        const Cents instalment = largestPaymentOf(loan);
        // From just over half to twice the largest payment: 5 000.00 gives 2 500.01 to 10 000.00.
        // Some budgets therefore need a longer term than the loan's own, and some cannot be met at
        // all. The added 1 keeps the budget above zero.
        const Cents budget =
            std::uniform_int_distribution<Cents>(instalment / 2 + 1, instalment * 2)(random);
        SCOPED_TRACE("loan " + std::to_string(n) + ", budget " + std::to_string(budget));
        const Solve::Answer<int> answer = Solve::fewestPeriodsAnswer(loan, budget);
        if (!answer.value) {
            // Having no answer is checked too: even the longest term allowed must still cost more
            // than the budget.
            loan.periods = MaxPeriods;
            EXPECT_GT(largestPaymentOf(loan), budget);
            EXPECT_TRUE(answer.why == Why::OverBudgetAt999 ||
                        answer.why == Why::BudgetBelowInterest);
            continue;
        }
        ++answered;
        loan.periods = *answer.value;
        EXPECT_LE(largestPaymentOf(loan), budget);
        // A single period has no shorter term to compare with.
        if (*answer.value > 1) {
            loan.periods = *answer.value - 1;
            EXPECT_GT(largestPaymentOf(loan), budget);
        }
    }
    // Without this floor the test could pass while nearly every loan went unanswered and nothing
    // was compared.
    EXPECT_GT(answered, 100);
}

TEST(SolveDefinitionTest, PrepaymentFinishesInTimeAndOneFenLessDoesNot)
{
    std::mt19937_64 random(20230810);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int answered = 0;
    for (int n = 0; n < 150; ++n) {
        Loan loan = randomLoan(random);
        // Six periods put about 150 days between the first and last due dates. A loan of one
        // period due the next day would give a total of 1, and the draw from 1 to total - 1 would
        // have an empty range.
        loan.periods = std::max(loan.periods, 6);
        // A 30E/360 count, used below as calendar days. A year counts as 360, so on long loans the
        // drawn days stay well before the last due date.
        const int total = dayCount30E360(loan.disbursed, lastDueDate(loan));
        std::vector<RateChange> changes;
        std::vector<Prepayment> prepayments;
        if (pick(0, 1)) {
            changes.push_back(
                {addDays(loan.disbursed, pick(1, total - 1)),
                 static_cast<RateUnits>(pick(0, 100'000)), pick(0, 1) == 1,
                 pick(0, 1) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
        }
        const Date paid = addDays(loan.disbursed, pick(20, std::max(21, total * 29 / 30)));
        if (pick(0, 1) && paid > addDays(loan.disbursed, 2)) {
            // Dated the day after lending, so it comes before `paid`, which is at least 20 days
            // after lending. The solver is thus not turned away for a later prepayment.
            prepayments.push_back({addDays(loan.disbursed, 1), loan.principal / 10,
                                   pick(0, 1) ? Adjust::ShortenTerm : Adjust::LowerInstalment,
                                   Recompute::WithPeriodInterest});
        }
        // Can fall on the payment day itself or beyond the loan's end, so the draws also reach
        // targets that have no answer.
        const Date by = addDays(paid, pick(0, total));
        // check returns a value when it refuses the plan. Such draws are skipped, because the
        // question only makes sense for a plan that stands without the new payment.
        if (check(loan, changes, prepayments))
            continue;
        SCOPED_TRACE("loan " + std::to_string(n));
        const Solve::Answer<Cents> answer =
            Solve::prepaymentToFinishByAnswer(loan, changes, prepayments, paid, by);
        if (!answer.value) {
            EXPECT_NE(answer.why, Why::Answered);
            continue;
        }
        ++answered;
        std::vector<Prepayment> with = prepayments;
        with.push_back(Solve::finishingPrepayment(paid, *answer.value));
        // Asserted rather than expected, since the end dates compared below mean nothing for a
        // plan that is refused.
        ASSERT_EQ(check(loan, changes, with), std::nullopt);
        EXPECT_LE(lastPostingOf(loan, changes, with), by);
        if (*answer.value > 1)
            with.back().amount = *answer.value - 1;
        else
            with.pop_back();
        EXPECT_GT(lastPostingOf(loan, changes, with), by);
    }
    EXPECT_GT(answered, 50);
}

// Whether a monthly amount ends the loan in time does not grow with the
// amount: on this loan 2 168.22 ends it on 2044-12-10, 2 185.41 only on
// 2045-01-01, 2 185.43 again in time. The answer is the lowest edge (every
// fen from 1 500.00 to 2 300.00 was tried), not another pair the search
// could stop at.
TEST(SolveMonthlyExtraTest, TheSmallestWhereLargerAmountsFailAgain)
{
    const Loan loan{
        100'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), Method::EqualInstalment, {}};
    const Date first = on(2026, 3, 1), by = on(2044, 12, 31);
    // Tries one amount directly through the schedule, without the solver, so the figures below do
    // not depend on its search.
    const auto endsBy = [&](Cents amount) {
        Extras extras;
        extras.recurring = {Solve::monthlyExtra(first, amount)};
        return schedule(loan, {}, {}, extras).rows.back().date <= by;
    };
    EXPECT_EQ(Solve::monthlyExtraToFinishBy(loan, {}, {}, first, by), 216822);
    EXPECT_TRUE(endsBy(216822));
    EXPECT_FALSE(endsBy(216821));
    // 2 185.42 fails and 2 185.43 fits, so 218543 would also pass a check of one fen less. Only
    // the fixed figure 216822 shows that the lowest such edge was found.
    EXPECT_FALSE(endsBy(218541));
    EXPECT_FALSE(endsBy(218542));
    EXPECT_TRUE(endsBy(218543));
}

// Compares each answer only with the amount one fen lower. That proves an edge, not the lowest
// one, which the test before this covers for one loan.
TEST(SolveDefinitionTest, MonthlyExtraFinishesInTimeAndOneFenLessDoesNot)
{
    std::mt19937_64 random(20240110);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int answered = 0;
    for (int n = 0; n < 120; ++n) {
        Loan loan = randomLoan(random);
        loan.periods = std::max(loan.periods, 6);
        const int total = dayCount30E360(loan.disbursed, lastDueDate(loan));
        std::vector<RateChange> changes;
        if (pick(0, 1)) {
            changes.push_back(
                {addDays(loan.disbursed, pick(1, total - 1)),
                 static_cast<RateUnits>(pick(0, 100'000)), pick(0, 1) == 1,
                 pick(0, 1) ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
        }
        // The first extra falls between day 20 and about 29/30 of the term, so there is normally
        // still a due date after it.
        const Date first = addDays(loan.disbursed, pick(20, std::max(21, total * 29 / 30)));
        const Date by = addDays(first, pick(0, total));
        SCOPED_TRACE("loan " + std::to_string(n));
        const Solve::Answer<Cents> answer =
            Solve::monthlyExtraToFinishByAnswer(loan, changes, {}, first, by);
        if (!answer.value) {
            // Whatever stopped the search, a missing amount must come with a reason other than
            // Answered.
            EXPECT_NE(answer.why, Why::Answered);
            continue;
        }
        ++answered;
        Extras extras;
        extras.recurring = {Solve::monthlyExtra(first, *answer.value)};
        ASSERT_EQ(check(loan, changes, {}, extras), std::nullopt);
        EXPECT_LE(schedule(loan, changes, {}, extras).rows.back().date, by);
        if (*answer.value > 1)
            extras.recurring.front().amount = *answer.value - 1;
        else
            extras.recurring.clear();
        EXPECT_GT(schedule(loan, changes, {}, extras).rows.back().date, by);
    }
    EXPECT_GT(answered, 40);
}

// ---- 年化利率 ----

TEST(SolveAnnualRateTest, NothingWithoutPaymentsOrWithAFeeOfThePrincipal)
{
    const Loan loan = millionLoan();
    const Schedule s = schedule(loan, {}, {});
    EXPECT_FALSE(Solve::annualRate(loan, Schedule{}, 0));
    // A fee equal to the principal leaves nothing received, so there is no rate to find. A larger
    // or a negative fee is refused as well.
    EXPECT_FALSE(Solve::annualRate(loan, s, loan.principal));
    EXPECT_FALSE(Solve::annualRate(loan, s, loan.principal + 1));
    EXPECT_FALSE(Solve::annualRate(loan, s, -1));
    // One fen received against 360 instalments of thousands still has a rate, so the search must
    // reach extremely high values.
    EXPECT_TRUE(Solve::annualRate(loan, s, loan.principal - 1));
}

TEST(SolveAnnualRateTest, ViolationChargesAndFeesRaiseIt)
{
    const Loan loan = millionLoan(120);
    const std::vector<Prepayment> prepaid = {
        {on(2026, 5, 20), 20'000'000, Adjust::ShortenTerm, Recompute::WithPeriodInterest}};
    Schedule s = schedule(loan, {}, prepaid);
    const Solve::AnnualRate plain = *Solve::annualRate(loan, s, 0);
    // The charge is written into the finished rows and the payments are left alone. If the rate
    // rises, the penalty was counted as money paid beside the payment.
    for (Posting &row : s.rows) {
        if (row.kind == Kind::Prepayment)
            row.penalty = 200'000;
    }
    const Solve::AnnualRate charged = *Solve::annualRate(loan, s, 0);
    const Solve::AnnualRate withFee = *Solve::annualRate(loan, s, 100'000);
    // A charge of 2 000.00 must add more than 0.01 of a percentage point, which rounding or search
    // error could not explain.
    EXPECT_GT(charged.simple, plain.simple + 0.01L);
    EXPECT_GT(withFee.simple, charged.simple);
    // A rate that costs nothing.
    Loan free = loan;
    free.rate = 0;
    // The payments add up to exactly the principal, so the rate lies at the lower end, zero, and
    // the search must be able to settle there.
    EXPECT_NEAR(Solve::annualRate(free, schedule(free, {}, {}), 0)->simple, 0, 1e-6L);
}

TEST(SolveAnnualRateTest, OverRandomLoansTheRateDiscountsToWhatWasReceived)
{
    std::mt19937_64 random(20210301);
    for (int n = 0; n < 200; ++n) {
        const Loan loan = randomLoan(random);
        const Schedule s = schedule(loan, {}, {});
        // At most a third of the principal, so the amount received stays well above zero and a
        // rate must exist.
        const Cents fee = std::uniform_int_distribution<Cents>(0, loan.principal / 3)(random);
        SCOPED_TRACE("loan " + std::to_string(n));
        const std::optional<Solve::AnnualRate> rate = Solve::annualRate(loan, s, fee);
        ASSERT_TRUE(rate);
        // From per cent a year to a fraction a month: 3.5 divided by 1200 is about 0.0029167.
        const long double r = rate->simple / 1200;
        long double value = 0;
        for (const Posting &row : s.rows) {
            // Time is counted in months of 30 days and may be fractional: a first period of 45
            // days is 1.5 months.
            const long double months =
                static_cast<long double>(dayCount30E360(loan.disbursed, row.date)) / 30;
            // Each payment is discounted to the day of lending. At the right rate the sum equals
            // what was received, the principal less the fee.
            value += static_cast<long double>(row.payment) * std::pow(1 + r, -months);
        }
        // The tolerance grows with the loan: for 1 000 000.00 it is a tenth of a fen.
        EXPECT_NEAR(value, static_cast<long double>(loan.principal - fee),
                    1e-9L * static_cast<long double>(loan.principal));
        EXPECT_NEAR(rate->compound, 100 * (std::pow(1 + r, 12) - 1), 1e-9L);
        // Without a fee, the loan's cost is its own rate, within what
        // rounding the instalment up and a first period not of 30 days add.
        if (fee == 0 && loan.principal > 10'000'000 && loan.periods > 12) {
            EXPECT_NEAR(rate->simple, static_cast<long double>(loan.rate) / 10'000, 0.05L);
        }
    }
}

TEST(SolveWhyTest, EveryReasonIsOneChineseSentence)
{
    // Relies on PlanRefused and NothingPaid being the first and last reasons, with consecutive
    // values between them. A reason added outside that range would not be tested.
    for (int w = static_cast<int>(Why::PlanRefused); w <= static_cast<int>(Why::NothingPaid); ++w) {
        const std::string text = Solve::whyText(static_cast<Why>(w));
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        // Positions are in bytes and the full-width mark takes several, three in UTF-8, so its
        // size is measured instead of assuming 1. The mark must end the text.
        EXPECT_EQ(text.rfind("！"), text.size() - std::string("！").size());
        // The first and the last mark are the same one, so the text is a single sentence.
        EXPECT_EQ(text.find("！"), text.rfind("！"));
    }
    EXPECT_EQ(Solve::whyText(Why::Answered), "");
}

} // namespace
