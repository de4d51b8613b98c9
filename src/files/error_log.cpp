/*
 * Formats the date and time stamp of error log entries and writes entries and companion files
 * through WriteRecord, through a RecordKeeper when one is given. OneLineEntry flattens an entry
 * before AppendErrorEntry appends it to Error.txt. The overloads without a keeper pass null, and
 * every writer swallows any exception.
 */
#include "files/error_log.h"

#include <cstdio>

#include "files/record_keeper.h"
#include "files/text_file.h"

namespace brannoc {

std::string ShortDate(const LocalDateTime& moment) {
    char buffer[32];
    // Month and day are not padded: March 7, 2026 gives "3/7/2026".
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d", moment.month, moment.day, moment.year);
    return buffer;
}

std::string LongTime(const LocalDateTime& moment) {
    // Hours 0 and 12 both show as 12: hour 0 gives "12:...AM", 12 gives "12:...PM" and 15 gives
    // "3:...PM".
    const int hour12 = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, moment.minute, moment.second,
                  moment.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::string ErrorStamp(const Clock& clock) {
    const LocalDateTime now = clock.ToLocal(clock.Now());
    return ShortDate(now) + " " + LongTime(now);
}

std::string OneLineEntry(std::string_view entry) {
    std::string_view body = entry;
    std::string_view lineEnd;
    // This splits off the trailing run of CR and LF bytes. An entry made only of line breaks has
    // no other byte, so the body stays whole and its breaks become blanks.
    if (const auto last = body.find_last_not_of("\r\n"); last != std::string_view::npos) {
        lineEnd = body.substr(last + 1);
        body = body.substr(0, last + 1);
    }
    std::string line;
    line.reserve(entry.size());
    for (const char c : body) {
        const auto byte = static_cast<unsigned char>(c);
        // Quoted page text may hold line breaks; one failure is one line, and no page can
        // forge an entry of its own.
        line.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
    }
    // Any mix of trailing breaks, such as "\n" or "\r\n\r\n", ends as exactly one CR LF.
    return line.append(lineEnd.empty() ? "" : "\r\n");
}

void AppendErrorEntry(std::string_view entry, std::string_view recordsPath) noexcept {
    AppendErrorEntry(entry, recordsPath, nullptr);
}

void AppendErrorEntry(std::string_view entry, std::string_view recordsPath,
                      RecordKeeper* keeper) noexcept {
    try {
        WriteRecord(keeper, Record{JoinFilePath(kErrorLogName, "", recordsPath),
                                   OneLineEntry(entry), Record::Mode::Append, true});
    } catch (...) {
        // Nowhere left to report it; the caller's own handling goes on.
    }
}

void SaveErrorCompanion(std::string_view text, std::string_view fileName,
                        std::string_view recordsPath) noexcept {
    SaveErrorCompanion(text, fileName, recordsPath, nullptr);
}

void SaveErrorCompanion(std::string_view text, std::string_view fileName,
                        std::string_view recordsPath, RecordKeeper* keeper) noexcept {
    try {
        // Save mode, unlike the log's Append, replaces the companion's whole text on each call.
        WriteRecord(keeper, Record{JoinFilePath(fileName, "", recordsPath), std::string(text),
                                   Record::Mode::Save, true});
    } catch (...) {
        // As above: the error entry and message still follow.
    }
}

}  // namespace brannoc
