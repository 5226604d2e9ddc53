// The calculation benchmarks, reported with their ratios to the anchors
// measured beside them: the generators against the same 80-bit work in a
// tight loop, the planner's engine against the main window's generator for
// the same loans.
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter({
        {"CalcEqualInstalment, 999 periods", "CalcEqualInstalment/999", "TightLoop/999", 1.5},
        {"CalcDecreasingInstalment, 999 periods", "CalcDecreasingInstalment/999", "TightLoop/999",
         1.5},
        {"planner engine, 2 loans × 999 periods, no events, into a reused result",
         "PlanTwoLoans999Reused/events/0", "TwoGenerators999", 1.3},
        {"planner engine, 2 loans × 999 periods, no events, a fresh result",
         "PlanTwoLoans999/events/0", "TwoGenerators999", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
