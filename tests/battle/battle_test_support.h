#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_context.h"
#include "common/core_fixture.h"
#include "files/record_keeper.h"

namespace brannoc::testing {

// The core fixture with the units of the battle fixtures and a battle context over it.
struct BattleFixture : CoreFixture {
    BattleFixture();

    // Makes the mage current with its records folder and its "Offense" and "Defense".
    void MakeCurrent(const std::string& name, std::int32_t number);
    BattleContext context() {
        return BattleContext{session.CurrentMage, units(),          clock,  quote,
                             session.RecordsPath, /*Archive=*/true, records};
    }
    // A report between the two mages on 2007-04-<day> at <hour>:05:09, summarised and archived
    // as the report analysis does it.
    void Archive(int day, int hour, std::int32_t battle, const MageStatus& invader,
                 std::int32_t invaderLoss, const MageStatus& defender, std::int32_t defenderLoss);
    // The files of a folder below RecordsPath, by name.
    std::vector<std::string> FilesIn(const std::string& sub) const;

    std::string quote = "\"";
    // The session's keeper, over the temporary folder.
    RecordKeeper records;
};

// A mage of this name and number.
MageStatus MageNamed(const std::string& name, std::int16_t number);

// A unit with the figures a battle report is measured against.
UnitRecord BattleUnit(const char* name, std::int32_t power, std::int32_t attack,
                      std::int32_t counter, std::int32_t hitpoints);

// A row of an army table as the game writes it.
std::string BattleRow(const std::string& name, const std::string& count, const std::string& attack,
                      const std::string& counter, const std::string& hitpoints);

// A report of Karth (#211) against Dornwick (#347) with these rows, and these sentences after
// "Engage</span>", followed by the image the summary goes before.
std::string BattleReportPage(const std::vector<std::string>& invaderRows,
                             const std::vector<std::string>& defenderRows,
                             const std::string& sentences);

// The count of text in page.
std::size_t Occurrences(const std::string& page, const std::string& text);

}  // namespace brannoc::testing
