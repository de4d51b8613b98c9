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

// Drives the main window through the demo game's pages and its record menu items, then reads the
// pages they show through scripts run in the browser.
class RecordExportsTest : public DemoWindowTest {
  protected:
    // Folders the window opens are recorded instead of shown.
    void BeforeWindow() override {
        // Any file: address handed to QDesktopServices, such as the folder opened after an export,
        // lands in folders_ instead.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &folders_, "Open");
    }

    void TearDown() override {
        // Removed again so no later test's file: addresses reach a recorder that no longer exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DemoWindowTest::TearDown();
    }

    // The window as the screen shows it, saved for the README's pictures.
    void SaveScreenshot(const QByteArray& file) {
        QTest::qWait(1500);  // the engine tells nobody when it has drawn
        // When the screen yields no picture, the widget is asked to draw itself instead.
        QPixmap picture = window_->screen()->grabWindow(window_->winId());
        if (picture.isNull()) {
            picture = window_->grab();
        }
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(file), "PNG"));
        std::cout << "[ screenshot ] " << file.toStdString() << "\n";
    }

    // Follows a link to a page of the server, as the player would, until it is written back.
    bool Open(const char* host, const QString& pathAndQuery) {
        // Declaring Open here hides the base class's Open in this fixture, so Open("guild", ...)
        // always comes here. Only events recorded after mark count, so an earlier visit to the
        // same page cannot satisfy the wait.
        const std::size_t mark = events_.size();
        const QString address = QStringLiteral("http://%1.%2/cgi-bin/%3")
                                    .arg(QLatin1String(host),
                                         QString::fromStdString(demo_->GameDomain()), pathAndQuery);
        // The anchor is clicked from script rather than the address being loaded directly, which
        // makes the load a navigation started by the page.
        Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                              " document.body.appendChild(a); a.click(); })()")
                   .arg(JsStringLiteral(address)));
        // The query is cut off because url.path() holds none: "viewbattle.cgi?b=4117" is awaited
        // as "/cgi-bin/viewbattle.cgi".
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
    // Unlike Open, waits for an event without the written mark whose address equals url as a
    // whole, query included; the export pages are local files awaited this way.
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
    // The records folder of the guild server's mage, where the exports are written and where the
    // timing tests put their generated history and reports.
    std::string GuildMage() const { return dataFolder_ + "MageRecords/guild/Dornwick(#347)/"; }
    QUrl ChartAddress() const {
        return QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "HistoryChart.html"));
    }

    QUrl ArchiveAddress() const {
        return QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "BattleArchive.html"));
    }

    // Runs "Battle Archive" and waits until its page is shown; the milliseconds from the
    // command to the page laid out and painted, or -1.
    qint64 ShowArchive() {
        // The timer starts before the menu item fires, so the time covers writing the file as well
        // as loading and painting it.
        QElapsedTimer timer;
        timer.start();
        const int mark = Mark();
        Item("mnuBattleArchive").trigger();
        // A -1 here makes the callers' ASSERT_GE fail.
        if (!Completed(mark, ArchiveAddress())) {
            return -1;
        }
        Script("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
        return timer.elapsed();
    }

    // Clicks the middle of the first element the selector finds, as the player would.
    bool ClickOn(const QString& selector) {
        // The element is scrolled to the middle of the view first; getBoundingClientRect then
        // gives coordinates relative to the viewport, which the view's focus proxy takes as its
        // own.
        const QVariantList middle =
            Script(QStringLiteral("(() => { const e = document.querySelector(%1);"
                                  " e.scrollIntoView({block: 'center'});"
                                  " const r = e.getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                       .arg(JsStringLiteral(selector)))
                .toList();
        QWidget* const surface = Browser().view().focusProxy();
        // A selector matching nothing makes the script throw and leaves no two-number list, so the
        // click is skipped and false returned.
        if (middle.size() != 2 || surface == nullptr) {
            return false;
        }
        QTest::mouseClick(
            surface, Qt::LeftButton, {},
            QPoint(static_cast<int>(middle[0].toDouble()), static_cast<int>(middle[1].toDouble())));
        return true;
    }

    // The opponents of the rows shown, top to bottom.
    QString ShownOpponents() {
        // Hidden rows are those the filters took out; cells[2], the third column, holds the
        // opponent, and the names are joined with '|' as in "Sable|Karth".
        return Script(
                   "Array.from(document.querySelectorAll('#battles tbody tr'))"
                   ".filter(r => !r.hidden).map(r => r.cells[2].textContent).join('|')")
            .toString();
    }
    bool ShowsOpponents(const QString& expected) {
        // Sorting and filtering happen in the page after a click or key, so the result is polled,
        // with 5000 passed as WaitUntil's limit.
        return WaitUntil([&] { return ShownOpponents() == expected; }, 5000);
    }

    FolderRecorder folders_;
};

TEST_F(RecordExportsTest, AfterBattlesAndAServerSwitchBothItemsWriteTheirFiles) {
    // Both items stay disabled until a game page has been seen, and are enabled after the first
    // main menu.
    EXPECT_FALSE(Item("mnuExportBattles").isEnabled());
    EXPECT_FALSE(Item("mnuHistoryChart").isEnabled());
    EXPECT_EQ(Item("mnuExportBattles").text(), "Export Battle Archive");
    EXPECT_EQ(Item("mnuHistoryChart").text(), "History Chart");

    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    EXPECT_TRUE(Item("mnuExportBattles").isEnabled());
    EXPECT_TRUE(Item("mnuHistoryChart").isEnabled());
    // The siege page and the defence battle give the two reports; the visit to the blitz server
    // and back is the server switch of the test's name.
    ASSERT_TRUE(Open("guild", "siege.cgi"));
    ASSERT_TRUE(Open("guild", QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle)));
    ASSERT_TRUE(Open("blitz", "mainmenu.cgi"));
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    ASSERT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();

    // The export answers with one message box and opens the mage's folder, both recorded instead
    // of shown.
    Item("mnuExportBattles").trigger();
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].text.toStdString(),
              "2 battle reports written to " + GuildMage() + "Battles.csv");
    EXPECT_EQ(folders_.opened, QStringList{QString::fromStdString(GuildMage())});
    const std::string csv = ReadFile(GuildMage() + "Battles.csv");
    // Each expected row ends in its percentage: 121150 / 320250 is 37.83% and 140000 / 220000 is
    // 63.64%, rounded to two places.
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
    // Four charts and four circles in all, and the page carries no script of its own.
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

