// A records folder that can't be written for a while: page copies, archived reports, the
// history and the error log are kept, the window's bar says so once, and everything is written
// once the folder is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "common/test_units.h"
#include "common/unwritable_folder.h"
#include "encyclopedia/unit_database.h"
#include "shell/contexts.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/startup.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

std::size_t FileCount(const std::string& folder) {
    if (!fs::is_directory(folder)) {
        return 0;
    }
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class KeptRecordsTest : public ::testing::Test {
  protected:
    KeptRecordsTest() {
        testing::CopyDemoUnitFiles(t.dataFolder());
        LoadUnits(UnitLoadContextOf(t.session));
        mage = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    }

    void Load(const std::string& address, const std::string& fixture) {
        bool cancel = false;
        BeforeNavigate2(t.session, address, cancel);
        t.browser.body = testing::Fixture(fixture);
        DocumentComplete(t.session, address);
    }
    void LoadGuild(const std::string& page, const std::string& fixture) {
        Load(kGuild + page, fixture);
    }

    testing::TestSession t;
    std::string mage;
};

TEST_F(KeptRecordsTest, EverythingKeptWhileTheFolderIsUnwritableIsWrittenOnceItIsBack) {
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    ASSERT_EQ(t.session.RecordsPath, mage);
    const std::string menuCopy = ReadWholeFile(mage + "EveryPage/mainmenu.cgi.htm");

    testing::UnwritableRecords blocked(mage);
    const std::string words = blocked.folder().words();
    LoadGuild("report.cgi", "pages/fixtures/report.html");
    EXPECT_EQ(t.window.recordsProblemShown, 1);
    EXPECT_EQ(t.window.recordsProblem,
              "Brannoc can't write its records to " + mage + "EveryPage/: " + words +
                  ". They are kept and will be written when the folder can be written again.");
    // A defence viewed twice is archived once, though its catalog line is not written yet.
    LoadGuild("viewbattle.cgi?b=57", "battle/fixtures/battle.html");
    LoadGuild("viewbattle.cgi?b=57", "battle/fixtures/battle.html");
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    // Leaving the server records the mage's history.
    Load("http://blitz.quorvel-game.net/cgi-bin/mainmenu.cgi", "pages/fixtures/mainmenu.html");
    EXPECT_EQ(t.window.recordsProblemShown, 1);  // said once, not once a page
    EXPECT_EQ(t.window.recordsProblemHidden, 0);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(t.session.records.HasKept());

    blocked.Restore();
    EXPECT_FALSE(fs::exists(mage + "History.txt"));
    LoadGuild("build.cgi", "pages/fixtures/mainmenu.html");
    EXPECT_FALSE(t.session.records.HasKept());
    EXPECT_EQ(t.window.recordsProblemHidden, 1);
    EXPECT_EQ(t.window.recordsProblem, "");
    EXPECT_EQ(t.window.recordsProblemShown, 1);

    EXPECT_TRUE(fs::exists(mage + "EveryPage/report.cgi.htm"));
    EXPECT_TRUE(fs::exists(mage + "EveryPage/viewbattle.cgib=57.htm"));
    EXPECT_NE(ReadWholeFile(mage + "EveryPage/mainmenu.cgi.htm"), "");
    EXPECT_EQ(FileCount(mage + "Defense"), 1u);
    EXPECT_EQ(ReadWholeFile(mage + "BCatalog.txt"), " 57 \r\n");
    const std::string history = ReadWholeFile(mage + "History.txt");
    EXPECT_TRUE(history.starts_with("#2026-12-15#,#09:47:12#,")) << history;
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1);
    EXPECT_EQ(ReadWholeFile(mage + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
    // The first copy that could not be written is in the log, once.
    const std::string log = ReadWholeFile(mage + "Error.txt");
    EXPECT_EQ(log.find(" could not write the page copy: "),
              log.rfind(" could not write the page copy: "));
    EXPECT_NE(log.find(" could not write the page copy: "), std::string::npos) << log;
    EXPECT_EQ(menuCopy.empty(), false);

    // Nothing is left to ask about at closing.
    ShutDown(t.session);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(KeptRecordsTest, ClosingAsksAboutTheKeptRecordsTheHistoryFirstUntilDiscarded) {
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    testing::UnwritableRecords blocked(mage);
    LoadGuild("report.cgi", "pages/fixtures/report.html");
    t.dialogs.retryAnswers = {MessageResult::Retry};

    ShutDown(t.session);
    ASSERT_EQ(t.dialogs.messages.size(), 2u);  // Retry met the same folder, so it asked again
    const ShownMessage& box = t.dialogs.messages[0];
    EXPECT_EQ(box.title, "Brannoc");
    EXPECT_EQ(box.buttons, MessageButtons::RetryDiscard);
    // The history record, the page copy and the log entry that tells of it.
    const std::string head = "Brannoc could not write 4 records to " + mage +
                             "EveryPage/: " + blocked.folder().words() +
                             ".\r\n\r\nguild/Dornwick(#347)/History.txt\r\n"
                             "guild/Dornwick(#347)/Info.txt\r\n"
                             "guild/Dornwick(#347)/EveryPage/report.cgi.htm";
    EXPECT_TRUE(box.text.starts_with(head)) << box.text;
    EXPECT_TRUE(box.text.ends_with("Discard closes Brannoc without them.")) << box.text;

    // Discarded: nothing is written when the folder comes back.
    EXPECT_FALSE(t.session.records.HasKept());
    blocked.Restore();
    EXPECT_TRUE(t.session.records.Flush());
    EXPECT_FALSE(fs::exists(mage + "History.txt"));
    EXPECT_FALSE(fs::exists(mage + "EveryPage/report.cgi.htm"));
}

// An end the desktop asks for (a logout) has no one to answer a box: it tries once more,
// names what it could not write on standard error and ends.
TEST_F(KeptRecordsTest, AnEndWithoutQuestionsTriesOnceAndNamesWhatIsLost) {
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    testing::UnwritableRecords blocked(mage);
    LoadGuild("report.cgi", "pages/fixtures/report.html");

    ::testing::internal::CaptureStderr();
    ShutDown(t.session, EndQuestions::None);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_FALSE(t.session.records.HasKept());
    EXPECT_NE(said.find("brannoc: not written at the end: " + mage + "History.txt"),
              std::string::npos)
        << said;
}

TEST_F(KeptRecordsTest, AnEndWithoutQuestionsWritesEverythingOnceTheFolderIsBack) {
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    {
        testing::UnwritableRecords blocked(mage);
        LoadGuild("report.cgi", "pages/fixtures/report.html");
    }
    ShutDown(t.session, EndQuestions::None);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_FALSE(t.session.records.HasKept());
    EXPECT_TRUE(fs::exists(mage + "EveryPage/report.cgi.htm"));
    EXPECT_NE(ReadWholeFile(mage + "History.txt"), "");
}

// A page reloading itself keeps one copy however often it comes; past the limit of kept bytes
// the oldest page copies go, which the bar and the error log say once, and everything else is
// written when the folder is back.
TEST_F(KeptRecordsTest, PageCopiesAreBoundedAndTheirDroppingIsSaidOnce) {
    LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    constexpr std::size_t kLimit = 8 * 1024;
    t.session.records.SetKeptBytesLimit(kLimit);
    testing::UnwritableRecords blocked(mage);
    for (int load = 0; load < 80; ++load) {
        LoadGuild("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    }
    const std::vector<std::string> kept = t.session.records.KeptPaths();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), mage + "EveryPage/mainmenu.cgi.htm"), 1);
    EXPECT_EQ(t.window.recordsProblemShown, 1);

    for (int page = 1; page <= 20; ++page) {
        LoadGuild("build.cgi?page=" + std::to_string(page), "pages/fixtures/mainmenu.html");
        EXPECT_LE(t.session.records.KeptBytes(), kLimit) << page;
    }
    const std::string dropped =
        "Page copies are no longer kept while the records folder can't be written: 1 MB of "
        "records are waiting.";
    EXPECT_EQ(t.window.recordsProblemShown, 2);
    EXPECT_EQ(t.window.recordsProblem,
              "Brannoc can't write its records to " + mage +
                  "EveryPage/: " + blocked.folder().words() +
                  ". They are kept and will be written when the folder can be written again.\n" +
                  dropped);
    LoadGuild("build.cgi?page=21", "pages/fixtures/mainmenu.html");
    EXPECT_EQ(t.window.recordsProblemShown, 2);  // said once

    blocked.Restore();
    LoadGuild("build.cgi?page=22", "pages/fixtures/mainmenu.html");
    EXPECT_FALSE(t.session.records.HasKept());
    EXPECT_EQ(t.window.recordsProblemHidden, 1);
    const std::string log = ReadWholeFile(mage + "Error.txt");
    EXPECT_NE(log.find(" " + dropped + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(dropped), log.rfind(dropped));
    // The newest copies are there, the oldest went.
    EXPECT_TRUE(fs::exists(mage + "EveryPage/build.cgipage=21.htm"));
    EXPECT_TRUE(fs::exists(mage + "EveryPage/build.cgipage=22.htm"));
    EXPECT_FALSE(fs::exists(mage + "EveryPage/build.cgipage=1.htm"));
    EXPECT_LT(FileCount(mage + "EveryPage"), 15u);
}

}  // namespace
}  // namespace brannoc
