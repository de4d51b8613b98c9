#pragma once

#include <string>
#include <string_view>

#include "platform/services.h"

namespace brannoc {

class RecordKeeper;

inline constexpr const char* kErrorLogName = "Error.txt";

// The short date and long time forms of the error log and other records: "12/15/2026" and
// "3:07:09 PM".
std::string ShortDate(const LocalDateTime& moment);
std::string LongTime(const LocalDateTime& moment);
// Date, one blank and time of now: how every error log entry begins.
std::string ErrorStamp(const Clock& clock);

// The entry with every control character in its text made a blank, ending in CR LF if it
// ended in a line break: one entry, one line.
std::string OneLineEntry(std::string_view entry);

// Appends one entry (as one line) to "Error.txt" in the records folder. A log that can't be written
// (the records folder may not exist yet) is passed over: logging never fails its caller.
void AppendErrorEntry(std::string_view entry, std::string_view recordsPath) noexcept;
// The same through the session's keeper (when given), which keeps an entry that can't be
// written yet.
void AppendErrorEntry(std::string_view entry, std::string_view recordsPath,
                      RecordKeeper* keeper) noexcept;

// Replaces a companion file of an error entry ("Error.html", "ErrorMain.html"), quietly.
void SaveErrorCompanion(std::string_view text, std::string_view fileName,
                        std::string_view recordsPath) noexcept;
void SaveErrorCompanion(std::string_view text, std::string_view fileName,
                        std::string_view recordsPath, RecordKeeper* keeper) noexcept;

}  // namespace brannoc
