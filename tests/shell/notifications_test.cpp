// The desktop notifications the session asks for: the turns-full notification follows the
// status line's forecast, the attack notification the first archive of a defence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "common/test_units.h"
#include "encyclopedia/unit_database.h"
#include "shell/contexts.h"
#include "shell/navigation.h"
#include "shell/notifications.h"
#include "shell/page_pipeline.h"
#include "shell/program_settings.h"
#include "shell/window_commands.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kTurnsFull = "Dornwick (#347): turns are full";
constexpr const char* kAttacked = "Dornwick (#347) was attacked by Karth (#211)";
// The guild server fills 180 turns at ten minutes each; the main menu fixture has 57.
constexpr std::int64_t kFixtureSecondsToFull = (180 - 57) * 10 * 60;

class NotificationsTest : public ::testing::Test {
  protected:
    NotificationsTest() {
        testing::CopyDemoUnitFiles(t.dataFolder());
        LoadUnits(UnitLoadContextOf(t.session));
    }

    // The navigation to the game page and the page it loads.
    void Load(const std::string& page, const std::string& body,
              const std::string& server = kGuild) {
        const std::string address = server + page;
        bool cancel = false;
        BeforeNavigate2(t.session, address, cancel);
        t.browser.body = body;
        DocumentComplete(t.session, address);
    }
    // The main menu with this many turns stored.
    void LoadMainMenu(int turns) {
        std::string body = testing::Fixture("pages/fixtures/mainmenu.html");
        const std::string stored = "57 turn(s) available";
        body.replace(body.find(stored), stored.size(),
                     std::to_string(turns) + " turn(s) available");
        Load("mainmenu.cgi", body);
        ASSERT_EQ(t.session.CurrentMage.TurnsLeft, turns);
    }
    void LoadDefence(int battle = 57, const std::string& server = kGuild) {
        Load("viewbattle.cgi?b=" + std::to_string(battle),
             testing::Fixture("battle/fixtures/battle.html"), server);
    }
    // The texts the desktop shows now: each notification's, unless another took its place.
    std::vector<std::string> Showing() const {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < t.notifier.shown.size(); ++i) {
            if (std::find(t.notifier.replaced.begin(), t.notifier.replaced.end(), i) ==
                t.notifier.replaced.end()) {
                texts.push_back(t.notifier.shown[i].text);
            }
        }
        return texts;
    }
    void Switch(const char* key, const char* value) {
        std::string error;
        ASSERT_TRUE(SetProgramSetting(t.session.settings, key, value, error)) << error;
    }
    const RecordingNotifier::Scheduled* TurnsFull() const {
        const auto found = t.notifier.scheduled.find(kTurnsFullTag);
        return found == t.notifier.scheduled.end() ? nullptr : &found->second;
    }
    std::size_t DefenceFiles() const {
        const std::string folder = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/Defense";
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    testing::TestSession t;
};

TEST_F(NotificationsTest, AForecastAheadSchedulesOneTurnsFullAtItsMomentAndAClickOpensTheMainMenu) {
    const std::int64_t now = t.clock.Now();
    LoadMainMenu(57);
    ASSERT_NE(TurnsFull(), nullptr);
    EXPECT_EQ(TurnsFull()->notification.text, kTurnsFull);
    EXPECT_EQ(TurnsFull()->moment, now + kFixtureSecondsToFull);
    // The status line was made three times for the page, the forecast of its figures once.
    EXPECT_EQ(t.notifier.schedulings, 1);
    EXPECT_TRUE(t.notifier.shown.empty());

    // The same figures again, or an hour later on a page without them, change nothing: the
    // count of turns read an hour ago would only be carried an hour forward.
    LoadMainMenu(57);
    t.clock.Advance(3600);
    Load("hero.cgi", testing::Fixture("pages/fixtures/hero.html"));
    EXPECT_EQ(t.notifier.schedulings, 1);
    EXPECT_EQ(TurnsFull()->moment, now + kFixtureSecondsToFull);

    t.browser.navigations.clear();
    TurnsFull()->notification.clicked();
    ASSERT_EQ(t.browser.navigations.size(), 1u);
    EXPECT_EQ(t.browser.navigations[0], std::string(kGuild) + "mainmenu.cgi");
}

