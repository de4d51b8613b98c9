#pragma once

// What every Browser must do as the core uses it, run against the in-memory browser and the
// real one alike. An executable includes this header once and instantiates the suite.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "text/failure.h"

namespace brannoc::contracts {

// A browser under test, with what only its test can do to it.
class BrowserSubject {
  public:
    virtual ~BrowserSubject() = default;
    virtual Browser& browser() = 0;
    // A new document with this body is in view, as after a navigation.
    virtual void LoadDocument(const std::string& bodyHtml) = 0;
    // Lets the browser answer what was asked of it; false when it did not in time.
    virtual bool Settle(const std::function<bool()>& done) = 0;
};

using BrowserFactory = std::function<std::unique_ptr<BrowserSubject>()>;

class BrowserContract : public ::testing::TestWithParam<BrowserFactory> {
  protected:
    void SetUp() override { subject = GetParam()(); }

    Browser& browser() { return subject->browser(); }
    std::string Read() {
        std::optional<std::string> body;
        browser().ReadBody([&body](std::string html) { body = std::move(html); });
        EXPECT_TRUE(subject->Settle([&body] { return body.has_value(); }));
        return body.value_or("<no answer>");
    }

    std::unique_ptr<BrowserSubject> subject;
};

// Bodies in the form the browser reads them back in.
constexpr const char* kFirst = "<p>first page</p>";
constexpr const char* kWritten = "<p>written <b>back</b></p>";

TEST_P(BrowserContract, AWrittenBodyReadsBackAsWritten) {
    subject->LoadDocument(kFirst);
    EXPECT_EQ(Read(), kFirst);
    browser().WriteBody(kWritten);
    EXPECT_EQ(Read(), kWritten);
}

TEST_P(BrowserContract, ReadsAndWritesAreCarriedOutInTheOrderAsked) {
    subject->LoadDocument(kFirst);
    std::vector<std::string> answers;
    browser().ReadBody([&answers](std::string html) { answers.push_back(std::move(html)); });
    browser().WriteBody(kWritten);
    browser().ReadBody([&answers](std::string html) { answers.push_back(std::move(html)); });
    ASSERT_TRUE(subject->Settle([&answers] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{kFirst, kWritten}));
}

// A filled-in value is the input's property: no body read, and so no copy, debug file or
// style sheet, ever sees it.
TEST_P(BrowserContract, AFilledInValueIsNeverReadFromTheBody) {
    const std::string login =
        "<form action=http://guild.quorvel-game.net/cgi-bin/login.pl>Mage <input name=mage>"
        "<input type=password name=password></form>";
    subject->LoadDocument(login);
    EXPECT_EQ(Read(), login);
    browser().WriteBody(login);
    browser().FillInputs({{0, "text", "guild.quorvel-game.net", "Dornwick"},
                          {1, "password", "guild.quorvel-game.net", "s3cret"}});
    const std::string read = Read();
    EXPECT_EQ(read, login);
    EXPECT_EQ(read.find("s3cret"), std::string::npos);
    EXPECT_EQ(read.find("Dornwick"), std::string::npos);
}

TEST_P(BrowserContract, NothingToGoBackOrForwardToFails) {
    subject->LoadDocument(kFirst);
    EXPECT_THROW(browser().GoForward(), Failure);
}

}  // namespace brannoc::contracts
