/*
 * Implements the memory browser. Navigation records markers and counts steps, and writes replace
 * the body and, when keepWrites is set, log it. Fills are logged with passwords masked, and reads
 * are answered at once or queued until AnswerReads.
 */
#include "headless/memory_browser.h"

#include <utility>

#include "text/failure.h"

namespace brannoc {

void MemoryBrowser::GoBack() {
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

void MemoryBrowser::Reload() {
    // Reload needs the address set by whoever loaded the page, and records it again as a
    // navigation.
    if (currentAddress.empty()) {
        ThrowInvalidArgument("nothing to reload");
    }
    navigations.push_back(currentAddress);
}

void MemoryBrowser::ReadBody(BodyCallback done) {
    if (deferReads) {
        pendingReads_.push_back({std::move(done), std::nullopt});
    } else {
        done(body);
    }
}

void MemoryBrowser::WriteBody(const std::string& bodyHtml) {
    for (PendingRead& read : pendingReads_) {
        if (!read.before) {
            read.before = body;
        }
    }
    body = bodyHtml;
    if (keepWrites) {
        writes.push_back(bodyHtml);
    }
}

void MemoryBrowser::FillInputs(const std::vector<InputFill>& fillsAsked) {
    // Taken by value so the password is masked in the recorded copy only: "abc" is recorded as
    // "***".
    for (InputFill fill : fillsAsked) {
        if (fill.inputType == "password") {
            fill.value.assign(fill.value.size(), '*');
        }
        fills.push_back(std::move(fill));
    }
}

void MemoryBrowser::AnswerReads() {
    while (!pendingReads_.empty()) {
        PendingRead read = std::move(pendingReads_.front());
        pendingReads_.pop_front();
        read.done(read.before ? *read.before : body);
    }
}

}  // namespace brannoc
