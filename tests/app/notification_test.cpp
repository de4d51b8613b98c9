// Desktop notifications on the private session bus of the test run, shown by a stand-in
// notification service (notification_server.cpp) that records every call it receives: the
// window's notifier alone (and the notifier contract against it), then the window on the demo
// game, then no service at all.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dbus_notifier.h"
#include "app_test_support.h"
#include "brannoc/version.h"
#include "contracts/notifier_contract.h"
#include "demo/game_pages.h"
#include "demo_window_test.h"
#include "one_page_server.h"
#include "system/system_clock.h"

namespace brannoc::app::testing {
namespace {

const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");

// The stand-in service, started for one test and stopped after it.
class StandInService {
  public:
    struct Call {
        qint64 at = 0;  // milliseconds since the epoch
        QString method;
        QStringList arguments;
        uint id = 0;  // what the service answered
        QString Summary() const { return arguments.value(3); }
    };

    StandInService() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BRANNOC_NOTIFICATION_SERVER_PATH), {record_});
        running_ = WaitUntil([] {
            return QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered(kServiceName)
                .value();
        });
    }
    ~StandInService() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    bool Running() const { return running_; }

    // The Notify calls received so far, in order; the service numbers new notifications from 1.
    std::vector<Call> Notifications() const {
        std::vector<Call> calls;
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly)) {
            return calls;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (fields.size() < 2 || fields[1] != QLatin1String("Notify")) {
                continue;
            }
            const qint64 at = fields.takeFirst().toLongLong();
            const QString method = fields.takeFirst();
            const uint id = fields.takeLast().toUInt();
            calls.push_back({at, method, fields, id});
        }
        return calls;
    }
    // The id of the first notification with this summary that came, once it came.
    std::optional<uint> WaitFor(const QString& summary) const {
        std::optional<uint> id;
        WaitUntil([&] {
            for (const Call& call : Notifications()) {
                if (call.Summary() == summary) {
                    id = call.id;
                    return true;
                }
            }
            return false;
        });
        return id;
    }
    int Count(const QString& summary) const {
        int count = 0;
        for (const Call& call : Notifications()) {
            count += call.Summary() == summary ? 1 : 0;
        }
        return count;
    }
    // The user clicks the notification (action "default": the notification itself).
    void Click(uint id, const QString& action = QStringLiteral("default")) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kServiceName, QStringLiteral("/Control"),
            QStringLiteral("org.brannoc.test.NotificationServer"), QStringLiteral("Click"));
        call << id << action;
        QDBusConnection::sessionBus().call(call);
    }

  private:
    QTemporaryDir folder_;
    QString record_ = folder_.filePath(QStringLiteral("notifications.txt"));
    QProcess process_;
    bool running_ = false;
};

class DbusNotifierTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(service_.Running()); }

    StandInService service_;
    QWidget window_;
    DbusNotifier notifier_{window_};
};

TEST_F(DbusNotifierTest, ANotificationIsShownNowOrAtItsMomentAndATagKeepsOnlyItsLatest) {
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    notifier_.Notify({"Shown now", {}});
    notifier_.NotifyAt("a", start + 2, {"Replaced", {}});
    notifier_.NotifyAt("a", start + 3, {"Latest", {}});
    notifier_.NotifyAt("b", start + 1, {"Cancelled", {}});
    notifier_.Cancel("b");
    notifier_.NotifyAt("c", start - 60, {"Already due", {}});

    ASSERT_TRUE(service_.WaitFor(QStringLiteral("Latest")));
    const std::vector<StandInService::Call> calls = service_.Notifications();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Summary(), QStringLiteral("Shown now"));
    EXPECT_EQ(calls[1].Summary(), QStringLiteral("Already due"));
    EXPECT_EQ(calls[2].Summary(), QStringLiteral("Latest"));
    EXPECT_GE(calls[2].at, (start + 3) * 1000);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    EXPECT_EQ(calls[0].arguments,
              (QStringList{"Brannoc", "0", "io.github.brannoc.Brannoc", "Shown now", "",
                           "default,Show", "desktop-entry=io.github.brannoc.Brannoc", "-1"}));
}

