/*
 * Maps the bar's button words to answers, and answers each question from the front of a queue it
 * shares with the boxes. The front is taken only when it names a button. Ask clears the previous
 * answer first, so TakeAnswer gives at most one answer per question, and nothing after that until
 * the next Ask.
 */
#include "headless/queued_login_offer_bar.h"

#include <utility>

namespace brannoc {

namespace {

struct NamedAnswer {
    std::string_view name;
    LoginOfferAnswer answer;
};

// As the bar's buttons say them; "Never" is short for "Never for This Server".
constexpr NamedAnswer kAnswers[] = {
    {"Remember", LoginOfferAnswer::Remember},
    {"Not Now", LoginOfferAnswer::NotNow},
    {"Never", LoginOfferAnswer::Never},
    {"Never for This Server", LoginOfferAnswer::Never},
};

}  // namespace

std::optional<LoginOfferAnswer> QueuedLoginOfferBar::AnswerNamed(std::string_view text) {
    for (const NamedAnswer& named : kAnswers) {
        if (named.name == text) {
            return named.answer;
        }
    }
    return std::nullopt;
}

void QueuedLoginOfferBar::Ask(const std::string& question, const std::string&) {
    questions.push_back(question);
    // Cleared before the queue is read, so an answer that nobody took from an earlier question
    // never answers this one.
    answer_.reset();
    std::string said = "(unanswered)";
    if (answers_ != nullptr && !answers_->empty()) {
        answer_ = AnswerNamed(answers_->front());
        if (answer_) {
            said = answers_->front();
            answers_->pop_front();
        }
    }
    if (echo_ != nullptr) {
        *echo_ << "[Remember login] " << question << " -> " << said << "\n";
    }
}

std::optional<LoginOfferAnswer> QueuedLoginOfferBar::TakeAnswer() {
    return std::exchange(answer_, std::nullopt);
}

}  // namespace brannoc
