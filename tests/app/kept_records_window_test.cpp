// The mage's records folder stops taking files in the middle of a session against the demo
// game: the window's bar says so once, and the page copies, the defence report and the history
// are all written once the folder is back.
#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/unwritable_folder.h"
#include "demo/game_pages.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

namespace fs = std::filesystem;

// Counts the times a widget is shown.
class ShowCounter : public QObject {
  public:
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shown;
        }
        return QObject::eventFilter(watched, event);
    }
};

class KeptRecordsWindowTest : public DemoWindowTest {
  protected:
    std::string Mage() const { return dataFolder_ + "MageRecords/guild/Dornwick(#347)/"; }
    std::size_t FilesIn(const char* sub) const {
        return static_cast<std::size_t>(
            QDir(QString::fromStdString(Mage() + sub)).entryList(QDir::Files).size());
    }
    QString BarText() {
        return window_->recordsBar()
            .findChild<QLabel*>(QStringLiteral("lblRecordsProblem"))
            ->text();
    }
    // The defence report of the demo game, viewed from its stored link.
    QString Defence() const {
        return QStringLiteral("viewbattle.cgi?b=%1").arg(demo::kDemoDefenceBattle);
    }
};

TEST_F(KeptRecordsWindowTest, TheBarSaysItOnceAndEverythingIsWrittenOnceTheFolderIsBack) {
    ShowCounter bar;
    window_->recordsBar().installEventFilter(&bar);
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(fs::exists(Mage() + "EveryPage/mainmenu.cgi.htm"));
    EXPECT_TRUE(window_->recordsBar().isHidden());

    auto blocked = std::make_unique<brannoc::testing::UnwritableRecords>(Mage());
    const std::string words = blocked->folder().words();
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));
    ASSERT_TRUE(window_->recordsBar().isVisible());
    EXPECT_EQ(BarText().toStdString(),
              "Brannoc can't write its records to " + Mage() + "EveryPage/: " + words +
                  ". They are kept and will be written when the folder can be written again.");
    ASSERT_TRUE(Open(Defence()));
    ASSERT_TRUE(Open(Defence()));  // viewed twice while kept: archived once
    ASSERT_TRUE(Open(QStringLiteral("hero.cgi")));
    EXPECT_EQ(bar.shown, 1);
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
    // The bar covers the top of the page, where the player looks first.
    EXPECT_EQ(window_->recordsBar().geometry().top(), Browser().view().geometry().top());

    blocked.reset();
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    EXPECT_TRUE(window_->recordsBar().isHidden());
    EXPECT_EQ(bar.shown, 1);
    for (const char* copy : {"report.cgi.htm", "hero.cgi.htm", "mainmenu.cgi.htm"}) {
        EXPECT_TRUE(fs::exists(Mage() + "EveryPage/" + copy)) << copy;
    }
    EXPECT_TRUE(fs::exists(Mage() + "EveryPage/viewbattle.cgib=4117.htm"));
    EXPECT_EQ(FilesIn("Defense"), 1u);
    EXPECT_EQ(ReadFile(Mage() + "BCatalog.txt"), " 4117 \r\n");

    window_->close();
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
    EXPECT_EQ(ReadFile(Mage() + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
    EXPECT_NE(ReadFile(Mage() + "History.txt"), "");
}

TEST_F(KeptRecordsWindowTest, ClosingAsksAndRetryWritesWhatTheFolderTakesAgain) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    auto blocked = std::make_unique<brannoc::testing::UnwritableRecords>(Mage());
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));

    // The player makes the folder writable while the question is open, then answers Retry.
    answerer_.holdUntil = [&blocked] {
        blocked.reset();
        return true;
    };
    window_->close();
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].title, QStringLiteral("Brannoc"));
    const std::string question = answerer_.boxes[0].text.toStdString();
    EXPECT_TRUE(question.starts_with("Brannoc could not write ")) << question;
    EXPECT_NE(question.find("\nguild/Dornwick(#347)/History.txt\n"), std::string::npos) << question;
    EXPECT_NE(ReadFile(Mage() + "History.txt"), "");
    EXPECT_TRUE(fs::exists(Mage() + "EveryPage/report.cgi.htm"));
}

// Past the limit of kept bytes the oldest page copies go: the bar says so in a second line,
// once, and so does the error log; a page reloaded keeps one copy.
TEST_F(KeptRecordsWindowTest, DroppedPageCopiesAreSaidOnceInTheBarAndTheLog) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    window_->session().records.SetKeptBytesLimit(4 * 1024);
    auto blocked = std::make_unique<brannoc::testing::UnwritableRecords>(Mage());
    for (const char* page : {"report.cgi", "report.cgi", "swords.cgi", "hero.cgi", "useitem.cgi",
                             "sellitem.cgi", "siege.cgi"}) {
        ASSERT_TRUE(Open(QString::fromLatin1(page))) << page;
    }
    const std::vector<std::string> kept = window_->session().records.KeptPaths();
    EXPECT_LE(std::count(kept.begin(), kept.end(), Mage() + "EveryPage/report.cgi.htm"), 1);
    const std::string dropped =
        "Page copies are no longer kept while the records folder can't be written: 1 MB of "
        "records are waiting.";
    const std::string text = BarText().toStdString();
    EXPECT_TRUE(text.starts_with("Brannoc can't write its records to ")) << text;
    EXPECT_TRUE(
        text.ends_with(". They are kept and will be written when the folder can be "
                       "written again.\n" +
                       dropped))
        << text;

    blocked.reset();
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    EXPECT_TRUE(window_->recordsBar().isHidden());
    const std::string log = ReadFile(Mage() + "Error.txt");
    EXPECT_NE(log.find(dropped), std::string::npos) << log;
    EXPECT_EQ(log.find(dropped), log.rfind(dropped)) << log;
    // The report viewed before it was dropped: archived all the same.
    EXPECT_EQ(FilesIn("Offense") + FilesIn("Defense"), 1u);
}

}  // namespace
}  // namespace brannoc::app::testing
