/*
 * Checks the export of the battle archive to Battles.csv and the reading of a summary back from an
 * archived page. ExportBattleArchive takes the pages under the records folder and reads each one's
 * summary with ReadArchivedSummary. It writes a header plus one row per page, oldest first, and
 * returns the row count. BattleArchiveCsv gives the rows for a list of ArchivedBattle values. A
 * page whose summary can't be read still gets a row, with its figure columns left empty.
 */
#include "battle/battle_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle_archive.h"
#include "battle/battle_summary.h"
#include "battle/battle_test_support.h"

namespace brannoc {
namespace {

class BattleExport : public ::testing::Test {
  protected:
    BattleExport() { t.MakeCurrent("Dornwick", 347); }

    testing::BattleFixture t;
};

TEST_F(BattleExport, TheArchiveAsCommaSeparatedRowsOldestFirst) {
    const MageStatus me = t.session.CurrentMage;
    // Dornwick invades here. The opponent's comma and quotes make the row quote that field and
    // double the quotes inside it.
    t.Archive(2, 14, 0, me, 1000, testing::MageNamed("Sel, \"the\" Grim", 12), 3400);
    // Archived after the battle above but dated a day earlier, so its row comes first. Its loss of
    // -1,000 against 80,000 army power gives -1.25.
    t.Archive(1, 9, 501, testing::MageNamed("Karth", 211), 2500, me, -1000);
    // Archived under an earlier name of the mage: the summary holds no percentage.
    t.session.CurrentMage.Name = "Dornwick the Old";
    t.Archive(3, 10, 502, testing::MageNamed("Mira", 90), 700, me, 300);
    t.session.CurrentMage = me;
    const std::string records = t.session.RecordsPath;
    // A page with a cut-off summary. Its row keeps the date, time, role and opponent, read back
    // from Vex%2FOne as Vex/One, and leaves every figure empty.
    std::ofstream(records + "Offense/2007-04-02_08-00-00 - Vex%2FOne.htm", std::ios::binary)
        << "<html><body>Assault Result<BR><BR>Dornwick (#347) lost 1,0";
    // Not an archived page, so it adds no row and the count stays 4.
    std::ofstream(records + "Offense/notes.txt") << "not a report";

    EXPECT_EQ(ExportBattleArchive(records), 4U);
    EXPECT_EQ(
        testing::ReadWholeFile(records + "Battles.csv"),
        "Date,Time,Role,Opponent,Invader,Invader Net Loss,Defender,Defender Net Loss,Army Power,"
        "Loss Percent,File\r\n"
        "2007-04-01,09:05:09,Defense,Karth,Karth,2500,Dornwick,-1000,80000,-1.25,"
        "2007-04-01_09-05-09 - Karth.htm\r\n"
        "2007-04-02,08:00:00,Offense,Vex/One,,,,,,,2007-04-02_08-00-00 - Vex%2FOne.htm\r\n"
        "2007-04-02,14:05:09,Offense,\"Sel, \"\"the\"\" Grim\",Dornwick,1000,"
        "\"Sel, \"\"the\"\" Grim\",3400,80000,1.25,"
        // A quote can't stand in a file name on Windows: the archive writes it as "%22".
        "\"2007-04-02_14-05-09 - Sel, %22the%22 Grim.htm\"\r\n"
        "2007-04-03,10:05:09,Defense,Mira,Mira,700,Dornwick,300,,,"
        "2007-04-03_10-05-09 - Mira.htm\r\n");
}

TEST_F(BattleExport, AnEmptyOrMissingArchiveGivesTheHeaderAlone) {
    // A missing Defense folder is no error: the export still writes the file.
    std::filesystem::remove_all(t.session.RecordsPath + "Defense");
    EXPECT_EQ(ExportBattleArchive(t.session.RecordsPath), 0U);
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "Battles.csv"),
              "Date,Time,Role,Opponent,Invader,Invader Net Loss,Defender,Defender Net Loss,"
              "Army Power,Loss Percent,File\r\n");
}

