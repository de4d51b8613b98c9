#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "battle/battle_archive.h"
#include "battle/battle_report.h"
#include "battle/battle_test_support.h"
#include "common/unwritable_folder.h"
#include "text/failure.h"

namespace brannoc {
namespace {

using testing::Occurrences;

const std::string kOver =
    "onMouseOver=\"this.style.color='#DDAA77'\" "
    "onMouseOut=\"this.style.color=''\"";

std::string Figure(const std::string& title, const std::string& amount) {
    return " (<acronym title='" + title + "' " + kOver + ">" + amount + " NP</acronym>)";
}

class BattleReport : public ::testing::Test {
  protected:
    std::string Page() const {
        return t.session.CssHeader + testing::Fixture("battle/fixtures/battle.html");
    }
    std::string Analyze(std::string page, std::int32_t battle) {
        return AnalyzeBattleReport(t.context(), page, battle);
    }

    testing::BattleFixture t;
};

TEST_F(BattleReport, WritesPercentagesOnlyWhereAStatDiffersFromItsBase) {
    t.MakeCurrent("Dornwick", 347);
    const std::string out = Analyze(Page(), 57);

    EXPECT_NE(out.find("<td class=tdTwo>6 (150%)</td><td class=tdOne>1</td>"
                       "<td class=tdTwo>4</td>"),
              std::string::npos);
    // A counter attack against a base of 0 is left as it is; the hit points are 80 %.
    EXPECT_NE(out.find("<td class=tdTwo>30</td><td class=tdOne>7</td>"
                       "<td class=tdTwo>20 (80%)</td>"),
              std::string::npos);
    EXPECT_NE(out.find("<td class=tdTwo>40</td><td class=tdOne>45</td>"
                       "<td class=tdTwo>90 (120%)</td>"),
              std::string::npos);
    EXPECT_EQ(Occurrences(out, "%)</td>"), 3u);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(BattleReport, WritesAllyPowerLossesAndSummary) {
    t.MakeCurrent("Dornwick", 347);
    const std::string out = Analyze(Page(), 57);

    EXPECT_NE(out.find("detachment of 300 Pikemen.  (10,500 NP)</p>"), std::string::npos);
    EXPECT_NE(out.find("detachment of 2 Liches.  (4,400 NP)</p>"), std::string::npos);
    // Before "Assault Note" the figure stands before the period, or before "hero".
    EXPECT_NE(out.find("Karth (#211)'s 50 Archers are slain" +
                       Figure("10.00% of stack, ", "2,250") + ".</p>"),
              std::string::npos);
    EXPECT_NE(out.find("Dornwick (#347)'s " + Figure("", "100,000") + "hero Aldric is slain."),
              std::string::npos);
    EXPECT_NE(out.find("20 Pikemen are resurrected" + Figure("", "-700") + ".</p>"),
              std::string::npos);
    // The note itself is not annotated.
    EXPECT_NE(out.find("the walls of Dornwick (#347) hold against the first charge.</p>"),
              std::string::npos);
    // From "Assault Result" on the figure follows the sentence.
    EXPECT_NE(out.find("400 Pikemen are slain in the assault." +
                       Figure("33.33% of stack, ", "14,000") + "</p>"),
              std::string::npos);
    EXPECT_NE(out.find("30 Knights Templar are slain in the assault." +
                       Figure("12.50% of stack, ", "28,500") + "</p>"),
              std::string::npos);
    EXPECT_NE(out.find("12 Knights Templar are resurrected by the temples." +
                       Figure("40.00% of slain, ", "-11,400") + "</p>"),
              std::string::npos);
    EXPECT_NE(out.find("25 Skeletons are created from the fallen." + Figure("", "-1,000") + "</p>"),
              std::string::npos);
    EXPECT_NE(out.find("hero Morrow is slain in the assault." + Figure("", "100,000") + "</p>"),
              std::string::npos);
    EXPECT_NE(out.find("Dornwick (#347)'s forces hold the domain.</p>\n<BR><BR>"),
              std::string::npos);

    const std::string summary =
        "<BR><BR>Karth (#211) lost 116,250 Net Power.<BR>"
        "Dornwick (#347) lost 115,400 Net Power (<acronym title='of 263,500 army power' " +
        kOver + "> 43.80% </acronym>).<BR><BR><BR><img src=/images/battle.gif>";
    EXPECT_NE(out.find(summary), std::string::npos) << out.substr(out.find("forces"));
}

// The whole page, so that a change in how the text is built can't move a byte unnoticed.
TEST_F(BattleReport, TheAnnotatedReportComesOutByteForByte) {
    t.MakeCurrent("Dornwick", 347);
    EXPECT_EQ(Analyze(Page(), 57), testing::Fixture("battle/fixtures/battle_annotated.html"));
}

// Both sides of a long report: every row gets its own shares in its own place, and the
// summary's army power is the sum of all the current mage's rows.
TEST_F(BattleReport, ALongReportSharesEveryRowInPlaceAndSumsThemAll) {
    t.MakeCurrent("Dornwick", 347);
    using testing::BattleRow;
    const auto share = [](int value, int times) {
        const std::string figure = std::to_string(value * times);
        return times == 1 ? figure : figure + " (" + std::to_string(100 * times) + "%)";
    };
    std::vector<std::string> invader, defender, expected;
    for (int row = 0; row < 3000; ++row) {
        const int times = 1 + row % 3;
        const std::string count = std::to_string(10 + row);
        // Archers: attack 4, counter 1, hit points 4.
        invader.push_back(
            BattleRow("Archers", count, std::to_string(4 * times), "1", std::to_string(4 * times)));
        expected.push_back(BattleRow("Archers", count, share(4, times), "1", share(4, times)));
    }
    for (int row = 0; row < 3000; ++row) {
        const int times = 1 + row % 4;
        // Pikemen: attack 3, counter 4, hit points 5.
        defender.push_back(BattleRow("Pikemen", std::to_string(10 + row), "3",
                                     std::to_string(4 * times), std::to_string(5 * times)));
        expected.push_back(
            BattleRow("Pikemen", std::to_string(10 + row), "3", share(4, times), share(5, times)));
    }
    const std::string out =
        Analyze(testing::BattleReportPage(invader, defender,
                                          "<p><b>Assault Note</b>: the walls hold.</p>\n"
                                          "<p><b>Assault Result</b></p>\n"),
                57);

    std::size_t at = 0;
    for (const std::string& row : expected) {
        at = out.find(row, at);
        ASSERT_NE(at, std::string::npos) << row;
    }
    EXPECT_EQ(Occurrences(out, "%)"), 2000u * 2 + 2250u * 2);
    // 35 NP times the counts 10 to 3,009.
    EXPECT_NE(out.find("Dornwick (#347) lost 0 Net Power (<acronym title='of 158,497,500 army "
                       "power'"),
              std::string::npos);
}

TEST_F(BattleReport, TheOtherSideOfTheSameReportGetsItsOwnPercentage) {
    t.MakeCurrent("Karth", 211);
    const std::string out = Analyze(Page(), 0);
    // Karth's ally Liches do not count toward his army power.
    EXPECT_NE(out.find("<BR><BR>Karth (#211) lost 116,250 Net Power (<acronym title='of 76,500 "
                       "army power' " +
                       kOver +
                       "> 151.96% </acronym>).<BR>Dornwick (#347) lost 115,400 Net "
                       "Power.<BR><BR><BR><img"),
              std::string::npos);
}

TEST_F(BattleReport, ASideOfTheCurrentMageCarriesItsNameWhateverTheReportCallsIt) {
    t.MakeCurrent("Dornwick the Wise", 347);
    const std::string out = Analyze(Page(), 57);
    EXPECT_NE(out.find("<BR>Dornwick the Wise (#347) lost 115,400 Net Power (<acronym"),
              std::string::npos);
    EXPECT_EQ(t.FilesIn("Defense"), std::vector<std::string>{"2026-12-15_09-47-12 - Karth.htm"});
}

TEST_F(BattleReport, WithoutTheCurrentMageTheSummaryHasTwoPlainLines) {
    t.MakeCurrent("Vessa", 12);
    const std::string out = Analyze(Page(), 57);
    EXPECT_NE(out.find("<BR><BR>Karth (#211) lost 116,250 Net Power.<BR>Dornwick (#347) lost "
                       "115,400 Net Power.<BR><BR><BR><img"),
              std::string::npos);
    EXPECT_TRUE(t.FilesIn("Offense").empty());
    EXPECT_TRUE(t.FilesIn("Defense").empty());
    EXPECT_FALSE(std::filesystem::exists(t.session.RecordsPath + "BCatalog.txt"));
}

TEST_F(BattleReport, AReportWithoutAnInvaderIsReturnedUnchanged) {
    t.MakeCurrent("Dornwick", 347);
    std::string page = Page();
    page.replace(page.find("Invader "), 8, "Raider ");
    EXPECT_EQ(Analyze(page, 57), page);
    EXPECT_TRUE(t.FilesIn("Defense").empty());
    EXPECT_FALSE(std::filesystem::exists(t.session.RecordsPath + "BCatalog.txt"));
}

// Each broken report fails, and a failed analysis stores nothing.
TEST_F(BattleReport, FailuresEndTheAnalysisWithoutArchiving) {
    struct Case {
        const char* what;
        std::string from;
        std::string to;
    };
    const std::vector<Case> cases = {
        {"attack not a number", "<td class=tdTwo>40<", "<td class=tdTwo>forty<"},
        {"mage number past 32 bits", "Karth (#211)</td>", "Karth (#4294967296)</td>"},
        {"no Engage</span>", "Engage</span>", "Engage</div>"},
        {"no defender", "Defender ", "Guardian "},
        {"no Assault Result", "<b>Assault Result</b>", "<b>Result</b>"},
        {"no image after the losses", "<img src=/images/battle.gif>", "<hr>"},
        {"an ally's count is not a number", "of 300 Pikemen", "of many Pikemen"},
        {"a row without its count cell", "<td class=tdOne><tt>40</tt></td>", "<td>40</td>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.MakeCurrent("Dornwick", 347);
        std::string page = Page();
        page.replace(page.find(c.from), c.from.size(), c.to);
        EXPECT_THROW(Analyze(page, 57), Failure);
        EXPECT_TRUE(t.FilesIn("Defense").empty());
        EXPECT_FALSE(std::filesystem::exists(t.session.RecordsPath + "BCatalog.txt"));
    }
}

TEST_F(BattleReport, AnUnknownUnitNamesItselfAndLosesOnlyItsOwnFigures) {
    std::string page = Page();
    page.replace(page.find("Skeletons"), 9, "Ghouls");
    const std::string out = Analyze(page, 0);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, "Ghoul not found.");
    // The other rows keep their percentages and the summary stands.
    EXPECT_NE(out.find("<td class=tdTwo>6 (150%)</td>"), std::string::npos);
    EXPECT_NE(out.find("Net Power"), std::string::npos);
}

// Before the unit files are downloaded every figure is 0: nothing is divided by it, the
// shares are left out and the report is still shown with its summary.
TEST_F(BattleReport, WithoutUnitFiguresTheSharesAreLeftOut) {
    t.MakeCurrent("Dornwick", 347);
    t.session.Units.assign(1, UnitRecord{});
    const std::string out = Analyze(Page(), 57);
    EXPECT_EQ(Occurrences(out, "%)</td>"), 0u);
    EXPECT_NE(out.find("Dornwick (#347) lost 100,000 Net Power.<BR>"), std::string::npos);
    EXPECT_EQ(out.find("army power"), std::string::npos);
}

// --- archive rules -------------------------------------------------------------------------

TEST_F(BattleReport, AnAttackShownRightAfterItIsStoredInOffenseEveryTime) {
    t.MakeCurrent("Karth", 211);
    const std::string out = Analyze(Page(), 0);
    t.clock.Advance(75);
    Analyze(Page(), 0);

    const std::vector<std::string> expected = {"2026-12-15_09-47-12 - Dornwick.htm",
                                               "2026-12-15_09-48-27 - Dornwick.htm"};
    EXPECT_EQ(t.FilesIn("Offense"), expected);
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "Offense/" + expected[0]),
              out + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(t.session.RecordsPath + "BCatalog.txt"));
}

// The report after an attack that completes twice is stored once; another attack on the same
// opponent in the same second gets a file of its own.
TEST_F(BattleReport, ASecondCompletionWithinTheSameSecondIsStoredOnce) {
    t.MakeCurrent("Karth", 211);
    Analyze(Page(), 0);
    Analyze(Page(), 0);
    EXPECT_EQ(t.FilesIn("Offense").size(), 1u);
    std::string other = Page();
    other.insert(other.find("</body>") != std::string::npos ? other.find("</body>") : other.size(),
                 "<p>another attack</p>");
    Analyze(other, 0);
    Analyze(other, 0);
    const std::vector<std::string> files = t.FilesIn("Offense");
    ASSERT_EQ(files.size(), 2u);
    const auto holdsOther = [&](const std::string& name) {
        return testing::ReadWholeFile(t.session.RecordsPath + "Offense/" + name)
                   .find("another attack") != std::string::npos;
    };
    EXPECT_NE(holdsOther(files[0]), holdsOther(files[1]));
}

TEST_F(BattleReport, AStoredDefenceIsArchivedOnceAndCatalogued) {
    t.MakeCurrent("Dornwick", 347);
    const std::string out = Analyze(Page(), 57);
    t.clock.Advance(30);
    const std::string again = Analyze(Page(), 57);

    EXPECT_EQ(again, out);  // the second view is annotated all the same
    const std::vector<std::string> files = t.FilesIn("Defense");
    ASSERT_EQ(files, std::vector<std::string>{"2026-12-15_09-47-12 - Karth.htm"});
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "Defense/" + files[0]), out + "\r\n");
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "BCatalog.txt"), " 57 \r\n");
    EXPECT_TRUE(t.FilesIn("Offense").empty());
}