TEST_F(DbusNotifierTest, AClickBringsTheWindowToTheFrontAndThenRunsTheNotificationsAction) {
    QWidget other;
    window_.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    std::vector<std::string> clicked;
    notifier_.Notify({"First", [&] { clicked.emplace_back("First"); }});
    notifier_.Notify({"Second", [&] { clicked.emplace_back("Second"); }});
    ASSERT_TRUE(service_.WaitFor(QStringLiteral("Second")));
    // Replies come before the service's signals: the ids are known to the notifier by then.
    ASSERT_TRUE(WaitUntil([&] { return service_.Notifications().size() == 2; }));

    service_.Click(2, QStringLiteral("other-action"));  // not the notification itself
    service_.Click(1);
    ASSERT_TRUE(WaitUntil([&] { return !clicked.empty(); }));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    EXPECT_EQ(clicked, std::vector<std::string>{"First"});
}

// The window's notifier on the stand-in service. Everything asked before a marker
// notification of its own has reached the service once the marker has.
class DbusNotifierSubject : public contracts::NotifierSubject {
  public:
    Notifier& notifier() override { return notifier_; }
    std::vector<std::string> ShownBy(std::int64_t until) override {
        // A moment's notification comes from a timer set for that moment: a little past it,
        // the timer has fired.
        const qint64 past = until * 1000 + 200;
        EXPECT_TRUE(WaitUntil([past] { return QDateTime::currentMSecsSinceEpoch() >= past; },
                              static_cast<int>(std::max<qint64>(
                                  past - QDateTime::currentMSecsSinceEpoch() + 5000, 5000))));
        Settled();
        std::vector<std::string> texts;
        for (const StandInService::Call& call : service_.Notifications()) {
            if (!call.Summary().startsWith(QStringLiteral("Marker "))) {
                texts.push_back(call.Summary().toStdString());
            }
        }
        return texts;
    }
    std::vector<std::string> Showing() override {
        Settled();
        // The service shows one notification per id, with the text it was given last.
        std::map<uint, std::string> shown;
        for (const StandInService::Call& call : service_.Notifications()) {
            if (!call.Summary().startsWith(QStringLiteral("Marker "))) {
                shown[call.id] = call.Summary().toStdString();
            }
        }
        std::vector<std::string> texts;
        for (const auto& [id, text] : shown) {
            texts.push_back(text);
        }
        return texts;
    }
    bool Click(const std::string& text) override {
        for (const StandInService::Call& call : service_.Notifications()) {
            if (call.Summary() == QString::fromStdString(text)) {
                service_.Click(call.id);
                return true;
            }
        }
        return false;
    }
    bool Settle(const std::function<bool()>& done) override { return WaitUntil(done); }
    bool Running() const { return service_.Running(); }

  private:
    // Everything asked has been sent (none waits for an answer under its tag), and a marker
    // notification of the subject's own sent after it has reached the service.
    void Settled() {
        EXPECT_TRUE(WaitUntil([this] { return !notifier_.Awaiting(); }));
        const QString marker = QStringLiteral("Marker %1").arg(++markers_);
        notifier_.Notify({marker.toStdString(), {}});
        EXPECT_TRUE(service_.WaitFor(marker));
    }

    StandInService service_;
    QWidget window_;
    DbusNotifier notifier_{window_};
    int markers_ = 0;
};

using contracts::NotifierContract;

INSTANTIATE_TEST_SUITE_P(DbusNotifier, NotifierContract, ::testing::Values([] {
                             auto subject = std::make_unique<DbusNotifierSubject>();
                             EXPECT_TRUE(subject->Running());
                             return contracts::NotifierFactory::result_type(std::move(subject));
                         }));

// A clock as far behind the system's as a demo mage has minutes to full turns, but for a few
// seconds: the window forecasts full turns a few seconds from now.
class SoonFullClock : public brannoc::Clock {
  public:
    static constexpr std::int64_t kSecondsAhead = 3;
    // The demo's guild mage: 57 of 180 turns, ten minutes each.
    std::int64_t minutesToFull = (180 - 57) * 10;
    std::int64_t Now() const override {
        return system_.Now() - (minutesToFull * 60 - kSecondsAhead);
    }
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const override {
        return system_.ToLocal(secondsSinceEpoch);
    }

  private:
    SystemClock system_;
};

const QString kTurnsFull = QStringLiteral("Dornwick (#347): turns are full");
const QString kAttacked = QStringLiteral("Dornwick (#347) was attacked by Sable (#90)");

