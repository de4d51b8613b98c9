#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace brannoc {

// The page in view as a text held in memory; navigations are only recorded.
class MemoryBrowser : public Browser {
  public:
    void Navigate(const std::string& address) override { navigations.push_back(address); }
    void GoBack() override;
    void GoForward() override;
    // Answers at once, unless deferReads is set: then the answer waits for AnswerReads(),
    // as a real browser's would.
    void ReadBody(BodyCallback done) override;
    void WriteBody(const std::string& bodyHtml) override;
    // Records the fills: the page text it holds never gets them, as a real browser's body
    // never does. A password is recorded as one "*" for each of its bytes.
    void FillInputs(const std::vector<InputFill>& fills) override;
    void AnswerReads();

    void Reload() override;
    void Stop() override { ++stops; }
    std::string CurrentAddress() const override { return currentAddress; }

    std::string body;
    // Set by whoever loads a page into it, as a loaded document's address.
    std::string currentAddress;
    int stops = 0;
    std::vector<std::string> navigations;
    std::vector<std::string> writes;
    std::vector<InputFill> fills;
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
};

}  // namespace brannoc
