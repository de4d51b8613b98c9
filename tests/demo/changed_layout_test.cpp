// The demo's changed layout: the pages of a new version of the game, with the labels of two
// features that fail quietly renamed, and every other page (the main menu's and the status
// report's among them, whose failures show a box) as before.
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

TEST(ChangedLayout, RenamesOnlyTheRecruitingPagesBidAndTheHeroPagesSkills) {
    for (const char* recruiting : {"swords.cgi", "spawning.cgi"}) {
        const std::string page = Page(recruiting, true);
        EXPECT_EQ(page.find("Your Bid"), std::string::npos) << recruiting;
        EXPECT_NE(page.find("<th>Your Offer</th>"), std::string::npos) << recruiting;
    }
    const std::string heroes = Page("hero.cgi", true);
    EXPECT_EQ(heroes.find("<td class=label>Skills</td>"), std::string::npos);
    EXPECT_NE(heroes.find("<td class=label>Talents</td>"), std::string::npos);
    for (const char* same :
         {"mainmenu.cgi", "report.cgi", "useitem.cgi", "sellitem.cgi", "siege.cgi", "login.pl"}) {
        EXPECT_EQ(Page(same, true), Page(same, false)) << same;
    }
}

TEST(ChangedLayout, TheServerServesItWhenSwitchedOn) {
    DemoGame game;
    game.SetChangedLayout(true);
    game.Start();
    httplib::Client client("127.0.0.1", game.port());
    const auto answer = client.Get("/cgi-bin/swords.cgi", {{"Host", "guild." + game.GameDomain()}});
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body.find("<th>Your Offer</th>"), std::string::npos);
}

}  // namespace
}  // namespace brannoc::demo
