// Each enrichment's switch: off, its page stays as the game sent it and nothing is written
// for it, while the figures the page carries are still read and the other steps go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "common/test_units.h"
#include "encyclopedia/unit_database.h"
#include "shell/contexts.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/program_settings.h"
#include "shell/window_commands.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Game pages are loaded from this base followed by the page name.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

// A missing folder counts as empty; only the folder's direct entries are counted.
std::size_t FileCount(const std::string& folder) {
    if (!fs::is_directory(folder)) {
        return 0;
    }
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class FeatureSwitchesTest : public ::testing::Test {
  protected:
    FeatureSwitchesTest() {
        // Demo unit files are copied and loaded, so the pages that name units have records to work
        // with.
        testing::CopyDemoUnitFiles(t.dataFolder());
        LoadUnits(UnitLoadContextOf(t.session));
        // This is the records folder of the main-menu fixture's mage; each page's copy and the
        // battle archive go below it.
        mage = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
        // The unit links change the same pages: their switch has tests of its own.
        t.session.settings.features.UnitLinks = false;
    }

    // The navigation to the game page and the page it loads; returns the page as loaded.
    std::string Load(const std::string& page, const std::string& fixture) {
        const std::string address = kGuild + page;
        bool cancel = false;
        // The steps follow the browser: navigation first, then the body, then completion, which
        // edits t.browser.body.
        BeforeNavigate2(t.session, address, cancel);
        t.browser.body = testing::Fixture(fixture);
        // Kept before DocumentComplete edits the body, so callers can compare what was sent with
        // what is shown.
        const std::string sent = t.browser.body;
        DocumentComplete(t.session, address);
        return sent;
    }
    void Switch(const char* key, const char* value) {
        std::string error;
        // An unknown key or value stops the test and shows the setting's error.
        ASSERT_TRUE(SetProgramSetting(t.session.settings, key, value, error)) << error;
    }

    testing::TestSession t;
    std::string mage;
};

struct PageCase {
    const char* key;
    const char* page;
    const char* fixture;
    const char* copy;  // the page's copy in "EveryPage"
};

// RecruitingNotes and ItemShares each cover two pages. The copy's name drops the "?" from the
// battle address.
constexpr PageCase kPageCases[] = {
    {"MainMenuBox", "mainmenu.cgi", "pages/fixtures/mainmenu.html", "mainmenu.cgi.htm"},
    {"StatusReportBreakdown", "report.cgi", "pages/fixtures/report.html", "report.cgi.htm"},
    {"RecruitingNotes", "swords.cgi", "pages/fixtures/swords.html", "swords.cgi.htm"},
    {"RecruitingNotes", "spawning.cgi", "pages/fixtures/swords.html", "spawning.cgi.htm"},
    {"HeroForecast", "hero.cgi", "pages/fixtures/hero.html", "hero.cgi.htm"},
    {"ItemShares", "useitem.cgi", "pages/fixtures/useitem.html", "useitem.cgi.htm"},
    {"ItemShares", "sellitem.cgi", "pages/fixtures/sellitem.html", "sellitem.cgi.htm"},
    {"BattleAnnotations", "viewbattle.cgi?b=57", "battle/fixtures/battle.html",
     "viewbattle.cgib=57.htm"},
};

TEST_F(FeatureSwitchesTest, EachPageIsChangedWhenOnAndLeftAsSentWhenOff) {
    // The main menu is loaded first, so the mage and its records folder are known to the later
    // pages.
    Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    ASSERT_EQ(t.session.CurrentMage.Name, "Dornwick");
    for (const PageCase& c : kPageCases) {
        Switch(c.key, "1");
        EXPECT_NE(t.browser.body, Load(c.page, c.fixture)) << c.key << " on, " << c.page;
        Switch(c.key, "0");
        // The copy from the switched-on load is removed, so the check below reads the one the
        // switched-off load wrote.
        fs::remove(mage + "EveryPage/" + c.copy);
        const std::string sent = Load(c.page, c.fixture);
        EXPECT_EQ(t.browser.body, sent) << c.key << " off, " << c.page;
        // The copy is a feature of its own and goes on.
        EXPECT_EQ(testing::ReadWholeFile(mage + "EveryPage/" + c.copy),
                  t.session.CssHeader + sent + "\r\n")
            << c.page;
        // Switched on again, so each later case runs with every page switch on except its own.
        Switch(c.key, "1");
    }
    // None of these loads wrote an error file.
    EXPECT_FALSE(fs::exists(mage + "Error.txt"));
}

TEST_F(FeatureSwitchesTest, PagesThatCarryFiguresAreStillReadWhenTheirFeatureIsOff) {
    Switch("MainMenuBox", "0");
    Switch("StatusReportBreakdown", "0");
    Switch("ItemShares", "0");
    Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    EXPECT_EQ(t.session.CurrentMage.Name, "Dornwick");
    EXPECT_EQ(t.session.CurrentMage.Number, 347);
    EXPECT_GT(t.session.CurrentMage.Power, 0);
    // Reading the main menu with its box off still sets the records path.
    EXPECT_EQ(t.session.RecordsPath, mage);

    Load("report.cgi", "pages/fixtures/report.html");
    EXPECT_GT(t.session.ReportedUnits, 0);
    EXPECT_FALSE(t.session.CurrentMage.Army.empty());

    // Set to -1 first, so a positive value proves the item page was read with ItemShares off.
    t.session.CurrentMage.Items = -1;
    Load("useitem.cgi", "pages/fixtures/useitem.html");
    EXPECT_GT(t.session.CurrentMage.Items, 0);
    EXPECT_FALSE(fs::exists(mage + "Error.txt"));
}

TEST_F(FeatureSwitchesTest, TheBattleAnnotationsAndArchiveGoEachWithoutTheOther) {
    struct Case {
        const char* annotations;
        const char* archive;
        bool changed;
        std::size_t archived;
    } cases[] = {
        {"1", "1", true, 1},
        {"1", "0", true, 0},
        {"0", "1", false, 1},
        {"0", "0", false, 0},
    };
    Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    for (const Case& c : cases) {
        // The archive folder and catalog are reset for each case, so the counts reflect this load
        // alone.
        fs::remove_all(mage + "Defense");
        fs::remove(mage + "BCatalog.txt");
        fs::create_directories(mage + "Defense");
        Switch("BattleAnnotations", c.annotations);
        Switch("BattleArchive", c.archive);
        const std::string sent = Load("viewbattle.cgi?b=57", "battle/fixtures/battle.html");
        const std::string label =
            std::string("annotations ") + c.annotations + ", archive " + c.archive;
        // The page changes only with annotations on. One archived battle and a catalog appear only
        // with the archive on.
        EXPECT_EQ(t.browser.body != sent, c.changed) << label;
        EXPECT_EQ(FileCount(mage + "Defense"), c.archived) << label;
        EXPECT_EQ(fs::exists(mage + "BCatalog.txt"), c.archived == 1) << label;
    }
}

TEST_F(FeatureSwitchesTest, PageCopiesOffWritesNoCopyButStillChangesThePage) {
    Switch("PageCopies", "0");
    const std::string sent = Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    // The main menu still gets its power-breakdown link, while EveryPage stays empty or absent.
    EXPECT_NE(t.browser.body.find("prog:powerbreakdown"), std::string::npos);
    EXPECT_NE(t.browser.body, sent);
    EXPECT_EQ(FileCount(mage + "EveryPage"), 0u);
}

TEST_F(FeatureSwitchesTest, LoginFillingOffLeavesTheLoginPageAlone) {
    int filled = 0;
    // The hook counts how often a fill is planned. With the switch off, it is not consulted and
    // the page is left alone.
    t.session.hooks.PlanLoginFill = [&filled](SessionState&, const std::string&,
                                              const std::string&) {
        ++filled;
        return std::vector<InputFill>{{0, "password", "www.quorvel-game.net", "s3cret"}};
    };
    const std::string login = "http://www.quorvel-game.net/login.pl";
    t.browser.body = "<form>login</form>";
    DocumentComplete(t.session, login);
    EXPECT_EQ(filled, 1);

    Switch("LoginFilling", "0");
    t.browser.body = "<form>login</form>";
    DocumentComplete(t.session, login);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(t.browser.body, "<form>login</form>");
}

TEST_F(FeatureSwitchesTest, TheSettingsCommandStoresWhatChangedAndAppliesTheSwitchesAtOnce) {
    RecordingWindow window;
    // Cancelled: nothing changes, nothing is stored.
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    ASSERT_TRUE(window.settingsShown.has_value());
    EXPECT_EQ(window.settingsFolder, t.session.ProgramFolder);
    // With no answer set, the dialog counts as cancelled: it was shown with the program folder,
    // and nothing was stored.
    EXPECT_TRUE(t.settings.values.empty());

    ProgramSettings edited = t.session.settings;
    edited.features.MainMenuBox = false;
    edited.SupportAddress = "desk@example.org";
    edited.GameDomain = "example.test";
    window.settingsAnswer = edited;
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    // Reads the program section of the store, giving "(unset)" for keys never written.
    const auto stored = [&](const char* key) {
        return t.settings.Read(kSettingsApplication, kProgramSection, key, "(unset)");
    };
    EXPECT_EQ(stored("MainMenuBox"), "0");
    EXPECT_EQ(stored("SupportAddress"), "desk@example.org");
    EXPECT_EQ(stored("GameDomain"), "example.test");
    EXPECT_EQ(stored("HeroForecast"), "(unset)");
    // Only the three changed keys are stored; an untouched switch stays unset.
    EXPECT_EQ(t.settings.values.size(), 3u);
    EXPECT_FALSE(t.session.settings.features.MainMenuBox);
    EXPECT_EQ(t.session.settings.SupportAddress, "desk@example.org");
    // The game's addresses were built from the domain at start-up: it applies from the next.
    EXPECT_EQ(t.session.settings.GameDomain, "quorvel-game.net");

    // Opened again, the dialog shows the domain of the next start, and taking back the edit
    // stores the running domain again.
    window.settingsAnswer = std::nullopt;
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    // The dialog shows the stored domain, not the running one.
    EXPECT_EQ(window.settingsShown->GameDomain, "example.test");
    EXPECT_EQ(window.settingsShown->SupportAddress, "desk@example.org");
    edited.GameDomain = "quorvel-game.net";
    window.settingsAnswer = edited;
    ASSERT_TRUE(RunWindowCommand(t.session, window, "mnuSettings"));
    EXPECT_EQ(stored("GameDomain"), "quorvel-game.net");
    // Setting the running domain again overwrites the stored key; no fourth key appears.
    EXPECT_EQ(t.settings.values.size(), 3u);

    const std::string sent = Load("mainmenu.cgi", "pages/fixtures/mainmenu.html");
    // MainMenuBox was switched off through the dialog and applies at once, so the main menu stays
    // as sent.
    EXPECT_EQ(t.browser.body, sent);
}

TEST(ProgramSettingsTest, SettingsAreSetByKeyAndRefuseWhatTheyCannotTake) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
        const char* stored;  // the value read back when accepted
    } cases[] = {
        {"GameDomain", "example.test", true, "example.test"},
        {"SupportAddress", "", true, ""},
        {"CompanionSiteUrl", "https://x.test/", true, "https://x.test/"},
        {"HeroForecast", "0", true, "0"},
        {"HeroForecast", "off", true, "0"},
        {"HeroForecast", "false", true, "0"},
        {"BattleArchive", "true", true, "1"},
        {"LoginFilling", "on", true, "1"},
        {"PageCopies", "maybe", false, ""},
        {"PageCopies", "", false, ""},
        {"NoSuchSetting", "1", false, ""},
        {"heroforecast", "1", false, ""},
    };
    // Switches take 0, 1, off, on, false and true, and read back as 0 or 1. Keys are case
    // sensitive, and a refused setting's error names its key.
    for (const Case& c : cases) {
        ProgramSettings settings;
        // LoginFilling starts off, so "on" reading back as "1" shows a change.
        settings.features.LoginFilling = false;
        std::string error;
        EXPECT_EQ(SetProgramSetting(settings, c.key, c.value, error), c.accepted) << c.key;
        if (c.accepted) {
            EXPECT_EQ(ProgramSettingValue(settings, c.key), c.stored) << c.key;
        } else {
            EXPECT_NE(error.find(c.key), std::string::npos) << error;
        }
    }
}

