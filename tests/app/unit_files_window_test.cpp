// The unit files in the real window against the demo game: without them the pages ask
// nothing and the bar offers the download, which the demo's encyclopedia answers; an unknown
// unit asks once a run; the settings dialog reaches every download.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "demo/game_pages.h"
#include "demo_window_test.h"
#include "encyclopedia/unit_database.h"
#include "shell/unit_files.h"

namespace brannoc::app::testing {
namespace {

namespace fs = std::filesystem;

// A page of the guild server and a figure it shows only with the units' figures.
struct UnitPage {
    QString pathAndQuery;
    QString unitFigure;
};

// The recruiting page, the status report and the stored report of the battle against the mage.
std::vector<UnitPage> UnitPages() {
    return {
        {QStringLiteral("swords.cgi"), QStringLiteral("NP)</acronym>")},
        {QStringLiteral("report.cgi"), QStringLiteral("Army Power:")},
        {QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle),
         QStringLiteral(" lost ")},
    };
}

class UnitFilesWindowTest : public DemoWindowTest {
  protected:
    // An earlier start found no unit files and its offer was declined.
    void BeforeWindow() override {
        if (!withoutUnitFiles_) {
            return;
        }
        for (const char* fileName : UnitFileNames) {
            fs::remove(dataFolder_ + fileName);
        }
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                           QStringLiteral("Quorvel"));
        settings.setValue(QStringLiteral("Brannoc/") + QLatin1String(kUnitDownloadOfferedKey),
                          QStringLiteral("1"));
    }

    QString Body() { return Script(QStringLiteral("document.body.innerHTML")).toString(); }
    // Visits each page; whether each showed its units' figures.
    std::vector<bool> VisitUnitPages() {
        std::vector<bool> shown;
        for (const UnitPage& page : UnitPages()) {
            EXPECT_TRUE(Open(page.pathAndQuery)) << page.pathAndQuery.toStdString();
            shown.push_back(Body().contains(page.unitFigure));
        }
        return shown;
    }
    QFrame& Bar() { return window_->unitsBar(); }
    QString BarText() { return Bar().findChild<QLabel*>(QStringLiteral("lblUnitFiles"))->text(); }
    QPushButton* BarButton() {
        return Bar().findChild<QPushButton*>(QStringLiteral("cmdUnitFilesDownload"));
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const ModalAnswerer::Box& box : answerer_.boxes) {
            texts.push_back(box.text.toStdString());
        }
        return texts;
    }
    bool UnitFilesAreTheDemos() const {
        for (const char* fileName : UnitFileNames) {
            if (ReadFile(dataFolder_ + fileName) !=
                ReadFile(std::string(BRANNOC_DEMO_DATA_DIR) + "/" + fileName)) {
                return false;
            }
        }
        return true;
    }

    bool withoutUnitFiles_ = true;
};

class UnitFilesPresentWindowTest : public UnitFilesWindowTest {
  protected:
    UnitFilesPresentWindowTest() { withoutUnitFiles_ = false; }
};

TEST_F(UnitFilesWindowTest, WithoutUnitFilesNoPageAsksAndDownloadNowBringsTheFigures) {
    // The start asked nothing (the window's start fails on any box); the bar stands in.
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_EQ(BarText(),
              QStringLiteral("The unit files are missing, so unit figures are not shown"));
    ASSERT_NE(BarButton(), nullptr);
    EXPECT_EQ(BarButton()->text(), QStringLiteral("Download now"));
    // The bar sits over the top of the page, as the other bars do.
    EXPECT_EQ(Bar().geometry().top(), Browser().view().geometry().top());

    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    for (int visit = 0; visit < 2; ++visit) {
        EXPECT_EQ(VisitUnitPages(), (std::vector<bool>{false, false, false})) << visit;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_TRUE(Bar().isVisible());

    QTest::mouseClick(BarButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window_->session().encyclopediaDownloadRunning; }));
    EXPECT_TRUE(UnitFilesAreTheDemos());
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(VisitUnitPages(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// Each download of the hidden menu, from the settings dialog: the dialog closes and the
// download runs in the window.
TEST_F(UnitFilesWindowTest, TheSettingsDialogRunsEachDownload) {
    const struct {
        const char* button;
        const char* file;
    } downloads[] = {
        {"cmdSettingsGetUnits", "AscendantUnit.txt"},
        {"cmdSettingsGetSpells", "AscendantSpells.txt"},
        {"cmdSettingsGetItems", "ScrollItems.txt"},
        {"cmdSettingsGetHeros", "MageHeros.txt"},
        {"cmdSettingsGetBuildings", "Buildings.txt"},
    };
    for (const auto& download : downloads) {
        ASSERT_FALSE(fs::exists(dataFolder_ + download.file)) << download.file;
        QString group;
        answerer_.answerOther = [&](QDialog* dialog) {
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(download.button));
            ASSERT_NE(button, nullptr) << download.button;
            group = qobject_cast<QWidget*>(button->parent())->objectName();
            button->click();
        };
        window_->RunCommand(QStringLiteral("mnuSettings"));
        answerer_.answerOther = nullptr;
        EXPECT_EQ(group, QStringLiteral("grpEncyclopedia"));
        EXPECT_TRUE(WaitUntil([&] {
            return fs::exists(dataFolder_ + download.file) &&
                   !window_->session().encyclopediaDownloadRunning;
        })) << download.file;
    }
    EXPECT_TRUE(UnitFilesAreTheDemos());
    EXPECT_FALSE(Bar().isVisible());
    for (const ModalAnswerer::Box& box : answerer_.boxes) {
        EXPECT_EQ(box.kind, QStringLiteral("other")) << box.text.toStdString();
    }
}

// A unit the files lack (Archers, on all three pages) asks once while Brannoc runs; the bar
// names it, and "Download again" brings it back.
TEST_F(UnitFilesPresentWindowTest, AnUnknownUnitAsksOnceAndTheBarNamesIt) {
    EXPECT_FALSE(Bar().isVisible());
    std::vector<UnitRecord>& units = window_->session().Units;
    std::erase_if(units, [](const UnitRecord& unit) { return unit.Name == "Archer"; });

    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    for (int visit = 0; visit < 2; ++visit) {
        // The recruiting page still notes the offers of the units it knows.
        EXPECT_EQ(VisitUnitPages(), (std::vector<bool>{true, true, true})) << visit;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Archer not found."});
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_EQ(BarText(), QStringLiteral("These units are not in the unit files: Archer"));
    EXPECT_EQ(Bar().findChild<QLabel*>(QStringLiteral("lblUnitFiles"))->textFormat(),
              Qt::PlainText);
    EXPECT_EQ(BarButton()->text(), QStringLiteral("Download again"));

    QTest::mouseClick(BarButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !window_->session().encyclopediaDownloadRunning; }));
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
}  // namespace brannoc::app::testing
