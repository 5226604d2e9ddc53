/*
 * Times five loan questions (largest principal, fewest periods, a single prepayment, a monthly
 * extra, the annual rate) through Solve on a contract loan and through PeriodSolve on a period
 * plan with the same figures. A benchmark first asks its question once, outside the timed loop,
 * and hands the answer to expectAnswer, which ends the program if there is none; the loop then
 * repeats the same call. Building the loan or plan inside the loop counts towards the measured
 * time, except in the period engine's rate question, which builds its plan beforehand.
 */
#include "base/OleDate.h"
#include "contract/Solve.h"
#include "summary/PeriodSolve.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

// Each question on a 360-period loan, on both engines: the window answers
// while the clerk types, so each should take at most 2 ms.
namespace {

using namespace Contract;

// The chrono constructor does not validate: 31 February would be kept as given, with ok() false,
// so callers must pass real dates.
Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// 1 000 000 at 3.50 %, 360 months, lent 2025-01-10.
Loan contractLoan()
{
    // The principal is in cents and the rate in ten-thousandths of a percent: 35000 is 3.50 %.
    // Instalment 1 falls on 2025-02-10, so number 360 falls on 2055-01-10.
    return {100'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), Method::EqualInstalment, {}};
}

RepaymentPlan::Plan periodPlan()
{
    RepaymentPlan::Plan plan;
    // Principal in whole currency units and rate in percent, unlike contractLoan. Change both
    // builders together, or the two engines' times stop being comparable.
    plan.loans = {{1000000, 3.5L}};
    plan.startDate = EncodeDate(2025, 1, 10);
    plan.periodCount = 360;
    return plan;
}

// Takes the optional itself: the contract questions return one directly, while the period
// questions carry it in the value member of their result.
template <typename T> void expectAnswer(const std::optional<T> &answer, const char *what)
{
    // Timing a question without an answer would measure a shortcut.
    if (!answer) {
        std::fprintf(stderr, "benchmark question has no answer: %s\n", what);
        // Ends the whole run, so the remaining benchmarks are not timed either.
        std::abort();
    }
}

void BM_ContractLargestPrincipal(benchmark::State &state)
{
    expectAnswer(Solve::largestPrincipal(contractLoan(), 500'000), "largest principal");
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve::largestPrincipal(contractLoan(), 500'000));
}
BENCHMARK(BM_ContractLargestPrincipal)
    ->Name("Solve/contract/largestPrincipal")
    ->Unit(benchmark::kMillisecond);

void BM_ContractFewestPeriods(benchmark::State &state)
{
    expectAnswer(Solve::fewestPeriods(contractLoan(), 600'000), "fewest periods");
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve::fewestPeriods(contractLoan(), 600'000));
}
BENCHMARK(BM_ContractFewestPeriods)
    ->Name("Solve/contract/fewestPeriods")
    ->Unit(benchmark::kMillisecond);

// From the second year, to be done ten years early.
void BM_ContractPrepayment(benchmark::State &state)
{
    // The payment falls between instalments 13 (2026-02-10) and 14 (2026-03-10). The last due date
    // within the limit is 2044-12-10, instalment 239 of 360.
    const Date paid = on(2026, 3, 1), by = on(2044, 12, 31);
    expectAnswer(Solve::prepaymentToFinishBy(contractLoan(), {}, {}, paid, by), "prepayment");
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve::prepaymentToFinishBy(contractLoan(), {}, {}, paid, by));
}
BENCHMARK(BM_ContractPrepayment)
    ->Name("Solve/contract/prepaymentToFinishBy")
    ->Unit(benchmark::kMillisecond);

void BM_ContractMonthlyExtra(benchmark::State &state)
{
    const Date first = on(2026, 3, 1), by = on(2044, 12, 31);
    expectAnswer(Solve::monthlyExtraToFinishBy(contractLoan(), {}, {}, first, by), "monthly");
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve::monthlyExtraToFinishBy(contractLoan(), {}, {}, first, by));
}
BENCHMARK(BM_ContractMonthlyExtra)
    ->Name("Solve/contract/monthlyExtraToFinishBy")
    ->Unit(benchmark::kMillisecond);

void BM_ContractAnnualRate(benchmark::State &state)
{
    // Computed once before the loop, so the timing covers the rate search and not the schedule it
    // reads.
    const Schedule s = schedule(contractLoan(), {}, {});
    expectAnswer(Solve::annualRate(contractLoan(), s, 300'000), "annual rate");
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve::annualRate(contractLoan(), s, 300'000));
}
BENCHMARK(BM_ContractAnnualRate)->Name("Solve/contract/annualRate")->Unit(benchmark::kMillisecond);

void BM_PeriodLargestPrincipal(benchmark::State &state)
{
    expectAnswer(PeriodSolve::largestPrincipal(periodPlan(), 0, 500'000).value,
                 "largest principal");
    for (auto _ : state)
        benchmark::DoNotOptimize(PeriodSolve::largestPrincipal(periodPlan(), 0, 500'000));
}
BENCHMARK(BM_PeriodLargestPrincipal)
    ->Name("Solve/period/largestPrincipal")
    ->Unit(benchmark::kMillisecond);

void BM_PeriodFewestPeriods(benchmark::State &state)
{
    expectAnswer(PeriodSolve::fewestPeriods(periodPlan(), 0, 600'000).value, "fewest periods");
    for (auto _ : state)
        benchmark::DoNotOptimize(PeriodSolve::fewestPeriods(periodPlan(), 0, 600'000));
}
BENCHMARK(BM_PeriodFewestPeriods)
    ->Name("Solve/period/fewestPeriods")
    ->Unit(benchmark::kMillisecond);

void BM_PeriodPrepayment(benchmark::State &state)
{
    // Plain numbers stand where the contract question has dates; counted on that loan, instalment
    // 14 is due 2026-03-10 and 240 on 2045-01-10.
    expectAnswer(PeriodSolve::prepaymentToFinishBy(periodPlan(), 0, 14, 240).value, "prepayment");
    for (auto _ : state)
        benchmark::DoNotOptimize(PeriodSolve::prepaymentToFinishBy(periodPlan(), 0, 14, 240));
}
BENCHMARK(BM_PeriodPrepayment)
    ->Name("Solve/period/prepaymentToFinishBy")
    ->Unit(benchmark::kMillisecond);

void BM_PeriodMonthlyExtra(benchmark::State &state)
{
    expectAnswer(PeriodSolve::monthlyExtraToFinishBy(periodPlan(), 0, 14, 240).value, "monthly");
    for (auto _ : state)
        benchmark::DoNotOptimize(PeriodSolve::monthlyExtraToFinishBy(periodPlan(), 0, 14, 240));
}
BENCHMARK(BM_PeriodMonthlyExtra)
    ->Name("Solve/period/monthlyExtraToFinishBy")
    ->Unit(benchmark::kMillisecond);

void BM_PeriodAnnualRate(benchmark::State &state)
{
    const RepaymentPlan::Plan plan = periodPlan();
    const RepaymentPlan::Result result = RepaymentPlan::Calculate(plan);
    expectAnswer(PeriodSolve::annualRate(plan.loans[0], result.perLoan[0], 300'000), "annual rate");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PeriodSolve::annualRate(plan.loans[0], result.perLoan[0], 300'000));
}
BENCHMARK(BM_PeriodAnnualRate)->Name("Solve/period/annualRate")->Unit(benchmark::kMillisecond);

} // namespace