// The unit links change pages the player already knows, so they alone wait to be switched on.
TEST(ProgramSettingsTest, EverySwitchButTheUnitLinksIsOnByDefaultAndKeptInTheProgramSection) {
    const ProgramSettings defaults;
    ASSERT_EQ(FeatureSwitchTable().size(), 12u);
    for (const FeatureSwitch& feature : FeatureSwitchTable()) {
        EXPECT_EQ(defaults.features.*feature.on, feature.key != std::string("UnitLinks"))
            << feature.key;
    }
    // The key list is every switch plus the three text settings.
    EXPECT_EQ(ProgramSettingKeys().size(), 3u + FeatureSwitchTable().size());

    MemorySettings store;
    store.Write(kSettingsApplication, kProgramSection, "RecruitingNotes", "0");
    store.Write(kSettingsApplication, kProgramSection, "GameDomain", "example.test");
    store.Write(kSettingsApplication, kProgramSection, "HeroForecast", "garbled");
    ProgramSettings read;
    ReadProgramSettings(store, read);
    EXPECT_FALSE(read.features.RecruitingNotes);
    EXPECT_TRUE(read.features.HeroForecast);  // a value it can't take leaves the default
    EXPECT_EQ(read.GameDomain, "example.test");

    MemorySettings written;
    // Writing and reading back must reproduce every key's value.
    WriteProgramSettings(written, read);
    ProgramSettings again;
    ReadProgramSettings(written, again);
    for (const std::string& key : ProgramSettingKeys()) {
        EXPECT_EQ(ProgramSettingValue(again, key), ProgramSettingValue(read, key)) << key;
    }
}

}  // namespace
}  // namespace brannoc
