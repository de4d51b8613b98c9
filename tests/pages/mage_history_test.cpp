/*
 * Tests the mage history records and the history button. WriteHistory appends one comma-separated
 * record line to History.txt in the session's records folder and rewrites Info.txt.
 * ReadHistoryBest reduces the record text to the best figures, and HistoryStatsPage turns them
 * into HTML. ShowHistory ties these together: it reads History.txt, writes HistoryStats.html,
 * points the browser at that file, and reports any problem on the status line without opening a
 * dialog. The fixture clock fixes the timestamps, so each record's date and time can be compared
 * exactly.
 */
#include "pages/mage_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/page_fixture.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// The fixed opening of every stats page, up to the first figure line.
constexpr const char* kStatsStart =
    "<BODY BGCOLOR=#000000 LINK=#AA7744 VLINK=#AA7744 ALINK=#AA7744 TEXT=#886644>"
    "<CENTER><h2>History</h2>";

class MageHistoryTest : public ::testing::Test {
  protected:
    // The server key shows up in Info.txt, and the name and number open this mage's records
    // folder.
    MageHistoryTest() {
        t.session.ServerKey = "app";
        t.OpenMageRecords("Dornwick", 77);
        t.clock.SetLocal(2007, 3, 14, 13, 45, 10);
    }
    // RecordsPath ends with a separator, so file names are appended to it directly.
    std::string Records() const { return t.session.RecordsPath; }
    std::string ReadRecord(const char* name) const {
        return testing::ReadWholeFile(Records() + name);
    }
    void WriteRecord(const char* name, const std::string& bytes) const {
        std::ofstream(Records() + name, std::ios::binary) << bytes;
    }
    // The figures test how values are formatted: Geld 12,345,678 is written as 1.234568E+07 (7
    // significant digits), and Mana keeps its .5.
    void Figures() {
        MageStatus& mage = t.session.CurrentMage;
        mage.Rank = 57;
        mage.Land = 480;
        mage.Power = 1362480;
        mage.Forts = 12;
        mage.Geld = 12345678;
        mage.Mana = 48250.5f;
        mage.Population = 96000;
        mage.SpellLevel = 24;
        mage.TurnsUsed = 1043;
        t.session.ReportedUnits = 2850;
    }

    testing::PageFixture t;
};

TEST_F(MageHistoryTest, WritingAppendsOneRecordAndReplacesTheInfo) {
    Figures();
    WriteHistory(t.context);
    // The field order is date, time, rank, land, power, forts, geld, mana, population, reported
    // units, spell level and turns used, and each record ends in CR LF.
    EXPECT_EQ(ReadRecord("History.txt"),
              "#2007-03-14#,#13:45:10#,57,480,1362480,12,1.234568E+07,48250.5,96000,2850,24,1043"
              "\r\n");
    EXPECT_EQ(ReadRecord("Info.txt"), "\"Dornwick\",77,,,\"app\",\r\n");

    // A second write a day later must add a line and keep the first one as it was.
    t.clock.SetLocal(2007, 3, 15, 8, 5, 0);
    t.session.CurrentMage.Rank = 40;
    WriteHistory(t.context);
    const std::string history = ReadRecord("History.txt");
    EXPECT_EQ(history.substr(0, history.find("\r\n") + 2),
              "#2007-03-14#,#13:45:10#,57,480,1362480,12,1.234568E+07,48250.5,96000,2850,24,1043"
              "\r\n");
    EXPECT_NE(history.find("\r\n#2007-03-15#,#08:05:00#,40,"), std::string::npos);
    EXPECT_EQ(ReadRecord("Info.txt"), "\"Dornwick\",77,,,\"app\",\r\n");
    // Nothing of the replaced info file is left behind.
    int files = 0;
    // Five entries are left in the folder, which shows that replacing Info.txt leaves no temporary
    // file behind.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Records())) {
        ++files;
    }
    EXPECT_EQ(files, 5);  // EveryPage, Offense, Defense, History.txt, Info.txt
}

TEST_F(MageHistoryTest, AMissingRecordsFolderIsAFailureForTheCaller) {
    // A folder that does not exist makes WriteHistory throw instead of creating the folder.
    t.session.RecordsPath = Records() + "gone/";
    EXPECT_THROW(WriteHistory(t.context), Failure);
}

