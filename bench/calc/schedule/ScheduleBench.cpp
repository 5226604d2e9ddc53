#include "base/OleDate.h"
#include "base/ScheduleTable.h"
#include "schedule/ClassicScheduleTable.h"
#include "schedule/RepaymentPlan.h"
#include "schedule/uDStruct.h"

#include <benchmark/benchmark.h>

namespace {

template <void (*Generator)()> void BM_Schedule(benchmark::State &state)
{
    uDStruct::Principal = 1000000;
    uDStruct::AnnualRate = 4.9L;
    uDStruct::StartDate = EncodeDate(2026, 12, 22);
    uDStruct::PeriodCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Generator();
        benchmark::DoNotOptimize(uDStruct::TotalPayment);
    }
    // Items are periods, so the report reads as time per period.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The yardstick for the generators: the same 80-bit work per period (the
// level instalment's shares, the interest, the balance, the entry written,
// the three sums) with a fixed stand-in for the due date.
void BM_TightLoop(benchmark::State &state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    uDStruct::ArrYueGong entries(count + 1);
    for (auto _ : state) {
        const Extended rate = 4.9L / 1200;
        // (1 + r) to the power of the count by repeated squaring.
        Extended b = 1, base = 1 + rate;
        for (std::size_t e = count; e > 0; e >>= 1, base *= base) {
            if (e & 1)
                b *= base;
        }
        const Extended instalment = ((1000000 * rate) * b) / (b - 1);
        Extended share = (1000000 * rate) / (b - 1);
        Extended balance = 1000000, totalPrincipal = 0, totalInterest = 0, totalPayment = 0;
        for (std::size_t k = 1; k <= count; ++k) {
            uDStruct::RecYueGong &entry = entries[k];
            entry.PeriodNo = static_cast<std::int32_t>(k);
            entry.DueDate = 46000;
            entry.Payment = instalment;
            entry.InterestPart = balance * rate;
            entry.PrincipalPart = share;
            balance -= share;
            share *= 1 + rate;
            entry.Remaining = balance;
            totalPrincipal += entry.PrincipalPart;
            totalInterest += entry.InterestPart;
            totalPayment += entry.Payment;
        }
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(totalPrincipal);
        benchmark::DoNotOptimize(totalInterest);
        benchmark::DoNotOptimize(totalPayment);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TightLoop)->Name("TightLoop")->Arg(999);

BENCHMARK(BM_Schedule<uDStruct::CalcEqualInstalment>)
    ->Name("CalcEqualInstalment")
    ->Arg(12)
    ->Arg(360)
    ->Arg(999);
BENCHMARK(BM_Schedule<uDStruct::CalcDecreasingInstalment>)
    ->Name("CalcDecreasingInstalment")
    ->Arg(12)
    ->Arg(360)
    ->Arg(999);

RepaymentPlan::Plan TwoLoans(int events)
{
    RepaymentPlan::Plan plan;
    plan.loans = {{700000, 4.2L}, {300000, 3.1L}};
    plan.startDate = EncodeDate(2026, 12, 22);
    plan.periodCount = 999;
    plan.repayMethod = 0;
    for (int e = 0; e < events; ++e) {
        const int loan = e % 2, after = 1 + e * 9;
        if (e % 3 == 0)
            plan.rateChanges.push_back({loan, after, 3.0L + e % 5});
        else
            plan.prepayments.push_back({loan, after, 2000,
                                        e % 2 ? RepaymentPlan::Adjustment::ShortenTerm
                                              : RepaymentPlan::Adjustment::LowerInstalment});
    }
    return plan;
}

// The planner's engine: two loans over 999 periods, with and without events.
void BM_Plan(benchmark::State &state)
{
    const RepaymentPlan::Plan plan = TwoLoans(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RepaymentPlan::Result result = RepaymentPlan::Calculate(plan);
        benchmark::DoNotOptimize(result.combined.totalInterest);
    }
}
BENCHMARK(BM_Plan)->Name("PlanTwoLoans999/events")->Arg(0)->Arg(50);

// As the planner window recomputes: into the same result each time.
void BM_PlanReused(benchmark::State &state)
{
    const RepaymentPlan::Plan plan = TwoLoans(static_cast<int>(state.range(0)));
    RepaymentPlan::Result result;
    for (auto _ : state) {
        RepaymentPlan::Calculate(plan, result);
        benchmark::DoNotOptimize(result.combined.totalInterest);
    }
}
BENCHMARK(BM_PlanReused)->Name("PlanTwoLoans999Reused/events")->Arg(0)->Arg(50);

// One loan, no events, into a reused result: the engine's own loop against
// CalcEqualInstalment/999.
void BM_PlanOneLoanReused(benchmark::State &state)
{
    RepaymentPlan::Plan plan = TwoLoans(0);
    plan.loans.resize(1);
    RepaymentPlan::Result result;
    for (auto _ : state) {
        RepaymentPlan::Calculate(plan, result);
        benchmark::DoNotOptimize(result.combined.totalInterest);
    }
}
BENCHMARK(BM_PlanOneLoanReused)->Name("PlanOneLoan999Reused");

// 360 periods, a 定期提前还款 every 12 periods and one month's 违约金 on each:
// what the window recomputes for a series.
void BM_PlanSeriesWithPenalty(benchmark::State &state)
{
    RepaymentPlan::Plan plan;
    plan.loans = {{1000000, 3.5L}};
    plan.loans[0].penalty.kind = RepaymentPlan::Penalty::Kind::MonthsOfInterest;
    plan.loans[0].penalty.months = 1;
    plan.startDate = 46000;
    plan.periodCount = 360;
    plan.recurring = {{0, 12, 12, 29, 20000, RepaymentPlan::Adjustment::ShortenTerm}};
    RepaymentPlan::Result result;
    for (auto _ : state) {
        RepaymentPlan::Calculate(plan, result);
        benchmark::DoNotOptimize(result.combined.totalPenalty);
    }
}
BENCHMARK(BM_PlanSeriesWithPenalty)->Name("PlanSeries360WithPenalty");

// The same two loans through the main window's generator, one after the other.
void BM_TwoGenerators(benchmark::State &state)
{
    uDStruct::StartDate = EncodeDate(2026, 12, 22);
    uDStruct::PeriodCount = 999;
    for (auto _ : state) {
        uDStruct::Principal = 700000;
        uDStruct::AnnualRate = 4.2L;
        uDStruct::CalcEqualInstalment();
        benchmark::DoNotOptimize(uDStruct::TotalPayment);
        uDStruct::Principal = 300000;
        uDStruct::AnnualRate = 3.1L;
        uDStruct::CalcEqualInstalment();
        benchmark::DoNotOptimize(uDStruct::TotalPayment);
    }
}
BENCHMARK(BM_TwoGenerators)->Name("TwoGenerators999");

// A 999-period schedule as the table value every export writes from.
void BM_ScheduleTable(benchmark::State &state)
{
    uDStruct::Principal = 1000000;
    uDStruct::AnnualRate = 4.9L;
    uDStruct::StartDate = EncodeDate(2026, 12, 22);
    uDStruct::PeriodCount = 999;
    uDStruct::CalcEqualInstalment();
    const ScheduleInputs inputs{
        "1000000", uDStruct::Principal, "4.9", uDStruct::AnnualRate, uDStruct::StartDate, 0};
    for (auto _ : state) {
        ScheduleTable table = MakeScheduleTable(inputs, uDStruct::Schedule, uDStruct::PeriodCount,
                                                uDStruct::TotalPrincipal, uDStruct::TotalInterest,
                                                uDStruct::TotalPayment, ".");
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_ScheduleTable)->Name("ScheduleTable999");

} // namespace
