/*
 * Builds the units, session folders and report pages the battle tests run on. BattleFixture seeds
 * the unit list rows are measured against, MakeCurrent points RecordsPath at a per-mage folder
 * that archiving writes into and FilesIn lists back, and BattleReportPage lays out the invader
 * table, the defender table and the "Engage</span>" paragraph in the order the reader walks them.
 * Archive drives the summary and the archiving the way the analysis does, setting the clock
 * between the two.
 */
#include "battle/battle_test_support.h"

#include <algorithm>

#include "battle/battle_archive.h"
#include "battle/battle_summary.h"

namespace brannoc::testing {

UnitRecord BattleUnit(const char* name, std::int32_t power, std::int32_t attack,
                      std::int32_t counter, std::int32_t hitpoints) {
    UnitRecord unit;
    unit.Name = name;
    unit.PowerRank = power;
    unit.AttackPower = attack;
    unit.CounterAttack = counter;
    unit.Hitpoints = hitpoints;
    return unit;
}

BattleFixture::BattleFixture() {
    // The figures of the demo game's unit files.
    session.Units = {
        BattleUnit("Pikeman", 35, 3, 4, 5),
        BattleUnit("Archer", 45, 4, 1, 4),
        BattleUnit("Catapult", 300, 30, 0, 25),
        BattleUnit("Lich", 2200, 70, 50, 130),
        BattleUnit("Knight Templar", 950, 40, 45, 75),
        BattleUnit("Skeleton", 40, 3, 2, 5),
    };
}

void BattleFixture::Archive(int day, int hour, std::int32_t battle, const MageStatus& invader,
                            std::int32_t invaderLoss, const MageStatus& defender,
                            std::int32_t defenderLoss) {
    BattleSides sides;
    sides[kInvader].Mage = invader;
    sides[kInvader].NetLoss = invaderLoss;
    sides[kDefender].Mage = defender;
    sides[kDefender].NetLoss = defenderLoss;
    for (BattleSide& side : sides) {
        // Each side's army power: 1,000 × 35 for the Pikemen plus 1,000 × 45 for the Archers.
        side.Stacks = {{"Pikeman", 1000}, {"Archer", 1000}};  // 80,000
    }
    // The page holds an "Assault Result" heading and an image for the summary to go before.
    std::string page = "<html><body>Assault Result<p>fought</p><IMG src=a.gif></body></html>";
    InsertBattleSummary(context(), page, sides, 1);
    // The clock is set after the summary and before archiving, so the archived file's name carries
    // this day and hour.
    clock.SetLocal(2007, 4, day, hour, 5, 9);
    ArchiveBattleReport(context(), page, battle, sides);
}

MageStatus MageNamed(const std::string& name, std::int16_t number) {
    MageStatus mage;
    mage.Name = name;
    mage.Number = number;
    return mage;
}

void BattleFixture::MakeCurrent(const std::string& name, std::int32_t number) {
    // Resetting the record first drops any power or army left by an earlier call.
    session.CurrentMage = MageStatus{};
    session.CurrentMage.Name = name;
    session.CurrentMage.Number = number;
    // Each mage gets its own records folder, so switching the current mage switches where archives
    // and BCatalog.txt land.
    session.RecordsPath =
        session.ProgramFolder + "MageRecords/guild/" + name + "(#" + std::to_string(number) + ")/";
    for (const char* sub : {"EveryPage", "Offense", "Defense"}) {
        std::filesystem::create_directories(session.RecordsPath + sub);
    }
}

std::vector<std::string> BattleFixture::FilesIn(const std::string& sub) const {
    std::vector<std::string> names;
    // With an error code, a missing folder gives an empty list instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(session.RecordsPath + sub, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, so timestamped archive names come in time order and compare directly with expected
    // vectors.
    std::sort(names.begin(), names.end());
    return names;
}

std::string BattleRow(const std::string& name, const std::string& count, const std::string& attack,
                      const std::string& counter, const std::string& hitpoints) {
    // The count sits in a <tt> cell; attack and hit points are tdTwo cells and counter a tdOne
    // cell, matching the strings the tests search for.
    return "<tr><td class=battleUnit>" + name + "</td><td class=tdOne><tt>" + count +
           "</tt></td><td class=tdTwo>" + attack + "</td><td class=tdOne>" + counter +
           "</td><td class=tdTwo>" + hitpoints + "</td></tr>\n";
}

namespace {
std::string ArmyTable(const std::string& role, const std::string& mage,
                      const std::vector<std::string>& rows) {
    std::string table = "<table><tr><td>" + role + "</td><td>" + mage + "</td></tr></table>\n" +
                        "<table><tr><th>Unit</th><th>Count</th><th>Attack</th><th>Counter</th>"
                        "<th>Hit points</th></tr>\n";
    for (const std::string& row : rows) {
        table += row;
    }
    return table + "</table>\n";
}
}  // namespace

std::string BattleReportPage(const std::vector<std::string>& invaderRows,
                             const std::vector<std::string>& defenderRows,
                             const std::string& sentences) {
    // "Invader " and "Defender " keep their trailing space, and the "Engage</span>" paragraph
    // comes after both tables.
    return "<center>\n" + ArmyTable("Invader ", "Karth (#211)", invaderRows) +
           ArmyTable("Defender ", "Dornwick (#347)", defenderRows) +
           "<p><span>The Armies Engage</span></p>\n" + sentences + "<img src=x.gif>\n</center>";
}

std::size_t Occurrences(const std::string& page, const std::string& text) {
    std::size_t count = 0;
    // Each search resumes one past the last hit, so overlapping matches count: "aa" occurs twice
    // in "aaa".
    for (auto at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace brannoc::testing