TEST(HistoryBest, TakesTheLowestRankingAboveZeroAndTheLargestFigures) {
    // Rank takes the lowest value above zero: 40, 25, 0 and 31 give 25. Every other field takes
    // its largest value, for example power 3,000 and land 300 from the second line. Geld
    // 1.234568E+07 is read as a float, 12,345,680.
    const HistoryBest best = ReadHistoryBest(
        "#2007-03-14#,#13:45:10#,40,100,1000,2,500,10,900,5,3,100\r\n"
        "#2007-03-15#,#13:45:10#,25,300,3000,1,700,30,800,5,7,200\r\n"
        "#2007-03-16#,#13:45:10#,0,200,2000,4,600,20,950,5,5,300\r\n"
        "#2007-03-17#,#13:45:10#,31,150,1500,3,1.234568E+07,25,700,5,4,250\r\n");
    EXPECT_EQ(best.Rank, 25);
    EXPECT_EQ(best.Power, 3000);
    EXPECT_EQ(best.Land, 300);
    EXPECT_EQ(best.Forts, 4);
    EXPECT_EQ(best.Geld, 12345680.0f);
    EXPECT_EQ(best.Mana, 30.0f);
    EXPECT_EQ(best.Population, 950.0f);
    EXPECT_EQ(best.SpellLevel, 7);
    EXPECT_EQ(best.TurnsUsed, 300);
}

TEST(HistoryBest, ARankingOfZeroAloneLeavesTheStartValue) {
    // 99999 is the starting rank, and it stays when no record has a rank above 0 or when there is
    // no record at all.
    EXPECT_EQ(ReadHistoryBest("#2007-03-14#,#13:45:10#,0,1,1,1,1,1,1,1,1,1\r\n").Rank, 99999);
    EXPECT_EQ(ReadHistoryBest("").Rank, 99999);
}

TEST(HistoryBest, RecordsOutsideTheFormatAreFailures) {
    // Each line breaks one rule: the field count, the # marks around the date, a valid hour, a
    // numeric field, or forts within 16 bits.
    for (const char* text : {
             "#2007-03-14#,#13:45:10#,40,100,1000,2,500,10,900,5,3\r\n",      // 11 fields
             "#2007-03-14#,#13:45:10#,40,100,1000,2,500,10,900,5,3,1,9\r\n",  // 13 fields
             "2007-03-14,#13:45:10#,40,100,1000,2,500,10,900,5,3,100\r\n",    // no date marks
             "#2007-03-14#,#25:45:10#,40,100,1000,2,500,10,900,5,3,100\r\n",  // no such hour
             "#2007-03-14#,#13:45:10#,forty,100,1000,2,500,10,900,5,3,100\r\n",
             "#2007-03-14#,#13:45:10#,40,100,1000,99999,500,10,900,5,3,100\r\n",  // forts > 16 bits
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadHistoryBest(text), Failure);
    }
}

TEST(HistoryStatsPage, ShowsEachBestFigureOnItsLine) {
    HistoryBest best;
    best.Rank = 25;
    best.Power = 3000;
    best.Geld = 12345680.0f;
    // Unset figures show as 0, and figures get thousands separators. The separator passed in goes
    // before each <BR>, and the page itself ends with no line break.
    EXPECT_EQ(HistoryStatsPage(best, "\r\n"),
              std::string(kStatsStart) +
                  "Highest Rank: 25\r\n<BR>Highest Power: 3,000\r\n<BR>Highest Land: 0\r\n<BR>"
                  "Highest Forts: 0\r\n<BR>Highest Geld: 12,345,680\r\n<BR>Highest Mana: 0\r\n<BR>"
                  "Highest Population: 0\r\n<BR>Spell Level: 0\r\n<BR>Turns Used: 0\r\n<BR>"
                  "</BODY></HTML>");
}