TEST_F(NotificationsTest, AChangedForecastReschedulesAndOnlyTheLatestStays) {
    LoadMainMenu(57);
    struct Step {
        std::int64_t wait;  // seconds since the step before
        int turns;
        std::int64_t secondsToFull;
    } steps[] = {
        {600, 58, (180 - 58) * 600},  // a turn more, ten minutes later
        {30, 40, (180 - 40) * 600},   // turns used
        {0, 179, 600},                // one turn to go
    };
    int schedulings = t.notifier.schedulings;
    for (const Step& step : steps) {
        t.clock.Advance(step.wait);
        LoadMainMenu(step.turns);
        ASSERT_NE(TurnsFull(), nullptr) << step.turns;
        EXPECT_EQ(TurnsFull()->moment, t.clock.Now() + step.secondsToFull) << step.turns;
        EXPECT_EQ(t.notifier.schedulings, ++schedulings) << step.turns;
        EXPECT_EQ(t.notifier.scheduled.size(), 1u);
    }
    EXPECT_TRUE(t.notifier.shown.empty());
}

TEST_F(NotificationsTest, TurnsFullAlreadyWhenTheForecastIsMadeGivesNone) {
    for (const int turns : {180, 200}) {
        LoadMainMenu(turns);
        EXPECT_EQ(TurnsFull(), nullptr) << turns;
    }
    EXPECT_EQ(t.notifier.schedulings, 0);

    // A forecast ahead, then the store fills: what was scheduled is withdrawn.
    LoadMainMenu(100);
    ASSERT_NE(TurnsFull(), nullptr);
    LoadMainMenu(180);
    EXPECT_EQ(TurnsFull(), nullptr);
    EXPECT_TRUE(t.notifier.shown.empty());
}

TEST_F(NotificationsTest, LeavingTheMageForAnotherServerWithdrawsItsTurnsFull) {
    LoadMainMenu(57);
    ASSERT_NE(TurnsFull(), nullptr);
    bool cancel = false;
    BeforeNavigate2(t.session, "http://blitz.quorvel-game.net/cgi-bin/mainmenu.cgi", cancel);
    EXPECT_TRUE(t.session.CurrentMage.Name.empty());
    EXPECT_EQ(TurnsFull(), nullptr);
}

TEST_F(NotificationsTest, TheTurnsFullSwitchOffGivesNoneAndTakesBackWhatWasScheduled) {
    Switch("TurnsFullNotification", "0");
    LoadMainMenu(57);
    EXPECT_EQ(TurnsFull(), nullptr);
    EXPECT_EQ(t.notifier.schedulings, 0);

    // Switched on in the settings, the forecast shown is scheduled at once; off, taken back.
    RecordingWindow window;
    window.settingsAnswer = t.session.settings;
    window.settingsAnswer->features.TurnsFullNotification = true;
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    ASSERT_NE(TurnsFull(), nullptr);
    EXPECT_EQ(TurnsFull()->notification.text, kTurnsFull);
    window.settingsAnswer->features.TurnsFullNotification = false;
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    EXPECT_EQ(TurnsFull(), nullptr);
}

TEST_F(NotificationsTest, TheFirstArchiveOfADefenceNotifiesOnceAndAClickOpensTheReport) {
    LoadMainMenu(57);
    LoadDefence();
    ASSERT_EQ(t.notifier.shown.size(), 1u);
    EXPECT_EQ(t.notifier.shown[0].text, kAttacked);
    EXPECT_EQ(DefenceFiles(), 1u);

    // A second view stores nothing and says nothing.
    t.clock.Advance(5);
    LoadDefence();
    EXPECT_EQ(t.notifier.shown.size(), 1u);
    EXPECT_EQ(DefenceFiles(), 1u);

    t.browser.navigations.clear();
    t.notifier.shown[0].clicked();
    ASSERT_EQ(t.browser.navigations.size(), 1u);
    EXPECT_EQ(t.browser.navigations[0], std::string(kGuild) + "viewbattle.cgi?b=57");
}

