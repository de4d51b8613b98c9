#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "headless/recording_notifier.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings_store.h"

// The platform of a headless run (brannoc-cli): the browser is a text held in memory, boxes are
// answered from a queue and echoed as lines, settings and secrets live in memory only.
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
    void WriteBodyWithSecrets(const std::string& bodyHtml,
                              const std::string& withoutSecrets) override;
    void ReadShareableBody(BodyCallback done) override;
    void AnswerReads();

    std::string body;
    std::vector<std::string> navigations;
    std::vector<std::string> writes;
    bool keepWrites = true;  // off where only the body matters (benchmarks)
    bool deferReads = false;
    int backSteps = 0;
    int forwardSteps = 0;

  private:
    struct PendingRead {
        BodyCallback done;
        // The body as it was when a later write replaced it: reads answer in the order asked.
        std::optional<std::string> before;
    };
    std::deque<PendingRead> pendingReads_;
    // The page in view is the one written with secrets as long as the body is still its text.
    std::string bodyWithSecrets_;
    std::string withoutSecrets_;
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
    MessageResult yesNoAnswer = MessageResult::Yes;  // to every Yes/No box
    // The answers of Retry/Discard boxes in order; Discard when none is left.
    std::deque<MessageResult> retryAnswers;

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

// The machine's clock in its local time zone.
class SystemClock : public Clock {
  public:
    std::int64_t Now() const override;
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const override;
};

// Nothing to fetch from: a headless run that needs the network brings its own client.
class OfflineHttpClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override;
};

// Opens nothing; with an echo stream, says what a window would have opened.
class HeadlessShell : public DesktopShell {
  public:
    explicit HeadlessShell(std::ostream* echo = nullptr) : echo_(echo) {}
    void OpenFolder(const std::string& path) override;
    void OpenExternalAddress(const std::string& address) override;

  private:
    std::ostream* echo_;
};

// There is no window whose events could be pending.
class NoEventPump : public EventPump {
  public:
    void ProcessPendingEvents() override {}
};

class MemoryWindowView : public WindowView {
  public:
    void SetBackColor(int red, int green, int blue) override { backColor = {red, green, blue}; }
    void SetProgStatus(const std::string& text) override { progStatus = text; }
    void SetStatus(const std::string& text) override { status = text; }
    void SetProgress(int done, int total) override { progress = {done, total}; }
    void ShowRecordsProblem(const std::string& text) override {
        recordsProblem = text;
        ++recordsProblemShown;
    }
    void HideRecordsProblem() override {
        recordsProblem.clear();
        ++recordsProblemHidden;
    }

    std::tuple<int, int, int> backColor{0, 128, 0};
    // The records bar's text while it is shown, and how often it was raised and lowered.
    std::string recordsProblem;
    int recordsProblemShown = 0;
    int recordsProblemHidden = 0;
    std::string progStatus = "lblProgStatus";
    std::string status = "lblStatus";
    std::pair<int, int> progress{0, 0};
};

}  // namespace brannoc
