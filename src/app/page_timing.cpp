/*
 * Times each handled page across its load, body read, core handling and write. PageClock records
 * the load and hands out ReadTimes for a read. It then remembers the handled read and the number
 * of its last write. When that write reports back, PageClock combines both into one PageTiming for
 * LogTiming.
 */
#include "app/page_timing.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace brannoc::app {

double EpochMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool TimingLogRequested() {
    // Read once, on the first call; only the exact value 1 turns the log on.
    static const bool requested = qEnvironmentVariable("BRANNOC_LOG_TIMING") == QLatin1String("1");
    return requested;
}

void LogTiming(const QUrl& url, const PageTiming& timing) {
    std::fprintf(stderr, "timing: %s load %.1f ms, enriched %.1f ms, laid out %.1f ms, path %s\n",
                 url.toString().toUtf8().constData(), timing.loadMs, timing.enrichedMs,
                 timing.laidOutMs, timing.insertPath ? "insert" : "whole");
    std::fflush(stderr);
}

void ReadTimes::NoteRead(double start, double end) {
    timing.readWaitMs = start - loadedAt;
    timing.readMs = end - start;
    readEnd = end;
}

void WriteTimes::NoteWritten(double start, double written, double layoutMs, bool insertPath) {
    // Resets the timing so that no earlier fields linger; PageClock::Written fills in the read
    // fields later.
    timing = {};
    timing.insertPath = insertPath;
    timing.writeWaitMs = start - sentAt;
    timing.writeMs = written - start;
    timing.layoutMs = layoutMs;
    writtenAt = written;
}

void PageClock::Loaded(const QUrl& url) {
    loadedAt_ = EpochMilliseconds();
    // Zero when no load has started, because the timer stays invalid until LoadStarted.
    loadMs_ = loading_.isValid() ? static_cast<double>(loading_.nsecsElapsed()) / 1e6 : 0;
    loadedUrl_ = url;
}

ReadTimes PageClock::StartRead() const {
    ReadTimes read;
    read.url = loadedUrl_;
    read.timing.loadMs = loadMs_;
    read.loadedAt = loadedAt_;
    return read;
}

void PageClock::Handled(const ReadTimes& read, qint64 lastWrite) {
    lastHandlingWrite_ = lastWrite;
    handled_ = read;
}

std::optional<PageClock::TimedPage> PageClock::Written(qint64 number,
                                                       const WriteTimes& write) const {
    // Only the last write asked for while handling the last read times the page. For example, with
    // lastWrite 7, writes 5 and 6 are ignored, and a new Handled call replaces the number.
    if (number != lastHandlingWrite_ || !handled_) {
        return std::nullopt;
    }
    const ReadTimes& read = *handled_;
    PageTiming timing = write.timing;
    timing.loadMs = read.timing.loadMs;
    timing.readWaitMs = read.timing.readWaitMs;
    timing.readMs = read.timing.readMs;
    timing.handlingMs = write.sentAt - read.readEnd;
    // Clamped at zero so that the enriched time is never negative.
    timing.enrichedMs = std::max(0.0, write.writtenAt - read.loadedAt);
    timing.laidOutMs = timing.enrichedMs + timing.layoutMs;
    timing.acknowledgedMs = EpochMilliseconds() - read.loadedAt;
    return TimedPage{read.url, timing};
}

}  // namespace brannoc::app
