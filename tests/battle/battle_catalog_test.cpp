/*
 * Checks BCatalog.txt, a list of numbers kept one per line in the records folder, and the names
 * given to archived battle pages. Every test starts with Dornwick (#347) as the current mage.
 * BattleCatalogContains reads the catalog and BattleCatalogAdd appends to it. A lookup matches a
 * whole trimmed line, and a missing or unwritable folder gives false or is passed over without
 * throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle_archive.h"
#include "battle/battle_test_support.h"

namespace brannoc {
namespace {

class BattleCatalog : public ::testing::Test {
  protected:
    BattleCatalog() { t.MakeCurrent("Dornwick", 347); }
    const std::string& records() const { return t.session.RecordsPath; }
    void WriteCatalog(const std::string& text) const {
        // Binary mode keeps each \r\n exactly as written, and the stream replaces any earlier
        // catalog.
        std::ofstream(records() + "BCatalog.txt", std::ios::binary) << text;
    }

    testing::BattleFixture t;
};

TEST_F(BattleCatalog, AMissingCatalogHoldsNothing) {
    EXPECT_FALSE(BattleCatalogContains(records(), 12, t.records));
    EXPECT_FALSE(BattleCatalogContains(records() + "no/such/folder/", 12, t.records));
}

TEST_F(BattleCatalog, EntriesAreWholeLinesWithoutTheirBlanks) {
    WriteCatalog(" 312 \r\n 1200 \r\n-7 \r\n\t45\n 9");
    for (const int stored : {312, 1200, -7, 45, 9}) {
        EXPECT_TRUE(BattleCatalogContains(records(), stored, t.records)) << stored;
    }
    // Parts of stored lines, such as 31 of 312, 120 of 1200 or 7 of -7, never match.
    for (const int other : {12, 31, 3, 120, 7, 4, 0}) {
        EXPECT_FALSE(BattleCatalogContains(records(), other, t.records)) << other;
    }
}

TEST_F(BattleCatalog, AddedLinesKeepTheClassicFormAndAreFoundAgain) {
    BattleCatalogAdd(t.records, records(), 57);
    BattleCatalogAdd(t.records, records(), -3);
    BattleCatalogAdd(t.records, records(), 2147483647);
    // A value is stored as a blank or its minus sign, then the digits, a blank and \r\n.
    EXPECT_EQ(testing::ReadWholeFile(records() + "BCatalog.txt"),
              " 57 \r\n-3 \r\n 2147483647 \r\n");
    EXPECT_TRUE(BattleCatalogContains(records(), 57, t.records));
    EXPECT_TRUE(BattleCatalogContains(records(), -3, t.records));
    EXPECT_FALSE(BattleCatalogContains(records(), 5, t.records));
}

TEST_F(BattleCatalog, ACatalogThatCannotBeWrittenIsPassedOver) {
    EXPECT_NO_THROW(BattleCatalogAdd(t.records, records() + "no/such/folder/", 57));
    EXPECT_FALSE(std::filesystem::exists(records() + "no"));
}

TEST_F(BattleCatalog, ArchiveNamesCarryTheMomentAndTheOpponent) {
    EXPECT_EQ(BattleArchiveFileName({2007, 4, 2, 14, 5, 9}, "Karth"),
              "2007-04-02_14-05-09 - Karth.htm");
    EXPECT_EQ(BattleArchiveFileName({2026, 12, 31, 0, 0, 0}, "Sir/Knight\\X"),
              "2026-12-31_00-00-00 - Sir%2FKnight%5CX.htm");
    // The length 5 keeps the embedded NUL. The percent sign itself becomes %25, so it can't be
    // read as an escape.
    EXPECT_EQ(BattleArchiveFileName({2026, 12, 31, 0, 0, 0}, std::string("50%\0\n", 5)),
              "2026-12-31_00-00-00 - 50%25%00%0A.htm");
}

}  // namespace
}  // namespace brannoc
