// The encyclopedia pages in the main window against the demo game: the units page filters,
// sorts and compares, a unit's link on a game page opens its row, and thousands of units show.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QtTest/QTest>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/script_call.h"
#include "app_test_support.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

class EncyclopediaPagesTest : public DemoWindowTest {
  protected:
    QAction& Item(const char* name) {
        return *window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QUrl FileUrl(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(dataFolder_ + name));
    }
    // Waits until the window has shown the page (its file address, as the core knows it, with
    // or without a fragment) since mark.
    bool Completed(int mark, const QUrl& url) {
        return WaitUntil([&] {
            for (std::size_t i = static_cast<std::size_t>(mark); i < events_.size(); ++i) {
                if (!events_[i].written && events_[i].url.adjusted(QUrl::RemoveFragment) == url) {
                    return true;
                }
            }
            return false;
        });
    }
    // Runs a command and waits until its page is shown and painted; the milliseconds it took.
    qint64 Show(const char* command, const QUrl& page) {
        QElapsedTimer timer;
        timer.start();
        const int mark = Mark();
        Item(command).trigger();
        if (!Completed(mark, page)) {
            return -1;
        }
        Script("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");
        return timer.elapsed();
    }
    // Clicks the middle of the first element the selector finds, as the player would.
    bool ClickOn(const QString& selector) {
        const QVariantList middle =
            Script(QStringLiteral("(() => { const e = document.querySelector(%1);"
                                  " if (!e) return [];"
                                  " e.scrollIntoView({block: 'center'});"
                                  " const r = e.getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                       .arg(JsStringLiteral(selector)))
                .toList();
        QWidget* const surface = Browser().view().focusProxy();
        if (middle.size() != 2 || surface == nullptr) {
            return false;
        }
        QTest::mouseClick(
            surface, Qt::LeftButton, {},
            QPoint(static_cast<int>(middle[0].toDouble()), static_cast<int>(middle[1].toDouble())));
        return true;
    }
    // Clicks a unit's pick box and waits until it is ticked: the comparison shown meanwhile
    // moves the table, and the next click must find it where it is.
    bool Pick(const char* unit) {
        const QString box = QStringLiteral("#u-%1 input.pick").arg(QLatin1String(unit));
        return ClickOn(box) && WaitUntil([&] {
                   return Script(QStringLiteral("document.querySelector(%1).checked")
                                     .arg(JsStringLiteral(box)))
                       .toBool();
               });
    }
    // The names of the rows shown, top to bottom.
    QString ShownNames(int first = 4) {
        return Script(QStringLiteral("Array.from(document.querySelectorAll('#entries tbody tr'))"
                                     ".filter(r => !r.hidden).slice(0, %1)"
                                     ".map(r => r.cells[1].textContent).join('|')")
                          .arg(first))
            .toString();
    }
    bool Shows(const QString& expected, int first = 4) {
        return WaitUntil([&] { return ShownNames(first) == expected; }, 5000);
    }
    // The Navigate menu as it is about to show: its items' states are brought up to date.
    void ShowNavigateMenu() {
        QMenu* const navigate =
            Item("mnuEncUnits").associatedObjects().isEmpty()
                ? nullptr
                : qobject_cast<QMenu*>(Item("mnuEncUnits").associatedObjects().front());
        ASSERT_NE(navigate, nullptr);
        emit navigate->aboutToShow();
    }
};

TEST_F(EncyclopediaPagesTest, TheUnitPageFiltersAndSorts) {
    ShowNavigateMenu();
    EXPECT_TRUE(Item("mnuEncUnits").isEnabled());
    EXPECT_EQ(Item("mnuEncUnits").text(), "Encyclopedia: Units");
    // The demo's start brings only the unit files.
    EXPECT_FALSE(Item("mnuEncSpells").isEnabled());
    ASSERT_GE(Show("mnuEncUnits", FileUrl("UnitsTable.html")), 0);
    EXPECT_TRUE(Browser().page().url().toString().startsWith("brannoc://data/UnitsTable.html"));
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("30 of 30 entries"));
    EXPECT_EQ(ShownNames(), "Angel|Archangel|Pegasus|Unicorn");

    // A click on "Net power" sorts by the figure, a second click turns the order round.
    ASSERT_TRUE(ClickOn("#entries th:nth-child(6)"));
    EXPECT_EQ(Script("document.querySelector('#entries th:nth-child(6)').textContent").toString(),
              "Net power");
    EXPECT_TRUE(WaitUntil([&] {
        return Script(
                   "Array.from(document.querySelectorAll('#entries tbody tr'), r => "
                   "Number(r.cells[5].textContent)).every((v, i, all) => i === 0 || all[i - 1] "
                   "<= v)")
            .toBool();
    }));
    ASSERT_TRUE(ClickOn("#entries th:nth-child(6)"));
    EXPECT_TRUE(WaitUntil([&] {
        return Script(
                   "document.querySelector('#entries th:nth-child(6)')"
                   ".getAttribute('aria-sort')")
                   .toString() == "descending";
    }));
    EXPECT_EQ(Script("Number(document.querySelector('#entries tbody tr').cells[5].textContent) >= "
                     "Math.max(...Array.from(document.querySelectorAll('#entries tbody tr'), r => "
                     "Number(r.cells[5].textContent)))")
                  .toBool(),
              true);

    // Typing into the box keeps the rows that hold the text, in any cell.
    ASSERT_TRUE(ClickOn("#filter"));
    QTest::keyClicks(Browser().view().focusProxy(), "pIKe");
    EXPECT_TRUE(Shows("Pikeman")) << ShownNames().toStdString();
    EXPECT_EQ(Script("document.getElementById('shown').textContent").toString(), "1");
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(Browser().view().focusProxy(), Qt::Key_Backspace);
    }
    QTest::keyClicks(Browser().view().focusProxy(), "human");  // the race column
    EXPECT_TRUE(WaitUntil([&] {
        return Script(
                   "Array.from(document.querySelectorAll('#entries tbody tr'))"
                   ".filter(r => !r.hidden).map(r => r.cells[1].textContent).sort().join('|')")
                   .toString() == "Archer|Illusionist|Knight|Knight Templar|Mercenary|Pikeman";
    })) << ShownNames(10).toStdString();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(Browser().view().focusProxy(), Qt::Key_Backspace);
    }

    EXPECT_TRUE(answerer_.boxes.empty());
}

