/*
 * These tests drive BeforeNavigate2 through a TestSession and check what each address does to the
 * session, the settings, the dialogs and the browser. Go runs the navigation hook with a fresh
 * cancel flag and returns it, so true means the program took the address over instead of letting
 * the browser load it. The fixture swaps the session's history-write hook for one that records the
 * mage name and records path, so a test can see when leaving a server saves history and for which
 * mage.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_session.h"
#include "shell/navigation.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

class Navigation : public ::testing::Test {
  protected:
    Navigation() {
        // The hook records "<mage name> in <records path>", so the expected string shows which
        // mage's history was written and from which folder.
        t.session.hooks.WriteHistory = [this](SessionState& s) {
            historyWrites.push_back(s.CurrentMage.Name + " in " + s.RecordsPath);
        };
    }

    bool Go(const std::string& address) {
        // The flag starts false, so a true result can only come from BeforeNavigate2 setting it.
        bool cancel = false;
        BeforeNavigate2(t.session, address, cancel);
        return cancel;
    }

    testing::TestSession t;
    std::vector<std::string> historyWrites;
};

TEST_F(Navigation, PicturesPassUntouchedButOnlyInTheirExactSpellings) {
    EXPECT_FALSE(Go("http://blitz.quorvel-game.net/images/a.gif"));
    EXPECT_EQ(t.session.ServerKey, "");
    // Only the exact lower-case picture suffix is passed over untouched; ".Jpg" is handled like
    // any server page, so the host's first label becomes the ServerKey.
    EXPECT_FALSE(Go("http://blitz.quorvel-game.net/images/a.Jpg"));
    EXPECT_EQ(t.session.ServerKey, "blitz");
}

TEST_F(Navigation, NoteOffersTheStoredNoteAndStoresTheAnswerEvenWhenCancelled) {
    t.session.ServerKey = "guild";
    t.session.CgiBaseUrl = "http://guild.quorvel-game.net/cgi-bin/";
    t.settings.Write("Quorvel", "guild", "Note", "old <b>note</b>");
    t.dialogs.answers.push_back("new note<br>line 2");
    // The stored note is offered as the default answer and the typed answer replaces it. The
    // browser is then sent to mainmenu.cgi under the session's CgiBaseUrl.
    EXPECT_TRUE(Go("prog:note"));
    ASSERT_EQ(t.dialogs.inputs.size(), 1u);
    EXPECT_EQ(t.dialogs.inputs[0].prompt,
              "Enter a short reminder note.  HTML is parsed.  Lines won't wrap so use <br> tags.");
    EXPECT_EQ(t.dialogs.inputs[0].defaultAnswer, "old <b>note</b>");
    EXPECT_EQ(t.settings.Read("Quorvel", "guild", "Note", "?"), "new note<br>line 2");
    EXPECT_EQ(t.browser.navigations,
              std::vector<std::string>{"http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi"});

    // A cancelled dialog still stores its answer, and that answer is empty: reading with the
    // default "?" gives "", not "?".
    t.dialogs.answers.push_back(RecordingDialogs::kCancel);
    EXPECT_TRUE(Go("prog:note"));
    EXPECT_EQ(t.settings.Read("Quorvel", "guild", "Note", "?"), "");
}

TEST_F(Navigation, OtherProgramLinks) {
    EXPECT_TRUE(Go("prog:special"));
    EXPECT_TRUE(Go("prog:powerbreakdown"));
    // Program links are matched case by case, so this spelling shows no dialog and starts no
    // navigation.
    EXPECT_TRUE(Go("prog:Note"));  // unknown: only cancelled
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[0].text, "You hear that Grelda?  DIE!");
    EXPECT_EQ(t.dialogs.messages[0].title, "Brannoc");
    // The power breakdown link only shows a message here, since no status report has been seen.
    EXPECT_EQ(t.dialogs.messages[1].text, "Go to Status Report first.");
    EXPECT_TRUE(t.dialogs.inputs.empty());
    EXPECT_TRUE(t.browser.navigations.empty());
}

TEST_F(Navigation, TheHomePageGoesBackToTheStartPage) {
    EXPECT_TRUE(Go("http://www.quorvel-game.net/"));
    EXPECT_EQ(t.browser.navigations, std::vector<std::string>{t.dataFolder() + "servers.htm"});
    EXPECT_FALSE(Go("http://www.quorvel-game.net/news.html"));
    // Only the exact home address in lower case is redirected to the local start page; the news
    // page and the upper-case spelling both load normally, so one navigation stays recorded.
    EXPECT_FALSE(Go("HTTP://WWW.quorvel-game.net/"));
    EXPECT_EQ(t.browser.navigations.size(), 1u);
}

TEST_F(Navigation, ServerHostsSwitchTheProfileOnlyWhenTheServerChanges) {
    // The host is matched without regard to case: "GUILD" still selects the guild server.
    EXPECT_FALSE(Go("http://GUILD.quorvel-game.net/cgi-bin/mainmenu.cgi"));
    EXPECT_EQ(t.session.ServerKey, "guild");
    t.session.CurrentMage.Name = "Dornwick";
    t.session.RecordsPath = "/records/guild/Dornwick(#347)/";

    // A page on the same server keeps the current mage.
    Go("http://guild.quorvel-game.net/cgi-bin/report.cgi");
    EXPECT_EQ(t.session.CurrentMage.Name, "Dornwick");

    // Moving to another server writes the old mage's history once and clears the current mage.
    Go("http://blitz.quorvel-game.net/cgi-bin/mainmenu.cgi");
    EXPECT_EQ(t.session.ServerKey, "blitz");
    EXPECT_EQ(t.session.CurrentMage.Name, "");
    EXPECT_EQ(historyWrites,
              std::vector<std::string>{"Dornwick in /records/guild/Dornwick(#347)/"});

    Go("http://app.quorvel-game.net/x?back=guild.quorvel-game.net");  // guild is looked for first
    EXPECT_EQ(t.session.ServerKey, "guild");
    // An address with no known server in it leaves the ServerKey as it was.
    Go("http://other.example/");
    EXPECT_EQ(t.session.ServerKey, "guild");
}

TEST_F(Navigation, PlaybackServesSavedCopies) {
    t.session.playbackMode = true;
    t.session.RecordsPath = "/data/MageRecords/guild/Dornwick(#347)/";
    // Each case gives an address, whether playback takes it over, and the saved copy's file name
    // expected under EveryPage. The name is built from the last path part with '?' and '#' dropped
    // and ".htm" added: "report.cgi?x=1#a" gives "report.cgix=1a.htm". An address already inside
    // EveryPage loads as it is.
    const struct {
        const char* address;
        bool cancelled;
        const char* copy;
    } cases[] = {
        {"http://guild.quorvel-game.net/cgi-bin/report.cgi?x=1#a", true, "report.cgix=1a.htm"},
        {"file:///data/MageRecords/guild/Dornwick(#347)/EveryPage/report.cgi.htm", false, ""},
        {"http://guild.quorvel-game.net/help.html", true, "help.html.htm"},
        {"C:\\old\\copy.cgi", true, "copy.cgi.htm"},
    };
    for (const auto& c : cases) {
        t.browser.navigations.clear();
        EXPECT_EQ(Go(c.address), c.cancelled) << c.address;
        if (c.cancelled) {
            // The records path is written into a file address, so its '#' has to appear as %23.
            EXPECT_EQ(t.browser.navigations,
                      std::vector<std::string>{
                          "file:///data/MageRecords/guild/Dornwick(%23347)/EveryPage/" +
                          std::string(c.copy)})
                << c.address;
        } else {
            EXPECT_TRUE(t.browser.navigations.empty()) << c.address;
        }
    }
}

TEST_F(Navigation, FailuresWriteBothErrorFilesAndTellTheUser) {
    t.session.playbackMode = true;
    t.session.RecordsPath = t.dataFolder();
    // In playback an address with no file extension fails; the navigation goes ahead uncancelled
    // and the user is told.
    EXPECT_FALSE(Go("http://guild.quorvel-game.net/cgi-bin/noextension"));

    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const ShownMessage& box = t.dialogs.messages[0];
    EXPECT_EQ(box.text,
              "Error:  The following files have Error info: Error.txt and Error.html.  Emailing "
              "them to help@example.org will help me try to correct the error.");
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    // The line starts with the clock's time and the step's label, then the box title, the failing
    // part of the address and the whole address, and it ends with two CRLF pairs.
    EXPECT_EQ(testing::ReadWholeFile(t.dataFolder() + "Error.txt"),
              "12/15/2026 9:47:12 AM BeforeNavagate " + box.title +
                  "noextension http://guild.quorvel-game.net/cgi-bin/noextension\r\n\r\n");
    EXPECT_TRUE(fs::exists(t.dataFolder() + "Error.html"));

    // The error page shows the address as text: markup in it is escaped, never run.
    Go("http://guild.quorvel-game.net/cgi-bin/x<script>\"&y");
    const std::string page = testing::ReadWholeFile(t.dataFolder() + "Error.html");
    EXPECT_NE(page.find("Address: http://guild.quorvel-game.net/cgi-bin/"
                        "x&lt;script&gt;&quot;&amp;y</p>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script>"), std::string::npos);

    // Without a records folder the message still comes.
    t.session.RecordsPath = t.dataFolder() + "missing/";
    // An address with no separator fails too. The message still appears with the records folder
    // missing, which makes three messages, one per failing Go.
    EXPECT_NO_THROW(Go("no-separator-at-all"));
    EXPECT_EQ(t.dialogs.messages.size(), 3u);
}

}  // namespace
}  // namespace brannoc
