/*
 * Tests GeneralNumber, UnitTableHtml and ExportUnitTable. GeneralNumber prints a double with at
 * most fifteen significant digits. UnitTableHtml builds one table row per unit from its index,
 * name, power per mana, power per gold, attack type and power rank, escaping the texts taken from
 * unit files. ExportUnitTable writes that HTML plus CRLF to Encyc.htm in a given folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/unit_table_export.h"

namespace brannoc {
namespace {

TEST(GeneralNumber, IsTheShortestTextOfFifteenDigits) {
    const std::vector<std::pair<double, std::string>> cases = {
        {10.0 / 4, "2.5"},
        {10.0 / 5, "2"},
        {1.0 / 3, "0.333333333333333"},
        {-7.0 / 2, "-3.5"},
        {120.0 / 8, "15"},
        {2.0 / 3 * 1e6, "666666.666666667"},
        {123456789012345.0, "123456789012345"},
        {1e16, "1E+16"},
        {0.000015, "1.5E-05"},
        {0.0001, "0.0001"},
        {-0.0, "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(GeneralNumber(value), text) << value;
    }
}

// Fills only the fields the table reads; everything else keeps its default.
UnitRecord Unit(const char* name, std::int32_t power, float gold, float mana, const char* type) {
    UnitRecord unit;
    unit.Name = name;
    unit.PowerRank = power;
    unit.UpkeepCosts.Gold = gold;
    unit.UpkeepCosts.Mana = mana;
    unit.AttackType = type;
    return unit;
}

TEST(UnitTableHtml, HasARowPerUnitAndLeavesOutQuotientsOfNothing) {
    const std::vector<UnitRecord> units = {Unit("Pikeman", 120, 8, 0, "Melee"),
                                           Unit("Imp", 10, 0.25F, 4, "Magic")};
    // The quotients are power over upkeep. Pikeman gives 120/8 = 15 P/G and, with no mana, an
    // empty P/M cell. Imp gives 10/4 = 2.5 P/M and 10/0.25 = 40 P/G.
    EXPECT_EQ(UnitTableHtml(units),
              "<html><body><table border=1>"
              "<tr><td>0</td><td>Pikeman</td><td> P/M</td><td>15 P/G</td><td>Melee</td>"
              "<td>120</td></tr>"
              "<tr><td>1</td><td>Imp</td><td>2.5 P/M</td><td>40 P/G</td><td>Magic</td>"
              "<td>10</td></tr>"
              "</body></html>");
    // With no unit files loaded the table has the one empty record.
    EXPECT_EQ(UnitTableHtml({UnitRecord{}}),
              "<html><body><table border=1><tr><td>0</td><td></td><td> P/M</td><td> P/G</td>"
              "<td></td><td>0</td></tr></body></html>");
}

// A unit file's texts are shown as text: markup in a hand-edited file does not run, and an
// entity of the encyclopedia page stays one.
TEST(UnitTableHtml, TextsOfTheUnitFilesAreEscapedOnce) {
    const std::vector<UnitRecord> units = {
        Unit("<script>alert(1)</script>", 120, 8, 0, "<b>Melee"),
        Unit("Knights &amp; Squires", 10, 0, 0, "A \"quoted\" type")};
    // <, > and " become entities, while an existing "&amp;" is kept as is instead of becoming
    // "&amp;amp;".
    const std::string html = UnitTableHtml(units);
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;b&gt;Melee</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Knights &amp; Squires</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>A &quot;quoted&quot; type</td>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(ExportUnitTable, WritesEncycHtmAndIgnoresAWriteFailure) {
    testing::TempFolder folder;
    const std::vector<UnitRecord> units = {Unit("Imp", 10, 0.25F, 4, "Magic")};
    // The file is named Encyc.htm and is the table followed by CRLF.
    ExportUnitTable(units, folder.path());
    const std::string first = testing::ReadWholeFile(folder.path() + "Encyc.htm");
    EXPECT_EQ(first, UnitTableHtml(units) + "\r\n");
    // A second export replaces the file in place: its content is unchanged and the folder still
    // holds exactly one entry.
    ExportUnitTable(units, folder.path());
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "Encyc.htm"), first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
    // A folder that does not exist makes the write fail, and ExportUnitTable swallows that failure
    // instead of throwing.
    EXPECT_NO_THROW(ExportUnitTable(units, folder.path() + "missing/"));
}

}  // namespace
}  // namespace brannoc
