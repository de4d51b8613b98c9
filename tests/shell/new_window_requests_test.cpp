/*
 * These tests check which addresses count as game hosts and what OpenNewWindow does with each kind
 * of address a page asks to open. IsGameAddress is tried against a table of addresses and domains.
 * A TestSession built for the game domain then shows the outcomes of OpenNewWindow. A game address
 * loads in the program's own browser whether or not the player clicked. Another web address goes
 * to the desktop shell only on a click. Empty and non-web addresses are refused. Each outcome is
 * reported in the window's status line, and when the desktop can't open an address, that address
 * is put on the clipboard.
 */
#include "shell/new_window_requests.h"

#include <gtest/gtest.h>

#include "common/test_session.h"
#include "shell/game_host.h"
#include "text/failure.h"

namespace brannoc {
namespace {

TEST(GameAddressTest, OnlyTheGameDomainAndTheNamesUnderItAreGameHosts) {
    const struct {
        const char* address;
        const char* domain;
        bool game;
    } cases[] = {
        {"http://guild.quorvel-game.net/cgi-bin/report.cgi", "quorvel-game.net", true},
        {"https://WWW.Quorvel-Game.NET/", "quorvel-game.net", true},
        {"http://quorvel-game.net", "quorvel-game.net", true},
        {"http://guild.quorvel-game.net./x", "quorvel-game.net", true},
        {"http://guild.quorvel-game.net:80/x", "quorvel-game.net", true},
        {"https://guild.quorvel-game.net:443/x", "quorvel-game.net", true},
        {"http://guild.quorvel-game.net:8080/x", "quorvel-game.net", false},
        {"http://guild.localhost:8123/cgi-bin/x", "localhost:8123", true},
        {"http://guild.localhost:8124/cgi-bin/x", "localhost:8123", false},
        {"http://guild.localhost/cgi-bin/x", "localhost:8123", false},
        {"http://evilquorvel-game.net/", "quorvel-game.net", false},
        {"http://quorvel-game.net.evil.org/", "quorvel-game.net", false},
        {"http://guild.quorvel-game.net@evil.org/", "quorvel-game.net", false},
        {"http://evil.org@guild.quorvel-game.net/", "quorvel-game.net", true},
        {"http://evil.org\\@guild.quorvel-game.net/", "quorvel-game.net", false},
        {"http://evil.org%2f.quorvel-game.net/", "quorvel-game.net", false},
        {"http://a..quorvel-game.net/", "quorvel-game.net", false},
        {"http://.quorvel-game.net/", "quorvel-game.net", false},
        {"ftp://guild.quorvel-game.net/", "quorvel-game.net", false},
        {"javascript:'http://guild.quorvel-game.net/'", "quorvel-game.net", false},
        {"file:///guild.quorvel-game.net/", "quorvel-game.net", false},
        {"guild.quorvel-game.net", "quorvel-game.net", false},
        {"http://guild.quorvel-game.net/", "", false},
        {"http:///", "quorvel-game.net", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsGameAddress(c.address, c.domain), c.game) << c.address << " / " << c.domain;
    }
}

class NewWindowsTest : public ::testing::Test {
  protected:
    // The session is built with the game domain, so the game hosts in the tests below are the ones
    // that open in the program.
    NewWindowsTest() : test("quorvel-game.net") {}
    testing::TestSession test;
};

TEST_F(NewWindowsTest, AGamePageOpensInTheWindowAndTheStatusLineSaysSo) {
    // A game page opens in the window whether or not the player asked for it.
    for (const bool asked : {true, false}) {
        OpenNewWindow(test.session, "http://guild.quorvel-game.net/cgi-bin/report.cgi", asked);
        ASSERT_FALSE(test.browser.navigations.empty());
        EXPECT_EQ(test.browser.navigations.back(),
                  "http://guild.quorvel-game.net/cgi-bin/report.cgi");
        EXPECT_NE(test.window.status.find("opened here"), std::string::npos) << test.window.status;
    }
    // No game page reaches the desktop shell.
    EXPECT_TRUE(test.shell.openedAddresses.empty());
}

TEST_F(NewWindowsTest, AnotherHostGoesToTheDesktopOnlyOnThePlayersClick) {
    const std::size_t shown = test.browser.navigations.size();
    OpenNewWindow(test.session, "https://help.example.org/page", true);
    EXPECT_EQ(test.shell.openedAddresses,
              std::vector<std::string>{"https://help.example.org/page"});
    EXPECT_EQ(test.window.status, "Opened in your browser: https://help.example.org/page");

    // An address opened without the player's click is refused and the status line says so. The
    // shell list keeps its single entry and the browser records nothing new.
    OpenNewWindow(test.session, "https://ads.example.org/", false);
    EXPECT_EQ(test.shell.openedAddresses.size(), 1u);
    EXPECT_NE(test.window.status.find("without your click; it was not opened"), std::string::npos)
        << test.window.status;
    EXPECT_EQ(test.browser.navigations.size(), shown);
}

TEST_F(NewWindowsTest, WhatIsNotOpenedIsSaidInTheStatusLine) {
    const std::size_t shown = test.browser.navigations.size();
    // Each case pairs a refused address with the text the status line must contain. The
    // 5000-character data address checks that a long address is cut short, leaving "...," and a
    // status under 400 characters.
    const struct {
        std::string address;
        std::string said;
    } cases[] = {
        {"", "empty new window"},
        {"about:blank", "empty new window"},
        {"file:///etc/passwd", "file:///etc/passwd, which is no web address"},
        {"javascript:alert(1)", "no web address"},
        {"data:text/html," + std::string(5000, 'x'), "...,"},
    };
    for (const auto& c : cases) {
        OpenNewWindow(test.session, c.address, true);
        EXPECT_NE(test.window.status.find(c.said), std::string::npos) << test.window.status;
        EXPECT_LT(test.window.status.size(), 400u);
    }
    // No refused address reaches the shell or the browser.
    EXPECT_TRUE(test.shell.openedAddresses.empty());
    EXPECT_EQ(test.browser.navigations.size(), shown);
}

// The desktop without a browser: the address is kept for the player to paste.
TEST_F(NewWindowsTest, WhenTheDesktopCantOpenItTheAddressGoesToTheClipboard) {
    // This makes the recording shell fail to open addresses, which sends OpenNewWindow down its
    // fallback path.
    test.shell.addressesFail = true;
    OpenNewWindow(test.session, "https://help.example.org/", true);
    EXPECT_EQ(test.shell.clipboard, "https://help.example.org/");
    EXPECT_NE(test.window.status.find("the address is on the clipboard"), std::string::npos)
        << test.window.status;
}

}  // namespace
}  // namespace brannoc
