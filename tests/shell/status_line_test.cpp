/*
 * Tests the window's status line, its title, and the forecast of when turns are full.
 * StatusLineText joins the server, the mage as Name(#Number), the forecast once a mage is known,
 * and RecordsPath, with five spaces between them. WindowTitle names the mage and the server's
 * label only once a name is set, and both show the name as visible text. TurnsFullForecast adds
 * the minutes of the missing turns to the clock, rounds down to ten minutes and labels the day.
 */
#include <gtest/gtest.h>

#include "common/test_session.h"
#include "shell/status_line.h"

namespace brannoc {
namespace {

// Before a mage is known there is no forecast: it would only name a time already past.
TEST(StatusLine, BeforeAnyServerOrMageThereIsNoForecast) {
    testing::TestSession t;
    // "none yet" stands for an unset server or mage, and no forecast appears.
    EXPECT_EQ(StatusLineText(t.session),
              "Server: none yet     Mage: none yet     " + t.dataFolder() + "MageRecords/");
    t.session.ServerKey = "guild";
    EXPECT_EQ(StatusLineText(t.session),
              "Server: guild     Mage: none yet     " + t.dataFolder() + "MageRecords/");
}

TEST(StatusLine, NamesServerMageAndRecords) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    t.session.MaxTurns = 180;
    t.session.MinutesPerTurn = 10;
    t.session.CurrentMage.Name = "Dornwick";
    t.session.CurrentMage.Number = 347;
    t.session.CurrentMage.TurnsLeft = 171;  // 90 minutes to go from 9:47
    t.session.RecordsPath = "/r/";
    // 9:47:30 plus 90 minutes is 11:17:30, which rounds down to 11:10.
    EXPECT_EQ(StatusLineText(t.session),
              "Server: guild     Mage: Dornwick(#347)     Turns Full: Today 11:10 AM     /r/");
}

TEST(WindowTitle, NamesTheMageAndServerOnceKnown) {
    const struct {
        const char* server;
        const char* mage;
        std::int16_t number;
        const char* expected;
    } cases[] = {
        {"", "", 0, "Brannoc"},
        {"guild", "", 0, "Brannoc"},
        {"guild", "Dornwick", 347, "Brannoc - Dornwick (#347), Guild Server"},
        {"blitz", "Karth", 211, "Brannoc - Karth (#211), Blitz Server"},
        {"app", "Brisk", 40, "Brannoc - Brisk (#40), Apprentice Server"},
    };
    for (const auto& c : cases) {
        testing::TestSession t;
        t.session.ServerKey = c.server;
        t.session.CurrentMage.Name = c.mage;
        t.session.CurrentMage.Number = c.number;
        // The title stays bare until the mage has a name, even when the server is set.
        EXPECT_EQ(WindowTitle(t.session), c.expected) << c.server << " " << c.mage;
    }
}

// The window shows a mage's name as the page does: the page's markup, line ends and excess
// never reach the title or the status line.
TEST(WindowTitle, AndTheStatusLineShowTheNameAsVisibleText) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    t.session.CurrentMage.Name = "<b>Dorn</b>&amp;wick\r\n<img src=\"http://evil.test/i\">";
    t.session.CurrentMage.Number = 347;
    t.session.RecordsPath = "/r/";
    // Tags are dropped, "&amp;" becomes "&", and the line break and the img tag leave nothing.
    EXPECT_EQ(WindowTitle(t.session), "Brannoc - Dorn&wick (#347), Guild Server");
    EXPECT_TRUE(StatusLineText(t.session).starts_with("Server: guild     Mage: Dorn&wick(#347) "))
        << StatusLineText(t.session);

    t.session.CurrentMage.Name = std::string(100, 'x');
    // A 100-character name is cut to 63 characters followed by one three-byte UTF-8 character.
    EXPECT_EQ(WindowTitle(t.session),
              "Brannoc - " + std::string(63, 'x') + "\xE2\x80\xA6 (#347), Guild Server");
}

TEST(TurnsFullForecast, DayLabelHourAndTenMinuteSteps) {
    const struct {
        int hour, minute;
        std::int16_t maxTurns, minutesPerTurn, turnsLeft;
        const char* expected;
    } cases[] = {
        {9, 47, 180, 10, 180, "Today 09:40 AM"},             // already full
        {9, 47, 180, 10, 0, "Tomorrow 03:40 PM"},            // 1800 minutes
        {23, 0, 180, 10, 0, "Day After Tomorrow 05:00 AM"},  // 30 hours
        {23, 58, 180, 1, 175, "Tomorrow 12:00 AM"},          // 5 minutes past midnight
        {12, 5, 150, 15, 150, "Today 12:00 PM"},
        {0, 30, 150, 15, 154, "11:30 PM"},  // past, yesterday: no label
        {10, 0, 200, 5, 0, "Tomorrow 02:40 AM"},
        {10, 0, 32767, 10, 0, "Data Missing-Load Status Page"},  // 16-bit product overflows
        {10, 0, -32768, 1, 1, "Data Missing-Load Status Page"},  // 16-bit difference overflows
    };
    for (const auto& c : cases) {
        testing::TestSession t;
        // The clock always sits 30 seconds past the minute, and the rounding down hides those
        // seconds.
        t.clock.SetLocal(2026, 12, 15, c.hour, c.minute, 30);
        t.session.MaxTurns = c.maxTurns;
        t.session.MinutesPerTurn = c.minutesPerTurn;
        t.session.CurrentMage.TurnsLeft = c.turnsLeft;
        // With 180 of 180 turns left nothing is added, and 9:47 rounds to 09:40. With 0 left at 10
        // minutes a turn, 1800 minutes are added, so 9:47:30 becomes 15:47:30 the next day, or
        // 03:40 PM. At 23:58:30, 5 one-minute turns reach 00:03:30, which rounds to 12:00 AM. 154
        // left of 150 gives minus 60 minutes, 23:30 the day before, with no label. 32767 times 10,
        // or -32768 minus 1, does not fit in 16 bits.
        EXPECT_EQ(TurnsFullForecast(t.session), c.expected)
            << c.hour << ":" << c.minute << " " << c.turnsLeft;
    }
}

TEST(TurnsFullForecast, ComparesOnlyTheDayOfTheMonth) {
    testing::TestSession t;
    t.clock.SetLocal(2026, 1, 31, 20, 0, 0);  // the next day is February 1st
    t.session.MaxTurns = 100;
    t.session.MinutesPerTurn = 10;
    // 20:00 plus 100 turns of 10 minutes is 1000 minutes later, 12:40 PM the next day, which is
    // labelled Tomorrow across the change of month.
    EXPECT_EQ(TurnsFullForecast(t.session), "Tomorrow 12:40 PM");
}

}  // namespace
}  // namespace brannoc