class NotificationWindowTest : public DemoWindowTest {
  protected:
    void BeforeWindow() override {
        service_ = std::make_unique<StandInService>();
        ASSERT_TRUE(service_->Running());
        windowClock_ = &clock_;
    }
    void TearDown() override {
        DemoWindowTest::TearDown();
        service_.reset();
    }
    QString Defence() const {
        return QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle);
    }
    // A notification of the test's own, after all the window asked for: what the window would
    // have shown by now has come before it.
    void Settle() {
        const QString marker = QStringLiteral("Settled %1").arg(++settled_);
        window_->session().platform.notifier.Notify({marker.toStdString(), {}});
        ASSERT_TRUE(service_->WaitFor(marker));
    }

    SoonFullClock clock_;
    std::unique_ptr<StandInService> service_;
    int settled_ = 0;
};

TEST_F(NotificationWindowTest, TurnsFullIsShownAtTheForecastAndAClickOpensTheMainMenu) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const auto& scheduled = window_->session().scheduledTurnsFull;
    ASSERT_TRUE(scheduled.has_value());
    const qint64 moment = scheduled->moment;
    EXPECT_LE(moment - QDateTime::currentSecsSinceEpoch(), SoonFullClock::kSecondsAhead);

    const std::optional<uint> id = service_->WaitFor(kTurnsFull);
    ASSERT_TRUE(id);
    const StandInService::Call shown = service_->Notifications()[*id - 1];
    EXPECT_GE(shown.at, moment * 1000);
    EXPECT_EQ(service_->Count(kTurnsFull), 1);

    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));
    const std::size_t mark = handled_.size();
    service_->Click(*id);
    EXPECT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/mainmenu.cgi")));
    Settle();
    EXPECT_EQ(service_->Count(kTurnsFull), 1);  // the same forecast, not scheduled again
    EXPECT_TRUE(answerer_.boxes.empty());
}

// The demo's Blitz mage is one turn of five minutes short of full when the demo starts: a
// player sees its notification within minutes.
TEST_F(NotificationWindowTest, TheDemosBlitzMageFillsItsTurnsWithinMinutes) {
    // The demo's time starts again with the game.
    const int port = demo_->port();
    demo_->Stop();
    ASSERT_EQ(demo_->Start(port), port);
    clock_.minutesToFull = 5;

    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi"), QStringLiteral("blitz")));
    const auto& scheduled = window_->session().scheduledTurnsFull;
    ASSERT_TRUE(scheduled.has_value());
    EXPECT_LE(scheduled->moment - QDateTime::currentSecsSinceEpoch(), SoonFullClock::kSecondsAhead);
    const QString vessa = QStringLiteral("Vessa (#12): turns are full");
    ASSERT_TRUE(service_->WaitFor(vessa));
    EXPECT_EQ(service_->Count(vessa), 1);
}

TEST_F(NotificationWindowTest, AnAttackIsShownOnTheFirstViewOfItsReportOnlyAndAClickOpensIt) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(Defence()));
    const std::optional<uint> id = service_->WaitFor(kAttacked);
    ASSERT_TRUE(id);

    ASSERT_TRUE(Open(Defence()));  // seen again: stored already, nothing to tell
    Settle();
    EXPECT_EQ(service_->Count(kAttacked), 1);

    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));
    const std::size_t mark = handled_.size();
    service_->Click(*id);
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/viewbattle.cgi")));
    EXPECT_EQ(handled_.back().url.query(), QStringLiteral("b=%1").arg(demo::kDemoDefenceBattle));
    Settle();
    EXPECT_EQ(service_->Count(kAttacked), 1);
    EXPECT_TRUE(answerer_.boxes.empty());
}

