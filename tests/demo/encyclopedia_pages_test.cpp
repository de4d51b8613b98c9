// The demo's encyclopedia read by the encyclopedia commands: what they write must be the demo's
// own data again, so that the demo keeps working after "Get Units".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/temp_folder.h"
#include "demo/encyclopedia_data.h"
#include "demo/game_routes.h"
#include "encyclopedia/download_section.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "encyclopedia/unit_database.h"

namespace brannoc {
namespace {

// Requests go straight to the routes, so any fixed domain does; no port is opened.
constexpr const char* kDomain = "localhost:8080";

// Asks the demo game's routes directly, as the real client would over HTTP.
class DemoRoutesClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override {
        const std::string prefix = "http://";
        const std::size_t slash = address.find('/', prefix.size());
        demo::DemoRequest request;
        request.method = "GET";
        request.host = address.substr(prefix.size(), slash - prefix.size());
        request.path = address.substr(slash);
        // Counts each Get call made through this client.
        ++requests;
        return demo::Respond(request, kDomain).body;
    }
    int requests = 0;
};

class DemoEncyclopedia : public ::testing::Test {
  protected:
    // Builds the encyclopedia context from the fixture's session folder, dialogs, events, window
    // and this in-process client, then downloads one section.
    bool Download(const SectionSettings& settings) {
        return DownloadSection(EncyclopediaContext{baseUrl, t.session.ProgramFolder, http,
                                                   t.dialogs, t.events, window},
                               settings);
    }
    // Reads a file that a download wrote into the fixture's data folder.
    std::string File(const std::string& name) const {
        return testing::ReadWholeFile(t.dataFolder() + name);
    }

    testing::CoreFixture t;
    DemoRoutesClient http;
    MemoryWindowView window;
    // Every section is fetched from the guild host's /encyclopedia/ folder.
    std::string baseUrl = std::string("http://guild.") + kDomain + "/encyclopedia/";
};

// Each unit file written must equal the demo's own data file byte for byte, and loading the files
// back must give 30 units with no messages.
TEST_F(DemoEncyclopedia, GetUnitsRebuildsTheDemosUnitFiles) {
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_TRUE(t.dialogs.messages.empty());
    for (const char* fileName : UnitFileNames) {
        EXPECT_EQ(File(fileName), testing::Fixture(std::string("../demo/data/") + fileName))
            << fileName;
    }
    LoadUnits(t.unitLoad());
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(t.session.Units.size(), 30u);
}

TEST_F(DemoEncyclopedia, EverySectionGivesItsFilesAndTables) {
    ASSERT_TRUE(Download(SpellSection()));
    std::vector<SpellRow> spells;
    // Loading the spell file must give exactly the ten demo spells, the first with all nine fields
    // as listed.
    LoadSpells({spells, t.session.ProgramFolder, t.dialogs, t.events});
    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(spells.size(), 10u);
    EXPECT_EQ(spells[0],
              (SpellRow{"Holy Light", "Heals the wounded of your army after each battle.",
                        "Ascendant", "Apprentice", "Self", "120", "1", "4,000", "10"}));

    ASSERT_TRUE(Download(BuildingSection()));
    std::vector<BuildingRow> buildings;
    LoadBuildings({buildings, t.session.ProgramFolder, t.dialogs, t.events});
    // The building table must hold as many rows as the demo serves, and the fourth must match
    // field for field.
    ASSERT_EQ(buildings.size(), demo::Buildings().size());
    EXPECT_EQ(buildings[3], (BuildingRow{"Mana Well", "Draws mana from deep under the land.", "0",
                                         "5,000 Gold", "10 Gold     2 M.P."}));

    ASSERT_TRUE(Download(ItemSection()));
    // The artifact file holds one quoted value per CRLF line: name, "Effect:", effect, "Value:",
    // value, then "END" to close each item.
    EXPECT_EQ(File("ArtifactItems.txt"),
              "\r\n\"Orb of Dawn\"\r\n\"Effect:\"\r\n\"Doubles the mana of one charge.\"\r\n"
              "\"Value:\"\r\n\"250,000\"\r\n\"END\"\r\n"
              "\"Crown of Ash\"\r\n\"Effect:\"\r\n\"Adds ten per cent to every attack.\"\r\n"
              "\"Value:\"\r\n\"400,000\"\r\n\"END\"\r\n");

    ASSERT_TRUE(Download(HeroSection()));
    const std::string warriors = File("WarriorHeros.txt");
    EXPECT_NE(warriors.find("\"Brom\"\r\n\"Captain of the guard\"\r\n\"Skill:\"\r\n"),
              std::string::npos)
        << warriors;
    EXPECT_NE(warriors.find("\"Cael\""), std::string::npos);
    // The text "All heroes" must not reach the warrior file.
    EXPECT_EQ(warriors.find("All heroes"), std::string::npos);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// All three server hosts serve the same encyclopedia page, and a page that does not exist answers
// 404.
TEST_F(DemoEncyclopedia, EveryServerHostServesItAndUnknownPagesAreNotFound) {
    for (const char* host : {"app", "blitz", "guild"}) {
        // The request is built as method, host, path, then an empty fourth member.
        demo::DemoRequest request{
            "GET", std::string(host) + "." + kDomain, "/encyclopedia/en_unit.html", {}};
        EXPECT_EQ(demo::Respond(request, kDomain).status, 200) << host;
    }
    demo::DemoRequest missing{
        "GET", std::string("guild.") + kDomain, "/encyclopedia/en_unit_nowhere.html", {}};
    EXPECT_EQ(demo::Respond(missing, kDomain).status, 404);
}

}  // namespace
}  // namespace brannoc