// Writes a history file of 5000 generated records for the mage and times the chart from the menu
// item to the first painted frame.
TEST_F(RecordExportsTest, AHistoryOfFiveThousandRecordsIsChartedAndTimed) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    {
        // Four records a day from New Year 2005, the mage growing unevenly.
        std::ofstream history(GuildMage() + "History.txt", std::ios::binary);
        // Every month is given 28 days and the day moves on after each fourth record, so the 5000
        // records cover 1250 days.
        int year = 2005;
        int month = 1;
        int day = 1;
        for (int i = 0; i < 5000; ++i) {
            char line[160];
            // Each field comes from i: the hour cycles 0, 6, 12, 18 and the minute is i % 60; for
            // i = 6 the third field is 900 - 1 + 222 % 50 = 921, so values rise and fall instead
            // of growing in a straight line.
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
    // RecordProperty adds the time to the test's entry in Google Test's XML report.
    RecordProperty("render_ms", static_cast<int>(elapsed));
    EXPECT_TRUE(answerer_.boxes.empty());
    // With this many records the four charts are drawn as polylines.
    EXPECT_EQ(Script("document.querySelectorAll('svg polyline').length").toInt(), 4);
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("5000 records"));

    // With BRANNOC_CHART_SCREENSHOT set, the window showing the chart is saved there.
    const QByteArray screenshot = qgetenv("BRANNOC_CHART_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        SaveScreenshot(screenshot);
    }
}