// A stored report from a hostile server whose attacker's name is markup, entities, line ends
// and more than fits: the service gets the name as the page shows it, on one line, cut to 64
// characters, under the installed desktop id.
TEST_F(NotificationWindowTest, AHostileNameReachesTheServiceAsPlainTextUnderTheInstalledId) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const demo::DemoMage& mage = *demo::MageOnServer("guild");
    std::string report = demo::StoredBattleHtml(mage, Domain(), demo::kDemoDefenceBattle);
    const std::string hostile =
        "<a href=\"http://evil.test/\">Sa&amp;ble</a>\n<img src=\"http://evil.test/i.png\">"
        "&#10;" +
        std::string(100, 'x');
    const std::size_t name = report.find("Sable (#90)", report.find("Invader "));
    ASSERT_NE(name, std::string::npos);
    report.replace(name, 5, hostile);
    OnePageServer server(QByteArray::fromStdString(report));
    window_->session().CgiBaseUrl =
        "http://guild.localhost:" + std::to_string(server.port()) + "/cgi-bin/";
    window_->browser().Navigate(window_->session().CgiBaseUrl +
                                "viewbattle.cgi?b=" + std::to_string(demo::kDemoDefenceBattle));

    const QString shownName =
        QStringLiteral("Sa&ble ") + QString(56, QLatin1Char('x')) + QChar(0x2026);
    const QString expected =
        QStringLiteral("Dornwick (#347) was attacked by ") + shownName + QStringLiteral(" (#90)");
    ASSERT_TRUE(service_->WaitFor(expected))
        << (service_->Notifications().empty()
                ? std::string("nothing shown")
                : service_->Notifications().back().Summary().toStdString());
    StandInService::Call call;
    for (const StandInService::Call& each : service_->Notifications()) {
        if (each.Summary() == expected) {
            call = each;
        }
    }
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    const QString desktopId = QString::fromLatin1(brannoc::kDesktopId);
    EXPECT_EQ(call.arguments.value(2), desktopId);
    EXPECT_EQ(call.arguments.value(4), QString());
    EXPECT_EQ(call.arguments.value(6), QStringLiteral("desktop-entry=") + desktopId);
    // The id is the installed launcher's, whose icon has the same name.
    QFile launcher(QStringLiteral(BRANNOC_SOURCE_DIR "/data/") + desktopId +
                   QStringLiteral(".desktop"));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly)) << launcher.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(launcher.readAll())
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("Icon=") + desktopId));
}

TEST_F(NotificationWindowTest, SwitchedOffInTheSettingsNeitherIsShown) {
    QStringList groups;
    answerer_.answerOther = [&groups](QDialog* dialog) {
        for (const char* name : {"chkTurnsFullNotification", "chkAttackNotification"}) {
            auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(box->isChecked()) << name;
            box->setChecked(false);
            groups << qobject_cast<QGroupBox*>(box->parentWidget())->title();
        }
        dialog->accept();
    };
    window_->findChild<QAction*>(QStringLiteral("mnuSettings"))->trigger();
    EXPECT_EQ(groups, QStringList(2, QStringLiteral("Desktop notifications")));

    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(Defence()));
    EXPECT_FALSE(window_->session().scheduledTurnsFull.has_value());
    // Past the moment the turns-full notification would have come.
    QTest::qWait(static_cast<int>(SoonFullClock::kSecondsAhead * 1000 + 500));
    Settle();
    EXPECT_EQ(service_->Notifications().size(), 1u);  // the test's own
    // The report was stored all the same.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataFolder_) +
                              "MageRecords/guild/Dornwick(#347)/BCatalog.txt"));
}

// Nobody owns the notification service's name on the bus, or there is no bus at all.
class NoNotificationServiceTest : public DemoWindowTest {
  protected:
    void BeforeWindow() override { windowClock_ = &clock_; }
    SoonFullClock clock_;
};

TEST_F(NoNotificationServiceTest, NothingIsShownAndNothingFails) {
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected() &&
                 QDBusConnection::sessionBus().interface()->isServiceRegistered(kServiceName));
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle)));
    ASSERT_TRUE(window_->session().scheduledTurnsFull.has_value());
    // Past the moment of the turns-full notification: its timer has fired into nothing.
    QTest::qWait(static_cast<int>(SoonFullClock::kSecondsAhead * 1000 + 500));
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));

    // No box, no error line; a Qt warning would have failed the test by itself.
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
    const QString mage = QString::fromStdString(dataFolder_) + "MageRecords/guild/Dornwick(#347)/";
    EXPECT_FALSE(QFile::exists(mage + "Error.txt"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dataFolder_) + "MageRecords/Error.txt"));
    EXPECT_TRUE(QFile::exists(mage + "BCatalog.txt"));
}

}  // namespace
}  // namespace brannoc::app::testing
