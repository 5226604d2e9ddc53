#include "contract/ContractSchedule.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Contract;

Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

Date addDays(Date day, int days)
{
    return Date{std::chrono::sys_days{day} + std::chrono::days{days}};
}

struct Case
{
    Loan loan;
    std::vector<RateChange> changes;
    std::vector<Prepayment> prepayments;
};

// A floating 900 000 loan at LPR + 98 BP with `events` events inside its
// periods: half rate changes (every option), half prepayments (减少月供 and
// 缩短期限, both recomputations), spread over the term.
Case floatingLoan(int periods, int events)
{
    Case c;
    c.loan = {90'000'000, 56300, periods, on(2021, 7, 27), on(2021, 8, 27), Method::EqualInstalment,
              {}};
    const int step = events > 0 ? (periods - 1) / events : 0;
    for (int e = 0; e < events; ++e) {
        const Date due = dueDate(c.loan, 1 + e * step);
        if (e % 2 == 0) {
            c.changes.push_back(
                {addDays(due, 9), static_cast<RateUnits>(35000 + 1000 * (e % 7)), e % 4 == 0,
                 e % 3 ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
        } else {
            c.prepayments.push_back(
                {addDays(due, 14), 50'000 + 10'000 * (e % 5),
                 e % 3 == 1 ? Adjust::ShortenTerm : Adjust::LowerInstalment,
                 e % 4 == 1 ? Recompute::FromPeriodStart : Recompute::WithPeriodInterest});
        }
    }
    // Timing a refusal would measure nothing.
    if (auto problem = check(c.loan, c.changes, c.prepayments)) {
        std::fprintf(stderr, "benchmark contract refused: %s\n", problem->c_str());
        std::abort();
    }
    return c;
}

void BM_ContractSchedule(benchmark::State &state)
{
    const Case c = floatingLoan(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Schedule s = schedule(c.loan, c.changes, c.prepayments);
        benchmark::DoNotOptimize(s.totalInterest);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goals: 360/8 ≤ 20 µs, 999/50 ≤ 100 µs.
BENCHMARK(BM_ContractSchedule)
    ->Name("ContractSchedule/periods/events")
    ->Args({360, 0})
    ->Args({360, 8})
    ->Args({999, 50})
    ->Unit(benchmark::kMicrosecond);

// check walks the loan as well: the window calls it before every schedule.
void BM_ContractCheck(benchmark::State &state)
{
    const Case c = floatingLoan(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto problem = check(c.loan, c.changes, c.prepayments);
        benchmark::DoNotOptimize(problem);
    }
}
BENCHMARK(BM_ContractCheck)
    ->Name("ContractCheck/periods/events")
    ->Args({360, 8})
    ->Args({999, 50})
    ->Unit(benchmark::kMicrosecond);

// 1 000 000 at 3.50 %, 360 months, 10 000 prepaid every 12 months (减少月供,
// so that all 360 instalments post) with 违约金 of a month's interest, at
// least 200.00: the loan the window's 定期提前还款 row and 违约金 rule make.
void BM_ContractRecurring(benchmark::State &state)
{
    const Loan loan{
        100'000'000, 35000, 360, on(2025, 1, 10), on(2025, 2, 10), Method::EqualInstalment, {}};
    const Extras extras{{{on(2026, 1, 10), 12, 999, 1'000'000, Adjust::LowerInstalment,
                          Recompute::WithPeriodInterest}},
                        {Penalty::Kind::MonthsOfInterest, 0, 1, 0, 20'000}};
    if (auto problem = check(loan, {}, {}, extras)) {
        std::fprintf(stderr, "benchmark contract refused: %s\n", problem->c_str());
        std::abort();
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        Schedule s = schedule(loan, {}, {}, extras);
        rows = s.rows.size();
        benchmark::DoNotOptimize(s.totalPenalty);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Goal: ≤ 20 µs.
BENCHMARK(BM_ContractRecurring)
    ->Name("ContractSchedule/360/recurring12/penalty")
    ->Unit(benchmark::kMicrosecond);

void BM_ContractLpr(benchmark::State &state)
{
    const Loan loan{
        90'000'000, 56300, 999, on(2021, 7, 27), on(2021, 8, 27), Method::EqualInstalment, {}};
    const Floating floating{9800, Repricing::EveryAnniversary, {{on(2022, 3, 1), 5800, true}}};
    for (auto _ : state) {
        auto changes = rateChanges(loan, floating, shippedLpr());
        benchmark::DoNotOptimize(changes.data());
    }
}
BENCHMARK(BM_ContractLpr)->Name("ContractRateChanges999")->Unit(benchmark::kMicrosecond);

} // namespace
