/*
 * Passes each benchmark-library callback to the wrapped reporter and keeps a copy of every run, so
 * that once the benchmarks finish, PrintRatios can pair each measured case with its baseline at
 * the same Arg. For each pair, MeasuresOf gathers both cases' figures at one Arg: single runs, the
 * mean and median aggregates, and the least of the repetitions. Figures with the same label are
 * matched, and each match prints one row with its CPU-time ratio and real-time ratio. PrintRatios
 * reads only the kept runs, so it has to be called after the runs are reported.
 */
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace brannoc::bench_support {

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// One figure of a case at one Arg, in seconds: a single run, a statistic of repetitions
// ("mean", "median"), or the least of the repetitions ("min"), the one a busy machine
// disturbed least.
struct Measure {
    std::string label;
    double cpu = 0;
    double real = 0;
    benchmark::TimeUnit unit = benchmark::kNanosecond;
};

// Converts a time in `unit` to seconds; in microseconds, whose multiplier is 1e6, a time of 250
// becomes 0.00025.
double Seconds(double time, benchmark::TimeUnit unit) {
    return time / benchmark::GetTimeUnitMultiplier(unit);
}

// Reverses Seconds for display: 0.00025 seconds in microseconds prints as "250.0 us".
std::string TimeText(double seconds, benchmark::TimeUnit unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", seconds * benchmark::GetTimeUnitMultiplier(unit),
                  benchmark::GetTimeUnitString(unit));
    return text;
}

// The figures of one case at one Arg. A spread ("stddev", "cv") is no time and has no ratio.
std::vector<Measure> MeasuresOf(const std::vector<Run>& runs, std::string_view name,
                                const std::string& args) {
    std::vector<Measure> measures;
    // Minimum over the repetitions; it is added to the result only if at least one repeated
    // iteration run matched.
    Measure least{"min", 0, 0, benchmark::kNanosecond};
    bool repeated = false;
    for (const Run& run : runs) {
        if (run.run_name.function_name != name || run.run_name.args != args || run.error_occurred ||
            run.aggregate_name == "stddev" || run.aggregate_name == "cv") {
            continue;
        }
        const double cpu = Seconds(run.GetAdjustedCPUTime(), run.time_unit);
        const double real = Seconds(run.GetAdjustedRealTime(), run.time_unit);
        // Each repetition arrives as its own iteration run and only feeds the minimum; single runs
        // (empty aggregate name) and the mean and median become figures of their own.
        if (run.run_type == Run::RT_Iteration && run.repetitions > 1) {
            // The first repetition seeds the minimum, since min against the zero that `least`
            // starts with would stay zero.
            least.cpu = repeated ? std::min(least.cpu, cpu) : cpu;
            least.real = repeated ? std::min(least.real, real) : real;
            least.unit = run.time_unit;
            repeated = true;
        } else {
            measures.push_back({run.aggregate_name, cpu, real, run.time_unit});
        }
    }
    if (repeated) {
        measures.push_back(least);
    }
    return measures;
}

}  // namespace

bool RatioReporter::ReportContext(const Context& context) {
    return shown_.ReportContext(context);
}

// Forwards first, then keeps a copy, so error runs are kept too; MeasuresOf drops them later.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    shown_.ReportRuns(runs);
    runs_.insert(runs_.end(), runs.begin(), runs.end());
}

void RatioReporter::Finalize() {
    shown_.Finalize();
}

void RatioReporter::PrintRatios(std::ostream& out) const {
    char line[256];
    bool headed = false;
    for (const BaselinePair& pair : pairs_) {
        // A case's runs repeat its Arg once for each repetition and aggregate, so argsSeen lets
        // each Arg be paired only once.
        std::vector<std::string> argsSeen;
        for (const Run& run : runs_) {
            const std::string& args = run.run_name.args;
            if (run.run_name.function_name != pair.measured ||
                std::ranges::find(argsSeen, args) != argsSeen.end()) {
                continue;
            }
            argsSeen.push_back(args);
            const std::vector<Measure> bases = MeasuresOf(runs_, pair.baseline, args);
            for (const Measure& measure : MeasuresOf(runs_, pair.measured, args)) {
                // Only labels found on both sides give a row, so a measured mean is never divided
                // by a baseline's single run.
                const auto base = std::ranges::find(bases, measure.label, &Measure::label);
                if (base == bases.end()) {
                    continue;
                }
                // The header is printed only above the first row, so a report with no matching
                // pairs prints nothing.
                if (!headed) {
                    std::snprintf(line, sizeof line, "\n%-28s %-14s %12s %-27s %12s %7s %11s\n",
                                  "case", "arg", "time", "baseline", "time", "ratio", "real ratio");
                    out << line;
                    headed = true;
                }
                const std::string arg = args + (measure.label.empty() ? "" : " " + measure.label);
                // Both times are shown in the measured case's unit; 500.0 us against a 50.0 us
                // baseline prints 10.0x.
                std::snprintf(line, sizeof line, "%-28s %-14s %12s %-27s %12s %6.1fx %10.1fx\n",
                              std::string(pair.measured).c_str(), arg.c_str(),
                              TimeText(measure.cpu, measure.unit).c_str(),
                              std::string(pair.baseline).c_str(),
                              TimeText(base->cpu, measure.unit).c_str(), measure.cpu / base->cpu,
                              measure.real / base->real);
                out << line;
            }
        }
    }
}

}  // namespace brannoc::bench_support
