/*
 * Tests DownloadSection, which walks an encyclopedia section over HTTP and writes its entries to
 * text files in the data folder. The fixture serves a small site from a MemoryHttpClient and
 * builds a fresh EncyclopediaContext for each run. It then reads back the files, the requests
 * made, the boxes shown and the window's status and progress. Each written file has an empty first
 * line followed by records: a quoted name, quoted text items and a quoted END. Many tests check
 * that a failing, cancelled or hostile walk leaves the old files as they were and no .part file
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/download_section.h"
#include "encyclopedia/unit_database.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Every served page is keyed by this prefix plus a file name, the same form the requests are
// expected to take.
constexpr const char* kBase = "http://guild.example.test/encyclopedia/";

std::string Page(const std::string& body) {
    return "<html><head><title>Encyclopedia</title></head><body>" + body + "</body></html>";
}

// One table row holding a link, with the address unquoted in HREF.
std::string Link(const std::string& address, const std::string& text) {
    return "<TR><TD><A HREF=" + address + ">" + text + "</A></TD></TR>";
}

// An entry page made of a name heading, a paragraph, a Power Rank row and a trailing paragraph.
// The first test shows the record keeping the first four texts but not the trailing paragraph.
std::string UnitPage(const std::string& name, const std::string& power) {
    return Page("<h2>" + name + "</h2><p>A unit</p><TABLE><TR><TD>Power Rank:</TD><TD>" + power +
                "</TD></TR></TABLE><p>Related spell: none</p>");
}

// A small unit encyclopedia: an index with two groups, Plain with two units, Nether with one.
class DownloadSectionTest : public ::testing::Test {
  protected:
    // The index lists Plain and Nether, then a COLSPAN row, then Late. No page is served for Late,
    // and the walk never asks for it. Each group page links back to the index, and that link is
    // not taken as an entry.
    DownloadSectionTest() {
        Serve("en_unit.html",
              Page("<h2>Units</h2><TABLE>" + Link("en_plain.html", "Plain") +
                   Link("en_nether.html", "Nether") + "<TR><TD COLSPAN=2>Schools</TD></TR>" +
                   Link("en_late.html", "Late") + "</TABLE>"));
        Serve("en_plain.html", Page("<h2>PLAIN UNITS</h2><TABLE>" + Link("u_pike.html", "Pikeman") +
                                    Link("u_arch.html", "Archer") +
                                    "</TABLE><p>Return to <A HREF=en_unit.html>units</A></p>"));
        Serve("en_nether.html", Page("<h2>Nether</h2>" + Link("u_ghoul.html", "Ghoul") +
                                     "<p>Return to <A HREF=en_unit.html>units</A></p>"));
        Serve("u_pike.html", UnitPage("Pikeman", "35"));
        Serve("u_arch.html", UnitPage("Archer", "45"));
        Serve("u_ghoul.html", UnitPage("Ghoul", "60"));
    }

    void Serve(const std::string& page, const std::string& html) {
        http.pages[kBase + page] = html;
    }

    // Each call builds a new context from the fixture's current baseUrl, client, dialogs, events
    // and window.
    bool Download(const SectionSettings& settings) { return DownloadSection(context(), settings); }
    EncyclopediaContext context() {
        return EncyclopediaContext{baseUrl, t.session.ProgramFolder, http, t.dialogs, t.events,
                                   window};
    }
    std::string File(const std::string& name) const {
        return testing::ReadWholeFile(t.dataFolder() + name);
    }
    // Lists only regular files, sorted by name, so directories and the iterator's order do not
    // affect the comparisons.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(t.dataFolder())) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::CoreFixture t;
    MemoryHttpClient http;
    MemoryWindowView window;
    std::string baseUrl = kBase;
};

TEST_F(DownloadSectionTest, WritesOneFilePerGroupWithARecordPerEntry) {
    ASSERT_TRUE(Download(UnitSection()));
    // The file opens with an empty line, then has one record per entry in link order, each line
    // quoted and ended by CR LF.
    EXPECT_EQ(File("PlainUnit.txt"),
              "\r\n\"Pikeman\"\r\n\"A unit\"\r\n\"Power Rank:\"\r\n\"35\"\r\n\"END\"\r\n"
              "\"Archer\"\r\n\"A unit\"\r\n\"Power Rank:\"\r\n\"45\"\r\n\"END\"\r\n");
    EXPECT_EQ(File("NetherUnit.txt"),
              "\r\n\"Ghoul\"\r\n\"A unit\"\r\n\"Power Rank:\"\r\n\"60\"\r\n\"END\"\r\n");
    // The group after COLSPAN is not listed; no part file is left behind.
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"NetherUnit.txt", "PlainUnit.txt"}));
    // The index comes first, then each group page followed by its entries. The Late link after
    // COLSPAN and the back links are never fetched.
    EXPECT_EQ(http.requests,
              (std::vector<std::string>{
                  kBase + std::string("en_unit.html"), kBase + std::string("en_plain.html"),
                  kBase + std::string("u_pike.html"), kBase + std::string("u_arch.html"),
                  kBase + std::string("en_nether.html"), kBase + std::string("u_ghoul.html")}));
    // Pending events ran after each of the six pages.
    EXPECT_EQ(t.events.calls, 6);
    EXPECT_TRUE(t.dialogs.messages.empty());
    // The final status counts entry pages only: three here, not the six fetched.
    EXPECT_EQ(window.status, "Get Units: 3 pages");
    EXPECT_EQ(window.progress, (std::pair<int, int>{0, 0}));
}

TEST_F(DownloadSectionTest, ShowsHowFarTheWalkHasCome) {
    std::vector<std::string> seen;
    // Records the status at each pump, one pump per page fetched.
    t.events.onPump = [&] { seen.push_back(window.status); };
    ASSERT_TRUE(Download(UnitSection()));
    // The count shown with an entry is how many of the group's entries were done before it: after
    // the first of Plain's two, it still reads 0 of 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"Get Units: en_unit.html", "Get Units: Plain",
                                              "Get Units: Plain, 0 of 2 pages",
                                              "Get Units: Plain, 1 of 2 pages", "Get Units: Nether",
                                              "Get Units: Nether, 0 of 1 pages"}));
}

TEST_F(DownloadSectionTest, ASecondRunGivesTheSameFiles) {
    ASSERT_TRUE(Download(UnitSection()));
    const std::string first = File("PlainUnit.txt");
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_EQ(File("PlainUnit.txt"), first);
}

TEST_F(DownloadSectionTest, AnUnreachableIndexTouchesNoFile) {
    // An old file that the failed run must leave alone.
    std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old";
    http.pages.erase(kBase + std::string("en_unit.html"));
    EXPECT_FALSE(Download(UnitSection()));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.starts_with("Page Unreachable\n"));
    EXPECT_NE(t.dialogs.messages[0].text.find(kBase + std::string("en_unit.html")),
              std::string::npos);
    EXPECT_EQ(t.dialogs.messages[0].title, "Brannoc");
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::None);
    // The failed run replaced no file and added none.
    EXPECT_EQ(File("PlainUnit.txt"), "old");
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"PlainUnit.txt"}));
    EXPECT_EQ(window.progress, (std::pair<int, int>{0, 0}));
}

// Any page of the walk that can't be had, and an index or group page that came back empty,
// stop the walk before a file is replaced: the files of groups already walked stay too.
TEST_F(DownloadSectionTest, APageThatFailsLeavesEveryOldFileAsItWas) {
    struct Case {
        const char* page;
        bool missing;  // otherwise served empty
    };
    // An empty index or group page fails, and so does a missing group or entry page; an empty
    // entry page does not. A missing u_ghoul comes after Plain's entries, which shows that a
    // finished group's file is kept too.
    for (const Case c :
         {Case{"en_unit.html", false}, Case{"en_nether.html", true}, Case{"en_nether.html", false},
          Case{"u_arch.html", true}, Case{"u_ghoul.html", true}}) {
        SCOPED_TRACE(c.page);
        std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old plain";
        std::ofstream(t.dataFolder() + "NetherUnit.txt", std::ios::binary) << "old\r\nnether";
        const std::string address = kBase + std::string(c.page);
        // Kept so the end of each pass can serve the page again, leaving the full site for the
        // next case.
        const std::string served = http.pages[address];
        if (c.missing) {
            http.pages.erase(address);
        } else {
            http.pages[address] = "";
        }
        // Cleared so the single-message check counts only this case's box.
        t.dialogs.messages.clear();

        EXPECT_FALSE(Download(UnitSection()));
        EXPECT_EQ(File("PlainUnit.txt"), "old plain");
        EXPECT_EQ(File("NetherUnit.txt"), "old\r\nnether");
        EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"NetherUnit.txt", "PlainUnit.txt"}));
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_NE(t.dialogs.messages[0].text.find(address), std::string::npos)
            << t.dialogs.messages[0].text;
        // The status names the address that stopped the walk.
        EXPECT_TRUE(window.status.starts_with("Get Units stopped: ")) << window.status;
        EXPECT_NE(window.status.find(address), std::string::npos) << window.status;
        EXPECT_EQ(window.progress, (std::pair<int, int>{0, 0}));
        http.pages[address] = served;
    }
}

TEST_F(DownloadSectionTest, CancellingKeepsEveryOldFileWithoutABox) {
    std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old plain";
    // The player's click arrives while the window's events run after the second page.
    CountingEventPump events;
    // The second pump follows en_plain.html. Cancelling there makes the third Get throw Cancelled
    // before it is recorded, which is why only two requests appear.
    events.onPump = [&] {
        if (events.calls == 2) {
            http.Cancel();
        }
    };
    // The same context as the fixture's, but with the local pump that cancels.
    EncyclopediaContext cancelling{baseUrl, t.session.ProgramFolder, http, t.dialogs, events,
                                   window};

    EXPECT_FALSE(DownloadSection(cancelling, UnitSection()));
    EXPECT_EQ(File("PlainUnit.txt"), "old plain");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"PlainUnit.txt"});
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(window.status, "Get Units cancelled: the files were left as they were");
    EXPECT_EQ(window.progress, (std::pair<int, int>{0, 0}));
    EXPECT_EQ(http.requests.size(), 2u);

    // The next command starts afresh.
    EXPECT_TRUE(Download(UnitSection()));
    EXPECT_NE(File("PlainUnit.txt").find("Pikeman"), std::string::npos);
}

TEST_F(DownloadSectionTest, AnEmptyEntryPageIsStillAnErrorRecord) {
    // An empty entry page gives a record whose only text is Error.
    Serve("u_arch.html", "");
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_NE(File("PlainUnit.txt").find("\"Archer\"\r\n\"Error\"\r\n\"END\"\r\n"),
              std::string::npos);
}

TEST_F(DownloadSectionTest, ACellReadingEndDoesNotEndTheRecord) {
    Serve("u_pike.html", Page("<h2>Pikeman</h2><p>END</p><TABLE><TR><TD>Power Rank:</TD><TD>35"
                              "</TD></TR></TABLE><p>Related spell: none</p>"));
    ASSERT_TRUE(Download(UnitSection()));
    // The paragraph reading END is written with a trailing space, so no line inside a record is a
    // bare END.
    EXPECT_NE(File("PlainUnit.txt").find("\"Pikeman\"\r\n\"END \"\r\n\"Power Rank:\"\r\n"),
              std::string::npos)
        << File("PlainUnit.txt");
    // Read back as the first unit file: the load takes its units, then warns of the next file.
    fs::rename(t.dataFolder() + "PlainUnit.txt", t.dataFolder() + "AscendantUnit.txt");
    std::vector<UnitRecord> units;
    LoadUnits({units, t.session.ProgramFolder, t.dialogs, t.events});
    const auto pikeman = std::find_if(units.begin(), units.end(),
                                      [](const UnitRecord& u) { return u.Name == "Pikeman"; });
    ASSERT_NE(pikeman, units.end());
    EXPECT_EQ(pikeman->PowerRank, 35);
    // Had the false END closed Pikeman's record, Power Rank: would have been read as the name of a
    // new unit.
    EXPECT_EQ(std::count_if(units.begin(), units.end(),
                            [](const UnitRecord& u) { return u.Name == "Power Rank:"; }),
              0);
}

TEST_F(DownloadSectionTest, AGroupNameTooLongForAFileReplacesNoFile) {
    std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old plain";
    // A 300-letter link text makes a group file name too long to be written.
    Serve("en_unit.html", Page("<h2>Units</h2><TABLE>" + Link("en_plain.html", "Plain") +
                               Link("en_long.html", std::string(300, 'L')) + "</TABLE>COLSPAN"));
    Serve("en_long.html", Page("<p>nothing</p>"));
    // This failure comes out as an exception rather than a false result, and still no file is
    // replaced.
    EXPECT_THROW(Download(UnitSection()), Failure);
    EXPECT_EQ(File("PlainUnit.txt"), "old plain");
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"PlainUnit.txt"}));
    EXPECT_EQ(window.progress, (std::pair<int, int>{0, 0}));
}

TEST_F(DownloadSectionTest, AnErrorPageIsTakenAsThePage) {
    // An error page from the server is written like any other page. Its heading does not appear
    // between the name and the first paragraph's text, and that paragraph loses its leading
    // Archer.
    Serve("u_arch.html", Page("<h1>404 Not Found</h1><p>Archer is not here</p><p>x</p>"));
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_NE(File("PlainUnit.txt").find("\"Archer\"\r\n\"is not here\"\r\n\"x\"\r\n\"END\""),
              std::string::npos)
        << File("PlainUnit.txt");
}

TEST_F(DownloadSectionTest, TheHeroSettingsLeaveOutTheLastEntryOfEachGroup) {
    Serve("en_hero.html", Page("<h2>Heroes</h2><TABLE>" + Link("h_war.html", "Warrior") +
                               Link("h_one.html", "Lone") + "</TABLE><TD COLSPAN=2>"));
    // Warrior lists Brom, Cael and a back link; the hero settings drop the last link, so only the
    // two heroes are written.
    Serve("h_war.html",
          Page("<h2>WARRIOR</h2><TABLE>" + Link("w1.html", "Brom") + Link("w2.html", "Cael") +
               Link("en_hero.html", "Back to heroes") + "</TABLE>"));
    Serve("h_one.html", Page("<h2>LONE</h2><TABLE>" + Link("w1.html", "Brom") + "</TABLE>"));
    Serve("w1.html", Page("<h2>Brom</h2><p>Level 1</p><p>Return</p>"));
    Serve("w2.html", Page("<h2>Cael</h2><p>Level 2</p><p>Return</p>"));
    ASSERT_TRUE(Download(HeroSection()));
    EXPECT_EQ(File("WarriorHeros.txt"),
              "\r\n\"Brom\"\r\n\"Level 1\"\r\n\"END\"\r\n\"Cael\"\r\n\"Level 2\"\r\n\"END\"\r\n");
    // Lone lists Brom alone, so dropping the last entry leaves only the empty first line.
    EXPECT_EQ(File("LoneHeros.txt"), "\r\n");
}

TEST_F(DownloadSectionTest, ItemGroupsFindTheirListAfterTheGroupNameAndItem) {
    Serve("en_item.html",
          Page("<h2>Items</h2><TABLE>" + Link("i_art.html", "artifact") + "</TABLE>"));
    // The name alone comes first on the page; the list starts after "Artifact Item".
    Serve("i_art.html",
          Page("<p>artifact</p>" + Link("x.html", "Not this") + "<h2>ARTIFACT ITEMS</h2><TABLE>" +
               Link("i1.html", "Orb") + "</TABLE>"));
    Serve("i1.html", Page("<h2>Orb</h2><p>Shines</p><p>Return to items</p>"));
    ASSERT_TRUE(Download(ItemSection()));
    // The file name keeps the link text's own lower case.
    EXPECT_EQ(File("artifactItems.txt"), "\r\n\"Orb\"\r\n\"Shines\"\r\n\"END\"\r\n");
}

TEST_F(DownloadSectionTest, TheBuildingSectionHasOneLevelAndOneFile) {
    Serve("en_building.html", Page("<h2>Buildings</h2><TABLE>" + Link("b1.html", "Farm") +
                                   Link("b2.html", "Tower") + "</TABLE>"));
    Serve("b1.html", Page("<h2>Farm</h2><p>Description</p><p>Food</p><p>Return</p>"));
    Serve("b2.html", Page("<h2>Tower</h2><p>Description</p><p>Watch</p><p>Return</p>"));
    ASSERT_TRUE(Download(BuildingSection()));
    EXPECT_EQ(File("Buildings.txt"),
              "\r\n\"Farm\"\r\n\"Description\"\r\n\"Food\"\r\n\"END\"\r\n"
              "\"Tower\"\r\n\"Description\"\r\n\"Watch\"\r\n\"END\"\r\n");
    // The status counts the two entry pages.
    EXPECT_EQ(window.status, "Get Buildings: 2 pages");

    // An index without the find text still replaces the file by its empty first line.
    Serve("en_building.html", Page("<p>Nothing here</p>"));
    ASSERT_TRUE(Download(BuildingSection()));
    EXPECT_EQ(File("Buildings.txt"), "\r\n");
}

TEST_F(DownloadSectionTest, LinkTextsCannotWriteOutsideTheFolder) {
    Serve("en_unit.html", Page("<h2>Units</h2>" + Link("g.html", "../../evil") +
                               Link("g.html", "..\\up") + "COLSPAN"));
    Serve("g.html", Page("<p>nothing</p>"));
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_EQ(FilesInFolder(),
              (std::vector<std::string>{"..%2F..%2FevilUnit.txt", "..%5CupUnit.txt"}));
}

TEST_F(DownloadSectionTest, UsesTheBaseAddressItStartedWith) {
    // Changing baseUrl during the walk must not redirect it: every request keeps the prefix the
    // walk started with.
    t.events.onPump = [&] { baseUrl = "http://app.example.test/encyclopedia/"; };
    ASSERT_TRUE(Download(UnitSection()));
    for (const std::string& request : http.requests) {
        EXPECT_TRUE(request.starts_with(kBase)) << request;
    }
}

TEST_F(DownloadSectionTest, AFailingWriteLeavesTheOldFileAndNoPartFile) {
    std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old";
    // An entry page whose single item is longer than an item may be.
    Serve("u_arch.html", Page("<h2>Archer</h2><p>" + std::string(40000, 'x') + "</p>"));
    // The oversized item fails the write with an exception; the part file is removed and the old
    // file is kept.
    EXPECT_THROW(Download(UnitSection()), Failure);
    EXPECT_EQ(File("PlainUnit.txt"), "old");
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"PlainUnit.txt"}));
}

// An index that names more files than a section writes fails before any group page is asked
// for, and leaves the folder as it was; one that names hostile names gets portable files in
// the folder, and nothing beside it.
TEST_F(DownloadSectionTest, AHostileIndexLeavesNoExtraFiles) {
    std::ofstream(t.dataFolder() + "PlainUnit.txt", std::ios::binary) << "old plain";
    std::string many = "<h2>Units</h2><TABLE>";
    // The <= gives one link more than kMaxSectionFiles, and the expected message reads 2001
    // against 2000.
    for (std::size_t i = 0; i <= kMaxSectionFiles; ++i) {
        many += Link("g.html", "Group" + std::to_string(i));
    }
    Serve("en_unit.html", Page(many + "</TABLE>COLSPAN"));
    Serve("g.html", Page("<p>nothing</p>"));
    EXPECT_FALSE(Download(UnitSection()));
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"PlainUnit.txt"}));
    EXPECT_EQ(File("PlainUnit.txt"), "old plain");
    EXPECT_EQ(http.requests.size(), 1u);  // the index only
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_NE(t.dialogs.messages[0].text.find("names 2001 files, more than the 2000"),
              std::string::npos)
        << t.dialogs.messages[0].text;

    // As many as a section writes, one of them named twice: all are written.
    many = "<h2>Units</h2><TABLE>" + Link("g.html", "Group0");
    for (std::size_t i = 0; i < kMaxSectionFiles; ++i) {
        many += Link("g.html", "Group" + std::to_string(i));
    }
    Serve("en_unit.html", Page(many + "</TABLE>COLSPAN"));
    EXPECT_TRUE(Download(UnitSection()));
    EXPECT_EQ(FilesInFolder().size(), kMaxSectionFiles + 1);  // and the old PlainUnit.txt

    for (const auto& entry : fs::directory_iterator(t.dataFolder())) {
        fs::remove(entry.path());
    }
    // Colon, bar and question mark are escaped too, and for CON. only the first letter is, as %43.
    Serve("en_unit.html", Page("<h2>Units</h2>" + Link("g.html", "../x") + Link("g.html", "CON.") +
                               Link("g.html", "x:y") + Link("g.html", "..\\..\\y") +
                               Link("g.html", "a|b?") + "COLSPAN"));
    ASSERT_TRUE(Download(UnitSection()));
    EXPECT_EQ(FilesInFolder(),
              (std::vector<std::string>{"%43ON.Unit.txt", "..%2FxUnit.txt", "..%5C..%5CyUnit.txt",
                                        "a%7Cb%3FUnit.txt", "x%3AyUnit.txt"}));
    const fs::path beside = fs::path(t.dataFolder()).parent_path().parent_path();
    EXPECT_FALSE(fs::exists(beside / "xUnit.txt"));
    EXPECT_FALSE(fs::exists(beside.parent_path() / "yUnit.txt"));
}

// A walk killed half-way leaves its ".part" files; the next walk of any section removes them,
// and only them, whether it succeeds or not.
TEST_F(DownloadSectionTest, NoPartFileOfAnEarlierWalkSurvivesANewOne) {
    // Part files named as files of this and other sections; the walk removes all of them.
    const std::vector<std::string> leftovers = {"PlainUnit.txt.part",    "GoneUnit.txt.part",
                                                "FireSpells.txt.part",   "Buildings.txt.part",
                                                "WarriorHeros.txt.part", "RingItems.txt.part"};
    // Files that only look like part files, and a finished file, all stay.
    const std::vector<std::string> others = {"film.mkv.part", "Unit.txt.partial", "PlainUnit.txt"};
    for (const bool walkFails : {false, true}) {
        SCOPED_TRACE(walkFails ? "the walk fails" : "the walk succeeds");
        for (const auto& name : leftovers) {
            std::ofstream(t.dataFolder() + name, std::ios::binary) << "half";
        }
        for (const auto& name : others) {
            std::ofstream(t.dataFolder() + name, std::ios::binary) << "other";
        }
        // A directory with a part name stays, because only files are removed.
        fs::create_directories(t.dataFolder() + "FolderUnit.txt.part");
        if (walkFails) {
            http.pages.erase(kBase + std::string("en_unit.html"));
        }
        // On the failing pass the index is gone, yet the part files are still removed.
        EXPECT_EQ(Download(UnitSection()), !walkFails);
        std::vector<std::string> expected = others;
        expected.push_back("NetherUnit.txt");  // written by the first walk
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesInFolder(), expected);
        EXPECT_TRUE(fs::is_directory(t.dataFolder() + "FolderUnit.txt.part"));
    }
}

}  // namespace
}  // namespace brannoc
