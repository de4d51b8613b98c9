// The recruiting, hero and item pages and the mage's history in the real window and browser,
// against the demo game.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/script_call.h"
#include "app_test_support.h"
#include "demo/demo_game.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

// Counts newline characters, so a text with one complete line gives 1 and an empty text gives 0;
// the tests use it to require exactly one record in a History.txt.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Adds to the demo-window fixture a way to reach the game's pages by server and script, and to
// wait on the events recorded from a chosen point onward.
class MagePagesTest : public DemoWindowTest {
  protected:
    static QString Address(const char* host, const char* script) {
        return QStringLiteral("http://%1.%2/cgi-bin/%3")
            .arg(QLatin1String(host), QString::fromStdString(Domain()), QLatin1String(script));
    }
    // A mage's records live in a folder named by server and then by name and number under
    // MageRecords.
    std::string GuildMage() const { return dataFolder_ + "MageRecords/guild/Dornwick(#347)/"; }
    std::string BlitzMage() const { return dataFolder_ + "MageRecords/blitz/Vessa(#12)/"; }

    // Each poll rescans the events from mark onward, so events recorded before mark never match;
    // callers must take the mark before the action they wait on.
    bool WaitFor(int mark, const std::function<bool(const Event&)>& matches) {
        return WaitUntil([&] {
            for (size_t i = static_cast<size_t>(mark); i < events_.size(); ++i) {
                if (matches(events_[i])) {
                    return true;
                }
            }
            return false;
        });
    }

    // Follows a link to the game page, as the player would, until it is written back.
    bool Open(const char* host, const char* script) {
        // Taken before the click, so a page left over from an earlier Open cannot satisfy the
        // wait.
        const int mark = Mark();
        // An anchor is built and clicked in the page, so the browser makes a link navigation from
        // the current page rather than loading a typed address.
        RunScript(window_->browser().page(),
                  QStringLiteral("(() => { const a = document.createElement('a');"
                                 " a.href = %1; a.textContent = 'go';"
                                 " document.body.appendChild(a); a.click(); })()")
                      .arg(JsStringLiteral(Address(host, script))));
        // Events are matched on path only, so the query is cut off here: "hero.cgi?sort=level"
        // waits for "/cgi-bin/hero.cgi".
        const QString path = QStringLiteral("/cgi-bin/") +
                             QString::fromLatin1(script).section(QLatin1Char('?'), 0, 0);
        return WaitFor(mark, [&](const Event& e) { return e.written && e.url.path() == path; });
    }
};

TEST_F(MagePagesTest, RecruitingHeroAndItemPagesShowTheirNotes) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    // The swords page's shares of the army below depend on this report having been seen first.
    ASSERT_TRUE(Open("guild", "report.cgi"));  // the army's power, for the shares

    ASSERT_TRUE(Open("guild", "swords.cgi"));
    // The swords page gets four notes on the guild server.
    EXPECT_EQ(Script("document.querySelectorAll('acronym').length").toInt(), 4);
    EXPECT_EQ(
        Script("document.querySelector('input[name=bid1]').nextSibling.textContent").toString(),
        "(14,000NP)");
    const QString title = Script("document.querySelector('acronym').title").toString();
    EXPECT_TRUE(title.startsWith("3.11% of current army \r")) << title.toStdString();
    EXPECT_TRUE(title.endsWith("Upkeep: 100G/0M/400P,  1.4 NP/Cost")) << title.toStdString();

    ASSERT_TRUE(Open("guild", "spawning.cgi"));
    EXPECT_EQ(Script("document.querySelectorAll('acronym').length").toInt(), 3);

    ASSERT_TRUE(Open("guild", "hero.cgi"));
    EXPECT_TRUE(Script("document.body.innerText")
                    .toString()
                    .contains("Level 13 in Exp: 3700 Turns:308 Days:2.1\nTRADING Level 3 - "
                              "15000 Geld Per Turn"))
        << Script("document.body.innerText").toString().toStdString();

    ASSERT_TRUE(Open("guild", "useitem.cgi"));
    const QString items = Script("document.body.innerText").toString();
    // The four shares add up to 100.0%.
    for (const char* share :
         {"21.4% of items", "42.9% of items", "28.6% of items", "7.1% of items"}) {
        EXPECT_TRUE(items.contains(QLatin1String(share))) << share;
    }
    EXPECT_EQ(Script("document.querySelectorAll('table[width=\"550\"]').length").toInt(), 1);

    ASSERT_TRUE(Open("guild", "sellitem.cgi"));
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("Total Value: 9,800"));
    // gtest builds the streamed message only when the expectation fails, so boxes[0] is read only
    // when there is a box.
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
    // The page as shown is also saved under the mage's EveryPage folder, with ".htm" appended to
    // the script name.
    EXPECT_NE(ReadFile(GuildMage() + "EveryPage/sellitem.cgi.htm").find("Total Value: 9,800"),
              std::string::npos);
}

