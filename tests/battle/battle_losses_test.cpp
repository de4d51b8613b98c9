/*
 * Checks how a battle report page is priced line by line in Net Power, and how the summary of both
 * sides' losses is written into it. Annotate reads the invader's and defender's stacks from the
 * page's tables, then marks and prices ally detachments with AnnotateAllies. It passes the
 * position AnnotateAllies returns to AnnotateLosses and keeps that result as the place the summary
 * starts. Priced figures go into the page as acronym tags after their sentences and are summed
 * into each side's NetLoss, with gains counting against it. The last tests build sides by hand for
 * SideArmyPower and InsertBattleSummary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_losses.h"
#include "battle/battle_report.h"
#include "battle/battle_summary.h"
#include "battle/battle_test_support.h"
#include "text/failure.h"

namespace brannoc {
namespace {

using testing::BattleReportPage;
using testing::BattleRow;
using testing::Occurrences;

// Mouse-over attributes that every inserted acronym carries, so the expected texts below include
// them word for word.
const std::string kOver =
    "onMouseOver=\"this.style.color='#DDAA77'\" "
    "onMouseOut=\"this.style.color=''\"";

// Builds the text expected right after a priced line: the title holds the share or is empty, and
// the amount has thousands commas.
std::string Figure(const std::string& title, const std::string& amount) {
    return " (<acronym title='" + title + "' " + kOver + ">" + amount + " NP</acronym>)";
}

// The two headings the loss reader looks for; a note with no result behind it fails.
const std::string kNoteAndResult = "<p><b>Assault Note</b></p>\n<p><b>Assault Result</b></p>\n";
// A last line with a mage number: the phase after the note begins only when the first line
// past the note has another one behind it.
const std::string kWithdraws = "<p>Karth (#211)'s army withdraws.</p>\n";

class BattleLosses : public ::testing::Test {
  protected:
    struct Result {
        std::string page;
        BattleSides sides;
        // Counts from 1, so the tests read the page at summaryFrom - 1.
        Pos summaryFrom = 0;
    };
    // By default the invader has 500 Pikemen and the defender has 500 Pikemen and 80 Archers, so
    // tests can name those stacks by index.
    Result Annotate(
        const std::string& sentences,
        const std::vector<std::string>& invader = {BattleRow("Pikemen", "500", "3", "4", "5")},
        const std::vector<std::string>& defender = {BattleRow("Pikemen", "500", "3", "4", "5"),
                                                    BattleRow("Archers", "80", "4", "1", "4")}) {
        Result r;
        r.page = BattleReportPage(invader, defender, sentences);
        ReadBattleSide(t.context(), r.page, r.sides, kInvader);
        ReadBattleSide(t.context(), r.page, r.sides, kDefender);
        // The position returned here is handed to AnnotateLosses, whose result is kept for the
        // summary.
        const Pos behindAllies = AnnotateAllies(t.context(), r.page, r.sides);
        r.summaryFrom = AnnotateLosses(t.context(), r.page, r.sides, behindAllies);
        return r;
    }

    testing::BattleFixture t;
};

TEST_F(BattleLosses, AnAllyDetachmentIsPricedAndMarkedOnEachSideThatHasIt) {
    // Prices each Pikeman at 40, so the detachment of 500 costs 20,000; the default price, seen in
    // later tests, is 35.
    t.session.Units[0].PowerRank = 40;
    const Result r = Annotate(
        "<p>Karth (#211)'s ally Brisk (#40) sends a detachment of 500 "
        "Pikemen.</p>\n" +
        kNoteAndResult);
    // The ally figure follows two blanks and is plain text, not an acronym.
    EXPECT_NE(r.page.find("of 500 Pikemen.  (20,000 NP)</p>"), std::string::npos);
    EXPECT_TRUE(r.sides[kInvader].Stacks[0].IsAlly);
    // The detachment comes from Karth's ally, yet the defender's 500 Pikemen are marked as well.
    // The defender's Archers don't match and stay unmarked.
    EXPECT_TRUE(r.sides[kDefender].Stacks[0].IsAlly);
    EXPECT_FALSE(r.sides[kDefender].Stacks[1].IsAlly);
}

TEST_F(BattleLosses, OfTwoMatchingStacksTheLastOneIsTheAlly) {
    const Result r = Annotate(
        "<p>Dornwick (#347)'s ally Brisk (#40) sends a detachment of 80 Archers.</p>\n" +
            kNoteAndResult,
        {BattleRow("Pikemen", "9", "3", "4", "5")},
        {BattleRow("Archers", "80", "4", "1", "4"), BattleRow("Archers", "80", "4", "1", "4")});
    // Of the two equal Archers stacks only the later one is marked, and the invader's 9 Pikemen
    // match neither.
    EXPECT_FALSE(r.sides[kDefender].Stacks[0].IsAlly);
    EXPECT_TRUE(r.sides[kDefender].Stacks[1].IsAlly);
    EXPECT_FALSE(r.sides[kInvader].Stacks[0].IsAlly);
}

TEST_F(BattleLosses, LossLinesBeforeTheNoteAreAnnotatedOnlyBehindAllyLines) {
    const std::string lossLine = "<p>Dornwick (#347)'s 40 Archers are slain.</p>\n";
    const Result without = Annotate(lossLine + kNoteAndResult);
    // With no ally line before it, the loss line is left bare and costs nothing.
    EXPECT_EQ(Occurrences(without.page, "<acronym"), 0u);
    EXPECT_EQ(without.sides[kDefender].NetLoss, 0);

    const Result with =
        Annotate("<p>Karth (#211)'s ally Brisk (#40) sends a detachment of 500 Pikemen.</p>\n" +
                 lossLine + kNoteAndResult);
    // 40 of the 80 Archers is 50.00%, and 40 at 45 each gives 1,800.
    EXPECT_NE(with.page.find("40 Archers are slain" + Figure("50.00% of stack, ", "1,800") + "."),
              std::string::npos);
    EXPECT_EQ(with.sides[kDefender].Stacks[1].Slain, 40);
    EXPECT_EQ(with.sides[kDefender].NetLoss, 1800);
}

TEST_F(BattleLosses, HeroesCountAHundredThousandAndGainsCountAgainstTheLoss) {
    const Result r = Annotate(kNoteAndResult +
                              "<p>Dornwick (#347)'s hero Aldric is slain in the assault.</p>\n"
                              "<p>Dornwick (#347)'s 100 Pikemen are slain in battle.</p>\n"
                              "<p>Dornwick (#347)'s 25 Pikemen are resurrected by prayer.</p>\n"
                              "<p>Dornwick (#347)'s 10 Archers are created anew.</p>\n"
                              "<p>Dornwick (#347)'s 3 Archers are wounded badly.</p>\n"
                              "<p>Dornwick (#347)'s 7 Skeletons are created anew.</p>\n"
                              "<p>(#999)'s 2 Archers are slain by fire.</p>\n"
                              "<p>Karth (#211)'s army withdraws.</p>\n");
    const std::string& page = r.page;
    // A slain hero is priced at 100,000 with an empty title.
    EXPECT_NE(page.find("Aldric is slain in the assault." + Figure("", "100,000")),
              std::string::npos);
    EXPECT_NE(page.find("100 Pikemen are slain in battle." + Figure("20.00% of stack, ", "3,500")),
              std::string::npos);
    // 25 resurrected of the 100 slain is 25.00% of slain. At 35 each they give back 875, so the
    // figure is negative.
    EXPECT_NE(
        page.find("25 Pikemen are resurrected by prayer." + Figure("25.00% of slain, ", "-875")),
        std::string::npos);
    EXPECT_NE(page.find("10 Archers are created anew." + Figure("", "-450")), std::string::npos);
    // A kind of its own, and a unit the side has no stack of, count as losses.
    EXPECT_NE(page.find("3 Archers are wounded badly." + Figure("", "135")), std::string::npos);
    EXPECT_NE(page.find("7 Skeletons are created anew." + Figure("", "280")), std::string::npos);
    // A mage number of neither side stays with the side before; the invader is untouched.
    EXPECT_EQ(r.sides[kInvader].NetLoss, 0);
    // 2 of 80 Archers is 2.50%, and 2 at 45 gives 90, booked to the defender.
    EXPECT_NE(page.find("2 Archers are slain by fire." + Figure("2.50% of stack, ", "90")),
              std::string::npos);
    // 100,000 + 3,500 - 875 - 450 + 135 + 280 + 90 = 102,680.
    EXPECT_EQ(r.sides[kDefender].NetLoss, 100000 + 3500 - 875 - 450 + 135 + 280 + 90);
    // Seven figures: the withdraw line names a mage but holds no count, so it gets none.
    EXPECT_EQ(Occurrences(page, "<acronym"), 7u);
    const BattleStack& pikemen = r.sides[kDefender].Stacks[0];
    EXPECT_EQ(pikemen.Slain, 100);
    EXPECT_EQ(pikemen.Resurrected, 25);
    EXPECT_EQ(r.sides[kDefender].Stacks[1].Created, 10);
    // The summary goes from where the losses ended: the word that is no count.
    EXPECT_EQ(page.substr(static_cast<std::size_t>(r.summaryFrom - 1), 5), "army ");
}

// However few the loss lines from "Assault Result" on, each of them is counted.
TEST_F(BattleLosses, OneOrTwoLossLinesAfterTheResultAreEachCounted) {
    t.MakeCurrent("Dornwick", 347);
    t.session.Units[0].PowerRank = 40;
    const std::string line = "<p>Dornwick (#347)'s 25 Pikemen are slain in it.</p>\n";
    for (const std::size_t lines : {1u, 2u}) {
        SCOPED_TRACE(lines);
        std::string sentences = kNoteAndResult;
        for (std::size_t i = 0; i < lines; ++i) {
            sentences += line;
        }
        Result r = Annotate(sentences);
        // With PowerRank 40, 25 of the 500 Pikemen is 5.00% and costs 1,000; each line gets its
        // own figure.
        EXPECT_EQ(Occurrences(r.page, "slain in it." + Figure("5.00% of stack, ", "1,000")), lines);
        EXPECT_EQ(r.sides[kDefender].NetLoss, 1000 * static_cast<std::int32_t>(lines));
        EXPECT_EQ(r.sides[kDefender].Stacks[0].Slain, 25);
        InsertBattleSummary(t.context(), r.page, r.sides, r.summaryFrom);
        // The summary reports the summed loss, 1,000 or 2,000.
        EXPECT_NE(r.page.find("Dornwick (#347) lost " + std::to_string(lines) + ",000 Net Power"),
                  std::string::npos);
    }
}

TEST_F(BattleLosses, ASlainLineOfAnEmptyStackHasNoShare) {
    const Result r = Annotate(
        kNoteAndResult + "<p>Karth (#211)'s 5 Pikemen are slain outright.</p>" + kWithdraws,
        {BattleRow("Pikemen", "none", "3", "4", "5")});
    // A stack written as none gives no count to take a share of, so the title is empty; 5 at 35
    // still costs 175.
    EXPECT_NE(r.page.find("slain outright." + Figure("", "175")), std::string::npos);
}

TEST_F(BattleLosses, NoMoreThanOneHundredAndOneMageNumbersAreLookedAt) {
    std::string lines;
    for (int i = 0; i < 120; ++i) {
        lines += "<p>Dornwick (#347)'s 1 Pikemen are slain again.</p>\n";
    }
    const Result r = Annotate(kNoteAndResult + lines);
    // The first look finds the first line past the note, which only starts the second phase.
    EXPECT_EQ(Occurrences(r.page, "<acronym"), 100u);
    // 100 priced lines at 35 each; the last 20 lines stay bare.
    EXPECT_EQ(r.sides[kDefender].NetLoss, 100 * 35);
}

TEST_F(BattleLosses, WithoutAnyMageNumberLeftTheSummaryGoesFromTheResult) {
    const Result r = Annotate(kNoteAndResult + "<p>The dust settles.</p>\n");
    // With no mage number past the result, the summary starts at the Assault Result heading.
    EXPECT_EQ(r.page.substr(static_cast<std::size_t>(r.summaryFrom - 1), 14), "Assault Result");
}

TEST_F(BattleLosses, BrokenLinesFail) {
    struct Case {
        const char* what;
        std::string sentences;
        std::vector<std::string> invader;
    };
    // Each case gives the invader's rows, and the defender keeps its default two; an empty list
    // leaves the invader with no rows.
    const std::vector<Case> cases = {
        {"ally line with a side without rows",
         "<p>Karth (#211)'s ally Brisk (#40) sends a detachment of 5 Pikemen.</p>\n" +
             kNoteAndResult,
         {}},
        {"count line of a side without rows",
         kNoteAndResult + "<p>Karth (#211)'s 5 Pikemen are slain here.</p>\n" + kWithdraws,
         {}},
        {"mage number that is no number",
         kNoteAndResult + "<p>Karth (#two)'s 5 Pikemen are slain here.</p>\n" + kWithdraws,
         {BattleRow("Pikemen", "5", "3", "4", "5")}},
        {"neither ally line nor note",
         "<p>Karth (#211)'s 5 Pikemen are slain here.</p>\n",
         {BattleRow("Pikemen", "5", "3", "4", "5")}},
        {"no result after the note",
         "<p><b>Assault Note</b></p>\n<p>Karth (#211)'s 5 Pikemen are slain here.</p>\n"
         "<p>Karth (#211)'s 5 Pikemen are slain there.</p>\n",
         {BattleRow("Pikemen", "5", "3", "4", "5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must throw Failure rather than return a partly annotated page.
        EXPECT_THROW(Annotate(c.sentences, c.invader), Failure);
    }
}

// --- summary -------------------------------------------------------------------------------

TEST_F(BattleLosses, ArmyPowerLeavesAllyStacksOutAndHoldsEveryRealArmy) {
    BattleSide side;
    side.Stacks = {{"Pikeman", 1000}, {"Archer", 200}, {"Knight Templar", 10}};
    // 1,000 × 35 + 200 × 45 + 10 × 950.
    EXPECT_EQ(SideArmyPower(t.context(), side), 35000 + 9000 + 9500);
    side.Stacks[1].IsAlly = true;
    EXPECT_EQ(SideArmyPower(t.context(), side), 35000 + 9500);

    // Stacks whose power passes 32 bits, each and together, all count.
    side.Stacks = {{"Knight Templar", 2000000}, {"Knight Templar", 3000000}, {"Pikeman", 1}};
    // 2,000,000 × 950 + 3,000,000 × 950 + 35 = 4,750,000,035.
    EXPECT_EQ(SideArmyPower(t.context(), side), std::int64_t{4750000035});
    side.Stacks.clear();
    EXPECT_EQ(SideArmyPower(t.context(), side), 0);
}

TEST_F(BattleLosses, ASummaryWithANegativeLossAndAFailingOne) {
    t.MakeCurrent("Dornwick", 347);
    BattleSides sides;
    sides[kInvader].Mage.Name = "Karth";
    sides[kInvader].Mage.Number = 211;
    sides[kInvader].NetLoss = 1000;
    sides[kDefender].Mage = t.session.CurrentMage;
    sides[kDefender].Stacks = {{"Pikeman", 1000}, {"Archer", 1000}};  // 80,000
    sides[kDefender].NetLoss = -1000;
    std::string page = "<p>x</p><IMG src=a.gif>";
    // Dornwick's 80,000 gives -1,000 / 80,000 = -1.25%. Karth has no stacks, so his line has no
    // share, as in the last case below.
    InsertBattleSummary(t.context(), page, sides, 1);
    EXPECT_EQ(page,
              "<p>x</p><BR><BR>Karth (#211) lost 1,000 Net Power.<BR>Dornwick (#347) lost "
              "-1,000 Net Power (<acronym title='of 80,000 army power' " +
                  kOver + "> -1.25% </acronym>).<BR><BR><BR><IMG src=a.gif>");

    page = "<p>no image</p>";
    // A page with no image tag to place the summary before fails.
    EXPECT_THROW(InsertBattleSummary(t.context(), page, sides, 1), Failure);
    page = "<img>";
    // A summary position of 0 fails even when an image is present.
    EXPECT_THROW(InsertBattleSummary(t.context(), page, sides, 0), Failure);
    // No army power to measure against: the share is left out, the losses still shown.
    sides[kDefender].Stacks.clear();
    page = "<img>";
    InsertBattleSummary(t.context(), page, sides, 1);
    EXPECT_EQ(page,
              "<BR><BR>Karth (#211) lost 1,000 Net Power.<BR>Dornwick (#347) lost -1,000 Net "
              "Power.<BR><BR><BR><img>");
}

TEST_F(BattleLosses, TheShareOfAnArmyPastThirtyTwoBitsCountsEveryStack) {
    t.MakeCurrent("Dornwick", 347);
    t.session.Units.push_back(testing::BattleUnit("Titan", 1000000, 9, 9, 9));
    BattleSides sides;
    sides[kInvader].Mage.Name = "Karth";
    sides[kDefender].Mage = t.session.CurrentMage;
    // 150 x 35 + 3,000 x 1,000,000: the second stack alone passes 32 bits.
    sides[kDefender].Stacks = {{"Pikeman", 150}, {"Titan", 3000}};
    // 300,000,525 of 3,000,005,250 is exactly 10.00%.
    sides[kDefender].NetLoss = 300000525;
    std::string page = "<IMG src=a.gif>";
    InsertBattleSummary(t.context(), page, sides, 1);
    EXPECT_NE(page.find("Dornwick (#347) lost 300,000,525 Net Power (<acronym title='of "
                        "3,000,005,250 army power' " +
                        kOver + "> 10.00% </acronym>)"),
              std::string::npos)
        << page;
}

}  // namespace
}  // namespace brannoc
