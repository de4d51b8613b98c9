#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "platform/services.h"

// Test doubles of the platform services: canned pages, a recording shell, a clock that stands
// still and an event pump that counts.
namespace brannoc {

// Serves pages from a map; an address it does not hold fails.
class MemoryHttpClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override;
    void CloseConnections() override { cancelled = false; }
    void Cancel() noexcept override { cancelled = true; }
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;
    bool cancelled = false;
};

class RecordingShell : public DesktopShell {
  public:
    void OpenFolder(const std::string& path) override { openedFolders.push_back(path); }
    void OpenExternalAddress(const std::string& address) override {
        openedAddresses.push_back(address);
    }
    std::vector<std::string> openedFolders;
    std::vector<std::string> openedAddresses;
};

// A clock that stands still until moved; local time is UTC so tests read the same everywhere.
class FixedClock : public Clock {
  public:
    explicit FixedClock(std::int64_t now = 0) : now_(now) {}
    std::int64_t Now() const override { return now_; }
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const override;
    void Set(std::int64_t now) { now_ = now; }
    void SetLocal(int year, int month, int day, int hour, int minute, int second);
    void Advance(std::int64_t seconds) { now_ += seconds; }

  private:
    std::int64_t now_;
};

class CountingEventPump : public EventPump {
  public:
    void ProcessPendingEvents() override {
        ++calls;
        if (onPump) {
            onPump();
        }
    }
    long long calls = 0;
    std::function<void()> onPump;
};

// The protected store where no Secret Service runs: every read and write fails.
class NoSecretService : public SecretStore {
  public:
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
};

// Recording boxes that first run a hook, as a handler run from inside a modal box would.
class HookedDialogs : public RecordingDialogs {
  public:
    MessageResult MessageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override {
        if (onBox) {
            onBox();
        }
        return RecordingDialogs::MessageBox(text, title, buttons, icon);
    }
    std::function<void()> onBox;
};

}  // namespace brannoc
