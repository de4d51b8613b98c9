#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/memory_platform.h"
#include "shell/session_state.h"

namespace brannoc::testing {

// A fresh temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with "/".
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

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
    SessionState session;

    std::string dataFolder() const { return folder.path(); }

    // Replaces the unit database by units of these names and net powers, in this order.
    void SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units);
};

// Reads a fixture file next to the tests, e.g. Fixture("pages/fixtures/mainmenu.html").
std::string Fixture(const std::string& relativePath);
// Reads any file whole, as bytes.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace brannoc::testing
