/*
 * Tests how mage records folders are laid out and named. Start-up creates the records root.
 * OpenMageRecords builds <root><ServerKey>/<folder>/ with EveryPage, Offense and Defense inside,
 * and makes that folder RecordsPath. MageFolderName turns a name and number into the folder name:
 * "/", "\\", "%", NUL, CR, LF and DEL become %XX escapes, UTF-8 bytes stay as they are, and
 * "(#number)" is appended. A folder that would pass 255 bytes keeps a start cut on a character
 * boundary, followed by "%~", 16 lowercase hex digits and the suffix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/test_session.h"
#include "files/file_encoding.h"
#include "files/path_text.h"
#include "shell/records_folders.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

TEST(RecordsFolders, StartUpMakesTheRootSoEarlyErrorsAreKept) {
    testing::TestSession t;  // started up
    // The root exists before any mage is opened, so records written before then have a folder to
    // land in.
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/");
    EXPECT_TRUE(fs::is_directory(t.session.RecordsPath));
}

TEST(RecordsFolders, OpeningAMageCreatesItsTreeAndMakesItCurrent) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    t.session.CurrentMage.Power = 99;
    t.session.ReportedUnits = 41;
    // The folder is MageRecords/<ServerKey>/<name>(#<number>)/ under the data folder.
    OpenMageRecords(t.session, "Dornwick", 347);

    const std::string mageFolder = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    EXPECT_EQ(t.session.RecordsPath, mageFolder);
    for (const char* sub : {"EveryPage", "Offense", "Defense"}) {
        EXPECT_TRUE(fs::is_directory(mageFolder + sub)) << sub;
    }
    EXPECT_EQ(t.session.CurrentMage.Name, "Dornwick");
    EXPECT_EQ(t.session.CurrentMage.Number, 347);
    // Opening replaces the mage's figures with defaults, so Power set to 99 above comes back as 0.
    // ReportedUnits is a session field and keeps its 41.
    EXPECT_EQ(t.session.CurrentMage.Power, 0);  // the previous figures are dropped
    EXPECT_EQ(t.session.ReportedUnits, 41);     // lives outside the record
    // The status line is refreshed and shows the new folder name.
    EXPECT_NE(t.window.progStatus.find("Dornwick(#347)"), std::string::npos);
}

TEST(RecordsFolders, ReturningMageKeepsItsFiles) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    OpenMageRecords(t.session, "Dornwick", 347);
    const std::string kept = t.session.RecordsPath + "EveryPage/mainmenu.cgi.htm";
    { std::ofstream(kept) << "old copy"; }
    OpenMageRecords(t.session, "Vessa", 12);
    // Opening an existing folder again must not wipe it, so the saved page still reads "old copy".
    OpenMageRecords(t.session, "Dornwick", 347);
    EXPECT_EQ(testing::ReadWholeFile(kept), "old copy");
    EXPECT_TRUE(fs::is_directory(t.dataFolder() + "MageRecords/guild/Vessa(#12)"));
}

TEST(RecordsFolders, SeparatorsInANameNeverLeaveTheRecordsTree) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    OpenMageRecords(t.session, "../../evil/x\\y", 5);
    // Each "/" becomes %2F and "\\" becomes %5C, so the whole name is one folder level. The dots
    // stay literal inside that single component and walk nowhere.
    EXPECT_EQ(t.session.RecordsPath,
              t.dataFolder() + "MageRecords/guild/..%2F..%2Fevil%2Fx%5Cy(#5)/");
    EXPECT_TRUE(fs::is_directory(t.session.RecordsPath + "EveryPage"));
    // Nothing is created beside the records tree.
    EXPECT_FALSE(fs::exists(t.dataFolder() + "evil"));
    EXPECT_EQ(t.session.CurrentMage.Name, "../../evil/x\\y");  // the name itself is kept
}

TEST(RecordsFolders, EveryNameGetsItsOwnFolderThatFitsTheFileSystem) {
    const std::string longName(300, 'x');
    // Two 300-byte names that share their first 299 bytes. Once both are cut, only the hash keeps
    // their folders apart.
    const std::string longNameToo = std::string(299, 'x') + "y";
    // One ASCII byte, then 150 two-byte characters, 301 bytes in all. Every character starts at an
    // odd offset, so a cut at a plain byte count can land inside one.
    const std::string longUtf8 = std::string(1, 'a') + [] {
        std::string s;
        for (int i = 0; i < 150; ++i) {
            s += "\xC3\xA9";  // two bytes each
        }
        return s;
    }();
    struct Case {
        std::string name;
        std::string folder;  // empty: only checked for size and uniqueness
    } cases[] = {
        {"a/b", "a%2Fb(#1)"},
        {"a%2Fb", "a%252Fb(#1)"},
        {std::string("a\0b", 3), "a%00b(#1)"},
        {"line\r\nbreak\x7F", "line%0D%0Abreak%7F(#1)"},
        {"Caf\xC3\xA9 Noir", "Caf\xC3\xA9 Noir(#1)"},
        {longName, ""},
        {longNameToo, ""},
        {longUtf8, ""},
        {std::string(250, '%'), ""},
    };
    testing::TestSession t;
    t.session.ServerKey = "guild";
    std::set<std::string> folders;
    for (const Case& c : cases) {
        // "%" is escaped as well (a%2Fb becomes a%252Fb), so a name that already looks escaped
        // never shares a folder with the name it imitates.
        const std::string folder = MageFolderName(c.name, 1);
        if (!c.folder.empty()) {
            EXPECT_EQ(folder, c.folder);
        }
        // Every result, escapes and suffix included, must fit the 255-byte folder-name limit.
        EXPECT_LE(folder.size(), 255u) << c.name;
        // A DecodeText round trip that changes nothing is taken as proof that the cut split no
        // multi-byte character.
        EXPECT_EQ(DecodeText(folder), folder) << "cut inside a character: " << folder;
        // std::set::insert reports false for a duplicate, which would mean two names share one
        // folder.
        EXPECT_TRUE(folders.insert(folder).second) << "shared folder: " << folder;
        OpenMageRecords(t.session, c.name, 1);
        // Every case, cut or not, must also create its EveryPage folder on disk.
        EXPECT_TRUE(fs::is_directory(NativePath(t.session.RecordsPath + "EveryPage"))) << folder;
        // RecordsPath ends in "/". The first parent_path only drops the empty last element, and
        // the second drops the mage folder, which leaves MageRecords/guild.
        EXPECT_EQ(fs::path(t.session.RecordsPath).parent_path().parent_path(),
                  fs::path(t.dataFolder() + "MageRecords/guild"));
    }
}

// Folder names of up to 255 bytes, escapes and the number counted, stand whole; a longer one
// keeps the start that fits beside a hash and the number in 255 bytes, uncut characters only.
TEST(RecordsFolders, TheLongNameRuleStartsAfter255Bytes) {
    // accents(n) gives n two-byte UTF-8 characters, 2n bytes.
    const auto accents = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "\xC3\xA9";  // two bytes each
        }
        return text;
    };
    // 248 bytes plus the 4-byte "(#1)" suffix is 252, which leaves three more bytes before the
    // 255-byte limit.
    const std::string x248(248, 'x');
    const struct {
        const char* what;
        std::string name;
        std::int32_t number;
        bool whole;
        std::string expected;  // the whole folder, or the start kept before the hash
    } cases[] = {
        {"254 bytes", x248 + "xx", 1, true, x248 + "xx(#1)"},
        {"255 bytes", x248 + "xxx", 1, true, x248 + "xxx(#1)"},
        {"256 bytes", x248 + "xxxx", 1, false, std::string(233, 'x')},
        {"255 bytes with a longer number", x248.substr(1), 12345, true,
         x248.substr(1) + "(#12345)"},
        {"256 bytes with a longer number", x248, 12345, false, std::string(229, 'x')},
        {"255 bytes with an escape", x248 + "/", 1, true, x248 + "%2F(#1)"},
        {"256 bytes with an escape", x248 + "x/", 1, false, std::string(233, 'x')},
        {"255 bytes of two-byte characters", "a" + accents(125), 1, true,
         "a" + accents(125) + "(#1)"},
        {"256 bytes of two-byte characters", "ab" + accents(125), 1, false, "ab" + accents(115)},
    };
    testing::TestSession t;
    t.session.ServerKey = "guild";
    for (const auto& c : cases) {
        const std::string folder = MageFolderName(c.name, c.number);
        // The expected "(#number)" tail, which the cut form keeps whole.
        const std::string suffix = "(#" + std::to_string(c.number) + ")";
        if (c.whole) {
            EXPECT_EQ(folder, c.expected) << c.what;
        } else {
            const std::size_t hashAt = c.expected.size();
            // The hash part is "%~" plus 16 hex digits, 18 bytes. For "256 bytes", 252 x's plus
            // "(#1)" is 256, so the start is cut to 233, and 233 + 18 + 4 is exactly 255. With
            // "(#12345)" (8 bytes) the start drops to 229.
            EXPECT_EQ(folder.size(), hashAt + 18 + suffix.size()) << c.what;
            EXPECT_LE(folder.size(), 255u) << c.what;
            // For "ab" plus 125 accents (252 + 4 = 256 bytes), 233 bytes are free. After "ab" only
            // 231 remain, which hold 115 whole characters, so the kept start is 232 bytes and the
            // folder is 254.
            EXPECT_EQ(folder.substr(0, hashAt), c.expected) << c.what;
            EXPECT_EQ(folder.substr(hashAt, 2), "%~") << c.what;
            EXPECT_EQ(folder.find_first_not_of("0123456789abcdef", hashAt + 2), hashAt + 18)
                << c.what;
            EXPECT_TRUE(folder.ends_with(suffix)) << c.what;
        }
        EXPECT_EQ(DecodeText(folder), folder) << c.what << ": cut inside a character";
        // The name MageFolderName returns is exactly the folder OpenMageRecords creates under
        // MageRecords/guild/.
        OpenMageRecords(t.session, c.name, c.number);
        EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/" + folder + "/")
            << c.what;
        EXPECT_TRUE(fs::is_directory(NativePath(t.session.RecordsPath + "EveryPage"))) << c.what;
    }
}

// A mage numbered past 16 bits is a mage of its own, not one numbered 0 in its folder.
TEST(RecordsFolders, NumbersPast16BitsNameTheirOwnMage) {
    testing::TestSession t;
    t.session.ServerKey = "app";
    // 99999 does not fit in 16 bits, yet it stays whole in both the folder name and
    // CurrentMage.Number.
    OpenMageRecords(t.session, "Numo", 99999);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/app/Numo(#99999)/");
    EXPECT_EQ(t.session.CurrentMage.Name, "Numo");
    EXPECT_EQ(t.session.CurrentMage.Number, 99999);
    // Number 0 gets a folder of its own, apart from the one for 99999.
    OpenMageRecords(t.session, "Numo", 0);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/app/Numo(#0)/");
    EXPECT_EQ(t.session.CurrentMage.Number, 0);
}

TEST(RecordsFolders, ClearingEmptiesEveryFieldAndTheArmy) {
    testing::TestSession t;
    t.session.CurrentMage.Name = "X";
    t.session.CurrentMage.SpellLevel = 3;
    t.session.CurrentMage.Army = {{"Archers", 5}};
    // The copy is taken before clearing, to show that clearing the session's mage leaves the copy
    // intact.
    MageStatus copy = t.session.CurrentMage;
    ClearCurrentMage(t.session);
    // After clearing, every field, Army included, equals a default MageStatus.
    EXPECT_EQ(t.session.CurrentMage, MageStatus{});
    EXPECT_EQ(copy.Army.size(), 1u);  // copies are deep
}

}  // namespace
}  // namespace brannoc
