#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_units.h"
#include "encyclopedia/encyclopedia_page.h"
#include "encyclopedia/encyclopedia_pages.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "encyclopedia/entry_files.h"
#include "encyclopedia/unit_database.h"
#include "encyclopedia/unit_table_export.h"
#include "text/html_entities.h"

namespace brannoc {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a written page as a reader sees them: each cell's text without its tags, the
// entities read. The pick box of a units row is left out.
Rows ShownRows(const std::string& page) {
    Rows rows;
    const std::size_t body = page.find("<tbody>");
    const std::size_t end = page.find("<script>");
    std::size_t at = page.find("<tr", body);
    while (at != std::string::npos && at < end) {
        const std::size_t rowEnd = page.find("</tr>", at);
        std::vector<std::string> cells;
        for (std::size_t cell = page.find("<td", at); cell < rowEnd;
             cell = page.find("<td", cell + 1)) {
            const std::size_t open = page.find('>', cell) + 1;
            const std::string html = page.substr(open, page.find("</td>", open) - open);
            if (!html.starts_with("<input")) {
                cells.push_back(DecodeEntities(html));
            }
        }
        rows.push_back(std::move(cells));
        at = page.find("<tr", rowEnd);
    }
    return rows;
}

std::string Quoted(const std::vector<std::string>& items) {
    std::string text = "\r\n";
    for (const std::string& item : items) {
        text += "\"" + item + "\"\r\n";
    }
    return text;
}

class EncyclopediaPageFiles : public ::testing::Test {
  protected:
    void Write(const std::string& fileName, const std::string& text) {
        std::ofstream(t.dataFolder() + fileName, std::ios::binary) << text;
    }
    std::string WritePage(EncyclopediaKind kind) {
        WriteEncyclopediaPage({t.dataFolder(), t.dialogs, t.events}, kind);
        return testing::ReadWholeFile(t.dataFolder() + EncyclopediaPageOf(kind).pageName);
    }
    std::vector<UnitRecord> LoadedUnits() {
        std::vector<UnitRecord> units;
        LoadUnits({units, t.dataFolder(), t.dialogs, t.events});
        return units;
    }
    std::string UnitFile(const std::vector<std::vector<std::string>>& units) {
        std::vector<std::string> items;
        for (const auto& unit : units) {
            items.insert(items.end(), unit.begin(), unit.end());
            items.push_back("END");
        }
        return Quoted(items);
    }

