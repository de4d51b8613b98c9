/*
 * Tests for SingularUnitName and for the two lookups UnitByName and UnitPowerRankByName over a
 * fixture's unit list. UnitByName rewrites the caller's name to its singular form and returns the
 * earliest record of that name. On a miss it shows a question box titled "Plural name?" reading
 * "<name> not found." and returns a record named UnitNotFoundName. An empty name throws
 * InvalidArgument and shows no box. UnitPowerRankByName is checked to agree with UnitByName on the
 * rank, the rewritten name and the boxes shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "common/core_fixture.h"
#include "encyclopedia/unit_database.h"
#include "text/failure.h"

namespace brannoc {
namespace {

class UnitLookup : public ::testing::Test {
  protected:
    // Seven records, two of them named "Archer" with ranks 45 and 999, so lookups can show which
    // duplicate wins. Messages are cleared after loading so each test sees only the boxes raised
    // by its own lookups.
    UnitLookup() {
        t.SetUnits({{"Pikeman", 35},
                    {"Pegasus", 300},
                    {"Lich", 2200},
                    {"Archer", 45},
                    {"Creeping Vines", 25},
                    {"Knight Templar", 950},
                    {"Archer", 999}});
        t.dialogs.messages.clear();
    }

    testing::CoreFixture t;
};

// Irregular plurals are matched with their exact case: "pegasi" stays as it is. Pegasus, Succubus
// and Creeping Vines keep their final s, while other names lose a final lowercase s. So "Colossus"
// becomes "Colossu", "s" becomes "" and "ARCHERS" is unchanged.
TEST(SingularUnitName, IrregularPluralsFirstThenTheFinalS) {
    const std::pair<const char*, const char*> cases[] = {{"Pegasi", "Pegasus"},
                                                         {"Lizard Men", "Lizard Man"},
                                                         {"Liches", "Lich"},
                                                         {"Knights Templar", "Knight Templar"},
                                                         {"Pikemen", "Pikeman"},
                                                         {"Mercenaries", "Mercenary"},
                                                         {"Succubi", "Succubus"},
                                                         {"Pegasus", "Pegasus"},
                                                         {"Succubus", "Succubus"},
                                                         {"Creeping Vines", "Creeping Vines"},
                                                         {"Archers", "Archer"},
                                                         {"Colossus", "Colossu"},
                                                         {"ARCHERS", "ARCHERS"},
                                                         {"Lich", "Lich"},
                                                         {"s", ""},
                                                         {"pegasi", "pegasi"},
                                                         {"Fire Drakes", "Fire Drake"}};
    for (const auto& [name, singular] : cases) {
        EXPECT_EQ(SingularUnitName(name), singular) << name;
    }
}

TEST_F(UnitLookup, FindsBySingularAndHandsTheSingularBack) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"Pikemen", "Pikeman", 35},
        {"Pegasus", "Pegasus", 300},
        {"Pegasi", "Pegasus", 300},
        {"Lich", "Lich", 2200},
        {"Archers", "Archer", 45},  // the earliest of two records of one name
        {"Creeping Vines", "Creeping Vines", 25},
        {"Knights Templar", "Knight Templar", 950},
    };
    for (const auto& [given, singular, power] : cases) {
        std::string name = given;
        // The name is passed by reference and comes back rewritten to the singular that was looked
        // up.
        const UnitRecord unit = UnitByName(t.units(), name);
        EXPECT_EQ(name, singular);
        EXPECT_EQ(unit.Name, singular);
        EXPECT_EQ(unit.PowerRank, power) << given;
    }
    // A found name never shows a box.
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(UnitLookup, UnknownNamesAskAboutThePlural) {
    // Matching is case-sensitive, so "pikeman" misses the record "Pikeman". "Colossus" misses
    // because it becomes "Colossu", and "Dragons" misses because no such unit exists.
    for (const char* given : {"Colossus", "pikeman", "Dragons"}) {
        std::string name = given;
        const UnitRecord unit = UnitByName(t.units(), name);
        UnitRecord expected;
        expected.Name = UnitNotFoundName;
        EXPECT_EQ(unit, expected);
        ASSERT_FALSE(t.dialogs.messages.empty());
        const ShownMessage& box = t.dialogs.messages.back();
        EXPECT_EQ(box.text, name + " not found.");
        EXPECT_EQ(box.title, "Plural name?");
        EXPECT_EQ(box.icon, MessageIcon::Question);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
    }
    // The box quotes the rewritten name, not the one given.
    EXPECT_EQ(t.dialogs.messages[0].text, "Colossu not found.");
}

TEST_F(UnitLookup, AnEmptyNameIsAnInvalidArgument) {
    std::string name;
    try {
        UnitByName(t.units(), name);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::InvalidArgument);
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// Each name is looked up twice, once with each function, and the rank, the rewritten name and the
// boxes are compared. The unknown names expect rank 0 along with the box.
TEST_F(UnitLookup, ThePowerRankAloneIsTheRecordsPowerRank) {
    // Known names, the earlier of two records, and unknown names (rank 0 and the box).
    for (const char* given :
         {"Pikemen", "Pegasi", "Archers", "Creeping Vines", "Knights Templar", "Colossus", "x"}) {
        t.dialogs.messages.clear();
        std::string byRecord = given;
        const int expected = UnitByName(t.units(), byRecord).PowerRank;
        // The boxes are copied before clearing so the second lookup's boxes can be counted and
        // compared against them.
        const auto boxes = t.dialogs.messages;
        t.dialogs.messages.clear();
        std::string byRank = given;
        EXPECT_EQ(UnitPowerRankByName(t.units(), byRank), expected) << given;
        EXPECT_EQ(byRank, byRecord) << given;
        ASSERT_EQ(t.dialogs.messages.size(), boxes.size()) << given;
        if (!boxes.empty()) {
            EXPECT_EQ(t.dialogs.messages[0].text, boxes[0].text);
        }
    }
    std::string empty;
    EXPECT_THROW(UnitPowerRankByName(t.units(), empty), Failure);
}

}  // namespace
}  // namespace brannoc
