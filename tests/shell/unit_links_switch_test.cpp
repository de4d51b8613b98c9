// The unit links: on, the pages that name units link them to the units page (written when
// missing); off, those pages are exactly as the other steps leave them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_session.h"
#include "common/test_units.h"
#include "encyclopedia/encyclopedia_pages.h"
#include "encyclopedia/unit_database.h"
#include "shell/contexts.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "text/text_edit.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

class UnitLinksSwitch : public ::testing::Test {
  protected:
    UnitLinksSwitch() {
        testing::CopyDemoUnitFiles(t.dataFolder());
        LoadUnits(UnitLoadContextOf(t.session));
        t.session.settings.features.UnitLinks = true;
        Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    }
    std::string Load(const std::string& page, const std::string& fixture) {
        const std::string address = kGuild + page;
        bool cancel = false;
        BeforeNavigate2(t.session, address, cancel);
        t.browser.body = testing::Fixture(fixture);
        DocumentComplete(t.session, address);
        return t.browser.body;
    }

    testing::TestSession t;
};

// The written page with every inserted link taken out.
std::string WithoutLinks(std::string page) {
    for (std::size_t at = page.find("<sup><a href=\"brannoc://"); at != std::string::npos;
         at = page.find("<sup><a href=\"brannoc://")) {
        page.erase(at, page.find("</sup>", at) + 6 - at);
    }
    return page;
}

TEST_F(UnitLinksSwitch, PagesNamingUnitsLinkThemOnlyWhileOn) {
    struct Case {
        const char* page;
        const char* fixture;
        const char* unit;  // a unit the page names
    };
    const Case cases[] = {
        {"swords.cgi", "pages/fixtures/swords.html", "Pikeman"},
        {"report.cgi", "pages/fixtures/report.html", "Pikeman"},
        {"viewbattle.cgi?b=57", "battle/fixtures/battle.html", "Archer"},
    };
    const std::string unitsPage = t.dataFolder() + "UnitsTable.html";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        t.session.settings.features.UnitLinks = true;
        fs::remove(unitsPage);
        const std::string on = Load(c.page, c.fixture);
        EXPECT_NE(on.find("href=\"" + UnitRowAddress(c.unit) + "\""), std::string::npos);
        // The row each link names is on the page, written for the first link.
        ASSERT_TRUE(fs::exists(unitsPage));
        EXPECT_NE(testing::ReadWholeFile(unitsPage).find(
                      "id=\"" +
                      UnitRowAddress(c.unit).substr(UnitRowAddress(c.unit).find('#') + 1) + "\""),
                  std::string::npos);

        t.session.settings.features.UnitLinks = false;
        fs::remove(unitsPage);
        const std::string off = Load(c.page, c.fixture);
        EXPECT_EQ(off.find("brannoc://"), std::string::npos);
        EXPECT_EQ(off, WithoutLinks(on));
        EXPECT_FALSE(fs::exists(unitsPage));
    }
}

// Without the unit files nothing is linked, and no page is written for links.
TEST_F(UnitLinksSwitch, NothingIsLinkedWithoutTheUnitFiles) {
    t.session.unitFiles.filesMissing = true;
    const std::string page = Load("swords.cgi", "pages/fixtures/swords.html");
    EXPECT_EQ(page.find("brannoc://"), std::string::npos);
    EXPECT_FALSE(fs::exists(t.dataFolder() + "UnitsTable.html"));
}

}  // namespace
}  // namespace brannoc
