#pragma once

#include <QElapsedTimer>
#include <QMetaType>
#include <QUrl>
#include <optional>

namespace brannoc::app {

// How long a handled page took, from the end of its loading, and where the time went. Times
// in the page come from the page's own clock, which is the system's like ours.
struct PageTiming {
    double loadMs = 0;      // the page's own load
    double enrichedMs = 0;  // load finished to the enriched page written in the page
    double laidOutMs = 0;   // the same with the layout after the write
    bool insertPath = false;

    double readWaitMs = 0;      // load finished to our reading script running in the page
    double readMs = 0;          // the reading script
    double handlingMs = 0;      // its end to the write sent: transfer, conversion, the core
    double writeWaitMs = 0;     // the write sent to the writing script running
    double writeMs = 0;         // the writing script, without the layout
    double layoutMs = 0;        // the layout the write asked for
    double acknowledgedMs = 0;  // load finished to the write's answer back in the program
};

// The times of a body read, from the end of its document's load.
struct ReadTimes {
    QUrl url;
    double loadedAt = 0;  // epoch milliseconds
    double readEnd = 0;
    PageTiming timing;

    // Our reading script ran from start to end (the page's epoch milliseconds).
    void NoteRead(double start, double end);
};

// The times of a body write, as the page reported them.
struct WriteTimes {
    double sentAt = 0;  // epoch milliseconds
    double writtenAt = 0;
    PageTiming timing;

    // Our writing script ran from start to writtenAt, then the layout it asked for.
    void NoteWritten(double start, double written, double layoutMs, bool insertPath);
};

// Times each handled page: from the end of its load through the read of its body and the
// core's handling to the last write that the handling asked for.
class PageClock {
  public:
    struct TimedPage {
        QUrl url;
        PageTiming timing;
    };

    void LoadStarted() { loading_.start(); }
    void Loaded(const QUrl& url);
    // A read of the body starting now, of the document loaded last.
    ReadTimes StartRead() const;
    // The handling of that read body asked for writes up to lastWrite: the last of them, once
    // written, times the page.
    void Handled(const ReadTimes& read, qint64 lastWrite);
    // The page's times when this write, which reached its document, was the last one asked
    // while handling the page handled last.
    std::optional<TimedPage> Written(qint64 number, const WriteTimes& write) const;

  private:
    QUrl loadedUrl_;         // the last document that finished loading
    QElapsedTimer loading_;  // since the last load started
    double loadMs_ = 0;      // how long the last document took to load
    double loadedAt_ = 0;    // when it finished, in epoch milliseconds
    qint64 lastHandlingWrite_ = 0;
    std::optional<ReadTimes> handled_;  // the read that the last handled page came from
};

// Milliseconds since the epoch on the system clock, as the page's performance clock counts.
double EpochMilliseconds();

// Whether BRANNOC_LOG_TIMING=1 asks for one line per handled page on standard error.
bool TimingLogRequested();

// "timing: ADDRESS load L ms, enriched E ms, laid out T ms, path insert|whole"
void LogTiming(const QUrl& url, const PageTiming& timing);

}  // namespace brannoc::app

Q_DECLARE_METATYPE(brannoc::app::PageTiming)
