// The encyclopedia commands in the real window against the demo game: real network, real
// files, real boxes, the progress shown while a section downloads.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app_test_support.h"
#include "demo/demo_game.h"
#include "encyclopedia/unit_database.h"

namespace brannoc::app::testing {
namespace {

class EncyclopediaTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        demo_ = std::make_unique<demo::DemoGame>();
        demo_->Start();
    }
    static void TearDownTestSuite() { demo_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Points user-scope INI settings into the temporary folder, so the window reads and writes
        // this test's own config and never the user's.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           folder_.filePath(QStringLiteral("config")));
        const QString data = folder_.filePath(QStringLiteral("data"));
        dataFolder_ = PrepareDataFolder(data, demo_->GameDomain(), true);
        CopyDemoUnitFiles(QStringLiteral(BRANNOC_DEMO_DATA_DIR), data);
        // Older unit files: one unit each, which "Get Units" must replace.
        for (const char* fileName : UnitFileNames) {
            // Truncates each unit file to one "Old Unit" record in the quoted-line, CRLF,
            // END-terminated layout, so a rebuild can be told apart by both content and unit
            // count.
            std::ofstream(dataFolder_ + fileName, std::ios::binary | std::ios::trunc)
                << "\r\n\"Old Unit\"\r\n\"old\"\r\n\"END\"\r\n";
        }
        window_ = std::make_unique<MainWindow>(
            TestProfile(),
            ProgramSettings{demo_->GameDomain(), "help@example.org", "https://example.org/", {}},
            dataFolder_);
        window_->StartUp();
        window_->show();
        // One unit in each of the six files gives six units; the rebuild test expects 30
        // afterwards, and the cancel test expects these six to remain.
        ASSERT_EQ(window_->session().Units.size(), 6u);
        // Drops any boxes recorded during start-up, so each test sees only the boxes its own
        // commands raise.
        answerer_.boxes.clear();
    }

    void TearDown() override {
        // The window is closed and destroyed here, before the fixture's members go, so the
        // temporary folder it writes into still exists while it shuts down.
        if (window_) {
            window_->close();
            window_.reset();
        }
    }

    // Queues the answer for the next modal box and then triggers the Custom command, which is how
    // "activate" and "outputencyc" are typed in.
    void Custom(const QString& answer) {
        answerer_.answers.push_back(answer);
        window_->findChild<QAction*>(QStringLiteral("mnuCustom"))->trigger();
    }

    static std::unique_ptr<demo::DemoGame> demo_;
    QTemporaryDir folder_;
    std::string dataFolder_;
    ModalAnswerer answerer_;
    std::unique_ptr<MainWindow> window_;
};

// Out-of-class definition of the static member; it stays empty until SetUpTestSuite fills it.
std::unique_ptr<demo::DemoGame> EncyclopediaTest::demo_;

// A server on its own thread that sends one page at two bytes every 100 ms, as the slowest
// real servers do, until the client goes away.
class TrickleServer {
  public:
    // Port 0 in the zeroed address lets the system pick a free loopback port, which getsockname
    // reads back; the thread starts only after port_ is set, so BaseAddress and Serve agree.
    TrickleServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TrickleServer() {
        // stop_ is set first so the send loop leaves after its current sleep; shutting down the
        // listener also wakes an accept that is still waiting when no client ever came, so join
        // cannot hang.
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    // Serves exactly one client: it reads one request without parsing it, promises a 400-byte body
    // and sends "<p" every 100 ms. That is 200 sends, 20 s in all. MSG_NOSIGNAL turns a vanished
    // client into a failed send instead of SIGPIPE, and a failed send ends the loop.
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char request[4096];
        static_cast<void>(recv(client, request, sizeof request, 0));
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 400\r\n\r\n";
        static_cast<void>(send(client, head.data(), head.size(), MSG_NOSIGNAL));
        for (int sent = 0; sent < 400 && !stop_; sent += 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (send(client, "<p", 2, MSG_NOSIGNAL) != 2) {
                break;
            }
        }
        close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(EncyclopediaTest, GetUnitsRebuildsTheUnitFilesWithProgressAndOutputencycWritesTheTable) {
    Custom(QStringLiteral("activate"));
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuEncyclopedia"));
    ASSERT_TRUE(menu->menuAction()->isVisible());
    answerer_.boxes.clear();

    // What the window shows while the pages come in: the status texts and the bar.
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    const auto* bar = window_->findChild<QProgressBar*>(QStringLiteral("prgDownload"));
    ASSERT_NE(bar, nullptr);
    std::set<QString> texts;
    bool barShown = false;
    bool secondStarted = false;
    // An interval of 0 fires whenever the event loop is idle, and the loop can only run while
    // trigger() below has not returned. Each tick samples the status text and the bar during the
    // download.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        texts.insert(status->text());
        barShown = barShown || bar->isVisible();
        // The menu stays usable meanwhile; a second download is not started on top.
        if (barShown && !secondStarted) {
            secondStarted = true;
            window_->findChild<QAction*>(QStringLiteral("mnuGetSpells"))->trigger();
        }
    });
    watch.start();
    window_->findChild<QAction*>(QStringLiteral("mnuGetUnits"))->trigger();
    watch.stop();

