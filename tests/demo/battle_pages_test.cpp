// The demo's battle reports, run through the companion's analysis with the demo's unit files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/battle_report.h"
#include "common/test_session.h"
#include "common/test_units.h"
#include "demo/demo_mages.h"
#include "demo/game_pages.h"
#include "demo_server_fixture.h"
#include "page_readers.h"
#include "shell/contexts.h"
#include "shell/loaded_page.h"
#include "shell/records_folders.h"

namespace brannoc::demo::testing {
namespace {

namespace fs = std::filesystem;

// Every Player owns a fresh TestSession, so the Offense and Defense counts start from zero in each
// pass.
class BattlePages : public DemoServerTest {
  protected:
    // A session with the demo's units, playing the demo mage.
    struct Player {
        // The records must be opened for this mage before Analyze, because stored reports go into
        // the folders that FilesIn counts.
        explicit Player(const DemoMage& mage) : t(Domain()) {
            ::brannoc::testing::CopyDemoUnitFiles(t.dataFolder());
            LoadUnits(UnitLoadContextOf(t.session));
            t.session.ServerKey = mage.serverKey;
            OpenMageRecords(t.session, mage.name, mage.number);
        }
        // The battle number is 0 for the attack pages served by script name, and the report's own
        // number for viewbattle pages.
        std::string Analyze(const std::string& page, std::int32_t battle) {
            LoadedPage loaded;
            loaded.text = page;
            return AnalyzeBattleReport(BattleContextOf(t.session, &loaded), loaded.text, battle);
        }
        // The folder name is appended straight to RecordsPath. directory_iterator throws if the
        // folder does not exist.
        std::size_t FilesIn(const char* folder) const {
            std::size_t count = 0;
            for ([[maybe_unused]] const auto& entry :
                 fs::directory_iterator(t.session.RecordsPath + folder)) {
                ++count;
            }
            return count;
        }
        ::brannoc::testing::TestSession t;
    };

    static std::string PageOf(const DemoMage& mage, const std::string& pathAndQuery) {
        return CompanionPageText(Page(mage.serverKey, "/cgi-bin/" + pathAndQuery), Domain());
    }
    // A mage named X with number 7 gives "X (#7)", the form the report uses for the mage's own
    // line.
    static std::string Label(const DemoMage& mage) {
        return mage.name + " (#" + std::to_string(mage.number) + ")";
    }
};

TEST_F(BattlePages, AttackReportsShowEveryAnnotationAndAreStoredAsOffense) {
    for (const DemoMage& mage : DemoMages()) {
        for (const char* script : {"siege.cgi", "regular.cgi", "pillage.cgi"}) {
            SCOPED_TRACE(mage.serverKey + "/" + script);
            Player player(mage);
            // Each of the three attack scripts is checked against the same figures below.
            const std::string out = player.Analyze(PageOf(mage, script), 0);
            EXPECT_TRUE(player.t.dialogs.messages.empty());

            EXPECT_NE(out.find("<td class=tdTwo>6 (150%)</td>"), std::string::npos);
            EXPECT_NE(out.find("<td class=tdTwo>20 (80%)</td>"), std::string::npos);
            EXPECT_NE(out.find("<td class=tdOne>7</td>"), std::string::npos);  // base 0
            EXPECT_NE(out.find("of 2 Liches.  (4,400 NP)"), std::string::npos);
            EXPECT_NE(out.find("of 300 Pikemen.  (10,500 NP)"), std::string::npos);
            EXPECT_NE(out.find("title='10.59% of stack, '"), std::string::npos);
            EXPECT_NE(out.find("title='40.00% of slain, '"), std::string::npos);
            EXPECT_NE(out.find(">-2,400 NP</acronym>"), std::string::npos);
            // The percentage shown next follows from these figures: 121,150 / 320,250 = 37.83%.
            EXPECT_NE(out.find(Label(mage) + " lost 121,150 Net Power (<acronym title='of "
                                             "320,250 army power'"),
                      std::string::npos);
            EXPECT_NE(out.find("> 37.83% </acronym>).<BR>Karth (#211) lost 140,000 Net Power."
                               "<BR><BR><BR><img"),
                      std::string::npos);
            // An attack report is stored exactly once, under Offense.
            EXPECT_EQ(player.FilesIn("Offense"), 1u);
            EXPECT_EQ(player.FilesIn("Defense"), 0u);
        }
    }
}

TEST_F(BattlePages, StoredReportsAreStoredOnlyForADefenceAndOnce) {
    const DemoMage& mage = *MageOnServer("guild");
    Player player(mage);
    const std::string defence = "viewbattle.cgi?b=" + std::to_string(kDemoDefenceBattle);
    // Here the mage is the defender: 140,000 / 220,000 = 63.64%.
    const std::string out = player.Analyze(PageOf(mage, defence), kDemoDefenceBattle);
    EXPECT_NE(out.find("<BR><BR>Sable (#90) lost 121,150 Net Power.<BR>" + Label(mage) +
                       " lost 140,000 Net Power (<acronym title='of 220,000 army power'"),
              std::string::npos);
    EXPECT_NE(out.find("> 63.64% </acronym>)"), std::string::npos);
    // A second analysis of the same defence adds no file and no catalog line.
    player.Analyze(PageOf(mage, defence), kDemoDefenceBattle);
    EXPECT_EQ(player.FilesIn("Defense"), 1u);
    // The catalog holds one line, 4117 between spaces and ended by CRLF.
    EXPECT_EQ(::brannoc::testing::ReadWholeFile(player.t.session.RecordsPath + "BCatalog.txt"),
              " 4117 \r\n");

    const std::string attack = "viewbattle.cgi?b=" + std::to_string(kDemoAttackBattle);
    // The attack opened through viewbattle is still annotated, but nothing is stored under
    // Offense.
    EXPECT_NE(player.Analyze(PageOf(mage, attack), kDemoAttackBattle).find(" 37.83% "),
              std::string::npos);
    EXPECT_EQ(player.FilesIn("Offense"), 0u);
    EXPECT_EQ(player.FilesIn("Defense"), 1u);

    const std::string none = PageOf(mage, "viewbattle.cgi?b=1");
    // Battle 1 has no demo report, so the page comes back unchanged.
    EXPECT_EQ(player.Analyze(none, 1), none);
}

TEST_F(BattlePages, TheChronicleLinksTheReportsAndTheImageIsServed) {
    const std::string chronicle = Page("guild", "/cgi-bin/newsresult.cgi?from=24&during=24");
    for (const std::string link : {"viewbattle.cgi?b=4117", "viewbattle.cgi?b=4102",
                                   "href=siege.cgi", "href=regular.cgi", "href=pillage.cgi"}) {
        EXPECT_NE(chronicle.find(link), std::string::npos) << link;
    }
    // The image is requested from the www host and must come with the SVG content type.
    const httplib::Result image = Get("www", "/images/battle.svg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->status, 200);
    EXPECT_EQ(image->get_header_value("Content-Type"), "image/svg+xml");
}

}  // namespace
}  // namespace brannoc::demo::testing
