#pragma once

// What every Notifier must do as the core uses it, run against the recording notifier of a
// headless run and the desktop's notification service alike. An executable includes this
// header once and instantiates the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifier.h"

namespace brannoc::contracts {

// A notifier under test, with what only its test can see and do: the desktop's side.
class NotifierSubject {
  public:
    virtual ~NotifierSubject() = default;
    virtual Notifier& notifier() = 0;
    // The texts of the notifications shown by the moment until (seconds since the epoch, as
    // Clock::Now counts them: now or a few seconds on), in the order shown, once everything
    // asked before has been carried out. A notifier whose moments come by themselves is waited
    // for until then; one that keeps what is scheduled says what would be shown by then.
    virtual std::vector<std::string> ShownBy(std::int64_t until) = 0;
    // The texts the desktop shows now, once everything asked before has been carried out: one
    // per notification, the text that took its place last, in no particular order.
    virtual std::vector<std::string> Showing() = 0;
    // The user clicks the notification shown with this text; false when none is shown.
    virtual bool Click(const std::string& text) = 0;
    // Lets the notifier handle what it was told; false when done did not come true in time.
    virtual bool Settle(const std::function<bool()>& done) = 0;
};

using NotifierFactory = std::function<std::unique_ptr<NotifierSubject>()>;

class NotifierContract : public ::testing::TestWithParam<NotifierFactory> {
  protected:
    void SetUp() override { subject = GetParam()(); }

    Notifier& notifier() { return subject->notifier(); }
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::unique_ptr<NotifierSubject> subject;
};

using Texts = std::vector<std::string>;

TEST_P(NotifierContract, NotificationsAreShownAtOnceInTheOrderAsked) {
    const std::int64_t now = Now();
    notifier().Notify({"First", {}});
    notifier().Notify({"Second", {}});
    notifier().Notify({"Third", {}});
    EXPECT_EQ(subject->ShownBy(now), (Texts{"First", "Second", "Third"}));
}

TEST_P(NotifierContract, AMomentAlreadyPastShowsAtOnceAndALaterOneWaitsForIt) {
    const std::int64_t now = Now();
    notifier().NotifyAt("later", now + 2, {"Later", {}});
    notifier().NotifyAt("past", now - 60, {"Past", {}});
    EXPECT_EQ(subject->ShownBy(now), (Texts{"Past"}));
    EXPECT_EQ(subject->ShownBy(now + 2), (Texts{"Past", "Later"}));
}

TEST_P(NotifierContract, ATagKeepsOnlyItsLatestAndCancelTakesItBack) {
    const std::int64_t now = Now();
    notifier().NotifyAt("a", now + 1, {"Replaced", {}});
    notifier().NotifyAt("a", now + 1, {"Latest", {}});
    notifier().NotifyAt("b", now + 1, {"Cancelled", {}});
    notifier().Cancel("b");
    notifier().Cancel("never scheduled");
    EXPECT_EQ(subject->ShownBy(now + 1), (Texts{"Latest"}));
}

TEST_P(NotifierContract, AClickRunsTheActionOfTheNotificationClickedOnly) {
    const std::int64_t now = Now();
    std::vector<std::string> clicked;
    notifier().Notify({"First", [&clicked] { clicked.emplace_back("First"); }});
    notifier().Notify({"Second", [&clicked] { clicked.emplace_back("Second"); }});
    notifier().Notify({"No action", {}});
    ASSERT_EQ(subject->ShownBy(now).size(), 3u);

    ASSERT_TRUE(subject->Click("No action"));
    ASSERT_TRUE(subject->Click("Second"));
    ASSERT_TRUE(subject->Settle([&clicked] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Second"}));
    EXPECT_FALSE(subject->Click("Never shown"));
}

TEST_P(NotifierContract, OneUnderATagTakesThePlaceOfTheOneShownLastUnderIt) {
    std::vector<std::string> clicked;
    const auto clicking = [&clicked](const char* name) {
        return [&clicked, name] { clicked.emplace_back(name); };
    };
    notifier().NotifyReplacing("a", {"First of a", clicking("first")});
    notifier().Notify({"Alone", {}});
    notifier().NotifyReplacing("b", {"Only b", {}});
    notifier().NotifyReplacing("a", {"Second of a", clicking("second")});
    notifier().NotifyReplacing("a", {"Third of a", clicking("third")});
    Texts showing = subject->Showing();
    std::sort(showing.begin(), showing.end());
    EXPECT_EQ(showing, (Texts{"Alone", "Only b", "Third of a"}));

    // The one in its place runs its own action.
    ASSERT_TRUE(subject->Click("Third of a"));
    ASSERT_TRUE(subject->Settle([&clicked] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, (std::vector<std::string>{"third"}));
}

}  // namespace brannoc::contracts