TEST_F(BattleReport, AStoredReportOfTheMagesOwnAttackStoresNothing) {
    t.MakeCurrent("Karth", 211);
    Analyze(Page(), 57);
    EXPECT_TRUE(t.FilesIn("Offense").empty());
    EXPECT_TRUE(t.FilesIn("Defense").empty());
    EXPECT_FALSE(std::filesystem::exists(t.session.RecordsPath + "BCatalog.txt"));
}

// A catalog entry that merely holds the digits, like 312 for battle 12, is another battle.
TEST_F(BattleReport, OnlyAWholeCatalogEntryCountsAsStored) {
    t.MakeCurrent("Dornwick", 347);
    std::filesystem::create_directories(t.session.RecordsPath);
    {
        std::ofstream(t.session.RecordsPath + "BCatalog.txt", std::ios::binary)
            << " 312 \r\n 5 \r\n";
    }
    Analyze(Page(), 12);
    EXPECT_EQ(t.FilesIn("Defense").size(), 1u);
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "BCatalog.txt"),
              " 312 \r\n 5 \r\n 12 \r\n");
}

TEST_F(BattleReport, AnOpponentsNameCannotLeadOutOfTheArchiveFolder) {
    t.MakeCurrent("Dornwick", 347);
    std::string page = Page();
    page.replace(page.find("Karth (#211)</td>"), 5, "../..\\x/Karth");
    Analyze(page, 57);
    EXPECT_EQ(t.FilesIn("Defense"),
              std::vector<std::string>{"2026-12-15_09-47-12 - ..%2F..%5Cx%2FKarth.htm"});
    EXPECT_EQ(t.FilesIn("").size(), 4u);  // EveryPage, Offense, Defense, BCatalog.txt
}