    for (const ModalAnswerer::Box& box : answerer_.boxes) {
        ADD_FAILURE() << "the download showed: " << box.text.toStdString();
    }
    // Each rebuilt file must match the demo's file byte for byte; a mismatch names the file.
    for (const char* fileName : UnitFileNames) {
        EXPECT_EQ(ReadFile(dataFolder_ + fileName),
                  ReadFile(std::string(BRANNOC_DEMO_DATA_DIR) + "/" + fileName))
            << fileName;
    }
    const std::vector<UnitRecord>& units = window_->session().Units;
    ASSERT_EQ(units.size(), 30u);
    EXPECT_EQ(units[0].Name, "Angel");
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(secondStarted);
    EXPECT_FALSE(std::ifstream(dataFolder_ + "AscendantSpells.txt").good());
    // A matching text is "Get Units: <word>, 3 of 5 pages"; the counter may only run from 1 to 5.
    const QRegularExpression progress(QStringLiteral("^Get Units: \\w+, [1-5] of 5 pages$"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        return progress.match(text).hasMatch();
    })) << texts.size();
    // The browser's own status texts take the line again afterwards; the bar is gone.
    EXPECT_FALSE(bar->isVisible());

    // The table numbers units from 0, so the 30 units run from Angel at 0 to Giant Spider at 29.
    Custom(QStringLiteral("outputencyc"));
    const std::string table = ReadFile(dataFolder_ + "Encyc.htm");
    EXPECT_TRUE(table.starts_with("<html><body><table border=1><tr><td>0</td><td>Angel</td>"))
        << table.substr(0, 200);
    EXPECT_NE(table.find("<td>29</td><td>Giant Spider</td>"), std::string::npos);
    EXPECT_TRUE(table.ends_with("</body></html>\r\n"));
}

TEST_F(EncyclopediaTest, ASlowServerLeavesTheWindowAnsweringAndCancelKeepsTheOldFiles) {
    Custom(QStringLiteral("activate"));
    answerer_.boxes.clear();
    const std::string oldUnits = ReadFile(dataFolder_ + UnitFileNames[0]);
    TrickleServer slow;
    // All encyclopedia requests now go to the trickle server, so the index page alone would take
    // 20 s.
    window_->session().EncyclopediaBaseUrl = slow.BaseAddress();

    // A timer of the window's own thread: its ticks show the window handling its events while
    // the index page trickles in; the Cancel button is clicked after a second and a half.
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cmdCancelDownload"));
    ASSERT_NE(cancel, nullptr);
    int ticks = 0;
    qint64 longestGap = 0;
    bool cancelShown = false;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceTick;
    // A 10 ms timer; the tick count and the longest gap between ticks show how freely the event
    // loop ran while the download was under way.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = std::max(longestGap, sinceTick.restart());
        cancelShown = cancelShown || cancel->isVisible();
        // Once 1.5 s have passed, Cancel is clicked on every tick for as long as the button stays
        // visible.
        if (sinceStart.elapsed() > 1500 && cancel->isVisible()) {
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    sinceStart.start();
    sinceTick.start();
    watch.start();
    window_->findChild<QAction*>(QStringLiteral("mnuGetUnits"))->trigger();
    watch.stop();
    const qint64 took = sinceStart.elapsed();
    std::printf(
        "download on a slow server: cancelled after %lld ms; the window handled %d timer "
        "ticks, the longest wait between two %lld ms\n",
        static_cast<long long>(took), ticks, static_cast<long long>(longestGap));

    // The window went on while the page (20 s in all) was on its way, and the click ended it.
    EXPECT_TRUE(cancelShown);
    // More than 20 ticks of 10 ms means the loop ran during the download, not just before or after
    // it.
    EXPECT_GT(ticks, 20);
    EXPECT_TRUE(answerer_.boxes.empty());
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("Get Units cancelled: the files were left as they were"));
    // Cancelling must leave the old unit file untouched and the six old units loaded.
    EXPECT_EQ(ReadFile(dataFolder_ + UnitFileNames[0]), oldUnits);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(window_->findChild<QProgressBar*>(QStringLiteral("prgDownload"))->isVisible());
    EXPECT_EQ(window_->session().Units.size(), 6u);
}

TEST_F(EncyclopediaTest, EveryOtherCommandWritesItsFilesWithoutABox) {
    Custom(QStringLiteral("activate"));
    answerer_.boxes.clear();
    for (const char* command : {"mnuGetSpells", "mnuGetItems", "mnuGetHeros", "mnuGetBuildings"}) {
        window_->findChild<QAction*>(QLatin1String(command))->trigger();
    }
    for (const ModalAnswerer::Box& box : answerer_.boxes) {
        ADD_FAILURE() << "a command showed: " << box.text.toStdString();
    }
    EXPECT_EQ(window_->session().Spells.size(), 10u);
    EXPECT_EQ(window_->session().Buildings.size(), 4u);
    EXPECT_NE(ReadFile(dataFolder_ + "MageHeros.txt").find("\"Ilse\""), std::string::npos);
    EXPECT_NE(ReadFile(dataFolder_ + "ScrollItems.txt").find("\"Scroll of Haste\""),
              std::string::npos);
}

}  // namespace
}  // namespace brannoc::app::testing
