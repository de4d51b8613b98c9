#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/services.h"

namespace brannoc {

// The notifications of a headless run: kept in memory, none shown. A scheduled one waits under
// its tag, as no moment comes in a run. With an echo stream, each request is also one line:
// "[Notification] TEXT" when shown, "[Notification replacing] TEXT" when shown in the place of
// one shown before under its tag, "[Notification at yyyy-mm-dd hh:mm:ss] TEXT" when scheduled
// (in the clock's local time), "[Notification withdrawn] TEXT" when a scheduled one is
// cancelled.
class RecordingNotifier : public Notifier {
  public:
    explicit RecordingNotifier(std::ostream* echo = nullptr, const Clock* clock = nullptr)
        : echo_(echo), clock_(clock) {}

    void Notify(Notification notification) override;
    void NotifyReplacing(const std::string& tag, Notification notification) override;
    void NotifyAt(const std::string& tag, std::int64_t moment, Notification notification) override;
    void Cancel(const std::string& tag) override;

    struct Scheduled {
        std::int64_t moment = 0;
        Notification notification;
    };
    // Every notification shown, in order, those shown in another's place too.
    std::vector<Notification> shown;
    // The indexes in shown of those that a later one took the place of.
    std::vector<std::size_t> replaced;
    // The index in shown of the last one shown under each tag.
    std::map<std::string, std::size_t> shownUnder;
    // What waits for its moment, by tag.
    std::map<std::string, Scheduled> scheduled;
    // How many times something was scheduled, whatever became of it.
    int schedulings = 0;

  private:
    std::ostream* echo_;
    const Clock* clock_;
};

}  // namespace brannoc
