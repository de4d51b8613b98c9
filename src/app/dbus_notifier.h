#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/notifier.h"

class QWidget;

namespace brannoc::app {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. No call waits for the service: one that
// is missing or does not answer shows nothing, and says so once on the debug log
// (brannoc.notifications). A click on a notification (its "default" action) brings the window
// to the front and then runs the notification's clicked.
class DbusNotifier : public QObject, public brannoc::Notifier {
    Q_OBJECT
  public:
    explicit DbusNotifier(QWidget& window,
                          const QDBusConnection& bus = QDBusConnection::sessionBus());

    void Notify(brannoc::Notification notification) override;
    // The service's replaces_id: the id it gave the one shown last under the tag, until it is
    // closed. One asked for while the service has not yet answered for the tag waits for the
    // answer (only the latest of them), so that it never comes as a second notification.
    void NotifyReplacing(const std::string& tag, brannoc::Notification notification) override;
    // Whether a notification under a tag still waits for the service's answer: until then,
    // what was asked under its tag has not all been sent.
    bool Awaiting() const;
    // The moment is kept in the system's time: a computer that slept past it shows the
    // notification within a minute of waking.
    void NotifyAt(const std::string& tag, std::int64_t moment,
                  brannoc::Notification notification) override;
    void Cancel(const std::string& tag) override;

  private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

  private:
    struct Scheduled {
        std::int64_t moment = 0;
        brannoc::Notification notification;
    };
    // What the service shows under a tag of NotifyReplacing.
    struct Tagged {
        uint id = 0;  // none, or closed
        bool asking = false;
        std::optional<brannoc::Notification> waiting;
    };
    // Asks the service to show the notification in the place of replacesId (0: as a new one);
    // answered runs with the id the service gave it, or without one when it failed.
    void Show(brannoc::Notification notification, uint replacesId,
              std::function<void(std::optional<uint>)> answered);
    // Shows what is due and sets the timer for the next.
    void ShowDue();
    void TellUnavailable(const QString& reason);

    QWidget& window_;
    QDBusConnection bus_;
    std::map<std::string, Scheduled> scheduled_;
    QTimer timer_;
    // What a click on each notification shown does, by the service's id, until it is closed.
    std::map<uint, std::function<void()>> shown_;
    std::map<std::string, Tagged> tagged_;
    bool toldUnavailable_ = false;
};

}  // namespace brannoc::app
