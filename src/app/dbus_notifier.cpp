/*
 * Sends desktop notifications as asynchronous Notify calls to the freedesktop service and records
 * what comes back. shown_ maps each id the service returns to its click handler. tagged_ holds the
 * id last shown under each replacing tag. scheduled_ holds timed notifications that a single-shot
 * timer releases. The ActionInvoked and NotificationClosed signals, connected once in the
 * constructor, raise the window and run the handler, or drop the entries of a closed id. A missing
 * bus or a failed call is logged once and otherwise shows nothing.
 */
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
#include "brannoc/version.h"

namespace brannoc::app {

namespace {

// The category defaults to info, so the qCDebug message in TellUnavailable stays hidden unless the
// category is enabled for debug.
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
    // Single shot: ShowDue re-arms it for the nearest moment each time it runs.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DbusNotifier::ShowDue);
    // Without a bus no signal is connected, and each Show answers at once without an id.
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
    Show(std::move(notification), 0, {});
}

void DbusNotifier::NotifyReplacing(const std::string& tag, brannoc::Notification notification) {
    // operator[] makes an empty Tagged on the tag's first use, so with id 0 it is shown as a new
    // notification.
    Tagged& tagged = tagged_[tag];
    // While a call for this tag is out, each later notification overwrites the waiting one, so
    // only the latest is sent.
    if (tagged.asking) {
        tagged.waiting = std::move(notification);
        return;
    }
    tagged.asking = true;
    // The tag is looked up again, because OnNotificationClosed may have erased it meanwhile. A
    // failure stores id 0, so the next one comes as new. A waiting notification is then sent in
    // place of the id just given.
    Show(std::move(notification), tagged.id, [this, tag](std::optional<uint> id) {
        const auto found = tagged_.find(tag);
        if (found == tagged_.end()) {
            return;
        }
        Tagged& answered = found->second;
        answered.asking = false;
        answered.id = id.value_or(0);
        if (answered.waiting) {
            brannoc::Notification next = std::move(*answered.waiting);
            answered.waiting.reset();
            NotifyReplacing(tag, std::move(next));
        }
    });
}

bool DbusNotifier::Awaiting() const {
    return std::any_of(tagged_.begin(), tagged_.end(),
                       [](const auto& entry) { return entry.second.asking; });
}

void DbusNotifier::Show(brannoc::Notification notification, uint replacesId,
                        std::function<void(std::optional<uint>)> answered) {
    if (!bus_.isConnected()) {
        TellUnavailable(QStringLiteral("no session bus"));
        if (answered) {
            answered(std::nullopt);
        }
        return;
    }
    const QString desktopId = QString::fromLatin1(brannoc::kDesktopId);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout. The
    // summary is plain text; the names in it were made visible text where they were read.
    call << QStringLiteral("Brannoc") << replacesId << desktopId << ToQString(notification.text)
         << QString() << QStringList{kDefaultAction, QStringLiteral("Show")}
         << QVariantMap{{QStringLiteral("desktop-entry"), desktopId}} << -1;
    // The watcher is parented to this notifier and deletes itself through deleteLater once the
    // reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, clicked = std::move(notification.clicked),
             answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                if (reply.isError()) {
                    TellUnavailable(reply.error().message());
                    if (answered) {
                        answered(std::nullopt);
                    }
                    return;
                }
                if (clicked) {
                    // Keyed by the id the service returned, which OnActionInvoked and
                    // OnNotificationClosed look up.
                    shown_[reply.value()] = clicked;
                } else {
                    shown_.erase(reply.value());  // in the place of one that had an action
                }
                if (answered) {
                    answered(reply.value());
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
        // The moment is in seconds since the epoch and is compared in milliseconds: a moment of
        // 100 is due at 100000 ms.
        const qint64 due = it->second.moment * 1000;
        if (due <= now) {
            // Notify only posts an asynchronous call, so scheduled_ does not change under this
            // loop except by the erase here.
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
    // Capped at a minute, so the clock is read again after the computer wakes. For example, a
    // moment five minutes off waits 60000 ms, and then ShowDue re-arms. The cap also keeps the
    // value within int.
    timer_.start(static_cast<int>(std::min(next - now, kLongestWaitMs)));
}

void DbusNotifier::OnActionInvoked(uint id, const QString& action) {
    const auto found = shown_.find(id);
    // Only the default action counts, and only for ids this notifier recorded in shown_.
    if (found == shown_.end() || action != kDefaultAction) {
        return;
    }
    const std::function<void()> clicked = found->second;
    // showNormal restores a minimized window; show alone would leave it minimized.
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
    // A tag still waiting for the service keeps its entry, since the answer it awaits sets a new
    // id anyway.
    shown_.erase(id);
    // The next one under its tag comes as a new notification.
    std::erase_if(
        tagged_, [id](const auto& entry) { return entry.second.id == id && !entry.second.asking; });
}

void DbusNotifier::TellUnavailable(const QString& reason) {
    // Logged once per notifier, whatever reasons come later.
    if (toldUnavailable_) {
        return;
    }
    toldUnavailable_ = true;
    qCDebug(lcNotifications) << "no desktop notifications:" << reason;
}

}  // namespace brannoc::app
