#include "contract/ContractPlan.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace ContractPlan;

Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// A 组合贷款 as the counter sees it: 商业贷款 at LPR + 98 BP and 公积金贷款 at
// a fixed 3.10 %, due on the same day, with `events` spread over the first four fifths of the term:
// every fourth a 加点 or rate change, the others prepayments of 10 000
// (one 缩短期限: more would end a 999-month loan before its last events).
Plan TwoLoans(int months, int events)
{
    Plan plan;
    LoanTerms commercial;
    commercial.loan = {90'000'000, 0, months, on(2021, 7, 27), on(2021, 8, 27), {}, {}};
    commercial.mode = RateMode::Floating;
    commercial.floating = {9800, Contract::Repricing::EveryJanuaryFirst, {}};
    LoanTerms fund;
    fund.loan = {40'000'000, 31000, months, on(2021, 7, 27), on(2021, 8, 27), {}, {}};
    plan.loans = {commercial, fund};
    plan.quotes = Contract::shippedLpr();
    for (int e = 0; e < events; ++e) {
        Event event;
        event.loan = e % 2;
        const int period = 1 + e * (months * 4 / 5) / events;
        const Date due =
            Contract::dueDate(plan.loans[static_cast<std::size_t>(event.loan)].loan, period);
        event.date = Date{std::chrono::sys_days{due} + std::chrono::days{9}};
        if (e % 4 == 0) {
            event.kind = event.loan == 0 ? EventKind::SpreadChange : EventKind::RateChange;
            event.rate = event.loan == 0 ? 9800 - 100 * (e % 7) : 31000 - 250 * (e % 5);
            event.fromNextInstalment = e % 8 == 0;
        } else {
            event.kind = EventKind::Prepayment;
            event.amount = 1'000'000;
            event.adjust =
                e == 3 ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
            event.recompute = Contract::Recompute::WithPeriodInterest;
        }
        plan.events.push_back(event);
    }
    return plan;
}

// Args: months, events.
void BM_Calculate(benchmark::State &state)
{
    const Plan plan = TwoLoans(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (Check(plan)) {
        state.SkipWithError(Check(plan)->c_str());
        return;
    }
    for (auto _ : state) {
        Result result = Calculate(plan);
        benchmark::DoNotOptimize(result.combined.totalInterest);
    }
}
BENCHMARK(BM_Calculate)
    ->Name("ContractPlanCalculate/months/events")
    ->Args({360, 8})
    ->Args({999, 50})
    ->Unit(benchmark::kMicrosecond);

// What the window runs before each calculation.
void BM_Check(benchmark::State &state)
{
    const Plan plan = TwoLoans(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto problem = Check(plan);
        benchmark::DoNotOptimize(problem);
    }
}
BENCHMARK(BM_Check)
    ->Name("ContractPlanCheck/months/events")
    ->Args({360, 8})
    ->Args({999, 50})
    ->Unit(benchmark::kMicrosecond);

// The table the grid shows, from the whole schedule.
void BM_Table(benchmark::State &state)
{
    const Plan plan = TwoLoans(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Result result = Calculate(plan);
    for (auto _ : state) {
        ScheduleTable table = MakeContractTable("按合同入账", {}, result.combined, ".");
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_Table)
    ->Name("ContractPlanTable/months/events")
    ->Args({360, 8})
    ->Args({999, 50})
    ->Unit(benchmark::kMicrosecond);

} // namespace
