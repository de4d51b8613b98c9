#pragma once

#include <functional>
#include <string>

namespace brannoc {

// The embedded browser as the core sees it. Reading the body is asynchronous because a real
// browser answers from its renderer later; an in-memory browser may call back at once.
class Browser {
  public:
    using BodyCallback = std::function<void(std::string bodyHtml)>;

    virtual ~Browser() = default;

    // An "http://" or "file:///" address, or a local file path.
    virtual void Navigate(const std::string& address) = 0;
    // Both throw a Failure when there is nothing to go to.
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;

    // Calls done exactly once with the top-level document body's inner HTML.
    virtual void ReadBody(BodyCallback done) = 0;
    // Replaces the body at once, without a new navigation or DocumentComplete. Writes and
    // reads are carried out in the order they were asked for.
    virtual void WriteBody(const std::string& bodyHtml) = 0;
};

}  // namespace brannoc
