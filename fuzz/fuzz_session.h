#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/session_state.h"
#include "system/system_clock.h"

namespace brannoc::fuzz {

// A session as after start-up, over the in-memory platform and a data folder of its own, made
// anew for every input so that nothing carries from one input to the next.
class FuzzSession {
  public:
    FuzzSession();
    ~FuzzSession();
    FuzzSession(const FuzzSession&) = delete;
    FuzzSession& operator=(const FuzzSession&) = delete;

    MemoryBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemorySecretStore secrets;
    OfflineHttpClient http;
    HeadlessShell shell;
    SystemClock clock;
    NoEventPump events;
    MemoryWindowView window;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;
    RecordingUnitFilesBar unitFilesBar;
    SessionState session;

    // Every "Error.txt" under the data folder, with its text.
    std::vector<std::pair<std::string, std::string>> ErrorLogs() const;
};

// The data folder every session works in: "<scratch>/data/", with the demo's unit files.
const std::string& DataFolder();

// Stops the run with a message when the invariant does not hold.
void Check(bool holds, std::string_view what);

// Nothing was written beside the data folder.
void CheckNothingOutsideTheDataFolder();

// The text appended to a log since it held `before`, which must each be one entry line
// followed by the blank line between entries.
void CheckOneEntryLines(std::string_view before, std::string_view after);

// Splits the input at NUL bytes into at most `parts` pieces (missing ones are empty).
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t parts);

}  // namespace brannoc::fuzz
