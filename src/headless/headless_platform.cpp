/*
 * Holds the in-memory platform doubles. The browser's page is a string, dialogs are answered from
 * queues and echoed as single lines, and settings and secrets sit in maps keyed by application,
 * section and key. The clock is read through the system's localtime, the HTTP client has no
 * network and the shell only echoes. Browser reads can be held back and answered later in the
 * order they were asked. Each one then sees the body as it was before any write made after the
 * read was asked.
 */
#include "headless/headless_platform.h"

#include <ctime>
#include <ostream>

#include "text/failure.h"

namespace brannoc {

void MemoryBrowser::GoBack() {
    // backSteps and forwardSteps are plain counts; each step moves one from one side to the other
    // and is recorded as a marker, not as an address.
    if (backSteps <= 0) {
        ThrowInvalidArgument("nothing to go back to");
    }
    --backSteps;
    ++forwardSteps;
    navigations.push_back("<back>");
}

void MemoryBrowser::GoForward() {
    if (forwardSteps <= 0) {
        ThrowInvalidArgument("nothing to go forward to");
    }
    --forwardSteps;
    ++backSteps;
    navigations.push_back("<forward>");
}

void MemoryBrowser::ReadBody(BodyCallback done) {
    // A deferred read starts with no saved body; WriteBody fills that in before it replaces the
    // text.
    if (deferReads) {
        pendingReads_.push_back({std::move(done), std::nullopt});
    } else {
        done(body);
    }
}

void MemoryBrowser::WriteBody(const std::string& bodyHtml) {
    for (PendingRead& read : pendingReads_) {
        // Only the first write after a read is asked saves a body. If a read is asked while the
        // body is A and then B and C are written, the read gets A.
        if (!read.before) {
            read.before = body;
        }
    }
    body = bodyHtml;
    if (keepWrites) {
        writes.push_back(bodyHtml);
    }
}

void MemoryBrowser::WriteBodyWithSecrets(const std::string& bodyHtml,
                                         const std::string& withoutSecrets) {
    WriteBody(bodyHtml);
    bodyWithSecrets_ = bodyHtml;
    withoutSecrets_ = withoutSecrets;
}

// Wraps done so that a body equal to the last one written with secrets is passed on in its
// secret-free form; other bodies pass unchanged. The lambda keeps this, so the browser must
// outlive any deferred read.
void MemoryBrowser::ReadShareableBody(BodyCallback done) {
    ReadBody([this, done = std::move(done)](const std::string& read) {
        // A body given a new page by its owner is a new document.
        done(!bodyWithSecrets_.empty() && read == bodyWithSecrets_ ? withoutSecrets_ : read);
    });
}

void MemoryBrowser::AnswerReads() {
    while (!pendingReads_.empty()) {
        // Moved out and popped before done runs, so a callback that asks for another read adds it
        // to the queue and this loop answers it as well.
        PendingRead read = std::move(pendingReads_.front());
        pendingReads_.pop_front();
        read.done(read.before ? *read.before : body);
    }
}

namespace {
// One line per box: line breaks inside the text are shown as " | ".
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts as one break: the CR is skipped and the LF produces the separator, so
        // "a\r\nb" becomes "a | b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n' || text[i] == '\r') {
            line += " | ";
        } else {
            line.push_back(text[i]);
        }
    }
    return line;
}
}  // namespace

MessageResult RecordingDialogs::MessageBox(const std::string& text, const std::string& title,
                                           MessageButtons buttons, MessageIcon icon) {
    messages.push_back({text, title, buttons, icon});
    if (echo_ != nullptr) {
        *echo_ << "[" << OneLine(title) << "] " << OneLine(text) << "\n";
    }
    // Each RetryDiscard box takes the next queued answer and falls back to Discard once the queue
    // is empty.
    if (buttons == MessageButtons::RetryDiscard) {
        if (retryAnswers.empty()) {
            return MessageResult::Discard;
        }
        const MessageResult answer = retryAnswers.front();
        retryAnswers.pop_front();
        return answer;
    }
    // Every YesNo box gets the same yesNoAnswer; every other kind of box gets Ok.
    return buttons == MessageButtons::YesNo ? yesNoAnswer : MessageResult::Ok;
}

std::string RecordingDialogs::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer, bool masked) {
    inputs.push_back({prompt, title, defaultAnswer, masked});
    // With no queued answers the box returns its default; a queued kCancel entry becomes an empty
    // answer.
    std::string answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
        if (answer == kCancel) {
            answer.clear();
        }
    }
    // A masked input's answer is never echoed, only the word hidden.
    if (echo_ != nullptr) {
        *echo_ << "[" << OneLine(title) << "] " << OneLine(prompt) << " -> "
               << (masked ? "(hidden)" : OneLine(answer)) << "\n";
    }
    return answer;
}

std::string MemorySettings::Read(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) {
    // The triple is compared exactly, so the same key under a different section or application is
    // a separate value.
    const auto found = values.find({application, section, key});
    return found == values.end() ? defaultValue : found->second;
}

void MemorySettings::Write(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& value) {
    // Writing the same triple again replaces the earlier value.
    values[{application, section, key}] = value;
}

bool MemorySecretStore::Read(const std::string& application, const std::string& section,
                             const std::string& key, std::string& value) {
    const auto found = values.find({application, section, key});
    // On a miss, value keeps whatever the caller put in it.
    if (found == values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void MemorySecretStore::Write(const std::string& application, const std::string& section,
                              const std::string& key, const std::string& value) {
    values[{application, section, key}] = value;
}

namespace {
LocalDateTime FromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0, hence the two offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
}  // namespace

std::int64_t SystemClock::Now() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime SystemClock::ToLocal(std::int64_t secondsSinceEpoch) const {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
#ifdef _WIN32
    // The reentrant forms fill the caller's tm rather than the shared buffer that std::localtime
    // returns.
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return FromTm(tm);
}

std::string OfflineHttpClient::Get(const std::string& address) {
    // Throws on every call with the not-found code, naming the address.
    throw Failure(FailureCode::FileNotFound, "No network in this run: " + address);
}

void HeadlessShell::OpenFolder(const std::string& path) {
    if (echo_ != nullptr) {
        *echo_ << "[shell] open folder " << path << "\n";
    }
}

void HeadlessShell::OpenExternalAddress(const std::string& address) {
    if (echo_ != nullptr) {
        *echo_ << "[shell] open address " << address << "\n";
    }
}

}  // namespace brannoc
