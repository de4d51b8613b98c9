#include "battle/battle_archive.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "files/error_log.h"
#include "files/path_text.h"
#include "files/text_file.h"

namespace brannoc {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string CatalogLine(std::int32_t battle) {
    // The sign's place holds a blank for a number that has none.
    return (battle < 0 ? "" : " ") + std::to_string(battle) + " ";
}

// The archive file, then its catalog line, through the session's keeper: a folder that can't
// be written now gets both later, in that order. The file is a new one: another report of the
// same opponent stored in the same second (or kept for the folder meanwhile) gets the next
// numbered name. A problem that begins here is logged once.
void KeepArchive(const BattleContext& context, const std::string& folder,
                 const std::string& opponent, const std::string& html, std::int32_t battle,
                 bool defence) {
    RecordKeeper& records = context.records;
    const auto log = [&](const std::string& what) {
        AppendErrorEntry(ErrorStamp(context.clock) + what + "\r\n", context.RecordsPath, &records);
    };
    const LocalDateTime now = context.clock.ToLocal(context.clock.Now());
    Record report{folder + BattleArchiveFileName(now, opponent), html, Record::Mode::Create};
    report.numberedPath = [folder, now, opponent](int number) {
        return folder + BattleArchiveFileName(now, opponent, number);
    };
    // The report shown after an attack may complete twice: the same text is the same report.
    report.sameTextIsWritten = !defence;
    if (records.Write(std::move(report)) == RecordFate::KeptNewProblem) {
        log(" could not archive the battle report: " + records.Problem()->description);
    }
    if (defence &&
        BattleCatalogAdd(records, context.RecordsPath, battle) == RecordFate::KeptNewProblem) {
        log(" could not add battle " + std::to_string(battle) + " to " + kBattleCatalogName);
    }
}

}  // namespace

std::string BattleArchiveFileName(const LocalDateTime& moment, const std::string& opponent,
                                  int number) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d - ", moment.year,
                  moment.month, moment.day, moment.hour, moment.minute, moment.second);
    const std::string suffix = number > 1 ? " (" + std::to_string(number) + ")" : "";
    // Room for the stamp, the number, ".htm" and the name of the copy written beside the file
    // before it takes the file's name (one byte before the name, twelve after).
    const std::size_t room = kMaxFileNameBytes - std::strlen(stamp) - suffix.size() - 4 - 13;
    return stamp + EncodeForFileName(opponent, room) + suffix + ".htm";
}

void ArchiveBattleReport(const BattleContext& context, const std::string& html, std::int32_t battle,
                         const BattleSides& sides) {
    const std::int32_t me = context.CurrentMage.Number;
    const char* folder = nullptr;
    const BattleSide* opponent = nullptr;
    bool defence = false;
    if (battle == 0 && sides[kInvader].Mage.Number == me) {
        folder = "Offense/";
        opponent = &sides[kDefender];
    } else if (sides[kInvader].Mage.Number == me) {
        return;  // a stored report of the mage's own attack was archived when it was fought
    } else if (sides[kDefender].Mage.Number == me) {
        if (BattleCatalogContains(context.RecordsPath, battle, context.records)) {
            return;
        }
        folder = "Defense/";
        opponent = &sides[kInvader];
        defence = true;
    } else {
        return;
    }
    // Before a mage is known there is no folder to archive into.
    if (context.CurrentMage.Name.empty()) {
        return;
    }
    try {
        KeepArchive(context, context.RecordsPath + folder, opponent->Mage.Name, html, battle,
                    defence);
    } catch (...) {
        // Only memory running out gets here; the report is shown all the same.
        return;
    }
    // A defence kept for a folder that can't be written yet is archived all the same.
    if (defence && context.DefenceArchived) {
        context.DefenceArchived(opponent->Mage);
    }
}

bool BattleCatalogContains(const std::string& recordsPath, std::int32_t battle,
                           const RecordKeeper& keeper) {
    std::string catalog;
    try {
        catalog = ReadTextFile(recordsPath + kBattleCatalogName);
    } catch (...) {
        // Nothing written yet; lines kept for it may still count.
    }
    catalog += keeper.KeptAppendsTo(recordsPath + kBattleCatalogName);
    const std::string wanted = std::to_string(battle);
    std::size_t start = 0;
    while (start <= catalog.size()) {
        std::size_t end = catalog.find('\n', start);
        if (end == std::string::npos) {
            end = catalog.size();
        }
        if (TrimBlanks(std::string_view(catalog).substr(start, end - start)) == wanted) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

RecordFate BattleCatalogAdd(RecordKeeper& keeper, const std::string& recordsPath,
                            std::int32_t battle) {
    return keeper.Write(
        {recordsPath + kBattleCatalogName, CatalogLine(battle), Record::Mode::Append});
}

}  // namespace brannoc
