#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console's report of repeated benchmarks, then each benchmark's minimum
// and median over its repetitions and the ratios of those to their anchors,
// measured in the same run: on a shared machine only a ratio taken side by
// side means anything.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string what;      // as the README's table names it
        std::string candidate; // benchmark names, with their arguments
        std::string anchor;
        double goal = 0; // at most this many times the anchor; 0 for none
    };

    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::vector<Ratio> m_ratios;
    std::map<std::string, std::vector<double>> m_times; // ns per iteration
};
