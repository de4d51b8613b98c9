/*
 * Records every message box and input box and answers each from scripted values. Retry/Discard
 * boxes take their own queue, Yes/No boxes take one fixed answer, and other boxes get Ok. Input
 * boxes take the string queue, or their default when it is empty. OneLine keeps each echoed box on
 * a single line.
 */
#include "headless/recording_dialogs.h"

#include <ostream>

namespace brannoc {

namespace {
// One line per box: line breaks inside the text are shown as " | ".
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair becomes one separator: the CR is skipped and the LF adds it, so "a\r\nb"
        // gives "a | b", while a lone CR or LF is a separator of its own.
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
    if (buttons == MessageButtons::RetryDiscard) {
        if (retryAnswers.empty()) {
            return MessageResult::Discard;
        }
        const MessageResult answer = retryAnswers.front();
        retryAnswers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? yesNoAnswer : MessageResult::Ok;
}

std::string RecordingDialogs::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer, bool masked) {
    inputs.push_back({prompt, title, defaultAnswer, masked});
    std::string answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
        // The Cancel marker gives an empty string; any other queued text, an empty one too, is
        // returned as it stands.
        if (answer == kCancel) {
            answer.clear();
        }
    }
    if (echo_ != nullptr) {
        *echo_ << "[" << OneLine(title) << "] " << OneLine(prompt) << " -> "
               << (masked ? "(hidden)" : OneLine(answer)) << "\n";
    }
    return answer;
}

}  // namespace brannoc
