/*
 * Checks LoadUnits and UnitByName. LoadUnits reads the six files named by UnitFileNames, in that
 * order, from the fixture's data folder into session.Units, and shows each problem as a message
 * box that the fixture's dialogs record. A load stops at the first missing or broken file, keeping
 * the records read before it, and pumps the fixture's events while it reads, so handlers can run
 * and even start a load of their own. Each test writes its files in the download layout, runs
 * Load, then checks the records, the box titles and texts, and the pump count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/unit_database.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Text of the box for a missing unit file; the start-up box begins with the same text before its
// question.
const char* const kMissingText =
    "When you are fully logged in please Update Unit Files from the Encyclopedia.\r\n"
    "It will take a moment, but you only need to do it once.";

// A unit file as the encyclopedia download writes it: an empty line, then quoted items.
std::string UnitFile(const std::vector<std::string>& items) {
    std::string text = "\r\n";
    for (const std::string& item : items) {
        text += "\"" + item + "\"\r\n";
    }
    return text;
}

class UnitDatabase : public ::testing::Test {
  protected:
    void Write(const std::string& fileName, const std::string& text) {
        std::ofstream(t.dataFolder() + fileName, std::ios::binary) << text;
    }
    // All six files, each with one small unit, so that a load runs to the end.
    void WriteAllFiles() {
        for (const char* fileName : UnitFileNames) {
            // Names are the file name's first four letters plus "Unit", as "AsceUnit"; with "Power
            // Rank:" and "END" each record is short but complete.
            const std::string name = std::string(fileName).substr(0, 4) + "Unit";
            Write(fileName, UnitFile({name, "subtitle", "Power Rank:", "7", "END"}));
        }
    }
    void Load() {
        // Clearing first makes each box count cover this load only, since the recorded messages
        // would otherwise pile up across loads.
        t.dialogs.messages.clear();
        LoadUnits(t.unitLoad());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const UnitRecord& unit : t.session.Units) {
            names.push_back(unit.Name);
        }
        return names;
    }
    // A failure box shows its failure number as the title, with the exclamation icon and a single
    // OK button.
    void ExpectFailureBox(int number) {
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_EQ(t.dialogs.messages[0].title, std::to_string(number));
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::Ok);
    }

    testing::CoreFixture t;
};

TEST_F(UnitDatabase, ReadsEveryLabelOfARecord) {
    WriteAllFiles();
    Write("AscendantUnit.txt", testing::Fixture("encyclopedia/fixtures/AscendantUnit.txt"));
    Load();

    EXPECT_TRUE(t.dialogs.messages.empty());
    // The fixture file's two records come before one record from each other file, in file order.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Angel", "Archangel", "EradUnit", "NethUnit",
                                                 "PhanUnit", "PlaiUnit", "VerdUnit"}));
    const UnitRecord& angel = t.session.Units[0];
    EXPECT_EQ(angel.Subtitle, "Holy warrior of the Ascendant host");
    EXPECT_EQ(angel.MagicSpeciality, "Ascendant");
    EXPECT_EQ(angel.Race, "Celestial");
    EXPECT_EQ(angel.PowerRank, 1200);
    EXPECT_EQ(angel.AttackPower, 45);
    EXPECT_EQ(angel.AttackType, "Melee");
    EXPECT_EQ(angel.AttackInitiative, 3);
    EXPECT_EQ(angel.CounterAttack, 40);
    EXPECT_EQ(angel.ExtraAttackPower, 0);
    EXPECT_EQ(angel.ExtraAttackType, "0");  // "-" is read as "0", text fields too
    EXPECT_EQ(angel.ExtraAttackInitiative, 0);
    EXPECT_EQ(angel.Hitpoints, 62);
    // Costs keep fractions, as the 12.5 in the recruit costs.
    EXPECT_EQ(angel.RecruitCosts, (UnitCosts{950, 12.5f, 1}));
    EXPECT_EQ(angel.UpkeepCosts, (UnitCosts{9.5f, 1, 0}));
    EXPECT_TRUE(angel.Abilities.Flying);
    EXPECT_TRUE(angel.Abilities.Ranged);
    EXPECT_EQ(angel.Abilities.AttDefAgainst, "RANGED");
    EXPECT_EQ(angel.Abilities.RecruitSpeed, 50);

    const UnitRecord& archangel = t.session.Units[1];
    EXPECT_EQ(archangel.PowerRank, 4500);
    EXPECT_EQ(archangel.Hitpoints, 180);
    EXPECT_EQ(archangel.Race, "Celestial");
    EXPECT_EQ(archangel.Abilities, UnitAbilities{});
    EXPECT_EQ(archangel.AttackType, "");  // labels a record lacks leave the field empty
}

TEST_F(UnitDatabase, TheDemoGameFilesLoadCompletely) {
    for (const char* fileName : UnitFileNames) {
        // The demo files come from the source tree's demo/data folder and are copied under the
        // names the loader looks for.
        fs::copy_file(fs::path(BRANNOC_SOURCE_DIR) / "demo" / "data" / fileName,
                      t.dataFolder() + fileName);
    }
    Load();

    EXPECT_TRUE(t.dialogs.messages.empty());
    const std::vector<std::pair<const char*, int>> powers = {
        {"Angel", 1200},         {"Archangel", 4500},    {"Pegasus", 300},    {"Unicorn", 800},
        {"Knight Templar", 950}, {"Fire Drake", 3800},   {"Salamander", 120}, {"Hell Hound", 260},
        {"Lizard Man", 90},      {"Phoenix", 2600},      {"Lich", 2200},      {"Wraith", 400},
        {"Succubus", 700},       {"Skeleton", 40},       {"Vampire", 1500},   {"Djinn", 1800},
        {"Illusionist", 150},    {"Mirage Beast", 500},  {"Sprite", 60},      {"Banshee", 650},
        {"Pikeman", 35},         {"Archer", 45},         {"Mercenary", 80},   {"Knight", 220},
        {"Catapult", 300},       {"Creeping Vines", 25}, {"Treant", 900},     {"Elf Ranger", 180},
        {"Dryad", 350},          {"Giant Spider", 420}};
    // Thirty units, in file order.
    ASSERT_EQ(t.session.Units.size(), powers.size());
    for (std::size_t i = 0; i < powers.size(); ++i) {
        const UnitRecord& unit = t.session.Units[i];
        EXPECT_EQ(unit.Name, powers[i].first);
        EXPECT_EQ(unit.PowerRank, powers[i].second) << unit.Name;
        EXPECT_GT(unit.Hitpoints, 0) << unit.Name;
        EXPECT_GT(unit.RecruitCosts.Gold, 0) << unit.Name;
        EXPECT_FALSE(unit.MagicSpeciality.empty()) << unit.Name;
    }
}

TEST_F(UnitDatabase, NoFilesAtAll) {
    Load();

    // With no file found, Units still holds one default record, and the load shows a single box
    // for the first file, AscendantUnit.txt.
    ASSERT_EQ(t.session.Units.size(), 1u);
    EXPECT_EQ(t.session.Units[0], UnitRecord{});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "AscendantUnit.txt Not Found");
    EXPECT_EQ(t.dialogs.messages[0].text, kMissingText);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::Ok);

    std::string name = "Angels";
    // The lookup for "Angels" finds no match and returns a record named UnitNotFoundName; its box
    // names "Angel", without the query's last letter.
    const UnitRecord unit = UnitByName(t.units(), name);
    EXPECT_EQ(unit.Name, UnitNotFoundName);
    EXPECT_EQ(t.dialogs.messages.back().text, "Angel not found.");
}

TEST_F(UnitDatabase, StopsAtTheFirstMissingFile) {
    WriteAllFiles();
    fs::remove(t.dataFolder() + "EradicationUnit.txt");
    Load();

    // Removing the second file stops the load there: only the first file's record is read.
    EXPECT_EQ(Names(), std::vector<std::string>{"AsceUnit"});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "EradicationUnit.txt Not Found");
    EXPECT_EQ(t.dialogs.messages[0].text, kMissingText);
}

TEST_F(UnitDatabase, AFileWithOnlyItsFirstLineEndedEarly) {
    WriteAllFiles();
    // A file with only its empty first line ends early for the unit loader, while a building file
    // with just that line loads as an empty table.
    Write("NetherUnit.txt", "\r\n");
    Load();

    EXPECT_EQ(Names(), (std::vector<std::string>{"AsceUnit", "EradUnit"}));
    ExpectFailureBox(62);
    EXPECT_NE(t.dialogs.messages[0].text.find("ended early"), std::string::npos);
}

TEST_F(UnitDatabase, ATruncatedFileKeepsWhatWasRead) {
    WriteAllFiles();
    // The second record is cut after its subtitle, with no "END"; it is kept with the fields read
    // so far.
    Write("AscendantUnit.txt",
          UnitFile({"Angel", "sub", "Power Rank:", "1200", "END", "Archangel", "sub"}));
    Load();

    ExpectFailureBox(62);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Angel", "Archangel"}));
    EXPECT_EQ(t.session.Units[0].PowerRank, 1200);
    EXPECT_EQ(t.session.Units[1].Subtitle, "sub");
}

TEST_F(UnitDatabase, AnUnreadableFileIsNamedWithTheWayOut) {
    WriteAllFiles();
    Write("NetherUnit.txt", "\r\n");
    Load();
    ExpectFailureBox(62);
    // The box names the file's full path and the "Get Units" command.
    EXPECT_NE(t.dialogs.messages[0].text.find(t.dataFolder() + "NetherUnit.txt"), std::string::npos)
        << t.dialogs.messages[0].text;
    EXPECT_NE(t.dialogs.messages[0].text.find("\"Get Units\""), std::string::npos);
}

// At start-up the box asks whether to download now, and the answer is the result; the missing
// file's box keeps its text before the question.
TEST_F(UnitDatabase, TheBoxAtStartUpOffersTheDownload) {
    struct Case {
        const char* brokenFile;  // written with only its first line; null: no files at all
        MessageResult answer;
    };
    // The no-files cases come first because nothing removes the files the third case writes.
    for (const Case c : {Case{nullptr, MessageResult::Yes}, Case{nullptr, MessageResult::No},
                         Case{"PlainUnit.txt", MessageResult::Yes}}) {
        SCOPED_TRACE(c.brokenFile == nullptr ? "no files" : c.brokenFile);
        if (c.brokenFile != nullptr) {
            WriteAllFiles();
            Write(c.brokenFile, "\r\n");
        }
        t.dialogs.messages.clear();
        t.dialogs.yesNoAnswer = c.answer;
        UnitLoadContext load = t.unitLoad();
        load.offerDownload = true;
        // With offerDownload set the box asks Yes or No, and LoadUnits returns true only when the
        // answer is Yes.
        EXPECT_EQ(LoadUnits(load), c.answer == MessageResult::Yes);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const ShownMessage& box = t.dialogs.messages[0];
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_TRUE(box.text.ends_with("\r\n\r\nDownload the encyclopedia now?")) << box.text;
        if (c.brokenFile == nullptr) {
            EXPECT_TRUE(box.text.starts_with(kMissingText));
        } else {
            EXPECT_NE(box.text.find(c.brokenFile), std::string::npos);
        }
    }
}

TEST_F(UnitDatabase, ReadsPlainLineFeedsAndWindowsText) {
    WriteAllFiles();
    // Each line ends in a bare LF, and the race starts with a byte outside ASCII.
    Write("AscendantUnit.txt", "\n\"Angel\"\n\"sub\"\n\"Race:\"\n\"\xC9lan\"\n\"END\"\n");
    Load();

    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(t.session.Units[0].Race, "\xC3\x89lan");  // Windows-1252 E acute as UTF-8
}

struct ValueCase {
    const char* label;
    const char* value;
    // Reads the checked figure out of a loaded record, widened to long long so one type holds each
    // field's figure.
    std::function<long long(const UnitRecord&)> field;
    long long expected;  // the stored figure, or the failure number when failure is set
    bool failure = false;
};

TEST_F(UnitDatabase, ConvertsFiguresLikeTheGameShowsThem) {
    const auto power = [](const UnitRecord& u) { return u.PowerRank; };
    const auto hitpoints = [](const UnitRecord& u) { return u.Hitpoints; };
    const auto initiative = [](const UnitRecord& u) { return u.AttackInitiative; };
    const auto extraInitiative = [](const UnitRecord& u) { return u.ExtraAttackInitiative; };
    const auto counter = [](const UnitRecord& u) { return u.CounterAttack; };
    // Figures drop comma separators and round halves to the even neighbour: 1,234.5 gives 1234,
    // 1,235.5 gives 1236, -2.5 gives -2, -32768.5 gives -32768. Power Rank and Hitpoints hold the
    // 32-bit range and the initiatives the 16-bit range; a figure past its range is failure 6,
    // text that is no number, or an empty one, is failure 13, and "-" is 0.
    const ValueCase cases[] = {
        {"Power Rank:", "1,234.5", power, 1234},
        {"Power Rank:", "1,235.5", power, 1236},
        {"Power Rank:", " -2.5 ", power, -2},
        {"Power Rank:", "-", power, 0},
        {"Power Rank:", "2147483647", power, 2147483647},
        {"Power Rank:", "2147483648", power, 6, true},
        {"Hitpoints:", "-2,147,483,648", hitpoints, -2147483648LL},
        {"Hitpoints:", "-2147483649", hitpoints, 6, true},
        {"Attack Initiative:", "32767", initiative, 32767},
        {"Attack Initiative:", "32768", initiative, 6, true},
        {"Extra Attack Initiative:", "-32768", extraInitiative, -32768},
        {"Extra Attack Initiative:", "-32768.5", extraInitiative, -32768},
        {"Counter Attack:", "12a", counter, 13, true},
        {"Counter Attack:", "", counter, 13, true},
        {"Counter Attack:", "0", counter, 0},
    };
    for (const ValueCase& c : cases) {
        WriteAllFiles();
        Write("AscendantUnit.txt", UnitFile({"Angel", "sub", c.label, c.value, "END"}));
        Load();
        const std::string context = std::string(c.label) + " [" + c.value + "]";
        if (c.failure) {
            ASSERT_EQ(t.dialogs.messages.size(), 1u) << context;
            EXPECT_EQ(t.dialogs.messages[0].title, std::to_string(c.expected)) << context;
            // A bad figure stops the whole load, yet the Angel, named before it, is kept.
            EXPECT_EQ(Names(), std::vector<std::string>{"Angel"}) << context;
        } else {
            EXPECT_TRUE(t.dialogs.messages.empty()) << context;
            EXPECT_EQ(c.field(t.session.Units[0]), c.expected) << context;
        }
    }
}

TEST_F(UnitDatabase, LabelsAreFoundInAWindowOfTwoItems) {
    WriteAllFiles();
    Write("AscendantUnit.txt",
          UnitFile({"Angel", "Power Rank:", "300",  // the subtitle is a label too
                    "Race:", "Hitpoints:", "55",    // a value that is a label
                    "Attack Type:", "-",            // "-" as text
                    "race:", "Elf",                 // labels are case-sensitive
                    "Power Rank:", "400",           // a repeated label overwrites
                    "Recruit Costs:", "END",        // costs read from "END", record ends
                    "Lich", "Error", "END"}));      // a page that could not be read
    Load();

    EXPECT_TRUE(t.dialogs.messages.empty());
    ASSERT_EQ(Names(), (std::vector<std::string>{"Angel", "Lich", "EradUnit", "NethUnit",
                                                 "PhanUnit", "PlaiUnit", "VerdUnit"}));
    // The item after the name is the subtitle even when it is a label; "Race:" then takes
    // "Hitpoints:" as its value, while "Hitpoints:" still works as a label and reads "55", since
    // labels are matched on each pair of neighbouring items.
    const UnitRecord& angel = t.session.Units[0];
    EXPECT_EQ(angel.Subtitle, "Power Rank:");
    EXPECT_EQ(angel.Race, "Hitpoints:");
    EXPECT_EQ(angel.Hitpoints, 55);
    EXPECT_EQ(angel.AttackType, "0");
    EXPECT_EQ(angel.PowerRank, 400);
    // "Recruit Costs:" reads "END" as no costs, and that "END" still closes the record.
    EXPECT_EQ(angel.RecruitCosts, UnitCosts{});
    UnitRecord lich;
    lich.Name = "Lich";
    lich.Subtitle = "Error";
    EXPECT_EQ(t.session.Units[1], lich);
}

TEST_F(UnitDatabase, LetsTheWindowHandleEventsAfterEveryPair) {
    WriteAllFiles();
    Write("AscendantUnit.txt", UnitFile({"A", "sub", "Race:", "Elf", "END", "B", "sub", "END"}));
    // Reset after the files are written, so the count holds only the load's pumps.
    t.events.calls = 0;
    Load();

    // A: sub/Race:, Race:/Elf, Elf/END, END/B; B: sub/END; three pairs in each other file.
    EXPECT_EQ(t.events.calls, 5 + 5 * 3);
}

TEST_F(UnitDatabase, HandlersRunningDuringTheLoadSeeTheRecordsReadSoFar) {
    WriteAllFiles();
    Write("AscendantUnit.txt", testing::Fixture("encyclopedia/fixtures/AscendantUnit.txt"));
    std::vector<std::size_t> sizes;
    std::vector<std::int32_t> angelPowers;
    int nested = 0;
    t.events.onPump = [&] {
        sizes.push_back(t.session.Units.size());
        std::string name = "Angels";
        angelPowers.push_back(UnitByName(t.units(), name).PowerRank);
        // On the fourth pump a whole load runs inside this one; its own pumps call this handler
        // again, but nested is already past 3, so no deeper load starts.
        if (nested++ == 3) {
            LoadUnits(t.unitLoad());  // "Get Units" finishing in the middle of a load
        }
    };
    Load();
    // Cleared so the check load below runs without the handler.
    t.events.onPump = nullptr;

    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 1u);
    // The sizes seen at the first three pumps do not go down.
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.begin() + 3));
    EXPECT_EQ(angelPowers.front(), 0);  // the Angel's figures come after its first pair
    EXPECT_EQ(angelPowers.back(), 1200);
    EXPECT_TRUE(t.dialogs.messages.empty());  // the Angel is named before the first pump

    // The outer load ends with the same records as a load on its own.
    const std::vector<UnitRecord> afterNested = t.session.Units;
    Load();
    EXPECT_EQ(t.session.Units, afterNested);
}

TEST_F(UnitDatabase, AtMost32768Records) {
    WriteAllFiles();
    std::string text = "\r\n";
    // 32769 records, U0 to U32768, one past the limit.
    for (int i = 0; i <= 32768; ++i) {
        text += "\"U" + std::to_string(i) + "\"\r\n\"s\"\r\n\"END\"\r\n";
    }
    Write("AscendantUnit.txt", text);
    Load();

    ExpectFailureBox(1002);
    // The record over the limit raises failure 1002 and is dropped, leaving U0 to U32767.
    ASSERT_EQ(t.session.Units.size(), 32768u);
    EXPECT_EQ(t.session.Units.back().Name, "U32767");
}

TEST_F(UnitDatabase, AnyFileEndsTheLoadWithinItsItems) {
    // Damaged files: labels without values, stray quotes, cut lines. The load must end with
    // at most one box and keep the records it read.
    const std::vector<std::string> pieces = {"\"END\"\r\n",
                                             "\"Power Rank:\"\r\n",
                                             "\"12\"\r\n",
                                             "\"-\"\r\n",
                                             "\"Abilities:\"\r\n",
                                             "\"RECRUIT SPEED 5\"\r\n",
                                             "\"Recruit Costs:\"\r\n",
                                             "\"Gold\"\r\n",
                                             "\r\n",
                                             "\"",
                                             ",",
                                             "x\r\n",
                                             "\"Attack Initiative:\"\r\n",
                                             "\"99999\"\r\n",
                                             "\"Angel\"\r\n"};
    // A fixed seed makes each run build the same 200 files.
    std::mt19937 random(1215);
    WriteAllFiles();
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Zero to 29 pieces, so some rounds write an empty file.
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % pieces.size()];
        }
        Write("AscendantUnit.txt", text);
        Load();
        ASSERT_LE(t.dialogs.messages.size(), 1u) << text;
        // Even a round that shows a box leaves at least one record, as a load with no files at all
        // does.
        ASSERT_GE(t.session.Units.size(), 1u) << text;
    }
}

}  // namespace
}  // namespace brannoc