TEST_F(RecordExportsTest, AMageWithoutHistoryIsToldWhenItComesAndNoChartIsShown) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    Item("mnuHistoryChart").trigger();  // nothing recorded yet
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    // The message says when the first record comes; no chart file is written, so no page is
    // awaited.
    EXPECT_TRUE(answerer_.boxes[0].text.startsWith(
        "Dornwick has no history yet: its first record is written when you leave the mage"))
        << answerer_.boxes[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ChartAddress().toLocalFile()));
}

TEST_F(RecordExportsTest, TheBattleArchiveFiltersSortsAndOpensItsReports) {
    EXPECT_FALSE(Item("mnuBattleArchive").isEnabled());
    EXPECT_EQ(Item("mnuBattleArchive").text(), "Battle Archive");
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    EXPECT_TRUE(Item("mnuBattleArchive").isEnabled());
    ASSERT_TRUE(Open("guild", "siege.cgi"));
    QTest::qWait(1100);  // the defence gets a later time stamp than the attack
    ASSERT_TRUE(Open("guild", QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle)));

    const qint64 elapsed = ShowArchive();
    ASSERT_GE(elapsed, 0);
    std::cout << "[ measured ] BattleArchive.html of the demo's 2 reports written and shown in "
              << elapsed << " ms\n";
    EXPECT_TRUE(answerer_.boxes.empty());
    EXPECT_TRUE(
        Script("document.body.innerText").toString().contains("Battle archive of Dornwick"));
    // Newest first: the defence, then the attack, with the export's figures.
    EXPECT_EQ(ShownOpponents(), "Sable|Karth");
    // Per row, the columns after the first: role, opponent, two loss figures and the percentage.
    EXPECT_EQ(Script("Array.from(document.querySelectorAll('#battles tbody tr'))"
                     ".map(r => Array.from(r.cells).slice(1).map(c => c.textContent).join(' '))"
                     ".join('|')")
                  .toString()
                  .toStdString(),
              "Defense Sable 140,000 121,150 63.64%|Offense Karth 121,150 140,000 37.83%");

    // A click on a heading sorts by it, a second click turns the order round.
    ASSERT_TRUE(ClickOn("#battles th:nth-child(3)"));
    // The third heading is the opponent column, so the first click puts Karth before Sable.
    EXPECT_TRUE(ShowsOpponents("Karth|Sable")) << ShownOpponents().toStdString();
    ASSERT_TRUE(ClickOn("#battles th:nth-child(3)"));
    EXPECT_TRUE(ShowsOpponents("Sable|Karth")) << ShownOpponents().toStdString();
    // The fourth column holds 121,150 for the attack against 140,000 for the defence, so ascending
    // order puts the attack's opponent first.
    ASSERT_TRUE(ClickOn("#battles th:nth-child(4)"));
    EXPECT_TRUE(ShowsOpponents("Karth|Sable")) << ShownOpponents().toStdString();
    EXPECT_EQ(Script("document.querySelector('#battles th:nth-child(4)')"
                     ".getAttribute('aria-sort')")
                  .toString(),
              "ascending");

    // Typing into the box keeps the rows of the opponents whose names hold the text.
    ASSERT_TRUE(ClickOn("#opponent"));
    // The earlier click focused the box, so these keys go to it; "sAb" still matches Sable, so the
    // filter ignores case.
    QTest::keyClicks(Browser().view().focusProxy(), "sAb");
    EXPECT_TRUE(ShowsOpponents("Sable")) << ShownOpponents().toStdString();
    EXPECT_EQ(Script("document.getElementById('shown').textContent").toString(), "1");
    // Three backspaces remove the three letters typed, and both rows return, still in the order of
    // the last sort.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Browser().view().focusProxy(), Qt::Key_Backspace);
    }
    EXPECT_TRUE(ShowsOpponents("Karth|Sable")) << ShownOpponents().toStdString();
    // Setting value from script fires no change event, so one is dispatched for the page's role
    // filter to run.
    Script(
        "(() => { const role = document.getElementById('role'); role.value = 'Offense';"
        " role.dispatchEvent(new Event('change')); })()");
    EXPECT_TRUE(ShowsOpponents("Karth")) << ShownOpponents().toStdString();

    // The row's link opens the stored report.
    const QStringList stored = QDir(QString::fromStdString(GuildMage() + "Offense"))
                                   .entryList({QStringLiteral("*.htm")}, QDir::Files);
    // The attack's report is the only .htm file in the mage's Offense folder; its address is what
    // the row's link must load.
    ASSERT_EQ(stored.size(), 1);
    const QUrl report =
        QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "Offense/") + stored.front());
    const int mark = Mark();
    ASSERT_TRUE(ClickOn("#battles tbody tr:not([hidden]) a"));
    ASSERT_TRUE(Completed(mark, report)) << Browser().page().url().toString().toStdString();
    const QString text = Script("document.body.innerText").toString();
    EXPECT_TRUE(text.contains("lost 121,150 Net Power")) << text.toStdString();
    EXPECT_TRUE(answerer_.boxes.empty());
}

