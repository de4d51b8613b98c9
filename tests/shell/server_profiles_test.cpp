/*
 * Tests SelectServer, which loads a server's profile by key. The profile sets the window's back
 * colour, the turn figures, and CGI and encyclopedia addresses built from the key, and writes a
 * "Server: <key> " status line. An empty key changes nothing, and a key with no row keeps the
 * figures already there. Before switching, the WriteHistory hook records the mage being left; the
 * mage is then cleared and RecordsPath goes back to the root, except in playback.
 */
#include <gtest/gtest.h>

#include "common/test_session.h"
#include "shell/server_profiles.h"

namespace brannoc {
namespace {

TEST(ServerProfiles, EachServerGetsItsColourFiguresAndAddresses) {
    const struct {
        const char* key;
        std::tuple<int, int, int> colour;
        int maxTurns, minutes, heroXp;
    } rows[] = {
        {"guild", {135, 177, 202}, 180, 10, 8},
        {"blitz", {0, 128, 0}, 200, 5, 4},
        {"app", {128, 64, 0}, 150, 15, 16},
    };
    for (const auto& row : rows) {
        testing::TestSession t;
        // Each row starts from a fresh session, so no figure carries over from the row before.
        SelectServer(t.session, row.key);
        EXPECT_EQ(t.window.backColor, row.colour) << row.key;
        EXPECT_EQ(t.session.MaxTurns, row.maxTurns);
        EXPECT_EQ(t.session.MinutesPerTurn, row.minutes);
        EXPECT_EQ(t.session.HeroXpPerTurn, row.heroXp);
        EXPECT_EQ(t.session.CgiBaseUrl,
                  "http://" + std::string(row.key) + ".quorvel-game.net/cgi-bin/");
        EXPECT_EQ(t.session.EncyclopediaBaseUrl,
                  "http://" + std::string(row.key) + ".quorvel-game.net/encyclopedia/");
        EXPECT_TRUE(t.window.progStatus.starts_with("Server: " + std::string(row.key) + " "));
    }
}

TEST(ServerProfiles, AnEmptyKeyChangesNothing) {
    testing::TestSession t;
    t.session.CurrentMage.Name = "Kept";
    SelectServer(t.session, "");
    EXPECT_EQ(t.session.CurrentMage.Name, "Kept");
    // "lblProgStatus" is the label's text at start, so an empty key never refreshed the status
    // line.
    EXPECT_EQ(t.window.progStatus, "lblProgStatus");
}

TEST(ServerProfiles, SwitchingRecordsTheMageBeingLeftAndLeavesItsFolder) {
    testing::TestSession t;
    std::vector<std::string> written;
    // The hook is replaced so that it records which mage and folder it is called with, instead of
    // writing files.
    t.session.hooks.WriteHistory = [&written](SessionState& s) {
        written.push_back(s.CurrentMage.Name + "@" + s.RecordsPath);
    };
    SelectServer(t.session, "guild");
    // With no mage name set, the hook is not called.
    EXPECT_TRUE(written.empty());  // nobody to record yet
    t.session.CurrentMage.Name = "Dornwick";
    t.session.RecordsPath = "/r/guild/Dornwick(#347)/";
    SelectServer(t.session, "blitz");
    // The hook runs before the clearing, so it still sees the old mage and its folder.
    EXPECT_EQ(written, std::vector<std::string>{"Dornwick@/r/guild/Dornwick(#347)/"});
    EXPECT_EQ(t.session.CurrentMage, MageStatus{});
    // Pages of the new server can't land in the old mage's folder before their mage is known.
    EXPECT_EQ(t.session.RecordsPath, t.session.RecordsRoot());
    EXPECT_EQ(t.window.backColor, std::make_tuple(0, 128, 0));
    // Playing saved copies back keeps the played folder across the servers their links name.
    t.session.playbackMode = true;
    t.session.RecordsPath = "/r/guild/Dornwick(#347)/";
    SelectServer(t.session, "guild");
    EXPECT_EQ(t.session.RecordsPath, "/r/guild/Dornwick(#347)/");
}

TEST(ServerProfiles, KeysWithoutARowKeepTheProfile) {
    testing::TestSession t;
    SelectServer(t.session, "Debug");  // before any server: the start-up zeros stay
    EXPECT_EQ(t.session.MaxTurns, 0);
    // CgiBaseUrl and the encyclopedia address keep their start-up values.
    EXPECT_EQ(t.session.CgiBaseUrl, t.dataFolder() + "EveryPage/");
    EXPECT_EQ(t.session.EncyclopediaBaseUrl, "http://guild.quorvel-game.net/encyclopedia/");
    EXPECT_EQ(t.session.ServerKey, "Debug");

    SelectServer(t.session, "app");
    // Keys match case-sensitively, so "Guild" finds no row and the app colour and MaxTurns stay.
    // CgiBaseUrl is still rebuilt from the key as given.
    SelectServer(t.session, "Guild");
    EXPECT_EQ(t.window.backColor, std::make_tuple(128, 64, 0));
    EXPECT_EQ(t.session.MaxTurns, 150);
    EXPECT_EQ(t.session.CgiBaseUrl, "http://Guild.quorvel-game.net/cgi-bin/");
}

}  // namespace
}  // namespace brannoc
