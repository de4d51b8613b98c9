// What the benchmarks share: a session over the in-memory platform and the memchr baselines.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/session_state.h"

namespace brannoc::bench_support {

struct BenchSession {
    // The default data folder lies below a device file, so folder creation and page copies fail
    // at once, even for root (who could make "/nonexistent"), and the figures leave the disk out.
    explicit BenchSession(const std::string& folder = "/dev/null/brannoc-bench/")
        : session(PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events,
                                   window, notifier, loginOffer, unitFilesBar},
                  ProgramSettings{}, folder) {
        browser.keepWrites = false;
    }
    MemoryBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemorySecretStore secrets;
    MemoryHttpClient http;
    RecordingShell shell;
    FixedClock clock{1'800'000'000};
    CountingEventPump events;  // the window's events: nothing pending
    MemoryWindowView window;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;
    RecordingUnitFilesBar unitFilesBar;
    SessionState session;
};

// memchr to every occurrence of c: the least a pass that looks at each tag or line does.
inline std::size_t MemchrWalk(const std::string& text, char c) {
    std::size_t hits = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (const void* hit = std::memchr(at, c, static_cast<std::size_t>(end - at))) {
        ++hits;
        at = static_cast<const char*>(hit) + 1;
    }
    return hits;
}

// Each case beside the baseline it is measured against, run with the same Arg: the ratio of
// the two reads the same on any machine.
struct BaselinePair {
    std::string_view measured;
    std::string_view baseline;
};

inline constexpr BaselinePair kBaselinePairs[] = {
    {"BM_AnalyzeBattleReport", "BM_BattleMemchrBaseline"},
    {"BM_MainMenuPipeline", "BM_MemchrTagWalk"},
    {"BM_MainMenuPipelineWithCopy", "BM_MemchrTagWalk"},
    {"BM_ExtractTextItems", "BM_ReportMemchrBaseline"},
    {"BM_GetReport", "BM_ReportMemchrBaseline"},
    {"BM_ClassicFromNative", "BM_MarkupScanBaseline"},
    {"BM_PlanBodyInsertions", "BM_MarkupScanBaseline"},
    {"BM_LoadUnits", "BM_LoadUnitsMemchrBaseline"},
};

inline void SetBytes(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

}  // namespace brannoc::bench_support
