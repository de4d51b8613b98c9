#include "app/page_timing.h"

#include <QtGlobal>
#include <chrono>
#include <cstdio>

namespace brannoc::app {

double EpochMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool TimingLogRequested() {
    static const bool requested = qEnvironmentVariable("BRANNOC_LOG_TIMING") == QLatin1String("1");
    return requested;
}

void LogTiming(const QUrl& url, const PageTiming& timing) {
    std::fprintf(stderr, "timing: %s load %.1f ms, enriched %.1f ms, laid out %.1f ms, path %s\n",
                 url.toString().toUtf8().constData(), timing.loadMs, timing.enrichedMs,
                 timing.laidOutMs, timing.insertPath ? "insert" : "whole");
    std::fflush(stderr);
}

}  // namespace brannoc::app