// A defence whose folder can't be written is kept by the session's keeper with its catalog
// line behind it: the report is annotated as ever, the invader is told once, the log says why,
// a second view stores nothing more, and both reach their files once the folder is back.
TEST_F(BattleReport, AnArchiveThatCannotBeWrittenChangesNothingElse) {
    t.MakeCurrent("Dornwick", 347);
    const std::string& records = t.session.RecordsPath;
    std::vector<std::string> told;
    const auto view = [&] {
        BattleContext context = t.context();
        context.DefenceArchived = [&](const MageStatus& invader) { told.push_back(invader.Name); };
        std::string page = Page();
        return AnalyzeBattleReport(context, page, 57);
    };
    const auto logEntries = [&](const std::string& what) {
        return Occurrences(testing::ReadWholeFile(records + "Error.txt"), what);
    };
    const std::string archive = "Defense/2026-12-15_09-47-12 - Karth.htm";
    testing::UnwritableFolder blocked(records + "Defense");

    const std::string out = view();
    EXPECT_EQ(out, testing::Fixture("battle/fixtures/battle_annotated.html"));
    EXPECT_EQ(t.records.KeptPaths(),
              (std::vector<std::string>{records + archive, records + "BCatalog.txt"}));
    ASSERT_TRUE(t.records.Problem().has_value());
    EXPECT_EQ(t.records.Problem()->folder, records + "Defense/");
    EXPECT_EQ(t.records.Problem()->reason, blocked.reason());
    EXPECT_EQ(told, std::vector<std::string>{"Karth"});
    EXPECT_EQ(logEntries(" could not archive the battle report: "), 1u);
    EXPECT_EQ(logEntries(" could not add battle "), 0u);  // it waits behind the report
    EXPECT_FALSE(std::filesystem::exists(records + "BCatalog.txt"));
    EXPECT_TRUE(t.FilesIn("Offense").empty());

    // The kept catalog line counts as written: the next view is annotated and stores nothing.
    t.clock.Advance(30);
    EXPECT_EQ(view(), out);
    EXPECT_EQ(t.records.KeptCount(), 2u);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(logEntries(" could not archive the battle report: "), 1u);

    blocked.Restore();
    EXPECT_TRUE(t.records.Flush());
    EXPECT_EQ(t.FilesIn("Defense"), std::vector<std::string>{"2026-12-15_09-47-12 - Karth.htm"});
    EXPECT_EQ(testing::ReadWholeFile(records + archive), out + "\r\n");
    EXPECT_EQ(testing::ReadWholeFile(records + "BCatalog.txt"), " 57 \r\n");
}

// A name too long for a file name keeps its start and gets a hash, as mage folders do.
TEST_F(BattleReport, AnOpponentWithAVeryLongNameIsArchivedAndCatalogued) {
    t.MakeCurrent("Dornwick", 347);
    const std::string longName(300, 'K');
    std::string page = Page();
    page.replace(page.find("Karth (#211)</td>"), 5, longName);
    Analyze(page, 57);
    const std::vector<std::string> files = t.FilesIn("Defense");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_LE(files[0].size(), 255u - 13u);  // room for the copy written beside it
    EXPECT_TRUE(files[0].starts_with("2026-12-15_09-47-12 - KKKKKKKKKK")) << files[0];
    EXPECT_NE(files[0].find("%~"), std::string::npos);
    EXPECT_TRUE(files[0].ends_with(".htm"));
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "BCatalog.txt"), " 57 \r\n");

    // Another long name with the same start gets a file of its own.
    std::string other = Page();
    other.replace(other.find("Karth (#211)</td>"), 5, longName + "L");
    Analyze(other, 58);
    EXPECT_EQ(t.FilesIn("Defense").size(), 2u);
}

}  // namespace
}  // namespace brannoc
