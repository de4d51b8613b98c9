/*
 * Keeps shown notifications in order and scheduled ones by tag, and echoes each request when a
 * stream is given. A replacing notification records the index of the one it displaces. Scheduling
 * under a tag that already waits overwrites it, and Cancel drops a waiting one without touching
 * those already shown.
 */
#include "headless/recording_notifier.h"

#include <cstdio>
#include <utility>

namespace brannoc {

namespace {

std::string MomentText(const Clock* clock, std::int64_t moment) {
    if (clock == nullptr) {
        // Without a clock the raw moment is printed as a plain number.
        return std::to_string(moment);
    }
    const LocalDateTime local = clock->ToLocal(moment);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return text;
}

}  // namespace

void RecordingNotifier::Notify(Notification notification) {
    if (echo_ != nullptr) {
        *echo_ << "[Notification] " << notification.text << "\n";
    }
    shown.push_back(std::move(notification));
}

void RecordingNotifier::NotifyReplacing(const std::string& tag, Notification notification) {
    const auto before = shownUnder.find(tag);
    if (before != shownUnder.end()) {
        replaced.push_back(before->second);
    }
    if (echo_ != nullptr) {
        *echo_ << (before != shownUnder.end() ? "[Notification replacing] " : "[Notification] ")
               << notification.text << "\n";
    }
    // Taken before the push, so the index is the new one's place in shown; with two already shown
    // it becomes 2.
    shownUnder[tag] = shown.size();
    shown.push_back(std::move(notification));
}

void RecordingNotifier::NotifyAt(const std::string& tag, std::int64_t moment,
                                 Notification notification) {
    if (echo_ != nullptr) {
        *echo_ << "[Notification at " << MomentText(clock_, moment) << "] " << notification.text
               << "\n";
    }
    // Counted even when it overwrites one that waits under the same tag, so this can exceed
    // scheduled.size().
    ++schedulings;
    scheduled[tag] = Scheduled{moment, std::move(notification)};
}

void RecordingNotifier::Cancel(const std::string& tag) {
    const auto found = scheduled.find(tag);
    if (found == scheduled.end()) {
        return;
    }
    if (echo_ != nullptr) {
        *echo_ << "[Notification withdrawn] " << found->second.notification.text << "\n";
    }
    // An unknown tag returns early, before anything is echoed.
    scheduled.erase(found);
}

}  // namespace brannoc
