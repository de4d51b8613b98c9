#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings_store.h"

// In-memory platform services, for tests and for the headless command line tool.
namespace brannoc {

class MemoryBrowser : public Browser {
  public:
    void Navigate(const std::string& address) override { navigations.push_back(address); }
    void GoBack() override;
    void GoForward() override;
    // Answers at once, unless deferReads is set: then the answer waits for AnswerReads(),
    // as a real browser's would.
    void ReadBody(BodyCallback done) override;
    void WriteBody(const std::string& bodyHtml) override;
    void AnswerReads();

    std::string body;
    std::vector<std::string> navigations;
    std::vector<std::string> writes;
    bool keepWrites = true;  // off where only the body matters (benchmarks)
    bool deferReads = false;
    int backSteps = 0;
    int forwardSteps = 0;

  private:
    std::deque<BodyCallback> pendingReads_;
};

struct ShownMessage {
    std::string text;
    std::string title;
    MessageButtons buttons;
    MessageIcon icon;
};

struct AskedInput {
    std::string prompt;
    std::string title;
    std::string defaultAnswer;
    bool masked;
};

// Records every box. Input boxes take the queued answers in order, then the default answer.
// With an echo stream, each box is also written as one line "[title] text".
class RecordingDialogs : public Dialogs {
  public:
    explicit RecordingDialogs(std::ostream* echo = nullptr) : echo_(echo) {}

    MessageResult MessageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer, bool masked) override;

    std::vector<ShownMessage> messages;
    std::vector<AskedInput> inputs;
    std::deque<std::string> answers;  // a queued answer; "\x18" stands for Cancel
    static constexpr const char* kCancel = "\x18";

  private:
    std::ostream* echo_;
};

class MemorySettings : public SettingsStore {
  public:
    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& defaultValue) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

class MemorySecretStore : public SecretStore {
  public:
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

// Serves pages from a map; an address it does not hold fails.
class MemoryHttpClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override;
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;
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
    std::int64_t Now() override { return now_; }
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) override;
    void Set(std::int64_t now) { now_ = now; }
    void SetLocal(int year, int month, int day, int hour, int minute, int second);
    void Advance(std::int64_t seconds) { now_ += seconds; }

  private:
    std::int64_t now_;
};

// The machine's clock in its local time zone.
class SystemClock : public Clock {
  public:
    std::int64_t Now() override;
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) override;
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

class MemoryWindowView : public WindowView {
  public:
    void SetBackColor(int red, int green, int blue) override { backColor = {red, green, blue}; }
    void SetProgStatus(const std::string& text) override { progStatus = text; }
    void SetStatus(const std::string& text) override { status = text; }

    std::tuple<int, int, int> backColor{0, 128, 0};
    std::string progStatus = "lblProgStatus";
    std::string status = "lblStatus";
};

}  // namespace brannoc
