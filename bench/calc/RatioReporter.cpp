/*
 * Collects the time of every successful repetition while the benchmarks run, then prints minimum,
 * median and ratios at the end. ReportRuns fills m_times under the full benchmark name and
 * Finalize reads it, so the summary relies on the library calling them in that order. The names in
 * a ratio must match those keys exactly, arguments included, or the ratio is left out.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

struct Figures
{
    double min = 0, median = 0;
};

// Sorts its own copy and needs at least one time. Entries of m_times meet that, since each is
// created by pushing its first time.
Figures FiguresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return {times.front(), n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2};
}

} // namespace

RatioReporter::RatioReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    // Each repetition is kept for the figures; the console shows only the
    // aggregates, where there are repetitions.
    std::vector<Run> shown;
    for (const Run &run : runs) {
        // Brings all units to nanoseconds: 2.5 µs becomes 2.5 × 1e9 / 1e6 = 2500.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            m_times[run.benchmark_name()].push_back(
                run.GetAdjustedRealTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit));
        if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
            shown.push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %12s %12s %5s\n", "benchmark", "min", "median", "runs");
    for (const auto &[name, times] : m_times) {
        const Figures f = FiguresOf(times);
        std::printf("%-44s %9.2f µs %9.2f µs %5zu\n", name.c_str(), f.min / 1000, f.median / 1000,
                    times.size());
    }
    std::printf("\n");
    for (const Ratio &ratio : m_ratios) {
        const auto candidate = m_times.find(ratio.candidate);
        const auto anchor = m_times.find(ratio.anchor);
        if (candidate == m_times.end() || anchor == m_times.end())
            continue;
        const Figures c = FiguresOf(candidate->second), a = FiguresOf(anchor->second);
        const double byMin = c.min / a.min, byMedian = c.median / a.median;
        std::printf("%s: %.2f× (min) / %.2f× (median) %s", ratio.what.c_str(), byMin, byMedian,
                    ratio.anchor.c_str());
        // The median alone decides the verdict; a goal of 0 prints the ratio without one.
        if (ratio.goal > 0)
            std::printf(", goal ≤ %.2f×: %s", ratio.goal,
                        byMedian <= ratio.goal ? "met" : "not met");
        std::printf("\n");
    }
    std::fflush(stdout);
}
