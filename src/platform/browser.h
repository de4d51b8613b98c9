#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace brannoc {

// A value for one input of the document in view, set as the player's typing would set it.
struct InputFill {
    // Where the input is among the document's input elements, in document order.
    std::size_t inputIndex = 0;
    std::string inputType;  // "text" or "password", as the element's type reads
    // The host, with its port if any, that the input's form must send it to.
    std::string formHost;
    std::string value;
};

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
    // Loads the page in view again, as the player's reload does; stops the load in progress (no
    // load in progress is no error).
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    // The address of the page in view, as the navigation events name it; empty before any.
    virtual std::string CurrentAddress() const = 0;

    // Calls done exactly once with the top-level document body's inner HTML. A document that
    // goes away before it answers (a new page, a closed window) never calls done.
    virtual void ReadBody(BodyCallback done) = 0;
    // Replaces the body at once, without a new navigation or DocumentComplete. Writes and
    // reads are carried out in the order they were asked for. Never throws.
    virtual void WriteBody(const std::string& bodyHtml) = 0;

    // Sets each value as the input's value property, never as an attribute, so that nothing
    // read from the body, shown or matched by a style sheet holds it, and raises the input and
    // change events that typing would. Goes to the document of the last body write, after the
    // writes asked before it. An input is left alone unless it still is of the expected type
    // and its form, with every control that sends it somewhere of its own, posts over http(s)
    // to formHost. Never throws.
    virtual void FillInputs(const std::vector<InputFill>& fills) = 0;
};

}  // namespace brannoc
