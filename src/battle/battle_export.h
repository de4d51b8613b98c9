#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

inline constexpr const char* kBattleExportFileName = "Battles.csv";

// The figures of the summary that the report analysis inserted into an archived report. Figures
// are whole-number texts without grouping ("-1250"); ArmyPower and LossPercent stay empty for a
// summary in which neither side is the mage who was playing.
struct ArchivedSummary {
    std::string Invader;
    std::string InvaderLoss;
    std::string Defender;
    std::string DefenderLoss;
    std::string ArmyPower;
    std::string LossPercent;  // "1.25" for 1.25%
};

// The summary of an archived report, or nothing when the page holds none that can be read.
std::optional<ArchivedSummary> ReadArchivedSummary(std::string_view html);

// One archived report as a row of the export.
struct ArchivedBattle {
    std::string Date;  // "yyyy-mm-dd", empty when the file name holds no time stamp
    std::string Time;  // "hh:mm:ss"
    std::string Role;  // "Offense" or "Defense"
    std::string Opponent;
    std::optional<ArchivedSummary> Summary;
    std::string FileName;
};

// Every ".htm" file in the "Offense" and "Defense" folders of the records folder, oldest first
// (by the time stamp of its name). A file that can't be read still gets its row, without
// figures; a missing folder holds no reports.
std::vector<ArchivedBattle> ReadBattleArchive(const std::string& recordsPath);

// The rows as comma-separated text: a header row, fields holding a comma, a quote or a line
// break between quotes (quotes doubled), CR LF between rows, no line end after the last.
std::string BattleArchiveCsv(const std::vector<ArchivedBattle>& battles);

// Writes "Battles.csv" into the records folder and returns the number of reports in it.
std::size_t ExportBattleArchive(const std::string& recordsPath);

}  // namespace brannoc
