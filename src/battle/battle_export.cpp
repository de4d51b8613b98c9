#include "battle/battle_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "files/path_text.h"
#include "files/text_file.h"
#include "text/html_entities.h"
#include "text/number_conversion.h"

namespace brannoc {

namespace {

constexpr std::string_view kLost = " lost ";
constexpr std::string_view kNetPower = " Net Power";
constexpr std::string_view kArmyPowerStart = " (<acronym title='of ";
constexpr std::string_view kArmyPowerEnd = " army power'";
constexpr std::string_view kPercentEnd = "% </acronym>)";

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "-1.25" as the percent form writes it: digits with a sign and a point at most, nothing that
// a spreadsheet would read otherwise ("1e3", "1,000").
bool IsPlainDecimal(std::string_view text) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    return AllDigits(whole) &&
           (point == std::string_view::npos || AllDigits(text.substr(point + 1)));
}

// "1,250" as "1250"; anything that is not a whole figure is not one.
std::optional<std::string> WholeFigure(std::string_view text) {
    try {
        const double value = ParseNumber(text);
        if (text.empty() || value != RoundHalfEven(value)) {
            return std::nullopt;
        }
        return ShortestDecimal(value);
    } catch (...) {
        return std::nullopt;
    }
}

struct SummaryLine {
    std::string Name;
    std::string Loss;
    std::string ArmyPower;
    std::string LossPercent;
};

// The rest of a summary line behind " lost ": "1,250 Net Power", with " (<acronym title='of
// 80,000 army power' ...> 1.56% </acronym>)" behind it on the playing mage's line.
std::optional<SummaryLine> ReadLineFigures(std::string_view rest) {
    const std::size_t figureEnd = rest.find(kNetPower);
    if (figureEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const auto loss = WholeFigure(rest.substr(0, figureEnd));
    if (!loss) {
        return std::nullopt;
    }
    SummaryLine result;
    result.Loss = *loss;
    const std::string_view tail = rest.substr(figureEnd + kNetPower.size());
    if (tail.empty()) {
        return result;
    }
    if (!tail.starts_with(kArmyPowerStart) || !tail.ends_with(kPercentEnd)) {
        return std::nullopt;
    }
    const std::string_view explained = tail.substr(kArmyPowerStart.size());
    const std::size_t powerEnd = explained.find(kArmyPowerEnd);
    const std::size_t percentStart = explained.rfind("> ");
    if (powerEnd == std::string_view::npos || percentStart == std::string_view::npos) {
        return std::nullopt;
    }
    const auto power = WholeFigure(explained.substr(0, powerEnd));
    const std::string_view percent = explained.substr(
        percentStart + 2, explained.size() - kPercentEnd.size() - percentStart - 2);
    if (!power || !IsPlainDecimal(percent)) {
        return std::nullopt;
    }
    result.ArmyPower = *power;
    result.LossPercent = std::string(percent);
    return result;
}

// "Name (#12) lost ..." The name may hold anything, " lost " included: the label ends where
// " (#digits)" meets a " lost " that the figures follow.
std::optional<SummaryLine> ReadSummaryLine(std::string_view line) {
    for (std::size_t lost = line.find(kLost); lost != std::string_view::npos;
         lost = line.find(kLost, lost + 1)) {
        const std::string_view label = line.substr(0, lost);
        const std::size_t open = label.rfind(" (#");
        if (open == std::string_view::npos || !label.ends_with(')') ||
            !AllDigits(label.substr(open + 3, label.size() - open - 4))) {
            continue;
        }
        if (auto result = ReadLineFigures(line.substr(lost + kLost.size()))) {
            // The summary holds the name as the report wrote it, as HTML.
            result->Name = DecodeEntities(label.substr(0, open));
            return result;
        }
    }
    return std::nullopt;
}

// The summary starting right after a "<BR><BR>": the invader's line and ".<BR>", the
// defender's line and ".<BR><BR><BR>".
std::optional<ArchivedSummary> ReadSummaryAt(std::string_view html) {
    // A "<BR>" of the page just before the summary is no part of the invader's name.
    if (html.starts_with("<BR>")) {
        return std::nullopt;
    }
    const std::size_t firstEnd = html.find(".<BR>");
    // The summary starts at the last "<BR><BR>" before its first line.
    if (firstEnd == std::string_view::npos ||
        html.substr(0, firstEnd).find("<BR><BR>") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view second = html.substr(firstEnd + 5);
    const std::size_t secondEnd = second.find(".<BR><BR><BR>");
    if (secondEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const auto invader = ReadSummaryLine(html.substr(0, firstEnd));
    const auto defender = ReadSummaryLine(second.substr(0, secondEnd));
    if (!invader || !defender) {
        return std::nullopt;
    }
    ArchivedSummary summary{invader->Name,  invader->Loss,      defender->Name,
                            defender->Loss, invader->ArmyPower, invader->LossPercent};
    if (summary.ArmyPower.empty()) {
        summary.ArmyPower = defender->ArmyPower;
        summary.LossPercent = defender->LossPercent;
    }
    return summary;
}

// The number " (2)", " (3)"... that the archive puts after the name of a second report of one
// opponent in one second; empty for any other end.
std::string_view NameNumber(std::string_view encoded) {
    if (!encoded.ends_with(')')) {
        return {};
    }
    const std::size_t open = encoded.rfind(" (");
    if (open == std::string_view::npos) {
        return {};
    }
    const std::string_view digits = encoded.substr(open + 2, encoded.size() - open - 3);
    if (!AllDigits(digits) || digits.front() == '0' || digits == "1") {
        return {};
    }
    return encoded.substr(open);
}

// The opponent's name as the archive wrote it into the file name, its "%XX" marks undone and
// its number, if any, left off.
std::string OpponentOfFileName(std::string_view fileName) {
    const std::size_t dash = fileName.find(" - ");
    std::string_view encoded =
        dash == std::string_view::npos ? std::string_view{} : fileName.substr(dash + 3);
    if (encoded.ends_with(".htm")) {
        encoded.remove_suffix(4);
    }
    encoded.remove_suffix(NameNumber(encoded).size());
    std::string name;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 2])) != 0) {
            name +=
                static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            name += encoded[i];
        }
    }
    return DecodeEntities(name);
}

