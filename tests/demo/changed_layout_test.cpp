// The demo's changed layout: the pages of a new version of the game, with the labels of two
// features renamed and every other page as before.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "demo/demo_game.h"
#include "demo/game_routes.h"

namespace brannoc::demo {
namespace {

std::string Page(const std::string& script, bool changedLayout) {
    const DemoRequest request{"GET", "guild.localhost:8080", "/cgi-bin/" + script, {}};
    return Respond(request, "localhost:8080", {}, changedLayout).body;
}

TEST(ChangedLayout, RenamesOnlyTheReportsFortressAndTheHeroPagesSkills) {
    const std::string report = Page("report.cgi", true);
    EXPECT_EQ(report.find("Fortress"), std::string::npos);
    EXPECT_NE(report.find("<td class=label>Forts</td>"), std::string::npos);
    const std::string heroes = Page("hero.cgi", true);
    EXPECT_EQ(heroes.find("<td class=label>Skills</td>"), std::string::npos);
    EXPECT_NE(heroes.find("<td class=label>Talents</td>"), std::string::npos);
    for (const char* same : {"mainmenu.cgi", "swords.cgi", "spawning.cgi", "useitem.cgi",
                             "sellitem.cgi", "siege.cgi", "login.pl"}) {
        EXPECT_EQ(Page(same, true), Page(same, false)) << same;
    }
}

TEST(ChangedLayout, TheServerServesItWhenSwitchedOn) {
    DemoGame game;
    game.SetChangedLayout(true);
    game.Start();
    httplib::Client client("127.0.0.1", game.port());
    const auto answer = client.Get("/cgi-bin/report.cgi", {{"Host", "guild." + game.GameDomain()}});
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body.find("<td class=label>Forts</td>"), std::string::npos);
}

}  // namespace
}  // namespace brannoc::demo
