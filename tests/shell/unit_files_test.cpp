// The unit files as one state: without them the pages leave the unit figures out and ask
// nothing, the bar says so once; with them, an unknown unit is named once a run, and the bar
// lists the unknown names.
#include "shell/unit_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/program_settings.h"
#include "shell/startup.h"

namespace brannoc {

void PrintTo(const UnitFilesNotice& notice, std::ostream* out) {
    *out << "{\"" << notice.text << "\", \"" << notice.button << "\", " << notice.command << "}";
}

namespace {

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kMissingText = "The unit files are missing, so unit figures are not shown";

// A page of the guild server, what it shows with the units' figures, and what it shows with or
// without them.
struct PageCase {
    const char* script;
    const char* fixture;
    std::vector<const char*> unitFigures;
    std::vector<const char*> otherFigures;
};

const PageCase kPages[] = {
    {"swords.cgi", "pages/fixtures/swords.html", {"NP)</acronym>", "Upkeep: "}, {}},
    {"report.cgi",
     "pages/fixtures/report.html",
     {"Army Power:", "Unaccounted Power:"},
     {"Total Power:", "Land Power:", "Barrier Power:", "Expected Geld Income:"}},
    {"viewbattle.cgi?b=7",
     "battle/fixtures/battle.html",
     {"army power", " lost ", "300 Pikemen.  (", "Archers are slain ("},
     {">100,000 NP</acronym>"}},
};

class UnitFiles : public ::testing::Test {
  protected:
    // The window's road: the navigation, then the page loaded.
    void Visit(const std::string& script, const std::string& body) {
        bool cancel = false;
        BeforeNavigate2(t.session, kGuild + script, cancel);
        ASSERT_FALSE(cancel) << script;
        t.browser.body = body;
        DocumentComplete(t.session, kGuild + script);
    }
    void VisitFixture(const PageCase& page) { Visit(page.script, testing::Fixture(page.fixture)); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const ShownMessage& box : t.dialogs.messages) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // Starts without unit files; the first start's offer was declined.
    testing::TestSession t;
};

// Each page twice, without the unit files and with every unit of the pages known: the
// figures drawn from units come and go together, the others stay, and no page asks.
TEST_F(UnitFiles, WithoutUnitFilesThePagesLeaveUnitFiguresOutAskNothingAndTheBarTellsOnce) {
    ASSERT_EQ(t.unitFilesBar.shown.size(), 1u);  // from the start-up
    EXPECT_EQ(t.unitFilesBar.shown[0],
              (UnitFilesNotice{kMissingText, "Download now", kGetUnitsCommand}));
    Visit("mainmenu.cgi", testing::Fixture("pages/fixtures/mainmenu.html"));
    for (const bool filesPresent : {false, true}) {
        SCOPED_TRACE(filesPresent ? "unit files present" : "no unit files");
        if (filesPresent) {
            t.SetUnits({{"Pikeman", 125},
                        {"Archer", 45},
                        {"Catapult", 300},
                        {"Lich", 2200},
                        {"Knight Templar", 900},
                        {"Skeleton", 10},
                        {"Archangel", 4000},
                        {"Knight", 500}});
        }
        for (const PageCase& page : kPages) {
            for (int visit = 0; visit < 2; ++visit) {
                VisitFixture(page);
                for (const char* figure : page.unitFigures) {
                    EXPECT_EQ(t.browser.body.find(figure) != std::string::npos, filesPresent)
                        << page.script << ": " << figure;
                }
                for (const char* figure : page.otherFigures) {
                    EXPECT_NE(t.browser.body.find(figure), std::string::npos)
                        << page.script << ": " << figure;
                }
            }
        }
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_EQ(t.unitFilesBar.shown.size(), 1u);
        EXPECT_EQ(t.unitFilesBar.visible, !filesPresent);
    }
}

TEST_F(UnitFiles, AnUnknownUnitIsNamedOnceARunAndTheBarListsTheUnknownNames) {
    Visit("mainmenu.cgi", testing::Fixture("pages/fixtures/mainmenu.html"));
    // Archers are on offer and in the battle, Catapults in the battle only.
    t.SetUnits({{"Pikeman", 125},
                {"Knight", 500},
                {"Lich", 2200},
                {"Knight Templar", 900},
                {"Skeleton", 10},
                {"Archangel", 4000}});
    t.unitFilesBar.shown.clear();  // the start-up's notice of the missing files
    for (int visit = 0; visit < 2; ++visit) {
        for (const PageCase& page : kPages) {
            VisitFixture(page);
        }
    }
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Archer not found.", "Catapult not found."}));
    // Shown again only when a page named a new unit.
    EXPECT_EQ(
        t.unitFilesBar.shown,
        (std::vector<UnitFilesNotice>{
            {"These units are not in the unit files: Archer", "Download again", kGetUnitsCommand},
            {"These units are not in the unit files: Archer, Catapult", "Download again",
             kGetUnitsCommand}}));
    EXPECT_TRUE(t.unitFilesBar.visible);

    // Units that the files gain leave the list; a name still unknown asks no more.
    t.SetUnits({{"Pikeman", 125},
                {"Knight", 500},
                {"Archer", 45},
                {"Lich", 2200},
                {"Knight Templar", 900},
                {"Skeleton", 10},
                {"Archangel", 4000}});
    EXPECT_EQ(t.unitFilesBar.shown.back().text, "These units are not in the unit files: Catapult");
    VisitFixture(kPages[2]);
    EXPECT_EQ(Boxes().size(), 2u);
    t.SetUnits({{"Pikeman", 125}, {"Archer", 45}, {"Catapult", 300}});
    EXPECT_FALSE(t.unitFilesBar.visible);
}

// Names come from game pages: they stay text, one line each, shortened, and only a few listed.
TEST_F(UnitFiles, UnknownNamesAreListedAsShortPlainText) {
    const std::string longName(60, 'W');
    const struct {
        std::vector<std::string> names;
        std::string listed;
    } cases[] = {
        {{"<b onmouseover=alert(1)>Wyrm</b>"},
         "These units are not in the unit files: <b onmouseover=alert(1)>Wyrm</b>"},
        {{"Mud\r\nGolem", "Tab\tbed"},
         "These units are not in the unit files: Mud  Golem, Tab bed"},
        {{longName}, "These units are not in the unit files: " + longName.substr(0, 40) + "..."},
        // Cut before the two bytes of an "é" that the 40th byte would split.
        {{std::string(39, 'e') + "\xC3\xA9tail"},
         "These units are not in the unit files: " + std::string(39, 'e') + "..."},
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
         "These units are not in the unit files: A, B, C, D, E, F, G, H and 2 more"},
    };
    for (const auto& c : cases) {
        UnitFilesState state;
        state.unknownNames.insert(c.names.begin(), c.names.end());
        const std::optional<UnitFilesNotice> notice = UnitFilesNoticeOf(state, t.session.Units);
        ASSERT_TRUE(notice) << c.listed;
        EXPECT_EQ(notice->text, c.listed);
    }
    EXPECT_FALSE(UnitFilesNoticeOf(UnitFilesState{}, t.session.Units));
}

// An unknown unit in an ally's line of a battle report: its markup reaches the bar as text.
TEST_F(UnitFiles, AHostileNameFromAPageReachesTheBarAsText) {
    Visit("mainmenu.cgi", testing::Fixture("pages/fixtures/mainmenu.html"));
    t.SetUnits({{"Pikeman", 125},
                {"Archer", 45},
                {"Catapult", 300},
                {"Lich", 2200},
                {"Knight Templar", 900},
                {"Skeleton", 10}});
    std::string report = testing::Fixture("battle/fixtures/battle.html");
    const std::string detachment = "of 2 Liches.";
    report.replace(report.find(detachment), detachment.size(),
                   "of 2 <img src=x onerror=alert(1)>Wyrm.");
    Visit("viewbattle.cgi?b=7", report);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"<img src=x onerror=alert(1)>Wyrm not found."});
    ASSERT_FALSE(t.unitFilesBar.shown.empty());
    EXPECT_EQ(t.unitFilesBar.shown.back().text,
              "These units are not in the unit files: <img src=x onerror=alert(1)>Wyrm");
}

