#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/login_offer_bar.h"

namespace brannoc {

// The login bar of a headless run. Each question is recorded; the bar's answer is the next
// queued answer of the boxes (RecordingDialogs::answers) when that names one of its buttons:
// "Remember", "Not Now" or "Never". Any other answer stays queued for the next box, and the
// bar waits, as it does for a player who never clicks it. With an echo stream, each question
// is also one line "[Remember login] QUESTION -> ANSWER" ("(unanswered)" when it waits).
class QueuedLoginOfferBar : public LoginOfferBar {
  public:
    explicit QueuedLoginOfferBar(std::deque<std::string>* answers = nullptr,
                                 std::ostream* echo = nullptr)
        : answers_(answers), echo_(echo) {}

    void Ask(const std::string& question, const std::string& name) override;
    // The answer to the last question, given once: the caller hands it to the core.
    std::optional<LoginOfferAnswer> TakeAnswer();

    // The answer that a text names, or nullopt.
    static std::optional<LoginOfferAnswer> AnswerNamed(std::string_view text);

    std::vector<std::string> questions;

  private:
    std::deque<std::string>* answers_;
    std::ostream* echo_;
    std::optional<LoginOfferAnswer> answer_;
};

}  // namespace brannoc
