#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/temp_folder.h"
#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/session_state.h"

namespace brannoc::testing {

// A session over in-memory platform services and a temporary data folder, as after start-up
// (CssHeader, guild base addresses, records root), with the page handlers bound.
struct TestSession {
    TestSession();
    explicit TestSession(const std::string& gameDomain);

    TempFolder folder;
    MemoryBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemorySecretStore secrets;
    MemoryHttpClient http;
    RecordingShell shell;
    FixedClock clock;
    CountingEventPump events;
    MemoryWindowView window;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;  // unanswered: tests answer through the core
    RecordingUnitFilesBar unitFilesBar;
    SessionState session;

    std::string dataFolder() const { return folder.path(); }

    // Replaces the unit database by units of these names and net powers, in this order, as a
    // load of present unit files would.
    void SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units);
};

}  // namespace brannoc::testing