TEST_F(MagePagesTest, AServerSwitchRecordsTheMageAndTheHistoryButtonShowsTheBest) {
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    ASSERT_TRUE(Open("guild", "report.cgi"));
    ASSERT_TRUE(Open("blitz", "mainmenu.cgi"));

    // Leaving the guild server for blitz is what writes the guild mage's record.
    const std::string history = ReadFile(GuildMage() + "History.txt");
    EXPECT_EQ(LineCount(history), 1) << history;
    // The history page later shows 57 as Highest Rank and 1362480 as Highest Power, the first two
    // numbers of this record.
    EXPECT_NE(history.find("#,57,480,1362480,12,2345678,48250,96000,"), std::string::npos)
        << history;
    // The record holds the quoted name, the number, two empty fields, the quoted server and a CRLF
    // line end.
    EXPECT_EQ(ReadFile(GuildMage() + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");

    // Back on the guild server: Vessa is recorded in her folder, and the guild mage's
    // history is the one the button shows.
    ASSERT_TRUE(Open("guild", "mainmenu.cgi"));
    // Returning to guild records the blitz mage that was just left.
    EXPECT_EQ(LineCount(ReadFile(BlitzMage() + "History.txt")), 1);
    EXPECT_EQ(ReadFile(BlitzMage() + "Info.txt"), "\"Vessa\",12,,,\"blitz\",\r\n");

    const int mark = Mark();
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdHistory")),
                      Qt::LeftButton);
    const QUrl stats =
        QUrl::fromLocalFile(QString::fromStdString(GuildMage() + "HistoryStats.html"));
    // The history is a local file shown as it is, so it is matched as an event that is not written
    // back.
    ASSERT_TRUE(WaitFor(mark, [&](const Event& e) { return !e.written && e.url == stats; }));
    const QString shown = Script("document.body.innerText").toString();
    EXPECT_TRUE(shown.contains("Highest Rank: 57")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Highest Power: 1,362,480")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Turns Used: 1,043")) << shown.toStdString();
    EXPECT_TRUE(answerer_.boxes.empty());
    // Showing the history reads the file without appending to it.
    EXPECT_EQ(ReadFile(GuildMage() + "History.txt"), history);
}

TEST_F(MagePagesTest, TestHeroRunsTheHeroPageOnThePageShown) {
    // With a query the page has no handler of its own: it is shown as the game sent it.
    ASSERT_TRUE(Open("guild", "hero.cgi?sort=level"));
    // The hero note is missing here, which shows that the handler did not run for this address.
    EXPECT_FALSE(Script("document.body.innerText").toString().contains("Level 13 in Exp:"));
    // The answer is queued before the menu action so that the custom-address prompt receives
    // "testhero".
    answerer_.answers.push_back(QStringLiteral("testhero"));
    window_->findChild<QAction*>(QStringLiteral("mnuCustom"))->trigger();
    EXPECT_TRUE(WaitUntil([&] {
        return Script("document.body.innerText")
            .toString()
            .contains("Level 13 in Exp: 3700 Turns:308 Days:2.1\nTRADING Level 3 - 15000 Geld");
    })) << Script("document.body.innerText").toString().toStdString();
    // The prompt itself is expected to be the only box.
    ASSERT_EQ(answerer_.boxes.size(), 1u) << answerer_.boxes.back().text.toStdString();
    EXPECT_EQ(answerer_.boxes[0].title, "Custom Address:");
}

TEST_F(MagePagesTest, ClosingTheWindowRecordsTheMage) {
    // No server switch follows; closing the window alone has to write the blitz mage's record.
    ASSERT_TRUE(Open("blitz", "mainmenu.cgi"));
    EXPECT_TRUE(window_->close());
    const std::string history = ReadFile(BlitzMage() + "History.txt");
    EXPECT_EQ(LineCount(history), 1) << history;
    EXPECT_NE(history.find("#,12,1650,5493150,40,1.25E+07,150400,310000,"), std::string::npos)
        << history;
}

}  // namespace
}  // namespace brannoc::app::testing
