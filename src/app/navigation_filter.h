#pragma once

#include <functional>
#include <string>

namespace brannoc::app {

// Which top-level navigations go ahead. The core's BeforeNavigate2 handler is asked about each
// one; a modal box in the handler nests further navigations, and a navigation that the core
// starts from inside a handler supersedes every one being asked about.
class NavigationFilter {
  public:
    // Sets cancel to refuse the address. Must not throw.
    using Handler = std::function<void(const std::string& address, bool& cancel)>;

    // Whether the document may go to address. Our own error page (a "data:" address while it
    // is shown) always may; without a handler anything may.
    bool Allows(const std::string& address, const Handler& handler);
    // A navigation that the program starts: true when a handler is running, so that the
    // navigation must wait until it has returned (and the one asked about is refused).
    bool Supersedes();

    // Our page after a renderer was lost is being shown, until the next other navigation.
    void ShowErrorPage() { showingErrorPage_ = true; }
    bool ShowingErrorPage() const { return showingErrorPage_; }

  private:
    int depth_ = 0;  // handlers running
    long long superseding_ = 0;
    bool showingErrorPage_ = false;
};

}  // namespace brannoc::app
