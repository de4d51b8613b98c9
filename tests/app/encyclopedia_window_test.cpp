// The encyclopedia commands in the real window against the demo game: real network, real
// files, real boxes, the progress shown while a section downloads.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <memory>
#include <set>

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
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           folder_.filePath(QStringLiteral("config")));
        const QString data = folder_.filePath(QStringLiteral("data"));
        dataFolder_ = PrepareDataFolder(data, demo_->GameDomain(), true);
        CopyDemoUnitFiles(QStringLiteral(BRANNOC_DEMO_DATA_DIR), data);
        // Older unit files: one unit each, which "Get Units" must replace.
        for (const char* fileName : UnitFileNames) {
            std::ofstream(dataFolder_ + fileName, std::ios::binary | std::ios::trunc)
                << "\r\n\"Old Unit\"\r\n\"old\"\r\n\"END\"\r\n";
        }
        window_ = std::make_unique<MainWindow>(
            TestProfile(),
            ProgramSettings{demo_->GameDomain(), "help@example.org", "https://example.org/", {}},
            dataFolder_);
        window_->StartUp();
        window_->show();
        ASSERT_EQ(window_->session().Units.size(), 6u);
        answerer_.boxes.clear();
    }

    void TearDown() override {
        if (window_) {
            window_->close();
            window_.reset();
        }
    }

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

std::unique_ptr<demo::DemoGame> EncyclopediaTest::demo_;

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
    const QRegularExpression progress(QStringLiteral("^Get Units: \\w+, [1-5] of 5 pages$"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        return progress.match(text).hasMatch();
    })) << texts.size();
    // The browser's own status texts take the line again afterwards; the bar is gone.
    EXPECT_FALSE(bar->isVisible());

    Custom(QStringLiteral("outputencyc"));
    const std::string table = ReadFile(dataFolder_ + "Encyc.htm");
    EXPECT_TRUE(table.starts_with("<html><body><table border=1><tr><td>0</td><td>Angel</td>"))
        << table.substr(0, 200);
    EXPECT_NE(table.find("<td>29</td><td>Giant Spider</td>"), std::string::npos);
    EXPECT_TRUE(table.ends_with("</body></html>\r\n"));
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
