// Battle reports in the main window against the demo game: the real browser shows the
// annotations and the records folder receives the archive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>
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
namespace {

class BattleReportTest : public DemoWindowTest {
  protected:
    // The stored report is compared with the page's copy: the unit links, a step after the
    // archive that the copy keeps, are off.
    void SetUp() override {
        DemoWindowTest::SetUp();
        if (window_) {
            window_->session().settings.features.UnitLinks = false;
        }
    }
    // Opens a page of the guild server and waits until the window has handled it.
    bool Open(const QString& pathAndQuery, const QString& script) {
        const std::size_t mark = events_.size();
        const QString address = QStringLiteral("http://guild.%1/cgi-bin/%2")
                                    .arg(QString::fromStdString(demo_->GameDomain()), pathAndQuery);
        // Followed as a link of the page, the way the player's clicks go.
        Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                              " document.body.appendChild(a); a.click(); })()")
                   .arg(JsStringLiteral(address)));
        return WaitForWritten(mark, script);
    }
    // Clicks the page's own link with this href, as the player would, and waits.
    bool Click(const QString& href, const QString& script) {
        const std::size_t mark = events_.size();
        Script(QStringLiteral("document.querySelector('a[href=' + JSON.stringify(%1) + ']')"
                              ".click()")
                   .arg(JsStringLiteral(href)));
        return WaitForWritten(mark, script);
    }
    bool WaitForWritten(std::size_t mark, const QString& script) {
        return WaitUntil([&] {
            for (std::size_t i = mark; i < events_.size(); ++i) {
                if (events_[i].written && events_[i].url.path().endsWith(script)) {
                    return true;
                }
            }
            return false;
        });
    }

    QString MageFolder() const {
        return QString::fromStdString(dataFolder_ + "MageRecords/guild/Dornwick(#347)/");
    }
    QStringList Archive(const char* folder) const {
        return QDir(MageFolder() + QLatin1String(folder)).entryList(QDir::Files);
    }
    std::string ReadRecord(const QString& name) const {
        std::ifstream in((MageFolder() + name).toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(BattleReportTest, AnAttackReportShowsItsAnnotationsAndIsStoredInOffense) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi"), QStringLiteral("/mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("newsresult.cgi?from=24&during=24"),
                     QStringLiteral("/newsresult.cgi")));
    ASSERT_TRUE(Click(QStringLiteral("siege.cgi"), QStringLiteral("/siege.cgi")));
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();

    const QString text = Script(QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("6 (150%)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20 (80%)"))) << text.toStdString();
    // The page shows the two blanks before an ally's net power as one; the text holds both.
    EXPECT_TRUE(text.contains(QStringLiteral("of 2 Liches. (4,400 NP)"))) << text.toStdString();
    EXPECT_TRUE(Script(QStringLiteral("document.body.textContent"))
                    .toString()
                    .contains(QStringLiteral("of 300 Pikemen.  (10,500 NP)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dornwick (#347) lost 121,150 Net Power ( 37.83% ).")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Karth (#211) lost 140,000 Net Power.")))
        << text.toStdString();

    // The net power of each loss, with its tooltip; the summary's share with the army power.
    const QStringList titles =
        Script(QStringLiteral("Array.from(document.querySelectorAll('acronym'))"
                              ".map(a => a.title + '|' + a.textContent)"))
            .toStringList();
    EXPECT_TRUE(titles.contains(QStringLiteral("10.59% of stack, |4,050 NP")))
        << titles.join('\n').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("40.00% of slain, |-11,400 NP")))
        << titles.join('\n').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("|100,000 NP"))) << titles.join('\n').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("of 320,250 army power| 37.83% ")))
        << titles.join('\n').toStdString();
    EXPECT_EQ(titles.size(), 10);  // nine loss lines and the invader's share

    // Under the mouse a figure takes its colour, and gives it back.
    EXPECT_EQ(Script(QStringLiteral("(() => { const a = document.querySelector('acronym');"
                                    " a.dispatchEvent(new MouseEvent('mouseover'));"
                                    " const over = a.style.color;"
                                    " a.dispatchEvent(new MouseEvent('mouseout'));"
                                    " return over + '|' + a.style.color; })()"))
                  .toString(),
              QStringLiteral("rgb(221, 170, 119)|"));

    const QStringList offense = Archive("Offense");
    ASSERT_EQ(offense.size(), 1) << offense.join(',').toStdString();
    EXPECT_TRUE(offense[0].endsWith(QStringLiteral(" - Karth.htm")));
    const std::string stored = ReadRecord(QStringLiteral("Offense/") + offense[0]);
    EXPECT_NE(stored.find("> 37.83% </acronym>"), std::string::npos);
    EXPECT_EQ(stored, ReadRecord(QStringLiteral("EveryPage/siege.cgi.htm")));
    EXPECT_TRUE(Archive("Defense").isEmpty());
}

TEST_F(BattleReportTest, AStoredDefenceIsStoredOnceAndViewingItAgainStoresNothing) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi"), QStringLiteral("/mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("newsresult.cgi?from=24&during=24"),
                     QStringLiteral("/newsresult.cgi")));
    const QString link = QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle);
    ASSERT_TRUE(Click(link, QStringLiteral("/viewbattle.cgi")));
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();

    const QString text = Script(QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sable (#90) lost 121,150 Net Power.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dornwick (#347) lost 140,000 Net Power ( 63.64% ).")))
        << text.toStdString();
    ASSERT_EQ(Archive("Defense").size(), 1);
    EXPECT_TRUE(Archive("Defense")[0].endsWith(QStringLiteral(" - Sable.htm")))
        << Archive("Defense")[0].toStdString();
    EXPECT_EQ(ReadRecord(QStringLiteral("BCatalog.txt")), " 4117 \r\n");

    // A second later the same report again: shown annotated, stored no more.
    QTest::qWait(1100);
    ASSERT_TRUE(Open(link, QStringLiteral("/viewbattle.cgi")));
    EXPECT_TRUE(Script(QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("( 63.64% )")));
    EXPECT_EQ(Archive("Defense").size(), 1);
    EXPECT_EQ(ReadRecord(QStringLiteral("BCatalog.txt")), " 4117 \r\n");
    EXPECT_TRUE(Archive("Offense").isEmpty());
}

}  // namespace
}  // namespace brannoc::app::testing
