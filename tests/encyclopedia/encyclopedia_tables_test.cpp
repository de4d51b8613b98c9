/*
 * Checks LoadSpells and LoadBuildings, which read the quoted spell files and the building file
 * into rows of text cells, show problems as message boxes recorded by the fixture's dialogs, and
 * pump the fixture's events while they read. Files are written in the download layout: an empty
 * first line, then one quoted item per line. A text goes into the cell of the label before it,
 * texts met under one label are joined with blanks between them, and each spell file's rows follow
 * those of the files before it in SpellFileNames order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/encyclopedia_tables.h"

namespace brannoc {
namespace {

std::string TextFile(const std::vector<std::string>& items) {
    std::string text = "\r\n";
    for (const std::string& item : items) {
        text += "\"" + item + "\"\r\n";
    }
    return text;
}

class EncyclopediaTables : public ::testing::Test {
  protected:
    void Write(const std::string& fileName, const std::vector<std::string>& items) {
        std::ofstream(t.dataFolder() + fileName, std::ios::binary) << TextFile(items);
    }
    void WriteSpellFiles() {
        for (const char* fileName : SpellFileNames) {
            // Each spell file holds one spell named from the first four letters of its file name,
            // as "Erad Bolt" from EradicationSpells.txt.
            const std::string school = std::string(fileName).substr(0, 4);
            Write(fileName, {school + " Bolt", "Description", "Hurts", "Type", "Attack", "END"});
        }
    }
    // The loads read session.ProgramFolder while Write writes under dataFolder(); these tests need
    // both to name the same folder.
    void LoadSpellTable() { LoadSpells({spells, t.session.ProgramFolder, t.dialogs, t.events}); }
    void LoadBuildingTable() {
        LoadBuildings({buildings, t.session.ProgramFolder, t.dialogs, t.events});
    }

    testing::CoreFixture t;
    std::vector<SpellRow> spells;
    std::vector<BuildingRow> buildings;
};

TEST_F(EncyclopediaTables, SpellTextsGoToTheCellOfTheLabelBeforeThem) {
    WriteSpellFiles();
    Write("AscendantSpells.txt", {"Holy Light",  "  extra words",
                                  "Description", "Heals",
                                  "the army",    "Magic Specialty",
                                  "Ascendant",   "Rank",
                                  "1",           "Type",
                                  "Self",        "Cast M.p.",
                                  "120",         "Cast turn",
                                  "2",           "Research Cost",
                                  "5,000",       "Upkeep",
                                  "Type",        "Attack",
                                  "END",         "Smite",
                                  "END"});
    // Items before "Description" join the name; "Upkeep" is followed straight by the label "Type",
    // so its cell stays empty, and "Attack" joins "Self" under the repeated Type.
    LoadSpellTable();
    EXPECT_TRUE(t.dialogs.messages.empty());
    // Ascendant's two spells come first, then one spell from each other file: six rows.
    ASSERT_EQ(spells.size(), 6u);
    // Blanks inside the quotes stay between the texts; a label met again adds to its cell.
    EXPECT_EQ(spells[0], (SpellRow{"Holy Light     extra words", "Heals   the army", "Ascendant",
                                   "1", "Self   Attack", "120", "2", "5,000", ""}));
    EXPECT_EQ(spells[1], (SpellRow{"Smite", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(spells[2][0], "Erad Bolt");
    EXPECT_EQ(spells[5][4], "Attack");
    // The loader pumps events while it reads; six small files already give more than twenty pumps.
    EXPECT_GT(t.events.calls, 20);
}

TEST_F(EncyclopediaTables, TextsJoinedInACellLoseTheBlanksAtItsEndsOnly) {
    WriteSpellFiles();
    Write("AscendantSpells.txt",
          {"  Holy  ", "", "  Light ", "   ", "Description", "   ", "  Heals", "END"});
    LoadSpellTable();
    ASSERT_EQ(spells.size(), std::size(SpellFileNames));
    // The joined name reads "Holy     Light": blanks at the cell's two ends go while the run
    // between the texts stays, and the all-blank item after "Description" leaves "Heals" bare.
    EXPECT_EQ(spells[0][0], "Holy     Light");
    EXPECT_EQ(spells[0][1], "Heals");
}

TEST_F(EncyclopediaTables, AMissingSpellFileStopsTheLoadWithAWarning) {
    WriteSpellFiles();
    std::filesystem::remove(t.dataFolder() + "NetherSpells.txt");
    LoadSpellTable();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "NetherSpells.txt Not Found");
    EXPECT_EQ(t.dialogs.messages[0].text,
              "When you are fully logged in please Update Spells Files from the Encyclopedia.\r\n"
              "It will take a moment, but you only need to do it once.");
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation);
    // The load stops at NetherSpells.txt and keeps the two files read before it; the files after
    // it are not read.
    EXPECT_EQ(spells.size(), 2u);  // Ascendant and Eradication
}

TEST_F(EncyclopediaTables, AFileThatEndsEarlyIsReportedByNumberWithItsNameAndTheWayOut) {
    WriteSpellFiles();
    // An empty file lacks even the download's first line, which the loader reports in a box titled
    // "62".
    std::ofstream(t.dataFolder() + "EradicationSpells.txt", std::ios::binary) << "";
    LoadSpellTable();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "62");
    EXPECT_NE(t.dialogs.messages[0].text.find(t.dataFolder() + "EradicationSpells.txt"),
              std::string::npos)
        << t.dialogs.messages[0].text;
    EXPECT_NE(t.dialogs.messages[0].text.find("\"Get Spells\""), std::string::npos);
    // Only Ascendant's spell is kept, as the load stops at the second file.
    EXPECT_EQ(spells.size(), 1u);

    std::ofstream(t.dataFolder() + BuildingFileName, std::ios::binary) << "";
    LoadBuildingTable();
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[1].title, "62");
    EXPECT_NE(t.dialogs.messages[1].text.find(BuildingFileName), std::string::npos);
    EXPECT_NE(t.dialogs.messages[1].text.find("\"Get Buildings\""), std::string::npos);
}

TEST_F(EncyclopediaTables, LoadingTwiceGivesTheSameTable) {
    WriteSpellFiles();
    LoadSpellTable();
    const std::vector<SpellRow> first = spells;
    LoadSpellTable();
    // A second load replaces the rows instead of adding to them.
    EXPECT_EQ(spells, first);
}

TEST_F(EncyclopediaTables, BuildingsKeepARepeatedTextOnce) {
    Write("Buildings.txt", {"Farm", "Description", "Grows food", "Grows food", "Max Population",
                            "100", "Build Cost", "500 Gold", "Upkeep Cost", "5 Gold", "more", "END",
                            "Tower", "Description", "Watch", "END"});
    LoadBuildingTable();
    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(buildings.size(), 2u);
    // The second "Grows food" is dropped as a repeat of the cell's text, while "more" joins "5
    // Gold" after three blanks.
    EXPECT_EQ(buildings[0],
              (BuildingRow{"Farm", "Grows food", "100", "500 Gold", "5 Gold   more"}));
    EXPECT_EQ(buildings[1], (BuildingRow{"Tower", "Watch", "", "", ""}));
}

// Rows are counted as far as memory goes, past what 16 bits hold.
TEST_F(EncyclopediaTables, MoreRowsThanSixteenBitsHoldAreAllRead) {
    std::vector<std::string> items;
    // 33000 rows pass 32767, the largest signed 16-bit value.
    for (int i = 0; i < 33000; ++i) {
        items.insert(items.end(), {"Hut " + std::to_string(i), "Description", "Small", "END"});
    }
    Write("Buildings.txt", items);
    LoadBuildingTable();
    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(buildings.size(), 33000u);
    EXPECT_EQ(buildings.back(), (BuildingRow{"Hut 32999", "Small", "", "", ""}));
}

TEST_F(EncyclopediaTables, BuildingsFromAFileWithOnlyItsFirstLineAreEmpty) {
    std::ofstream(t.dataFolder() + "Buildings.txt", std::ios::binary) << "\r\n";
    // Three stale rows are put in first, so an empty result shows that the load clears the table
    // before reading.
    buildings.resize(3);
    LoadBuildingTable();
    EXPECT_TRUE(buildings.empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(EncyclopediaTables, AMissingBuildingFileIsNamed) {
    // Nothing is written here, so Buildings.txt is missing.
    LoadBuildingTable();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Buildings.txt Not Found");
}

TEST_F(EncyclopediaTables, ATableStartedAgainFromThePendingEventsDoesNotBreakTheLoad) {
    Write("Buildings.txt",
          {"Farm", "Description", "Food", "END", "Tower", "Description", "Watch", "END"});
    bool cleared = false;
    // The first pump empties the table partway through the load; the load still ends with both
    // rows and no box.
    t.events.onPump = [&] {
        if (!cleared) {
            cleared = true;
            buildings.clear();
        }
    };
    LoadBuildingTable();
    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[1][1], "Watch");
}

}  // namespace
}  // namespace brannoc
