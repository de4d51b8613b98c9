// The benchmarks' own report, then the ratio of each case to its baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <ostream>
#include <span>
#include <vector>

#include "bench_support.h"

namespace brannoc::bench_support {

// Passes every run on to the reporter the flags chose (--benchmark_format and the rest keep
// their meaning) and keeps the runs, so that the ratios can be printed after the last one.
class RatioReporter : public benchmark::BenchmarkReporter {
  public:
    RatioReporter(benchmark::BenchmarkReporter& shown, std::span<const BaselinePair> pairs)
        : shown_(shown), pairs_(pairs) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // "case / arg / time / baseline / ratio" for every case whose baseline ran with the same
    // Arg; with repetitions, for each statistic and for the least time of each. The ratio is
    // of CPU times, which other programs on a busy machine disturb least; the real times'
    // ratio follows it.
    void PrintRatios(std::ostream& out) const;

  private:
    benchmark::BenchmarkReporter& shown_;
    std::span<const BaselinePair> pairs_;
    std::vector<Run> runs_;
};

}  // namespace brannoc::bench_support
