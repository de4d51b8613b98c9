/*
 * Drives DocumentComplete, which takes a session and a loaded address. For a page under the game's
 * base address it reads the browser's body, hands it to the handler chosen by the page's script
 * key, adds the session's CSS header, writes the page back once, saves a copy under EveryPage and
 * puts the address in the status label. A failure is logged to Error.txt instead, and the page
 * stays as sent. The fixture gives each test its own mage folder. StandIn replaces the real
 * handlers through a session hook, so routing can be checked without them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>

#include "common/test_session.h"
#include "shell/loaded_page.h"
#include "shell/page_pipeline.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Only addresses under this base are treated as game pages; the stop cases below show other hosts
// and subfolders being left alone.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

// Fakes stand in for the handlers they are named after; a page routed to any other handler
// fails the test.
using HandlerFake = std::function<void(LoadedPage& page)>;
// The map is moved into the hook so that the fakes outlive this call. ASSERT_NE inside the lambda
// returns only from the lambda, so an unknown handler fails the test but does not stop
// DocumentComplete.
void StandIn(SessionState& session, std::map<std::string, HandlerFake> fakes) {
    session.hooks.pageHandlerStandIn = [fakes = std::move(fakes)](std::string_view handler,
                                                                  SessionState&, LoadedPage& page) {
        // The handler name arrives as a string_view and is converted to std::string to look it up
        // in the map.
        const auto fake = fakes.find(std::string(handler));
        ASSERT_NE(fake, fakes.end()) << "no fake for " << handler;
        fake->second(page);
    };
}

class PagePipeline : public ::testing::Test {
  protected:
    PagePipeline() {
        // A mage folder of its own, so that copies and error lines have somewhere to go.
        t.session.RecordsPath = t.dataFolder() + "mage/";
        // Creates EveryPage up front so that page copies can be written. The test for an
        // unwritable copy removes this folder again on purpose.
        fs::create_directories(t.session.RecordsPath + "EveryPage");
        t.browser.body = "<p>game page</p>";
    }

    std::string Copy(const std::string& name) const {
        return testing::ReadWholeFile(t.session.RecordsPath + "EveryPage/" + name);
    }
    bool HasCopy(const std::string& name) const {
        return fs::exists(t.session.RecordsPath + "EveryPage/" + name);
    }
    // The page in view as diagnostics show it.
    std::string ShareableBody() {
        std::string shown;
        // ShareableBody returns an empty string if ReadBody has not yet called back, so it is only
        // meaningful when reads are answered at once.
        t.browser.ReadBody([&shown](std::string text) { shown = std::move(text); });
        return shown;
    }
    std::string ErrorLog() const {
        const std::string path = t.session.RecordsPath + "Error.txt";
        // An absent log reads as "", so an expectation of "" means that nothing was logged.
        return fs::exists(path) ? testing::ReadWholeFile(path) : "";
    }

    testing::TestSession t;
};

TEST_F(PagePipeline, PagesWithoutHandlerAreWrittenBackWithTheHeaderAndSaved) {
    struct Case {
        const char* address;
        const char* copy;
    } cases[] = {
        {"build.cgi", "build.cgi.htm"},
        {"report.cgi?x=1", "report.cgix=1.htm"},
        {"viewbattle.cgi?b=57", "viewbattle.cgib=57.htm"},  // no battle handler yet
        {"rank.cgi?mode=target30#top", "rank.cgimode=target30top.htm"},
    };
    // The copy name is the address with '?' and '#' dropped, plus ".htm". For example,
    // "rank.cgi?mode=target30#top" becomes "rank.cgimode=target30top.htm". The copy holds the
    // written page followed by "\r\n".
    for (const Case& c : cases) {
        // Each load writes the body back with the header prepended, so the body is reset before
        // every case.
        t.browser.body = "<p>game page</p>";
        DocumentComplete(t.session, kGuild + std::string(c.address));
        const std::string expected = t.session.CssHeader + "<p>game page</p>";
        EXPECT_EQ(t.browser.body, expected) << c.address;
        EXPECT_EQ(Copy(c.copy), expected + "\r\n") << c.address;
        EXPECT_EQ(t.window.status, kGuild + std::string(c.address));
    }
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(PagePipeline, RoutesEachKeyToItsHandlerOnly) {
    std::vector<std::string> calls;
    const auto record = [&calls](const char* name) {
        return [&calls, name](LoadedPage& page) {
            calls.push_back(name);
            page.text += "<!--" + std::string(name) + "-->";
        };
    };
    // Each fake records that it was called and marks the page. This lets the copy below show that
    // the handler's change is kept.
    StandIn(t.session, {{"GetMain", record("main")},
                        {"GetReport", record("report")},
                        {"GetRecruiting", record("recruit")},
                        {"AnalyzeBattleReport", [&calls](LoadedPage& page) {
                             calls.push_back("battle " + std::to_string(page.battle));
                             page.text += "!";
                         }}});
    for (const char* script :
         {"mainmenu.cgi", "report.cgi", "Report.cgi", "swords.cgi", "spawning.cgi", "siege.cgi",
          "viewbattle.cgi?b=12", "mainmenu.cgi?x"}) {
        t.browser.body = "<p>game page</p>";
        DocumentComplete(t.session, kGuild + std::string(script));
    }
    // Eight loads give six calls. The capitalised "Report.cgi" does not reach the report fake, and
    // "mainmenu.cgi?x" reaches none, since the last call is "battle 12". One battle call has no
    // number and sees page.battle as 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"main", "report", "recruit", "recruit", "battle 0",
                                               "battle 12"}));
    EXPECT_EQ(Copy("viewbattle.cgib=12.htm"), t.session.CssHeader + "<p>game page</p>!\r\n");
}

TEST_F(PagePipeline, ABattleKeyWithoutAPlainNumberIsLogged) {
    StandIn(t.session,
            {{"AnalyzeBattleReport", [](LoadedPage& page) { page.text = "annotated"; }}});
    // "b=12&s=1" is not a plain number, so the battle key fails with a type mismatch before any
    // handler runs.
    DocumentComplete(t.session, kGuild + std::string("viewbattle.cgi?b=12&s=1"));
    EXPECT_EQ(t.browser.body, "<p>game page</p>");  // as the game sent it
    EXPECT_FALSE(HasCopy("viewbattle.cgib=12&s=1.htm"));
    const std::string log = ErrorLog();
    // A log entry holds the time, the routine name, the error text joined to the copy stem, and
    // the address, and ends with a blank line.
    EXPECT_TRUE(log.starts_with("12/15/2026 9:47:12 AM DocumentComplete Type mismatch"));
    EXPECT_TRUE(log.ends_with("/viewbattle.cgib=12&s=1 " + std::string(kGuild) +
                              "viewbattle.cgi?b=12&s=1\r\n\r\n"))
        << log;
}

TEST_F(PagePipeline, AFailingHandlerLeavesThePageAsSentAndWritesOneLine) {
    // The handler changes the page before it throws. The expectations show that this change is
    // discarded, not written back or saved.
    StandIn(t.session, {{"GetReport", [](LoadedPage& page) {
                             page.text = "half-changed";
                             throw Failure(FailureCode::Overflow, "Overflow");
                         }}});
    DocumentComplete(t.session, kGuild + std::string("report.cgi"));
    EXPECT_EQ(t.browser.body, "<p>game page</p>");
    EXPECT_FALSE(HasCopy("report.cgi.htm"));
    EXPECT_EQ(ErrorLog(), "12/15/2026 9:47:12 AM DocumentComplete Overflow/report.cgi " +
                              std::string(kGuild) + "report.cgi\r\n\r\n");
}

TEST_F(PagePipeline, StopsQuietlyOutsideTheGameOrOnErrorPages) {
    // The stops are another host, a folder below cgi-bin, and two game error bodies. None of them
    // writes, saves, logs or changes the status label.
    const struct {
        const char* address;
        const char* body;
    } stops[] = {
        {"http://elsewhere.example/cgi-bin/mainmenu.cgi", "<p>x</p>"},
        {"http://guild.quorvel-game.net/cgi-bin/sub/page.cgi", "<p>x</p>"},
        {"http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi", "<p>YOUR ENTRY IS EXPIRED</p>"},
        {"http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi", "The page cannot be displayed"},
    };
    for (const auto& stop : stops) {
        t.browser.body = stop.body;
        t.browser.writes.clear();
        DocumentComplete(t.session, stop.address);
        EXPECT_TRUE(t.browser.writes.empty()) << stop.address;
        EXPECT_EQ(t.window.status, "lblStatus") << stop.address;
    }
    EXPECT_TRUE(fs::is_empty(t.session.RecordsPath + "EveryPage"));
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(PagePipeline, OtherSpellingsOfTheErrorTextAndTheBaseAddressPass) {
    t.browser.body = "the page cannot be displayed";
    // The scheme, host and folder are matched regardless of case, and the lowercase error text
    // does not stop the page, so this page is saved.
    DocumentComplete(t.session, "HTTP://GUILD.quorvel-game.net/CGI-BIN/build.cgi");
    EXPECT_TRUE(HasCopy("build.cgi.htm"));
}

TEST_F(PagePipeline, WaitsForABrowserThatAnswersLater) {
    // With deferred reads, DocumentComplete returns before the body arrives. The write and the
    // copy happen only when AnswerReads delivers it.
    t.browser.deferReads = true;
    DocumentComplete(t.session, kGuild + std::string("build.cgi"));
    EXPECT_TRUE(t.browser.writes.empty());
    EXPECT_FALSE(HasCopy("build.cgi.htm"));
    t.browser.AnswerReads();
    EXPECT_TRUE(HasCopy("build.cgi.htm"));
    EXPECT_EQ(t.browser.writes.size(), 1u);
}

// The saved logins go to the browser after the one write, as fills of their inputs; the page
// text, its copy and what diagnostics read never hold them.
TEST_F(PagePipeline, ACopyNeverHoldsFilledInLoginValues) {
    // The planned fill puts the value into input 1. The expectations require that the value shows
    // up nowhere that can be read back: not in the body, the copy, the diagnostics text or the
    // recorded fill value.
    t.session.hooks.PlanLoginFill = [](SessionState&, const std::string&, const std::string&) {
        return std::vector<InputFill>{{1, "password", "guild.quorvel-game.net", "s3cret"}};
    };
    t.browser.body = "<form>login</form>";
    DocumentComplete(t.session, kGuild + std::string("login.pl"));
    EXPECT_EQ(t.browser.body, t.session.CssHeader + "<form>login</form>");
    ASSERT_EQ(t.browser.fills.size(), 1u);
    EXPECT_EQ(t.browser.fills[0].inputIndex, 1u);
    EXPECT_EQ(t.browser.fills[0].value, "******");
    EXPECT_EQ(Copy("login.pl.htm"), t.session.CssHeader + "<form>login</form>\r\n");
    EXPECT_EQ(ShareableBody(), t.session.CssHeader + "<form>login</form>");
    EXPECT_EQ(t.browser.writes.size(), 1u);  // written once, filled

    // The start page is filled too, then left: it is not a game page.
    t.browser.writes.clear();
    t.browser.body = "<form>login</form>";
    // The start page is a local file under the data folder's file root. It gets its one write and
    // its fill, but no game-page handling.
    DocumentComplete(t.session, testing::FileRoot(t.dataFolder()) + "servers.htm");
    EXPECT_EQ(t.browser.writes.size(), 1u);
    EXPECT_EQ(t.browser.fills.size(), 2u);
    EXPECT_EQ(t.browser.body.find("s3cret"), std::string::npos);

    // The next page is shown as it is.
    t.browser.body = "<p>x</p>";
    DocumentComplete(t.session, kGuild + std::string("build.cgi"));
    EXPECT_EQ(ShareableBody(), t.browser.body);
}

TEST_F(PagePipeline, ACopyThatCannotBeWrittenIsLoggedAndThePageStillShown) {
    // A plain file now sits where the EveryPage folder was, so saving the copy fails. The failure
    // is logged, yet the page is still written back.
    fs::remove_all(t.session.RecordsPath + "EveryPage");
    std::ofstream(t.session.RecordsPath + "EveryPage") << "a file where the folder was";
    DocumentComplete(t.session, kGuild + std::string("build.cgi"));
    EXPECT_EQ(t.browser.body, t.session.CssHeader + "<p>game page</p>");
    const std::string log = ErrorLog();
    EXPECT_TRUE(log.starts_with("12/15/2026 9:47:12 AM could not write the page copy: ")) << log;
    EXPECT_TRUE(log.ends_with(" " + std::string(kGuild) + "build.cgi\r\n\r\n")) << log;
}

TEST_F(PagePipeline, AHandledPageIsWrittenBackOnce) {
    // A real main menu fixture goes through the real handler. Exactly one write must carry the
    // handler's additions.
    t.browser.body = testing::Fixture("pages/fixtures/mainmenu.html");
    DocumentComplete(t.session, kGuild + std::string("mainmenu.cgi"));
    ASSERT_EQ(t.browser.writes.size(), 1u);
    EXPECT_NE(t.browser.writes[0].find("prog:powerbreakdown"), std::string::npos);
}

TEST_F(PagePipeline, FailuresBeforeAnyMageIsKnownDoNotBreakThePipeline) {
    // A fresh session has opened no mage, so its log goes to the records root's Error.txt, and a
    // later page still goes through.
    testing::TestSession fresh;  // RecordsPath is the records root
    StandIn(fresh.session,
            {{"GetReport", [](LoadedPage&) { throw Failure(FailureCode::Overflow, "Overflow"); }}});
    fresh.browser.body = "<p>x</p>";
    EXPECT_NO_THROW(DocumentComplete(fresh.session, kGuild + std::string("report.cgi")));
    EXPECT_NO_THROW(DocumentComplete(fresh.session, kGuild + std::string("build.cgi")));
    // The entry is kept in the root's log, where the player is asked to look.
    const std::string log = testing::ReadWholeFile(fresh.dataFolder() + "MageRecords/Error.txt");
    EXPECT_NE(log.find(" DocumentComplete Overflow/report.cgi "), std::string::npos) << log;
}

TEST_F(PagePipeline, StatusTextGoesToTheStatusLabel) {
    StatusTextChange(t.session, "http://guild.quorvel-game.net/cgi-bin/report.cgi");
    EXPECT_EQ(t.window.status, "http://guild.quorvel-game.net/cgi-bin/report.cgi");
}

TEST_F(PagePipeline, AnArmyOfUnknownUnitsNamesEachUnknownNameOnce) {
    t.SetUnits({{"Archangel", 4000}, {"Pikeman", 35}, {"Knight Templar", 900}});
    std::string rows;
    for (int i = 0; i < 500; ++i) {
        // Five hundred rows for each of two unknown names. The plural table names are expected in
        // the messages as singular, for example "Glimmerwyrms" as "Glimmerwyrm".
        for (const char* name : {"Glimmerwyrms", "Mud Golems"}) {
            rows += "<tr><td><a href=/encyclopedia/x.html>" + std::string(name) +
                    "</a></td><td>Beast</td><td>10</td><td>2</td></tr>\n";
        }
    }
    std::string report = testing::Fixture("pages/fixtures/report.html");
    // The rows go in before the fixture's pikeman row, so they become part of the same army table.
    report.insert(report.find("<tr><td><a href=/encyclopedia/en_unit.html#pikeman>"), rows);
    // The second visit shows no message again, because each unknown name is reported only once per
    // run.
    for (int page = 0; page < 2; ++page) {
        t.browser.body = report;
        DocumentComplete(t.session, kGuild + std::string("report.cgi"));
    }
    std::vector<std::string> boxes;
    for (const ShownMessage& box : t.dialogs.messages) {
        boxes.push_back(box.text);
    }
    // Once per name while Brannoc runs, not again on the second visit; the army list still
    // holds every row.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Glimmerwyrm not found.", "Mud Golem not found."}));
    // The army holds one visit's rows, not two: the 1000 inserted rows plus three more.
    EXPECT_EQ(t.session.CurrentMage.Army.size(), 1003u);
}

}  // namespace
}  // namespace brannoc