// The first start without unit files asks once; whatever came of it, later starts ask no more
// and show the bar, which has the same download.
TEST_F(UnitFiles, TheStartUpOfferIsMadeOnceAndTheBarStandsInForIt) {
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        SCOPED_TRACE(answer == MessageResult::No ? "No" : "Yes, and the game can't be reached");
        t.settings.Write(kSettingsApplication, kProgramSection, kUnitDownloadOfferedKey, "");
        for (int start = 0; start < 3; ++start) {
            RecordingUnitFilesBar bar;
            SessionState next(
                PlatformServices{t.browser, t.dialogs, t.settings, t.secrets, t.http, t.shell,
                                 t.clock, t.events, t.window, t.notifier, t.loginOffer, bar},
                t.session.settings, t.dataFolder());
            t.dialogs.messages.clear();
            t.dialogs.yesNoAnswer = answer;
            StartUp(next);
            const std::vector<std::string> boxes = Boxes();
            const bool asked = std::ranges::any_of(boxes, [](const std::string& text) {
                return text.ends_with("Download the encyclopedia now?");
            });
            EXPECT_EQ(asked, start == 0) << start;
            EXPECT_EQ(
                bar.shown,
                (std::vector<UnitFilesNotice>{{kMissingText, "Download now", kGetUnitsCommand}}))
                << start;
        }
    }
}

}  // namespace
}  // namespace brannoc
