// Records folders for names that a Windows file system refuses or folds, named the same way on
// every system so that a records tree moves between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "files/path_text.h"
#include "files/text_file.h"
#include "shell/records_folders.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// What Windows takes as a folder name, checked on every system.
void ExpectWindowsAccepts(const std::string& folder) {
    EXPECT_LE(folder.size(), 255u) << folder;
    EXPECT_EQ(folder.find_first_of(std::string("<>:\"|?*\\/") + std::string(1, '\0')),
              std::string::npos)
        << folder;
    for (const char c : folder) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << folder;
    }
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '.') << folder;
    EXPECT_NE(folder.back(), ' ') << folder;
    std::string stem = Lower(folder.substr(0, folder.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (const char* device : {"con", "prn", "aux", "nul"}) {
        EXPECT_NE(stem, device) << folder;
    }
    for (char digit = '1'; digit <= '9'; ++digit) {
        EXPECT_NE(stem, std::string("com") + digit) << folder;
        EXPECT_NE(stem, std::string("lpt") + digit) << folder;
    }
}

TEST(PortableNames, WindowsHostileNamesEachGetAFolderTheSystemAccepts) {
    const struct {
        std::string name;
        std::string folder;  // empty: only checked to be acceptable and apart
    } cases[] = {
        {"CON", "CON(#1)"},  // the number makes it a name of its own
        {"con.txt", "%63on.txt(#1)"},
        {"Nul.", "%4Eul.(#1)"},
        {"aux .log", "%61ux .log(#1)"},
        {"COM1.tar.gz", "%43OM1.tar.gz(#1)"},
        {"lpt9.x", "%6Cpt9.x(#1)"},
        {"COM0.x", "COM0.x(#1)"},
        {"LPT10.x", "LPT10.x(#1)"},
        {"prn.", "%70rn.(#1)"},
        {"Trailing dots...", "Trailing dots...(#1)"},
        {"Trailing blanks  ", "Trailing blanks  (#1)"},
        {"a<b>c", "a%3Cb%3Ec(#1)"},
        {"what?", "what%3F(#1)"},
        {"star*", "star%2A(#1)"},
        {"pipe|", "pipe%7C(#1)"},
        {"colon:name", "colon%3Aname(#1)"},
        {"\"quoted\"", "%22quoted%22(#1)"},
        {"tab\tname", "tab%09name(#1)"},
        {"Dornwick", "Dornwick(#1)"},
        {"dornwick", ""},  // case twins: each its own folder
        {"DORNWICK", ""},
        {"Gr\xC3\xBCnwald", "Gr\xC3\xBCnwald(#1)"},
        {"GR\xC3\x9CNWALD", ""},
        {std::string(250, 'L'), ""},
    };
    testing::TestSession t;
    // A deep data folder: with a 250-character name the paths pass 260 characters.
    std::string deep = t.dataFolder();
    for (int level = 0; level < 6; ++level) {
        deep += "records folder level " + std::to_string(level) + "/";
    }
    ASSERT_TRUE(fs::create_directories(NativePath(deep)));
    t.session.ProgramFolder = deep;
    t.session.ServerKey = "guild";
    std::set<std::string> folded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMageRecords(t.session, c.name, 1);
        const std::string path = t.session.RecordsPath;
        ASSERT_TRUE(path.ends_with("/"));
        const std::string folder = PathText(NativePath(path).parent_path().filename());
        if (!c.folder.empty()) {
            EXPECT_EQ(folder, c.folder);
        }
        ExpectWindowsAccepts(folder);
        EXPECT_TRUE(folded.insert(Lower(folder)).second) << "shares a folder: " << folder;
        // The system took the folder: a file goes in and comes back.
        SaveTextFile(c.name, "Info.txt", "", path);
        EXPECT_EQ(ReadTextFile(path + "Info.txt"), c.name + "\r\n");
        EXPECT_TRUE(fs::is_directory(NativePath(path + "EveryPage")));
    }
    // Every mage has its own folder on disk, whatever the file system folds.
    std::size_t onDisk = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(NativePath(deep + "MageRecords/guild/"))) {
        ++onDisk;
    }
    EXPECT_EQ(onDisk, std::size(cases));
    EXPECT_GT((deep + "MageRecords/guild/" + std::string(240, 'L')).size(), 260u);
}

