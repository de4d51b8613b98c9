/*
 * Exercises the demo game server end to end over loopback. One test starts, stops and restarts its
 * own DemoGame to check port handling; the rest share the one game that the DemoServerTest fixture
 * starts per suite, and ask it with the Host header a browser would send. They cover dispatch on
 * host and path, the home page and its style sheet, the placeholder answer for scripts outside the
 * demo, the login form and its POST, and the chronicle links. The last test checks, without a
 * server, how the Blitz mage's turns change over time through MageAfter.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "demo/demo_mages.h"
#include "demo_server_fixture.h"
#include "page_readers.h"

namespace brannoc::demo::testing {
namespace {

// Start with no argument takes a free port and returns it, and port() reads 0 both before Start
// and after Stop.
TEST(DemoGameLifecycle, ServesOnAFreePortUntilStopped) {
    DemoGame game;
    EXPECT_EQ(game.port(), 0);
    const int port = game.Start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(game.port(), port);
    // The game domain is the bare "localhost:PORT"; server hosts are formed by putting a label in
    // front of it.
    EXPECT_EQ(game.GameDomain(), "localhost:" + std::to_string(port));

    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/", {{"Host", "www." + game.GameDomain()}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    // A port that is taken is reported, not silently replaced.
    DemoGame second;
    // A second game asked for the same port must throw std::runtime_error and leave its own port()
    // at 0.
    EXPECT_THROW(second.Start(port), std::runtime_error);
    EXPECT_EQ(second.port(), 0);

    game.Stop();
    EXPECT_EQ(game.port(), 0);
    // After Stop the client gets no answer at all, so the Result converts to false.
    EXPECT_FALSE(client.Get("/", {{"Host", "www.localhost"}}));

    // The same port serves again after a restart.
    EXPECT_EQ(game.Start(port), port);
    // Only that some answer comes back is checked, not its status.
    EXPECT_TRUE(client.Get("/", {{"Host", "www.localhost"}}));
}

class DemoHosts : public DemoServerTest {};

TEST_F(DemoHosts, DispatchesOnTheHostHeader) {
    struct Case {
        std::string host;
        std::string path;
        int status;
        std::string shows;
    };
    // The www host and the bare domain serve the home page and the style sheet; each server host
    // serves only its .cgi pages. Any other host, a nested or suffixed script path, or a home path
    // asked on a server host must answer 404.
    const Case cases[] = {
        {"www", "/", 200, "Choose a server"},
        {"", "/", 200, "Choose a server"},
        {"www", "/images/mainmenu.css", 200, "a.linkToPage"},
        {"guild", "/cgi-bin/mainmenu.cgi", 200, ">Dornwick (#347)<"},
        {"blitz", "/cgi-bin/mainmenu.cgi", 200, ">Vessa (#12)<"},
        {"app", "/cgi-bin/mainmenu.cgi", 200, ">Tamsin (#5)<"},
        {"guild", "/cgi-bin/report.cgi", 200, "Status Report of Dornwick (#347)"},
        {"app", "/cgi-bin/report.cgi", 200, "Status Report of Tamsin (#5)"},
        {"www", "/cgi-bin/mainmenu.cgi", 404, ""},
        {"www", "/images/missing.gif", 404, ""},
        {"guild", "/", 404, ""},
        {"guild", "/images/mainmenu.css", 404, ""},
        {"guild", "/cgi-bin/nosuch.cgi", 404, ""},
        {"guild", "/cgi-bin/sub/mainmenu.cgi", 404, ""},
        {"guild", "/cgi-bin/mainmenu.cgi.bak", 404, ""},
        {"elsewhere", "/", 404, ""},
        {"elsewhere", "/cgi-bin/mainmenu.cgi", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host(c.host) + c.path);
        const httplib::Result answer = Get(c.host, c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // For the 404 rows "shows" is empty, and find("") returns 0 rather than npos, so those
        // rows pass on the status check alone.
        EXPECT_NE(answer->body.find(c.shows), std::string::npos);
    }
}

TEST_F(DemoHosts, HomePageLinksToTheThreeLoginPages) {
    const std::string home = Page("www", "/");
    for (const char* key : {"app", "blitz", "guild"}) {
        EXPECT_NE(home.find("http://" + std::string(key) + "." + Domain() + "/cgi-bin/login.pl"),
                  std::string::npos)
            << key;
    }
    // Every page asks the home host for the style sheet, as the companion's header does.
    EXPECT_NE(home.find("href=\"http://www." + Domain() + "/images/mainmenu.css\""),
              std::string::npos);
    const httplib::Result sheet = Get("www", "/images/mainmenu.css");
    ASSERT_TRUE(sheet);
    // The sheet must be sent as text/css.
    EXPECT_EQ(sheet->get_header_value("Content-Type"), "text/css");
}

// Page requires status 200, so these scripts must answer with an ordinary page rather than 404.
TEST_F(DemoHosts, ScriptsOutsideTheDemoAnswerWithAPlainPage) {
    for (const char* script : {"usemagic.cgi", "build.cgi", "disband.cgi", "rank.cgi?mode=target30",
                               "mana.cgi", "war.cgi", "ally.cgi"}) {
        SCOPED_TRACE(script);
        const std::string page = Page("blitz", std::string("/cgi-bin/") + script);
        EXPECT_NE(page.find("not yet in the demo"), std::string::npos);
    }
}

TEST_F(DemoHosts, LoginFormIsFilledByTheMageNameAndPasswordMarkers) {
    const std::string html = Page("guild", "/cgi-bin/login.pl");
    const std::string page = CompanionPageText(html, Domain());
    // The marker "guild." + Domain() leads FindLoginFillPoints to this server's form on the page.
    const LoginFillPoints points = FindLoginFillPoints(page, "guild." + Domain());
    const Pos nameInput = FindLast(page, "<input", points.nameValueAt);
    // nameValueAt sits on the ">" that closes the name input, so adding 1 takes in that ">".
    EXPECT_EQ(Between(page, nameInput, points.nameValueAt + 1),
              "<input name=mage size=20 maxlength=30>");
    // passwordValueAt sits on the closing quote of value="", so adding 1 ends the text on that
    // quote.
    EXPECT_EQ(
        Between(page, FindLast(page, "<input", points.passwordValueAt), points.passwordValueAt + 1),
        "<input type=password name=password size=20 value=\"\"");
    EXPECT_NE(Find(page, "action=\"http://guild." + Domain() + "/cgi-bin/login.pl\""), 0);
}

TEST_F(DemoHosts, LoginPostSetsACookieAndRedirectsToTheMainMenu) {
    // The demo mage's name and password for blitz must be answered with 302 to that server's main
    // menu.
    const httplib::Result answer =
        Post("blitz", "/cgi-bin/login.pl", {{"mage", "Vessa"}, {"password", "vessa-demo"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 302);
    EXPECT_EQ(answer->get_header_value("Location"),
              "http://blitz." + Domain() + "/cgi-bin/mainmenu.cgi");
    // rfind with position 0 only matches at the start, so the cookie must begin with
    // "demo_session=blitz;".
    EXPECT_EQ(answer->get_header_value("Set-Cookie").rfind("demo_session=blitz;", 0), 0u);
}

TEST_F(DemoHosts, LoginRefusesAnyoneButTheDemoMage) {
    // Wrong password, a mage from another server and empty fields must all be refused in the same
    // way.
    for (const auto& [mage, password] :
         {std::pair{"Vessa", "wrong"}, std::pair{"Dornwick", "dornwick-demo"}, std::pair{"", ""}}) {
        SCOPED_TRACE(mage);
        const httplib::Result answer =
            Post("blitz", "/cgi-bin/login.pl", {{"mage", mage}, {"password", password}});
        ASSERT_TRUE(answer);
        // A refusal is a 200 page holding the error, a fresh empty password field and no cookie.
        EXPECT_EQ(answer->status, 200);
        EXPECT_NE(answer->body.find("Wrong mage name or password."), std::string::npos);
        EXPECT_NE(answer->body.find("<input type=password name=password size=20 value=\"\">"),
                  std::string::npos);
        EXPECT_TRUE(answer->get_header_value("Set-Cookie").empty());
    }
    // The guild login page names the demo mage and its password.
    EXPECT_NE(Page("guild", "/cgi-bin/login.pl")
                  .find("mage here is Dornwick with the password dornwick-demo"),
              std::string::npos);
}

TEST_F(DemoHosts, ChronicleAnswersTheBoxLinks) {
    const std::string own = Page("guild", "/cgi-bin/newsresult.cgi?from=1&during=1&number=347");
    EXPECT_NE(own.find("the last 1 hour, mage #347"), std::string::npos);
    // Mage #347 asking for the last hour must see its own news line.
    EXPECT_NE(own.find("Dornwick (#347) cast Fireball on Karth (#211)."), std::string::npos);

    // Any other mage number gets the "no news" text and none of #347's lines.
    const std::string other = Page("guild", "/cgi-bin/newsresult.cgi?from=72&during=72&number=9");
    EXPECT_NE(other.find("No news of this mage."), std::string::npos);
    EXPECT_EQ(other.find("Dornwick (#347) cast"), std::string::npos);

    // Without a number the chronicle shows world news for the asked span, with "hours" in the
    // plural for 24.
    const std::string world = Page("blitz", "/cgi-bin/newsresult.cgi?from=24&during=24");
    EXPECT_NE(world.find("the last 24 hours<"), std::string::npos);
    EXPECT_NE(world.find("Vessa (#12) pillaged"), std::string::npos);
}

// The Blitz mage's turns fill while the demo runs, so that its turns-full notification comes
// within minutes; the other mages' turns stay as they are.
TEST(DemoTurns, TheBlitzMageFillsItsTurnsFiveMinutesIntoTheDemo) {
    using std::chrono::seconds;
    // Blitz stays at 199 turns through 299 s and shows 200 from 300 s on; guild and app keep 57
    // and 23 even a day later.
    const struct {
        const char* server;
        seconds sinceStart;
        int turnsLeft;
    } cases[] = {
        {"blitz", seconds(0), 199},     {"blitz", seconds(299), 199},  {"blitz", seconds(300), 200},
        {"blitz", seconds(86400), 200}, {"guild", seconds(86400), 57}, {"app", seconds(86400), 23},
    };
    for (const auto& c : cases) {
        // MageOnServer returns nullptr for an unknown key, so the pointer is checked before use.
        const DemoMage* mage = MageOnServer(c.server);
        ASSERT_NE(mage, nullptr) << c.server;
        EXPECT_EQ(MageAfter(*mage, c.sinceStart).turnsLeft, c.turnsLeft)
            << c.server << " after " << c.sinceStart.count() << " s";
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
