/*
 * Runs the handler for each navigation while counting the handlers still running, and refuses any
 * navigation during whose handler Supersedes was called.
 */
#include "app/navigation_filter.h"

namespace brannoc::app {

bool NavigationFilter::Allows(const std::string& address, const Handler& handler) {
    if (showingErrorPage_ && address.starts_with("data:")) {
        return true;  // our own error page
    }
    showingErrorPage_ = false;
    if (!handler) {
        return true;
    }
    bool cancel = false;
    const long long supersedingBefore = superseding_;
    ++depth_;
    handler(address, cancel);
    --depth_;
    // A counter rather than a flag, so a Supersedes call inside a nested Allows also refuses every
    // outer navigation still being asked about.
    const bool superseded = superseding_ != supersedingBefore;
    return !cancel && !superseded;
}

bool NavigationFilter::Supersedes() {
    if (depth_ == 0) {
        return false;
    }
    ++superseding_;
    return true;
}

}  // namespace brannoc::app
