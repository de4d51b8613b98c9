#pragma once

#include <QMetaType>
#include <QUrl>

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

// Milliseconds since the epoch on the system clock, as the page's performance clock counts.
double EpochMilliseconds();

// Whether BRANNOC_LOG_TIMING=1 asks for one line per handled page on standard error.
bool TimingLogRequested();

// "timing: ADDRESS load L ms, enriched E ms, laid out T ms, path insert|whole"
void LogTiming(const QUrl& url, const PageTiming& timing);

}  // namespace brannoc::app

Q_DECLARE_METATYPE(brannoc::app::PageTiming)