// Two picked units side by side, the lines where they differ marked; a fourth pick lets the
// first go.
TEST_F(EncyclopediaPagesTest, TheUnitPageComparesTwoOrThreeUnits) {
    ASSERT_GE(Show("mnuEncUnits", FileUrl("UnitsTable.html")), 0);
    EXPECT_TRUE(Script("document.getElementById('compare').hidden").toBool());
    for (const char* unit : {"Pikeman", "Archer"}) {
        ASSERT_TRUE(Pick(unit));
    }
    EXPECT_TRUE(
        WaitUntil([&] { return !Script("document.getElementById('compare').hidden").toBool(); }));
    const QString compared =
        Script(
            "Array.from(document.querySelectorAll('#compare tr'), r => (r.className === 'differs' "
            "? "
            "'*' : '') + Array.from(r.cells, c => c.textContent).join(',')).join('|')")
            .toString();
    EXPECT_TRUE(compared.startsWith(",Pikeman,Archer|")) << compared.toStdString();
    EXPECT_TRUE(compared.contains("|*Net power,35,45|")) << compared.toStdString();
    EXPECT_TRUE(compared.contains("|Race,Human,Human|")) << compared.toStdString();
    for (const char* unit : {"Knight", "Mercenary"}) {
        ASSERT_TRUE(Pick(unit));
    }
    EXPECT_TRUE(WaitUntil([&] {
        return Script(
                   "Array.from(document.querySelectorAll('#compare tr:first-child th'), c => "
                   "c.textContent).join('|')")
                   .toString() == "|Archer|Knight|Mercenary";
    }));
    EXPECT_FALSE(Script("document.querySelector('#u-Pikeman input.pick').checked").toBool());
    EXPECT_TRUE(answerer_.boxes.empty());
}

