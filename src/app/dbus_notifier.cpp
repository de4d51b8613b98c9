#include "app/dbus_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/qt_text.h"

namespace brannoc::app {

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "brannoc.notifications", QtInfoMsg)

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// The longest the timer waits before it looks at the clock again: a timer does not count the
// time the computer sleeps.
constexpr qint64 kLongestWaitMs = 60'000;

}  // namespace

DbusNotifier::DbusNotifier(QWidget& window, const QDBusConnection& bus)
    : window_(window), bus_(bus) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DbusNotifier::ShowDue);
    if (!bus_.isConnected()) {
        return;
    }
    // The service's signals reach every program that listens; the ids tell ours.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnNotificationClosed(uint, uint)));
}

void DbusNotifier::Notify(brannoc::Notification notification) {
    if (!bus_.isConnected()) {
        TellUnavailable(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    call << QStringLiteral("Brannoc") << uint{0} << QStringLiteral("brannoc")
         << ToQString(notification.text) << QString()
         << QStringList{kDefaultAction, QStringLiteral("Show")}
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("brannoc")}} << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, clicked = std::move(notification.clicked)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    TellUnavailable(reply.error().message());
                    return;
                }
                if (clicked) {
                    shown_[reply.value()] = clicked;
                }
            });
}

void DbusNotifier::NotifyAt(const std::string& tag, std::int64_t moment,
                            brannoc::Notification notification) {
    scheduled_[tag] = Scheduled{moment, std::move(notification)};
    ShowDue();
}

void DbusNotifier::Cancel(const std::string& tag) {
    if (scheduled_.erase(tag) > 0) {
        ShowDue();
    }
}

void DbusNotifier::ShowDue() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 next = -1;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        const qint64 due = it->second.moment * 1000;
        if (due <= now) {
            Notify(std::move(it->second.notification));
            it = scheduled_.erase(it);
        } else {
            next = next < 0 ? due : std::min(next, due);
            ++it;
        }
    }
    if (next < 0) {
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(std::min(next - now, kLongestWaitMs)));
}

void DbusNotifier::OnActionInvoked(uint id, const QString& action) {
    const auto found = shown_.find(id);
    if (found == shown_.end() || action != kDefaultAction) {
        return;
    }
    const std::function<void()> clicked = found->second;
    if (window_.isMinimized()) {
        window_.showNormal();
    } else {
        window_.show();
    }
    window_.raise();
    window_.activateWindow();
    clicked();
}

void DbusNotifier::OnNotificationClosed(uint id, uint reason) {
    static_cast<void>(reason);
    shown_.erase(id);
}

void DbusNotifier::TellUnavailable(const QString& reason) {
    if (toldUnavailable_) {
        return;
    }
    toldUnavailable_ = true;
    qCDebug(lcNotifications) << "no desktop notifications:" << reason;
}

}  // namespace brannoc::app