TEST_F(MageHistoryTest, TheButtonReadsWhatTheWriterWroteAndShowsThePage) {
    Figures();
    WriteHistory(t.context);
    // The second record has rank 0, which the best rank skips, and a smaller power, which does not
    // replace the first one.
    t.session.CurrentMage.Rank = 0;  // a record of a mage without ranking yet
    t.session.CurrentMage.Power = 5;
    WriteHistory(t.context);
    const std::string history = ReadRecord("History.txt");

    ShowHistory(t.context);

    const std::string stats = ReadRecord("HistoryStats.html");
    EXPECT_TRUE(stats.starts_with(std::string(kStatsStart) + "Highest Rank: 57\r\n<BR>"
                                                             "Highest Power: 1,362,480\r\n<BR>"))
        << stats;
    // Mana 48,250.5 is shown without its fraction.
    EXPECT_NE(stats.find("Highest Geld: 12,345,680\r\n<BR>Highest Mana: 48,250\r\n<BR>"),
              std::string::npos)
        << stats;
    // The file written by ShowHistory ends with CR LF after the page text.
    EXPECT_TRUE(stats.ends_with("Turns Used: 1,043\r\n<BR></BODY></HTML>\r\n")) << stats;
    // Exactly one navigation happens, and it opens the written stats file.
    ASSERT_EQ(t.browser.navigations.size(), 1u);
    EXPECT_EQ(t.browser.navigations[0], Records() + "HistoryStats.html");
    EXPECT_EQ(ReadRecord("History.txt"), history);  // read, never rewritten
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(MageHistoryTest, RecordsOfAnOlderInstallationAreRead) {
    // CR LF records as the classic writer left them: floats without a leading zero, exponents.
    WriteRecord("History.txt",
                "#2006-11-02#,#07:03:59#,12,90,45000,1,.5,1.5E+03,12000,77,8,4500\r\n"
                "#2006-11-03#,#22:10:00#,9,95,47000,1,2500.25,1400,12500,80,9,4600\r\n");
    ShowHistory(t.context);
    const std::string stats = ReadRecord("HistoryStats.html");
    EXPECT_NE(stats.find("Highest Rank: 9\r\n<BR>Highest Power: 47,000\r\n"), std::string::npos)
        << stats;
    EXPECT_NE(stats.find("Highest Geld: 2,500\r\n<BR>Highest Mana: 1,500\r\n"), std::string::npos)
        << stats;
}

TEST_F(MageHistoryTest, AnyFailureEndsTheButtonQuietly) {
    // With no History.txt, no stats file is created.
    ShowHistory(t.context);  // no history yet
    EXPECT_FALSE(fs::exists(Records() + "HistoryStats.html"));

    const std::string broken = "#2007-03-14#,#13:45:10#,40,100\r\n";
    WriteRecord("History.txt", broken);
    // An older stats page is left in place when the new one can't be built.
    WriteRecord("HistoryStats.html", "the page of before\r\n");
    ShowHistory(t.context);

    EXPECT_EQ(ReadRecord("HistoryStats.html"), "the page of before\r\n");
    EXPECT_EQ(ReadRecord("History.txt"), broken);
    EXPECT_TRUE(t.browser.navigations.empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(MageHistoryTest, TheStatusLineSaysThereIsNoHistoryYet) {
    // A known mage with no History.txt gets a message about when its first record will be written.
    ShowHistory(t.context);
    EXPECT_EQ(t.window.status,
              "Dornwick has no history yet: its first record is written when you leave the mage "
              "(another server, or closing Brannoc).");
    EXPECT_TRUE(t.browser.navigations.empty());

    // A fresh fixture has no mage, so its records path is the records root.
    testing::PageFixture fresh;  // no mage named yet: the records root
    ShowHistory(fresh.context);
    EXPECT_EQ(fresh.window.status, "No history to show: no mage is known yet.");
}

TEST_F(MageHistoryTest, TheStatusLineSaysWhyAHistoryCantBeShown) {
    WriteRecord("History.txt", "#2007-03-14#,#13:45:10#,40,100\r\n");
    ShowHistory(t.context);
    EXPECT_EQ(t.window.status,
              "The history of Dornwick can't be read: a history record has 4 fields, not 12");
    EXPECT_FALSE(fs::exists(Records() + "HistoryStats.html"));

    // A folder where the page goes: the history reads, the page can't be written.
    fs::remove(Records() + "History.txt");
    Figures();
    WriteHistory(t.context);
    // A folder with the page's name means History.txt reads without trouble but the page can't be
    // written, and the message names that file.
    fs::create_directory(Records() + "HistoryStats.html");
    ShowHistory(t.context);
    EXPECT_TRUE(t.window.status.starts_with("The history of Dornwick can't be shown: "))
        << t.window.status;
    EXPECT_NE(t.window.status.find("HistoryStats.html"), std::string::npos) << t.window.status;
    EXPECT_TRUE(t.browser.navigations.empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

}  // namespace
}  // namespace brannoc
