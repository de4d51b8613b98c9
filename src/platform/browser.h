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

    // WriteBody for a body that holds saved secrets (filled-in logins). While that document is
    // in view, ReadShareableBody gives withoutSecrets in its place.
    virtual void WriteBodyWithSecrets(const std::string& bodyHtml,
                                      const std::string& withoutSecrets) = 0;
    // ReadBody for what may be shown or saved: the body of the document in view, or, for one
    // written with secrets, the text given without them.
    virtual void ReadShareableBody(BodyCallback done) = 0;
};

}  // namespace brannoc
