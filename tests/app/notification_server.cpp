// A stand-in for the desktop's notification service, for the tests: it owns
// org.freedesktop.Notifications on the session bus, answers as such a service does, and appends
// each call it receives to the file named by its one argument, one line per call:
//   MILLISECONDS-SINCE-THE-EPOCH TAB METHOD [TAB ARGUMENT ...]
// Notify's arguments: app_name, replaces_id, app_icon, summary, body, the actions joined by
// ",", the hints as KEY=VALUE joined by ",", expire_timeout; then the id it answered (a new one,
// or replaces_id: the notification in whose place this one stands). The test clicks a notification
// with org.brannoc.test.NotificationServer.Click(id, action) on the object /Control: the service
// then sends ActionInvoked and NotificationClosed, as one does when the user clicks.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>
#include <utility>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class Recorder {
  public:
    explicit Recorder(QString path) : path_(std::move(path)) {}
    void Write(const QString& method, const QStringList& arguments) const {
        QFile file(path_);
        if (!file.open(QIODevice::Append)) {
            std::fprintf(stderr, "notification server: cannot write %s\n", qPrintable(path_));
            return;
        }
        const QStringList fields =
            QStringList{QString::number(QDateTime::currentMSecsSinceEpoch()), method} + arguments;
        file.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }

  private:
    QString path_;
};

void SendSignal(const char* name, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, QString::fromLatin1(name));
    message.setArguments(arguments);
    QDBusConnection::sessionBus().send(message);
}

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit Notifications(const Recorder& recorder) : recorder_(recorder) {}

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        QStringList hintTexts;
        for (auto hint = hints.cbegin(); hint != hints.cend(); ++hint) {
            hintTexts << hint.key() + QLatin1Char('=') + hint.value().toString();
        }
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        recorder_.Write(QStringLiteral("Notify"),
                        {appName, QString::number(replacesId), appIcon, summary, body,
                         actions.join(QLatin1Char(',')), hintTexts.join(QLatin1Char(',')),
                         QString::number(expireTimeout), QString::number(id)});
        return id;
    }
    QStringList GetCapabilities() {
        recorder_.Write(QStringLiteral("GetCapabilities"), {});
        return {QStringLiteral("actions"), QStringLiteral("body")};
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        recorder_.Write(QStringLiteral("GetServerInformation"), {});
        vendor = QStringLiteral("Brannoc tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }
    void CloseNotification(uint id) {
        recorder_.Write(QStringLiteral("CloseNotification"), {QString::number(id)});
        SendSignal("NotificationClosed", {id, uint{3}});  // closed by a call
    }

  private:
    const Recorder& recorder_;
    uint lastId_ = 0;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brannoc.test.NotificationServer")
  public slots:
    void Click(uint id, const QString& action) {
        SendSignal("ActionInvoked", {id, action});
        SendSignal("NotificationClosed", {id, uint{2}});  // dismissed by the user
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RECORD-FILE\n", argv[0]);
        return 2;
    }
    const Recorder recorder(QString::fromLocal8Bit(argv[1]));
    Notifications notifications(recorder);
    Control control;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &notifications, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral("/Control"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification server: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return application.exec();
}

#include "notification_server.moc"