bool IsStampChar(char pattern, char c) {
    return pattern == '9' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : pattern == c;
}

// "yyyy-mm-dd_hh-mm-ss - " at the start of an archive file name.
bool HasTimeStamp(std::string_view fileName) {
    constexpr std::string_view pattern = "9999-99-99_99-99-99 - ";
    if (fileName.size() < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (!IsStampChar(pattern[i], fileName[i])) {
            return false;
        }
    }
    return true;
}

std::string CsvField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(field);
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Names come from other players: one that a spreadsheet would run as a formula gets a "'" in
// front, which spreadsheets show as text.
std::string NameField(std::string_view name) {
    if (!name.empty() &&
        std::string_view("=+-@\t\r").find(name.front()) != std::string_view::npos) {
        return "'" + std::string(name);
    }
    return std::string(name);
}

}  // namespace

std::optional<ArchivedSummary> ReadArchivedSummary(std::string_view html) {
    constexpr std::string_view start = "<BR><BR>";
    for (std::size_t at = html.find(start); at != std::string_view::npos;
         at = html.find(start, at + 1)) {
        if (auto summary = ReadSummaryAt(html.substr(at + start.size()))) {
            return summary;
        }
    }
    return std::nullopt;
}

std::vector<ArchivedBattle> ReadBattleArchive(const std::string& recordsPath) {
    std::vector<ArchivedBattle> battles;
    for (const char* role : {"Offense", "Defense"}) {
        std::error_code error;
        std::filesystem::directory_iterator files(NativePath(recordsPath + role), error);
        if (error) {
            continue;
        }
        for (const auto& entry : files) {
            const std::string fileName = PathText(entry.path().filename());
            if (!entry.is_regular_file(error) || !fileName.ends_with(".htm")) {
                continue;
            }
            ArchivedBattle battle;
            battle.Role = role;
            battle.FileName = fileName;
            if (HasTimeStamp(fileName)) {
                battle.Date = fileName.substr(0, 10);
                battle.Time = fileName.substr(11, 2) + ":" + fileName.substr(14, 2) + ":" +
                              fileName.substr(17, 2);
            }
            battle.Opponent = OpponentOfFileName(fileName);
            try {
                battle.Summary = ReadArchivedSummary(ReadTextFile(entry.path().string()));
            } catch (...) {
                // A file that can't be read keeps its row, without figures.
            }
            if (battle.Summary) {
                battle.Opponent = battle.Role == std::string("Offense") ? battle.Summary->Defender
                                                                        : battle.Summary->Invader;
            }
            battles.push_back(std::move(battle));
        }
    }
    std::sort(battles.begin(), battles.end(), [](const ArchivedBattle& a, const ArchivedBattle& b) {
        return std::tie(a.Date, a.Time, a.Role, a.FileName) <
               std::tie(b.Date, b.Time, b.Role, b.FileName);
    });
    return battles;
}

std::string BattleArchiveCsv(const std::vector<ArchivedBattle>& battles) {
    std::string csv =
        "Date,Time,Role,Opponent,Invader,Invader Net Loss,Defender,Defender Net Loss,"
        "Army Power,Loss Percent,File";
    for (const ArchivedBattle& battle : battles) {
        const ArchivedSummary summary = battle.Summary.value_or(ArchivedSummary{});
        const std::string fields[] = {battle.Date,
                                      battle.Time,
                                      battle.Role,
                                      NameField(battle.Opponent),
                                      NameField(summary.Invader),
                                      summary.InvaderLoss,
                                      NameField(summary.Defender),
                                      summary.DefenderLoss,
                                      summary.ArmyPower,
                                      summary.LossPercent,
                                      NameField(battle.FileName)};
        csv += kNewLine;
        bool first = true;
        for (const std::string& field : fields) {
            if (!first) {
                csv += ',';
            }
            first = false;
            csv += CsvField(field);
        }
    }
    return csv;
}

std::size_t ExportBattleArchive(const std::string& recordsPath) {
    const std::vector<ArchivedBattle> battles = ReadBattleArchive(recordsPath);
    SaveTextFile(BattleArchiveCsv(battles), kBattleExportFileName, "", recordsPath);
    return battles.size();
}

}  // namespace brannoc
