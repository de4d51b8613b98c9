// "Export Battle Archive" and "History Chart" in the main window against the demo game: the
// files they write and the chart the real browser shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/script_call.h"
#include "app_test_support.h"
#include "demo/demo_game.h"
#include "demo/game_pages.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {

// Takes the file manager's place: the folders that would have been opened.
class FolderRecorder : public QObject {
    Q_OBJECT
  public:
    QStringList opened;
  public slots:
    void Open(const QUrl& url) { opened.push_back(url.toLocalFile()); }
};

namespace {

class RecordExportsTest : public DemoWindowTest {
  protected:
    // Folders the window opens are recorded instead of shown.
    void BeforeWindow() override {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &folders_, "Open");
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DemoWindowTest::TearDown();
    }

    // Follows a link to a page of the server, as the player would, until it is written back.
    bool Open(const char* host, const QString& pathAndQuery) {
        const std::size_t mark = events_.size();
        const QString address = QStringLiteral("http://%1.%2/cgi-bin/%3")
                                    .arg(QLatin1String(host),
                                         QString::fromStdString(demo_->GameDomain()), pathAndQuery);
        Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                              " document.body.appendChild(a); a.click(); })()")
                   .arg(JsStringLiteral(address)));
        const QString path = QStringLiteral("/cgi-bin/") + pathAndQuery.section('?', 0, 0);
        return WaitUntil([&] {
            for (std::size_t i = mark; i < events_.size(); ++i) {
                if (events_[i].written && events_[i].url.path() == path) {
                    return true;
                }
            }
            return false;
        });
    }
    bool Completed(int mark, const QUrl& url) {
        return WaitUntil([&] {
            for (std::size_t i = static_cast<std::size_t>(mark); i < events_.size(); ++i) {
                if (!events_[i].written && events_[i].url == url) {
                    return true;
                }
            }
            return false;
        });
    }

    QAction& Item(const char* name) {
        return *window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    std::string GuildMage() const { return dataFolder_ + "MageRecords/guild/Dornwick(#347)/"; }
    QUrl ChartAddress() const {
        return QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "HistoryChart.html"));
    }

    FolderRecorder folders_;
};

TEST_F(RecordExportsTest, AfterBattlesAndAServerSwitchBothItemsWriteTheirFiles) {
    EXPECT_FALSE(Item("mnuExportBattles").isEnabled());
    EXPECT_FALSE(Item("mnuHistoryChart").isEnabled());
    EXPECT_EQ(Item("mnuExportBattles").text(), "Export Battle Archive");
    EXPECT_EQ(Item("mnuHistoryChart").text(), "History Chart");

    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    EXPECT_TRUE(Item("mnuExportBattles").isEnabled());
    EXPECT_TRUE(Item("mnuHistoryChart").isEnabled());
    ASSERT_TRUE(Open("guild", "siege.cgi"));
    ASSERT_TRUE(Open("guild", QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle)));
    ASSERT_TRUE(Open("blitz", "mainmenu.cgi"));
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    ASSERT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();

    Item("mnuExportBattles").trigger();
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].text.toStdString(),
              "2 battle reports written to " + GuildMage() + "Battles.csv");
    EXPECT_EQ(folders_.opened, QStringList{QString::fromStdString(GuildMage())});
    const std::string csv = ReadFile(GuildMage() + "Battles.csv");
    EXPECT_NE(csv.find(",Offense,Karth,Dornwick,121150,Karth,140000,320250,37.83,"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",Defense,Sable,Sable,121150,Dornwick,140000,220000,63.64,"),
              std::string::npos)
        << csv;

    const int mark = Mark();
    Item("mnuHistoryChart").trigger();
    ASSERT_TRUE(Completed(mark, ChartAddress()));
    EXPECT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(Script("document.querySelectorAll('svg').length").toInt(), 4);
    EXPECT_EQ(Script("document.querySelectorAll('svg circle').length").toInt(), 4);
    EXPECT_EQ(Script("document.scripts.length").toInt(), 0);
    const QString text = Script("document.body.innerText").toString();
    EXPECT_TRUE(text.contains("History of Dornwick")) << text.toStdString();
    EXPECT_TRUE(text.contains("Highest Power\t1,362,480")) << text.toStdString();
    // The charts are drawn, not only present: each has its size on the page.
    EXPECT_EQ(Script("Array.from(document.querySelectorAll('svg'))"
                     ".filter(s => s.getBoundingClientRect().width > 300).length")
                  .toInt(),
              4);
}

TEST_F(RecordExportsTest, AHistoryOfFiveThousandRecordsIsChartedAndTimed) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    {
        // Four records a day from New Year 2005, the mage growing unevenly.
        std::ofstream history(GuildMage() + "History.txt", std::ios::binary);
        int year = 2005;
        int month = 1;
        int day = 1;
        for (int i = 0; i < 5000; ++i) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "#%04d-%02d-%02d#,#%02d:%02d:00#,%d,%d,%d,12,%d,48250.5,96000,2850,24,"
                          "%d\r\n",
                          year, month, day, i % 4 * 6, i % 60, 900 - i / 6 + (i * 37 % 50),
                          400 + i / 5, 250000 + i * 240 + (i * 7919 % 20000),
                          120000 + (i * 7919 % 60000), 1000 + i);
            history << line;
            if (i % 4 == 3 && ++day > 28) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
    }
    window_->resize(1000, 900);
    QElapsedTimer timer;
    timer.start();
    const int mark = Mark();
    Item("mnuHistoryChart").trigger();
    ASSERT_TRUE(Completed(mark, ChartAddress()));
    // Layout and paint have happened once a frame after the load comes back.
    Script("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
    const qint64 elapsed = timer.elapsed();
    std::cout << "[ measured ] HistoryChart.html of 5000 records written and shown in " << elapsed
              << " ms\n";
    RecordProperty("render_ms", static_cast<int>(elapsed));
    EXPECT_TRUE(answerer_.boxes.empty());
    EXPECT_EQ(Script("document.querySelectorAll('svg polyline').length").toInt(), 4);
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("5000 records"));

    // With BRANNOC_CHART_SCREENSHOT set, the window showing the chart is saved there.
    const QByteArray screenshot = qgetenv("BRANNOC_CHART_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTest::qWait(1500);  // the engine tells nobody when it has drawn
        QPixmap picture = window_->screen()->grabWindow(window_->winId());
        if (picture.isNull()) {
            picture = window_->grab();
        }
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(screenshot), "PNG"));
        std::cout << "[ screenshot ] " << screenshot.toStdString() << "\n";
    }
}

TEST_F(RecordExportsTest, AHistoryThatCantBeReadIsToldAndNoChartIsShown) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    Item("mnuHistoryChart").trigger();  // nothing recorded yet
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_TRUE(answerer_.boxes[0].text.startsWith("The history of Dornwick can't be read"))
        << answerer_.boxes[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ChartAddress().toLocalFile()));
}

}  // namespace
}  // namespace brannoc::app::testing

#include "record_exports_window_test.moc"
