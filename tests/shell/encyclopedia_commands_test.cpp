/*
 * Tests the window commands that fetch encyclopedia pages from the fake HTTP table, write group
 * text files into the data folder and reload session data from them. The fixture serves a unit
 * index with two groups of one unit each. Run dispatches a command by name, and File reads back
 * what a command wrote. The tests cover the written files and the reload, pages that can't be
 * reached, a command started during a download, and the table written by a custom command.
 */
#include "shell/encyclopedia_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_session.h"
#include "shell/window_commands.h"

namespace brannoc {
namespace {

std::string Page(const std::string& body) {
    return "<html><head><title>Encyclopedia</title></head><body>" + body + "</body></html>";
}

std::string Link(const std::string& address, const std::string& text) {
    return "<TR><TD><A HREF=" + address + ">" + text + "</A></TD></TR>";
}

class EncyclopediaCommands : public ::testing::Test {
  protected:
    EncyclopediaCommands() {
        // Served pages are keyed on the session's base address, so they match what the commands
        // request.
        base = t.session.EncyclopediaBaseUrl;
        // Units: Ascendant with one unit, Plain with one; the other four groups are missing.
        Serve("en_unit.html", Page("<h2>Units</h2><TABLE>" + Link("g_asc.html", "Ascendant") +
                                   Link("g_plain.html", "Plain") + "<TD COLSPAN=2></TABLE>"));
        Serve("g_asc.html",
              Page("<h2>ASCENDANT</h2>" + Link("angel.html", "Angel") + "<p>Return to units</p>"));
        Serve("g_plain.html",
              Page("<h2>PLAIN</h2>" + Link("pike.html", "Pikeman") + "<p>Return to units</p>"));
        // The abilities cell carries FLYING and RECRUIT SPEED 50%, which the reload reads into the
        // unit's Abilities.
        Serve("angel.html", Page("<h2>Angel</h2><p>Winged</p><TABLE><TR><TD>Power Rank:</TD>"
                                 "<TD>1,200</TD></TR><TR><TD>Abilities:</TD><TD>FLYING<br>"
                                 "RECRUIT SPEED 50%</TD></TR></TABLE><p>Related spell</p>"));
        Serve("pike.html", Page("<h2>Pikeman</h2><p>Spear</p><TABLE><TR><TD>Power Rank:</TD>"
                                "<TD>35</TD></TR></TABLE><p>Related spell</p>"));
    }

    void Serve(const std::string& page, const std::string& html) {
        // An address missing from this table is met by the commands as an unreachable page.
        t.http.pages[base + page] = html;
    }
    bool Run(const char* command) { return RunWindowCommand(t.session, window, command); }
    std::string File(const std::string& name) const {
        return testing::ReadWholeFile(t.dataFolder() + name);
    }