TEST_F(BattleExport, SummariesThatCantBeReadGiveNoFigures) {
    // Each page lacks a part the reader needs: any text, a second line, the invader's mage number,
    // a numeric loss, a numeric army power, or a percentage in the summary's form.
    const char* const pages[] = {
        "",
        "<BR><BR>Karth (#211) lost 1,000 Net Power.<BR>",
        "<BR><BR>Karth lost 1,000 Net Power.<BR>Dornwick (#347) lost 5 Net Power.<BR><BR><BR>",
        "<BR><BR>Karth (#211) lost many Net Power.<BR>Dornwick (#347) lost 5 Net Power.<BR><BR>"
        "<BR>",
        "<BR><BR>Karth (#211) lost 1 Net Power (<acronym title='of lots army power'> 1.00% "
        "</acronym>).<BR>Dornwick (#347) lost 5 Net Power.<BR><BR><BR>",
        // A percentage in any other form than the summary's own is no figure of it.
        "<BR><BR>Karth (#211) lost 1 Net Power (<acronym title='of 10 army power'> 1e3% "
        "</acronym>).<BR>Dornwick (#347) lost 5 Net Power.<BR><BR><BR>",
        "<BR><BR>Karth (#211) lost 1 Net Power (<acronym title='of 10 army power'> 1,000.5% "
        "</acronym>).<BR>Dornwick (#347) lost 5 Net Power.<BR><BR><BR>",
    };
    for (const char* page : pages) {
        EXPECT_FALSE(ReadArchivedSummary(page)) << page;
    }
    // A name may hold the summary's own words.
    const auto summary = ReadArchivedSummary(
        "<p>x<BR><BR>y</p><BR><BR>Karth (#2) lost (#3) lost 1,000 Net Power.<BR>A.B (#4) lost 0 "
        "Net Power.<BR><BR><BR><img>");
    // The name runs to the last " (#n) lost " on its line. The earlier <BR><BR> inside the
    // paragraph doesn't start the summary, and the loss comes back without its comma.
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->Invader, "Karth (#2) lost");
    EXPECT_EQ(summary->InvaderLoss, "1000");
    EXPECT_EQ(summary->Defender, "A.B");
    EXPECT_EQ(summary->DefenderLoss, "0");
}

// The summary's names are read as text, whatever the page holds just before the summary.
TEST_F(BattleExport, NamesAreReadAsTextWhateverStandsBeforeTheSummary) {
    BattleSides sides;
    sides[kInvader].Mage = testing::MageNamed("Karth", 211);
    sides[kInvader].NetLoss = 1250;
    sides[kDefender].Mage = testing::MageNamed("Tom &amp; Jo", 12);
    // Two of these end in <BR> or <BR><BR>, the same text that opens the summary. The name written
    // as Tom &amp; Jo reads back as Tom & Jo.
    for (const std::string before : {"<p>x</p>", "<p>x</p><BR>", "<BR><BR>", "<br>"}) {
        SCOPED_TRACE(before);
        std::string page = "Assault Result" + before + "<IMG src=a.gif>";
        InsertBattleSummary(t.context(), page, sides, 1);
        const auto summary = ReadArchivedSummary(page);
        ASSERT_TRUE(summary.has_value()) << page;
        EXPECT_EQ(summary->Invader, "Karth");
        EXPECT_EQ(summary->InvaderLoss, "1250");
        EXPECT_EQ(summary->Defender, "Tom & Jo");
    }
}

TEST_F(BattleExport, NamesThatASpreadsheetWouldRunAreWrittenAsText) {
    ArchivedBattle battle{"2007-04-01",
                          "09:00:00",
                          "Defense",
                          "=HYPERLINK(\"x\")",
                          ArchivedSummary{"@Karth", "-5", "+Dornwick", "-7", "100", "-7.00"},
                          "2007-04-01_09-00-00 - =HYPERLINK(\"x\").htm"};
    // A field that begins with =, @ or + gets a leading apostrophe so a spreadsheet shows it as
    // text. The figures -5 and -7 keep their sign, and fields holding quotes are quoted with the
    // quotes doubled.
    const std::string csv = BattleArchiveCsv({battle});
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              "2007-04-01,09:00:00,Defense,\"'=HYPERLINK(\"\"x\"\")\",'@Karth,-5,'+Dornwick,-7,100,"
              "-7.00,\"2007-04-01_09-00-00 - =HYPERLINK(\"\"x\"\").htm\"");
}

}  // namespace
}  // namespace brannoc
