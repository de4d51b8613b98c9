// benchmark_main's run, with the ratio of each case to its baseline printed after it.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench_support.h"
#include "ratio_reporter.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The reporter --benchmark_format asks for shows the runs as it always does.
    benchmark::BenchmarkReporter* const shown = benchmark::CreateDefaultDisplayReporter();
    brannoc::bench_support::RatioReporter reporter(*shown, brannoc::bench_support::kBaselinePairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Beside the console's table; apart from JSON or CSV output, which stays readable as such.
    const bool console = dynamic_cast<benchmark::ConsoleReporter*>(shown) != nullptr;
    reporter.PrintRatios(console ? std::cout : std::cerr);
    benchmark::Shutdown();
    return 0;
}