    testing::TestSession t;
    RecordingWindow window;
    std::string base;
};

TEST_F(EncyclopediaCommands, GetUnitsWritesTheGroupFilesAndReloadsTheUnits) {
    ASSERT_TRUE(Run("mnuGetUnits"));
    EXPECT_TRUE(base.starts_with("http://guild.quorvel-game.net/encyclopedia/"));
    // Each file starts with a CR-LF, puts every field in quotes on its own CR-LF line, and ends
    // with "END".
    EXPECT_EQ(File("PlainUnit.txt"),
              "\r\n\"Pikeman\"\r\n\"Spear\"\r\n\"Power Rank:\"\r\n\"35\"\r\n\"END\"\r\n");
    // The database was loaded again: the Ascendant units, then the warning for the next file.
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "EradicationUnit.txt Not Found");
    // Only Angel is loaded, although PlainUnit.txt was written as well.
    ASSERT_EQ(t.session.Units.size(), 1u);
    EXPECT_EQ(t.session.Units[0].Name, "Angel");
    EXPECT_EQ(t.session.Units[0].PowerRank, 1200);
    EXPECT_TRUE(t.session.Units[0].Abilities.Flying);
    EXPECT_EQ(t.session.Units[0].Abilities.RecruitSpeed, 50);
    EXPECT_EQ(t.window.status, "Get Units: 2 pages");
}

// The index, or the last unit page of the walk: no file is replaced and the units stay.
TEST_F(EncyclopediaCommands, AnUnreachablePageLeavesFilesAndUnitsAsTheyWere) {
    for (const char* page : {"en_unit.html", "pike.html"}) {
        SCOPED_TRACE(page);
        t.SetUnits({{"Ogre", 90}});
        t.dialogs.messages.clear();
        // The old contents of both group files show that neither is replaced when any page of the
        // walk fails.
        std::ofstream(t.dataFolder() + "AscendantUnit.txt", std::ios::binary) << "old asc";
        std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old";
        const std::string served = t.http.pages[base + page];
        t.http.pages.erase(base + page);
        // The command still reports that it ran; the failure is told in a message that names the
        // address.
        ASSERT_TRUE(Run("mnuGetUnits"));
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_TRUE(t.dialogs.messages[0].text.starts_with("Page Unreachable"));
        EXPECT_NE(t.dialogs.messages[0].text.find(base + page), std::string::npos);
        EXPECT_EQ(File("AscendantUnit.txt"), "old asc");
        EXPECT_EQ(File("PlainUnit.txt"), "old");
        ASSERT_EQ(t.session.Units.size(), 1u);
        EXPECT_EQ(t.session.Units[0].Name, "Ogre");
        // The page is served again, so the next pass starts from the full site.
        t.http.pages[base + page] = served;
    }
}

TEST_F(EncyclopediaCommands, GetSpellsAndGetBuildingsReadTheirFilesBack) {
    std::string groups;
    // Each school gets a group page that links one bolt spell, and that spell's page gives its
    // type.
    for (const char* school : {"Ascendant", "Eradication", "Nether", "Phantasm", "Verdant"}) {
        const std::string page = std::string("s_") + school + ".html";
        groups += Link(page, school);
        std::string upper = school;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        Serve(page,
              Page("<h2>" + upper + "</h2><TABLE>" +
                   Link(std::string("b_") + page, std::string(school) + " Bolt") + "</TABLE>"));
        Serve(std::string("b_") + page, Page("<h2>" + std::string(school) +
                                             " Bolt</h2><TABLE><TR><TD>Type</TD><TD>Attack"
                                             "</TD></TR></TABLE><p>Related Unit</p>"));
    }
    Serve("en_spell.html", Page("<h2>Spells</h2><TABLE>" + groups + "</TABLE>"));
    ASSERT_TRUE(Run("mnuGetSpells"));
    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(t.session.Spells.size(), 5u);
    // Index 2 is Nether, the third school linked, and field 4 of its row holds the type read from
    // its page.
    EXPECT_EQ(t.session.Spells[2][0], "Nether Bolt");
    EXPECT_EQ(t.session.Spells[2][4], "Attack");

    Serve("en_building.html",
          Page("<h2>Buildings</h2><TABLE>" + Link("farm.html", "Farm") + "</TABLE>"));
    Serve("farm.html", Page("<h2>Farm</h2><TABLE><TR><TD>Max Population</TD><TD>100</TD></TR>"
                            "</TABLE><p>Return</p>"));
    ASSERT_TRUE(Run("mnuGetBuildings"));
    ASSERT_EQ(t.session.Buildings.size(), 1u);
    // The Max Population value lands in the third field; the other fields stay empty.
    EXPECT_EQ(t.session.Buildings[0], (BuildingRow{"Farm", "", "100", "", ""}));
}

TEST_F(EncyclopediaCommands, ItemsAndHerosWriteFilesOnly) {
    Serve("en_item.html", Page("<h2>Items</h2><TABLE>" + Link("i.html", "Ring") + "</TABLE>"));
    Serve("i.html", Page("<h2>Ring Items</h2><TABLE>" + Link("r.html", "Gold Ring") + "</TABLE>"));
    Serve("r.html", Page("<h2>Gold Ring</h2><p>Shiny</p><p>Return to</p>"));
    Serve("en_hero.html", Page("<h2>Heroes</h2><TABLE>" + Link("h.html", "Mage") + "COLSPAN"));
    // The link back to the hero index is not taken as a hero, so MageHeros.txt holds the one hero
    // only.
    Serve("h.html", Page("<h2>MAGE</h2><TABLE>" + Link("m.html", "Ilse") +
                         Link("en_hero.html", "All heroes") + "</TABLE>"));
    Serve("m.html", Page("<h2>Ilse</h2><p>Wise</p><p>Return</p>"));
    ASSERT_TRUE(Run("mnuGetItems"));
    ASSERT_TRUE(Run("mnuGetHeros"));
    EXPECT_EQ(File("RingItems.txt"), "\r\n\"Gold Ring\"\r\n\"Shiny\"\r\n\"END\"\r\n");
    EXPECT_EQ(File("MageHeros.txt"), "\r\n\"Ilse\"\r\n\"Wise\"\r\n\"END\"\r\n");
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(EncyclopediaCommands, ACommandStartedDuringADownloadIsNotRun) {
    int nested = 0;
    // The pump runs during the download. Its first call starts a nested command, which must not
    // run.
    t.events.onPump = [&] {
        if (nested++ == 0) {
            Run("mnuGetUnits");
        }
    };
    ASSERT_TRUE(Run("mnuGetUnits"));
    // Five requests: the index, two group pages and two unit pages.
    EXPECT_EQ(t.http.requests.size(), 5u);  // one walk only
    // Once done, the next command runs again.
    t.events.onPump = nullptr;
    ASSERT_TRUE(Run("mnuGetUnits"));
    EXPECT_EQ(t.http.requests.size(), 10u);
}

TEST_F(EncyclopediaCommands, OutputencycWritesTheLoadedUnitsAsATable) {
    t.SetUnits({{"Ogre", 90}});
    t.session.Units[0].UpkeepCosts.Gold = 4;
    // The custom command's prompt is answered with "outputencyc".
    t.dialogs.answers = {"outputencyc"};
    ASSERT_TRUE(Run("mnuCustom"));
    EXPECT_EQ(File("Encyc.htm"),
              "<html><body><table border=1><tr><td>0</td><td>Ogre</td><td> P/M</td>"
              "<td>22.5 P/G</td><td></td><td>90</td></tr></body></html>\r\n");
    // The table is written to disk only and is not opened in the browser.
    EXPECT_TRUE(t.browser.navigations.empty());
}

}  // namespace
}  // namespace brannoc