TEST(PortableNames, ACaseTwinGetsAMarkedFolderAndEachReturnsToItsOwn) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    OpenMageRecords(t.session, "Dornwick", 347);
    const std::string first = t.session.RecordsPath;
    OpenMageRecords(t.session, "dornwick", 347);
    const std::string twin = t.session.RecordsPath;
    EXPECT_EQ(first, t.dataFolder() + "MageRecords/guild/Dornwick(#347)/");
    EXPECT_EQ(twin, t.dataFolder() + "MageRecords/guild/" +
                        CaseMarkedMageFolderName("dornwick", 347) + "/");
    EXPECT_NE(Lower(first), Lower(twin));
    SaveTextFile("twin", "Info.txt", "", twin);
    // A mage of another number is no twin; each mage comes back to its own folder.
    OpenMageRecords(t.session, "dornwick", 348);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/dornwick(#348)/");
    OpenMageRecords(t.session, "Dornwick", 347);
    EXPECT_EQ(t.session.RecordsPath, first);
    OpenMageRecords(t.session, "dornwick", 347);
    EXPECT_EQ(t.session.RecordsPath, twin);
    EXPECT_EQ(ReadTextFile(twin + "Info.txt"), "twin\r\n");
}

TEST(PortableNames, WholeNamesAreMadeAcceptableAndSafeOnesStay) {
    const struct {
        const char* name;
        const char* portable;
    } cases[] = {
        {"CON", "%43ON"},
        {"con.txt", "%63on.txt"},
        {"nul ", "%6Eul%20"},
        {"Aux . x", "%41ux . x"},
        {"COM9", "%43OM9"},
        {"lpt1.a.b", "%6Cpt1.a.b"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
        {"x.", "x%2E"},
        {"x. .", "x%2E%20%2E"},
        {"..", "%2E%2E"},
        {"Dornwick(#347)", "Dornwick(#347)"},
        {"2024-01-02 Foe.htm", "2024-01-02 Foe.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortableFileName(c.name), c.portable) << c.name;
    }
}

#ifndef _WIN32
// Folders that earlier versions named with characters Windows refuses: on Linux a mage keeps
// the folder it has, files and all, and a name both rules spell alike keeps its folder too.
TEST(PortableNames, AnOldFolderOnDiskIsFoundAndUsed) {
    testing::TestSession t;
    t.session.ServerKey = "guild";
    const std::string server = t.dataFolder() + "MageRecords/guild/";
    const std::vector<std::string> oldFolders = {"Star*Lord(#5)", "Who?(#6)", "Dornwick(#347)"};
    for (const std::string& old : oldFolders) {
        fs::create_directories(server + old + "/EveryPage");
        std::ofstream(server + old + "/HistoryStats.html") << "kept " << old;
    }
    EXPECT_NE(MageFolderName("Star*Lord", 5), "Star*Lord(#5)");
    EXPECT_EQ(LegacyMageFolderName("Star*Lord", 5), "Star*Lord(#5)");
    const struct {
        const char* name;
        std::int32_t number;
        std::string folder;
    } mages[] = {{"Star*Lord", 5, oldFolders[0]},
                 {"Who?", 6, oldFolders[1]},
                 {"Dornwick", 347, oldFolders[2]}};
    for (const auto& mage : mages) {
        OpenMageRecords(t.session, mage.name, mage.number);
        EXPECT_EQ(t.session.RecordsPath, server + mage.folder + "/");
        EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "HistoryStats.html"),
                  "kept " + mage.folder);
    }
    // No second folder was made beside an old one.
    std::size_t folders = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(server)) {
        ++folders;
    }
    EXPECT_EQ(folders, oldFolders.size());
    // A new mage with such a name gets the portable folder.
    OpenMageRecords(t.session, "Star*Lord", 9);
    EXPECT_EQ(t.session.RecordsPath, server + "Star%2ALord(#9)/");
}
#endif

}  // namespace
}  // namespace brannoc