TEST_F(EncyclopediaPagesTest, AUnitLinkOnTheRecruitingPageOpensItsRow) {
    window_->session().settings.features.UnitLinks = true;
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("swords.cgi")));
    const QString link = "a[href='brannoc://data/UnitsTable.html#u-Archer']";
    ASSERT_TRUE(
        Script(QStringLiteral("document.querySelector(%1) !== null").arg(JsStringLiteral(link)))
            .toBool())
        << Script("document.body.innerHTML").toString().toStdString();
    const int mark = Mark();
    ASSERT_TRUE(ClickOn(link));
    ASSERT_TRUE(Completed(mark, FileUrl("UnitsTable.html")))
        << Browser().page().url().toString().toStdString();
    EXPECT_EQ(Browser().page().url().toString(), "brannoc://data/UnitsTable.html#u-Archer");
    EXPECT_TRUE(WaitUntil([&] {
        return Script(
                   "(document.querySelector('tr.named') || {cells: [{}, {}]}).cells[1]"
                   ".textContent")
                   .toString() == "Archer";
    }));
    // The core was told the page's file address.
    EXPECT_EQ(QString::fromStdString(window_->session().platform.browser.CurrentAddress()),
              FileUrl("UnitsTable.html").toString() + "#u-Archer");
    EXPECT_TRUE(answerer_.boxes.empty());
}

// The units of a big unit file, and a name that is markup, shown as text; the time the page
// takes is printed next to the time the archive page takes for as many reports.
TEST_F(EncyclopediaPagesTest, FiveThousandUnitsShowAndAHostileNameStaysText) {
    std::string plain = "\r\n";
    for (int i = 0; i < 5000; ++i) {
        const std::string name =
            i == 0 ? "<img src=x onerror=document.title='hit'>" : "Levy " + std::to_string(i);
        plain += "\"" + name + "\"\r\n\"sub\"\r\n\"Power Rank:\"\r\n\"" +
                 std::to_string(i * 7 % 900) + "\"\r\n\"Recruit Costs:\"\r\n\"" +
                 std::to_string(10 + i % 50) + " Gold\"\r\n\"END\"\r\n";
    }
    std::ofstream(dataFolder_ + "PlainUnit.txt", std::ios::binary) << plain;
    window_->resize(1000, 900);
    const qint64 units = Show("mnuEncUnits", FileUrl("UnitsTable.html"));
    ASSERT_GE(units, 0);
    EXPECT_TRUE(Script("document.body.innerText").toString().contains("5025 of 5025 entries"));
    EXPECT_EQ(Script("document.querySelectorAll('#entries tbody tr').length").toInt(), 200);
    // Scrolled to the end of the rows shown, the table takes in the rest.
    EXPECT_TRUE(WaitUntil([&] {
        Script("window.scrollTo(0, document.body.scrollHeight)");
        return Script("document.querySelectorAll('#entries tbody tr').length").toInt() == 5025;
    }));
    EXPECT_EQ(Script("document.querySelector('#entries img')").isNull(), true);
    EXPECT_NE(Script("document.title").toString(), "hit");
    EXPECT_TRUE(ShownNames(100).contains("|<img src=x onerror=document.title='hit'>|"))
        << ShownNames(100).toStdString();

    // The archive page of 5000 reports, for the comparison.
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const std::string mage = dataFolder_ + "MageRecords/guild/Dornwick(#347)/";
    for (int i = 0; i < 5000; ++i) {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d - Karth.htm",
                      2005 + i / 1000, 1 + i / 80 % 12, 1 + i / 3 % 27, i % 24, i * 7 % 60, i % 60);
        std::ofstream(mage + "Offense/" + stamp, std::ios::binary)
            << "<html><body>Assault Result<BR><BR>Dornwick (#347) lost " << 800 + i
            << " Net Power.<BR>Karth (#211) lost " << 500 + i << " Net Power.<BR><BR><BR>"
            << "</body></html>\r\n";
    }
    ShowNavigateMenu();
    const qint64 archive =
        Show("mnuBattleArchive",
             QUrl::fromLocalFile(QString::fromStdString(mage + "BattleArchive.html")));
    ASSERT_GE(archive, 0);
    std::cout << "[ measured ] UnitsTable.html of 5025 units written and shown in " << units
              << " ms; BattleArchive.html of 5000 reports in " << archive << " ms\n";
    RecordProperty("units_ms", static_cast<int>(units));
    RecordProperty("archive_ms", static_cast<int>(archive));
    EXPECT_TRUE(answerer_.boxes.empty());
}

}  // namespace
}  // namespace brannoc::app::testing
