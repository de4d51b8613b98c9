#include "ratio_reporter.h"

#include <cstdio>
#include <string>

namespace brannoc::bench_support {

namespace {

// Statistics whose ratio means nothing: a spread is not a time.
bool IsSpread(const benchmark::BenchmarkReporter::Run& run) {
    return run.aggregate_name == "stddev" || run.aggregate_name == "cv";
}

// The same Arg, and the same repetition or statistic.
bool SameMeasure(const benchmark::BenchmarkReporter::Run& a,
                 const benchmark::BenchmarkReporter::Run& b) {
    return a.run_name.args == b.run_name.args && a.aggregate_name == b.aggregate_name &&
           a.repetition_index == b.repetition_index;
}

double Seconds(double time, benchmark::TimeUnit unit) {
    return time / benchmark::GetTimeUnitMultiplier(unit);
}

std::string TimeText(double seconds, benchmark::TimeUnit unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4g %s", seconds * benchmark::GetTimeUnitMultiplier(unit),
                  benchmark::GetTimeUnitString(unit));
    return text;
}

}  // namespace

bool RatioReporter::ReportContext(const Context& context) {
    return shown_.ReportContext(context);
}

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
        for (const Run& run : runs_) {
            if (run.run_name.function_name != pair.measured || run.error_occurred ||
                IsSpread(run)) {
                continue;
            }
            for (const Run& base : runs_) {
                if (base.run_name.function_name != pair.baseline || base.error_occurred ||
                    !SameMeasure(run, base)) {
                    continue;
                }
                if (!headed) {
                    std::snprintf(line, sizeof line, "\n%-24s %-14s %12s %-27s %12s %7s %11s\n",
                                  "case", "arg", "time", "baseline", "time", "ratio", "real ratio");
                    out << line;
                    headed = true;
                }
                const double cpu = Seconds(run.GetAdjustedCPUTime(), run.time_unit);
                const double baseCpu = Seconds(base.GetAdjustedCPUTime(), base.time_unit);
                const double real = Seconds(run.GetAdjustedRealTime(), run.time_unit);
                const double baseReal = Seconds(base.GetAdjustedRealTime(), base.time_unit);
                const std::string arg =
                    run.run_name.args +
                    (run.aggregate_name.empty() ? "" : " " + run.aggregate_name);
                std::snprintf(
                    line, sizeof line, "%-24s %-14s %12s %-27s %12s %6.1fx %10.1fx\n",
                    run.run_name.function_name.c_str(), arg.c_str(),
                    TimeText(cpu, run.time_unit).c_str(), std::string(pair.baseline).c_str(),
                    TimeText(baseCpu, run.time_unit).c_str(), cpu / baseCpu, real / baseReal);
                out << line;
            }
        }
    }
}

}  // namespace brannoc::bench_support
