#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace brannoc {

// A desktop notification: one line of text, and what a click on it does.
struct Notification {
    std::string text;
    // Runs when the user clicks the notification, after the window was brought to the front.
    std::function<void()> clicked;
};

// Desktop notifications, outside the window. Where no notification service answers, nothing
// is shown and nothing fails. Never throws.
class Notifier {
  public:
    virtual ~Notifier() = default;
    // Shows the notification now.
    virtual void Notify(Notification notification) = 0;
    // Shows it now in the place of the one shown last under the same tag, while that one is
    // still shown (the desktop puts the new text where the old stood); otherwise as a new one.
    // A fresh tag gives a fresh notification. These tags are apart from those of NotifyAt.
    virtual void NotifyReplacing(const std::string& tag, Notification notification) = 0;
    // Shows it at the moment (seconds since the epoch, as Clock::Now counts them) if the
    // program still runs then; a moment already past shows it at once. It takes the place of
    // anything scheduled under the same tag and not yet shown.
    virtual void NotifyAt(const std::string& tag, std::int64_t moment,
                          Notification notification) = 0;
    // Drops what is scheduled under the tag and not yet shown; nothing scheduled is no error.
    virtual void Cancel(const std::string& tag) = 0;
};

}  // namespace brannoc