    testing::CoreFixture t;
};

std::vector<std::string> Unit(const std::string& name, const std::string& power,
                              const std::string& gold) {
    return {name,         "sub", "Power Rank:",    power,          "Attack Power:", "6",
            "Hitpoints:", "4",   "Recruit Costs:", gold + " Gold", "Upkeep Costs:", "2 Gold"};
}

// The unit rows hold what the loader read and the figures drawn from it, row for row.
TEST_F(EncyclopediaPageFiles, UnitRowsAreWhatTheLoaderReads) {
    struct Case {
        const char* what;
        std::vector<std::string> plainFile;  // PlainUnit.txt's text; the others hold no unit
        std::size_t rows;
    };
    std::vector<std::vector<std::string>> many;
    for (int i = 0; i < 5000; ++i) {
        many.push_back(Unit("Unit " + std::to_string(i), std::to_string(i), "12"));
    }
    const std::vector<Case> cases = {
        {"odd cells",
         {UnitFile({Unit("Fire \"Giant", "10", "0"), Unit("END ", "7", "3"),
                    Unit("  Ogre  ", "-", "5")})},
         3},
        {"5,000 units", {UnitFile(many)}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader takes no empty unit file: each other file holds one unit.
        for (const char* name : UnitFileNames) {
            Write(name, UnitFile({Unit(name, "1", "1")}));
        }
        Write("PlainUnit.txt", c.plainFile.front());
        const Rows rows = ShownRows(WritePage(EncyclopediaKind::Units));
        const std::vector<UnitRecord> units = LoadedUnits();
        ASSERT_EQ(rows.size(), c.rows + 5);
        ASSERT_EQ(units.size(), c.rows + 5);
        for (std::size_t i = 0; i < units.size(); ++i) {
            const UnitRecord& unit = units[i];
            ASSERT_EQ(rows[i].size(), 24u);
            EXPECT_EQ(rows[i][0], unit.Name);
            EXPECT_EQ(rows[i][1], unit.Subtitle);
            EXPECT_EQ(rows[i][4], std::to_string(unit.PowerRank));
            EXPECT_EQ(rows[i][5], UnitQuotient(unit.PowerRank, unit.RecruitCosts.Gold));
            EXPECT_EQ(rows[i][6], UnitQuotient(unit.PowerRank, unit.UpkeepCosts.Gold));
            EXPECT_EQ(rows[i][7], UnitQuotient(unit.AttackPower, unit.RecruitCosts.Gold));
            EXPECT_EQ(rows[i][8], UnitQuotient(unit.Hitpoints, unit.RecruitCosts.Gold));
            EXPECT_EQ(rows[i][16], std::to_string(unit.Hitpoints));
        }
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// Spell, building, item and hero rows hold each record's texts as the loaders read them:
// quotes, an "END" kept as text, an empty group file and a record cut short.
TEST_F(EncyclopediaPageFiles, TableRowsAreWhatTheLoadersRead) {
    for (const char* name : SpellFileNames) {
        Write(name, "\r\n");
    }
    Write("NetherSpells.txt", Quoted({"Doom \"Bolt", "Description", "Says END ", "END ", "Rank",
                                      "3", "END", "Quiet", "END"}));
    Write(BuildingFileName, Quoted({"Tower", "Description", "Tall", "Tall", "Build Cost", "9",
                                    "END", "Farm", "END"}));
    const Rows spellRows = ShownRows(WritePage(EncyclopediaKind::Spells));
    std::vector<SpellRow> spells;
    LoadSpells({spells, t.dataFolder(), t.dialogs, t.events});
    ASSERT_EQ(spellRows.size(), spells.size());
    for (std::size_t i = 0; i < spells.size(); ++i) {
        EXPECT_EQ(spellRows[i], std::vector<std::string>(spells[i].begin(), spells[i].end()));
    }
    EXPECT_EQ(spellRows[0][0], "Doom");
    EXPECT_EQ(spellRows[0][1], "Says END   END");

    const Rows buildingRows = ShownRows(WritePage(EncyclopediaKind::Buildings));
    std::vector<BuildingRow> buildings;
    LoadBuildings({buildings, t.dataFolder(), t.dialogs, t.events});
    ASSERT_EQ(buildingRows.size(), 2u);
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        EXPECT_EQ(buildingRows[i],
                  std::vector<std::string>(buildings[i].begin(), buildings[i].end()));
    }

    Write("ArtifactItems.txt", Quoted({"Orb", "Effect:", "Doubles", "Value:", "250", "END", "Crown",
                                       "Shines", "Value:", "400"}));
    Write("EmptyItems.txt", "\r\n");
    const Rows itemRows = ShownRows(WritePage(EncyclopediaKind::Items));
    EXPECT_EQ(itemRows, (Rows{{"Orb", "Artifact", "", "Doubles", "250"},
                              {"Crown", "Artifact", "Shines", "", "400"}}));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// Markup in a file is shown as text, once: the page holds no element of the file's, and an
// entity the download kept is its character.
TEST_F(EncyclopediaPageFiles, HostileNamesStayText) {
    for (const char* name : UnitFileNames) {
        Write(name, UnitFile({Unit(name, "1", "1")}));
    }
    // The third name stands among the rows that wait as text: it must not end their block.
    std::vector<std::vector<std::string>> plain = {
        Unit("<script>alert(1)</script>", "1", "1"),
        Unit("Fire &amp; Ice<img src=x onerror=alert(2)>", "2", "1")};
    for (int i = 0; i < 200; ++i) {
        plain.push_back(Unit("Levy " + std::to_string(i), "1", "1"));
    }
    plain.push_back(Unit("</script><script>alert(3)</script>", "1", "1"));
    Write("PlainUnit.txt", UnitFile(plain));
    Write("EvilHeros.txt",
          Quoted({"</td></tr><script>x()</script>", "Skill:", "<b>loud</b>", "END"}));
    const std::string units = WritePage(EncyclopediaKind::Units);
    const std::string heroes = WritePage(EncyclopediaKind::Heroes);
    for (const std::string* page : {&units, &heroes}) {
        EXPECT_EQ(page->find("<script>alert"), std::string::npos);
        EXPECT_EQ(page->find("<script>x"), std::string::npos);
        EXPECT_EQ(page->find("<img"), std::string::npos);
        EXPECT_EQ(page->find("<b>"), std::string::npos);
        EXPECT_EQ(page->find("</script><script>alert"), std::string::npos);
        // The page's own script is its only one.
        EXPECT_EQ(page->find("<script>"), page->rfind("<script>"));
    }
    EXPECT_EQ(ShownRows(units)[206][0], "</script><script>alert(3)</script>");
    EXPECT_EQ(ShownRows(units)[4][0], "<script>alert(1)</script>");
    EXPECT_EQ(ShownRows(units)[5][0], "Fire & Ice<img src=x onerror=alert(2)>");
    EXPECT_NE(units.find("Fire &amp; Ice&lt;img"), std::string::npos);
    EXPECT_EQ(ShownRows(heroes)[0][0], "</td></tr><script>x()</script>");
    // Row ids are made of letters, digits, "_" and "-" only.
    EXPECT_NE(units.find("id=\"u-_3Cscript_3Ealert_281_29_3C_2Fscript_3E\""), std::string::npos);
}

// Without the files the page is written empty and names the command that downloads them.
TEST_F(EncyclopediaPageFiles, MissingFilesNameTheirDownload) {
    for (const EncyclopediaPageInfo& info : EncyclopediaPages()) {
        SCOPED_TRACE(info.title);
        EXPECT_FALSE(EncyclopediaFilesPresent(info.kind, t.dataFolder()));
        const std::string page = WritePage(info.kind);
        EXPECT_TRUE(ShownRows(page).empty());
        EXPECT_NE(page.find(std::string("command &quot;") + info.download + "&quot;"),
                  std::string::npos);
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
    testing::CopyDemoUnitFiles(t.dataFolder());
    EXPECT_TRUE(EncyclopediaFilesPresent(EncyclopediaKind::Units, t.dataFolder()));
}

TEST(EncyclopediaAnchors, NamesBecomeLettersDigitsAndEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Pikeman", "u-Pikeman"},         {"Fire Giant", "u-Fire_20Giant"},
        {"Fire_Giant", "u-Fire_5FGiant"}, {"\"><x", "u-_22_3E_3Cx"},
        {"\xC3\xA9", "u-_C3_A9"},
    };
    for (const auto& [name, anchor] : cases) {
        EXPECT_EQ(EntryAnchor("u", name), anchor);
    }
    EXPECT_EQ(UnitRowAddress("Fire Giant"), "brannoc://data/UnitsTable.html#u-Fire_20Giant");
}

// The page lays out its first rows and keeps the rest for later; the script it holds is the
// one the window lets run.
TEST(EncyclopediaPage, FirstRowsAtOnceAndOneKnownScript) {
    EncyclopediaTable table;
    table.kind = "Units";
    table.headings = {"Name"};
    for (int i = 0; i < 450; ++i) {
        table.rows.push_back({{"n" + std::to_string(i), {}}});
    }
    const std::string page = EncyclopediaPage(table);
    const std::size_t templateAt = page.find("<script type=\"text/plain\" id=\"more\">");
    ASSERT_NE(templateAt, std::string::npos);
    EXPECT_NE(page.find("<td>n199</td>"), std::string::npos);
    EXPECT_LT(page.find("<td>n199</td>"), templateAt);
    EXPECT_GT(page.find("<td>n200</td>"), templateAt);
    EXPECT_NE(page.find("<script>" + std::string(EncyclopediaScript()) + "</script>"),
              std::string::npos);
}

}  // namespace
}  // namespace brannoc
