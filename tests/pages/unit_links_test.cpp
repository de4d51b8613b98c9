#include "pages/unit_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "common/test_units.h"
#include "encyclopedia/encyclopedia_pages.h"

namespace brannoc {
namespace {

std::string Link(const char* unit) {
    return "<sup><a href=\"" + UnitRowAddress(unit) +
           "\" title=\"This unit in Brannoc's table of units\">&#9432;</a></sup>";
}

// Each known unit a page names gets its link, right after the name, and nothing else changes.
TEST(UnitLinks, KnownNamesLinkToTheirRows) {
    const std::vector<UnitRecord> units =
        testing::UnitsOf({{"Pikeman", 35}, {"Archer", 45}, {"Knight Templar", 300}});
    struct Case {
        const char* what;
        std::string page;
        std::string linked;  // empty: the page stays as it is
    };
    const std::string en = "<a href=http://g/encyclopedia/en_unit.html#x>";
    const std::vector<Case> cases = {
        {"plural in an encyclopedia link", "<td>" + en + "Pikemen</a></td>",
         "<td>" + en + "Pikemen</a>" + Link("Pikeman") + "</td>"},
        {"any letter case of the tag", "<A HREF=\"/ENCYCLOPEDIA/u\">Archer</A>",
         "<A HREF=\"/ENCYCLOPEDIA/u\">Archer</A>" + Link("Archer")},
        {"irregular plural in a battle table",
         "<td class=battleUnit>Knights Templar</td><td class=tdOne>",
         "<td class=battleUnit>Knights Templar" + Link("Knight Templar") + "</td><td class=tdOne>"},
        {"unknown unit", "<td>" + en + "Dragons</a></td>", ""},
        {"markup as a name", "<td>" + en + "&lt;script&gt;</a></td>", ""},
        {"encyclopedia in text, not a link", "<p>the encyclopedia</p><b>Archer</b>", ""},
        {"a spell's link", "<a href=/encyclopedia/en_spell.html>Haste</a>", ""},
        {"empty name", "<a href=/encyclopedia/u></a>", ""},
        {"name without a closing tag", "<a href=/encyclopedia/u>Archer", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string page = c.page;
        EXPECT_EQ(LinkUnitNames(page, units), !c.linked.empty());
        EXPECT_EQ(page, c.linked.empty() ? c.page : c.linked);
        // A page linked once (a kept copy played back) is not linked again.
        const std::string once = page;
        EXPECT_FALSE(LinkUnitNames(page, units));
        EXPECT_EQ(page, once);
    }
}

// The address is the unit file's name as letters, digits and escapes: a file's markup never
// leaves the fragment.
TEST(UnitLinks, AddressesAreMadeFromTheFileNameAlone) {
    const std::vector<UnitRecord> units = testing::UnitsOf({{"Fire \"Giant\" &amp; Co", 9}});
    std::string page = "<a href=/encyclopedia/u>Fire \"Giant\" &amp; Co</a>";
    ASSERT_TRUE(LinkUnitNames(page, units));
    EXPECT_NE(page.find("UnitsTable.html#u-Fire_20_22Giant_22_20_26amp_3B_20Co\""),
              std::string::npos);
}

// The recruiting fixture: each of its three offers is linked.
TEST(UnitLinks, TheRecruitingPageLinksEachOffer) {
    const std::vector<UnitRecord> units =
        testing::UnitsOf({{"Pikeman", 35}, {"Archer", 45}, {"Knight", 220}});
    std::string page = testing::Fixture("pages/fixtures/swords.html");
    ASSERT_TRUE(LinkUnitNames(page, units));
    for (const char* unit : {"Pikeman", "Archer", "Knight"}) {
        EXPECT_NE(page.find(Link(unit)), std::string::npos) << unit;
    }
}

}  // namespace
}  // namespace brannoc
