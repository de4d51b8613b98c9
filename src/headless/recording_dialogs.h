#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace brannoc {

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