// Writes 5000 battle reports straight into the mage's folders and times the archive built from
// them, then the first sort of all rows.
TEST_F(RecordExportsTest, AnArchiveOfFiveThousandReportsIsShownAndTimed) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    const char* const opponents[] = {"Karth", "Sable",    "Mira &amp; Vex",
                                     "Brisk", "Old Grim", "Tessaly"};
    for (int i = 0; i < 5000; ++i) {
        // One report in three is a defence: i = 0, 3, 6 and so on, 1667 of the 5000.
        const bool offense = i % 3 != 0;
        // Since 7 leaves 1 over 6, i * 7 % 6 equals i % 6: the opponents come round in order, and
        // the number after each name, 100 to 105, matches its place.
        const std::string opponent = opponents[i * 7 % 6];
        const std::string number = " (#" + std::to_string(100 + i * 7 % 6) + ")";
        const std::string mine = std::to_string(800 + i * 7919 % 90000) +
                                 " Net Power (<acronym title='of 263,500 army power'> " +
                                 std::to_string(i * 37 % 40) + "." + std::to_string(10 + i % 90) +
                                 "% </acronym>)";
        const std::string theirs = std::to_string(500 + i * 104729 % 120000) + " Net Power";
        // Every report begins with a 100-row table, ahead of the Assault Result block.
        std::string page = "<html><body><table>";
        for (int row = 0; row < 100; ++row) {
            page += "<tr><td>Pikemen</td><td>" + std::to_string(100 + row) +
                    "</td><td>3</td><td>4</td></tr>\n";
        }
        page += "</table>Assault Result";
        // An attack lists the mage's loss first, a defence the opponent's, both followed by the
        // same line breaks.
        page += offense ? "<BR><BR>Dornwick (#347) lost " + mine + ".<BR>" + opponent + number +
                              " lost " + theirs + ".<BR><BR><BR>"
                        : "<BR><BR>" + opponent + number + " lost " + theirs +
                              ".<BR>Dornwick (#347) lost " + mine + ".<BR><BR><BR>";
        char stamp[40];
        // The stamp and opponent make the file name; the ampersand name is written with %26, its
        // percent-encoded form, while the page keeps the HTML entity.
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d - ", 2005 + i / 1000,
                      1 + i / 80 % 12, 1 + i / 3 % 27, i % 24, i * 7 % 60, i % 60);
        std::ofstream(GuildMage() + (offense ? "Offense/" : "Defense/") + stamp +
                          (opponent == "Mira &amp; Vex" ? "Mira %26 Vex" : opponent) + ".htm",
                      std::ios::binary)
            << page << "<img src=x.gif></body></html>\r\n";
    }
    window_->resize(1000, 900);
    const qint64 elapsed = ShowArchive();
    ASSERT_GE(elapsed, 0);
    std::cout << "[ measured ] BattleArchive.html of 5000 reports written and shown in " << elapsed
              << " ms\n";
    RecordProperty("render_ms", static_cast<int>(elapsed));
    EXPECT_TRUE(answerer_.boxes.empty());
    // The first rows are laid out with the page, the rest join it when needed.
    EXPECT_EQ(Script("document.querySelectorAll('#battles tbody tr').length").toInt(), 200);
    // The count in the text covers every report, though only 200 rows exist yet.
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("5000 of 5000 reports"));
    // Scrolled to the end of the rows shown, the table takes in the rest.
    Script("window.scrollTo(0, document.body.scrollHeight)");
    // Rows arrive after the scroll, so their number is polled until all 5000 are there.
    EXPECT_TRUE(WaitUntil([&] {
        return Script("document.querySelectorAll('#battles tbody tr').length").toInt() == 5000;
    }));
    Script("window.scrollTo(0, 0)");
    // The cells of this column carry a data-v attribute besides their formatted text; the order
    // check below reads that value.
    EXPECT_EQ(Script("document.querySelectorAll('#battles tbody tr td:nth-child(4)')[0]"
                     ".hasAttribute('data-v')")
                  .toBool(),
              true);
    // The click is timed inside the page with performance.now(), so the round trip of the script
    // call is left out.
    const double sortMs = Script(
                              "(() => { const t = performance.now();"
                              " document.querySelectorAll('#battles th')[4].click();"
                              " return performance.now() - t; })()")
                              .toDouble();
    std::cout << "[ measured ] 5000 rows sorted by a column in " << sortMs << " ms\n";
    EXPECT_EQ(Script("document.querySelectorAll('#battles tbody tr').length").toInt(), 5000);
    // The fifth heading was clicked once, and each row's fifth cell holds a data-v value no
    // smaller than the row above's, so the first click sorts ascending.
    EXPECT_EQ(
        Script("Array.from(document.querySelectorAll('#battles tbody tr'), r => "
               "Number(r.cells[4].dataset.v)).every((v, i, all) => i === 0 || all[i - 1] <= v)")
            .toBool(),
        true);

    // With BRANNOC_ARCHIVE_SCREENSHOT set, the window showing the page is saved there.
    const QByteArray screenshot = qgetenv("BRANNOC_ARCHIVE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // Two clicks on the first heading: the first sorts by it, the second turns the order
        // round, as the sorting test shows.
        Script(
            "document.querySelectorAll('#battles th')[0].click();"
            " document.querySelectorAll('#battles th')[0].click();");
        SaveScreenshot(screenshot);
    }
}

// After a switch to the blitz server and back, the chart's points carry titles, and its link to
// the 30-day range opens that chart from the same folder.
TEST_F(RecordExportsTest, TheHistoryChartLinksItsRanges) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    ASSERT_TRUE(Open("blitz", "mainmenu.cgi"));
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    int mark = Mark();
    Item("mnuHistoryChart").trigger();
    ASSERT_TRUE(Completed(mark, ChartAddress()));
    EXPECT_EQ(Script("document.querySelector('svg circle title').textContent").toString().left(10),
              "Net Power ");
    mark = Mark();
    ASSERT_TRUE(ClickOn("a[href='HistoryChart30.html']"));
    ASSERT_TRUE(Completed(
        mark, QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "HistoryChart30.html"))));
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("in the last 30 days"));
    EXPECT_EQ(Script("document.querySelectorAll('svg').length").toInt(), 4);
}

}  // namespace
}  // namespace brannoc::app::testing

#include "record_exports_window_test.moc"
