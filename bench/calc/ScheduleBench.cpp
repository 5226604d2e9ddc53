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
