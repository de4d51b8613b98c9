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
    std::string Read(bool shareable = false) {
        std::optional<std::string> body;
        const auto done = [&body](std::string html) { body = std::move(html); };
        if (shareable) {
            browser().ReadShareableBody(done);
        } else {
            browser().ReadBody(done);
        }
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
    EXPECT_EQ(Read(true), kWritten);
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

TEST_P(BrowserContract, ABodyWithSecretsIsNeverReadForSharingUntilTheNextDocument) {
    subject->LoadDocument(kFirst);
    Read();  // the document is known, as the pipeline knows it when it fills a page
    const std::string filled = "<p>Password <input type=password value=s3cret></p>";
    browser().WriteBodyWithSecrets(filled, kFirst);
    EXPECT_EQ(Read(), filled);
    EXPECT_EQ(Read(true), kFirst);

    subject->LoadDocument(kWritten);
    EXPECT_EQ(Read(true), kWritten);
}

TEST_P(BrowserContract, NothingToGoBackOrForwardToFails) {
    subject->LoadDocument(kFirst);
    EXPECT_THROW(browser().GoForward(), Failure);
}

}  // namespace brannoc::contracts