TEST_F(NotificationsTest, NoAttackNotificationWhenItsSwitchOrTheArchiveIsOff) {
    struct Case {
        const char* notification;
        const char* archive;
        std::size_t archived;
    } cases[] = {
        {"0", "1", 1},  // archived, not told
        {"1", "0", 0},  // not archived, so nothing to tell of
        {"0", "0", 0},
    };
    LoadMainMenu(57);
    const std::string mage = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    for (const Case& c : cases) {
        fs::remove_all(mage + "Defense");
        fs::remove(mage + "BCatalog.txt");
        fs::create_directories(mage + "Defense");
        Switch("AttackNotification", c.notification);
        Switch("BattleArchive", c.archive);
        LoadDefence();
        EXPECT_EQ(DefenceFiles(), c.archived) << c.notification << c.archive;
        EXPECT_TRUE(t.notifier.shown.empty()) << c.notification << c.archive;
    }
    // Archived while its notification was off, the report is known: no late news once on.
    Switch("AttackNotification", "0");
    Switch("BattleArchive", "1");
    LoadDefence();
    ASSERT_EQ(DefenceFiles(), 1u);
    Switch("AttackNotification", "1");
    LoadDefence();
    EXPECT_TRUE(t.notifier.shown.empty());
}

// Attacks on one mage within a minute of the first one told are one notification, shown in
// its place; a later attack, or one on the mage of another server, is told afresh.
TEST_F(NotificationsTest, AttacksWithinAMinuteAreToldAsOneAndALaterOneAfresh) {
    using Texts = std::vector<std::string>;
    const std::string twice = "2 new attacks on Dornwick (#347)";
    const std::string thrice = "3 new attacks on Dornwick (#347)";
    LoadMainMenu(57);
    LoadDefence(57);
    t.clock.Advance(20);
    LoadDefence(58);
    t.clock.Advance(39);  // 59 seconds after the first
    LoadDefence(59);
    EXPECT_EQ(Showing(), (Texts{thrice}));
    t.browser.navigations.clear();
    t.notifier.shown.back().clicked();
    EXPECT_EQ(t.browser.navigations, (Texts{std::string(kGuild) + "viewbattle.cgi?b=59"}));

    t.clock.Advance(120);
    LoadDefence(60);
    t.clock.Advance(1);
    LoadDefence(61);
    EXPECT_EQ(Showing(), (Texts{thrice, twice}));

    // The same mage on another server, within that minute: a notification of its own.
    const std::string apprentice = "http://app.quorvel-game.net/cgi-bin/";
    Load("mainmenu.cgi", testing::Fixture("pages/fixtures/mainmenu.html"), apprentice);
    LoadDefence(62, apprentice);
    EXPECT_EQ(Showing(), (Texts{thrice, twice, kAttacked}));
    EXPECT_EQ(t.notifier.shown.size(), 6u);  // each attack was told, in another's place or not
}

// The attacker's name as the report writes it is shown as the page shows it.
TEST_F(NotificationsTest, AnAttackersNameIsShownAsVisibleText) {
    const std::pair<std::string, std::string> cases[] = {
        {"<a href=\"http://evil.test/\">Karth</a>", "Karth"},
        {"Ka&amp;rth\n<img src=\"http://evil.test/i.png\">&#10;the Bold", "Ka&rth the Bold"},
        {std::string(200, 'K'), std::string(63, 'K') + "\xE2\x80\xA6"},
    };
    LoadMainMenu(57);
    int battle = 100;
    for (const auto& [name, shown] : cases) {
        std::string report = testing::Fixture("battle/fixtures/battle.html");
        const std::string invader = "<td class=mage>Karth (#211)";
        report.replace(report.find(invader), invader.size(), "<td class=mage>" + name + " (#211)");
        t.clock.Advance(kAttackNoticeSeconds);  // each one told afresh
        Load("viewbattle.cgi?b=" + std::to_string(++battle), report);
        ASSERT_FALSE(t.notifier.shown.empty()) << name;
        EXPECT_EQ(t.notifier.shown.back().text,
                  "Dornwick (#347) was attacked by " + shown + " (#211)");
    }
}

}  // namespace
}  // namespace brannoc
