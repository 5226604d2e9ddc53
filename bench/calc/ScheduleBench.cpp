#include "OleDate.h"
#include "uDStruct.h"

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

} // namespace
