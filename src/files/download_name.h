#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// The file name a server suggests for a download, made safe to write into the download folder:
// only the part after the last "/" or "\" counts; control characters, invalid UTF-8 and the
// characters a Windows file name can't hold (< > : " | ? *) become "_"; dots and blanks at
// either end go (no hidden file, no "..", nothing Windows would drop); a device name of
// Windows (CON, NUL, COM1...) gets a "_" in front; and the name is cut to kMaxDownloadNameBytes,
// keeping a short extension and never cutting a character. What is left empty is "download".
std::string SafeDownloadName(std::string_view suggested);

// Longest safe name, in bytes: room is left for a " (999)" number within 255 bytes.
inline constexpr std::size_t kMaxDownloadNameBytes = 200;

// The name with " (number)" before its extension: "report.txt", 2 -> "report (2).txt"; the
// name itself for 0.
std::string NumberedName(std::string_view name, int number);

// Creates a new empty file for the download in folder (ending with a separator or not) under
// the safe name, or the first of its numbered names that no file or folder has, and returns
// its path. The file is created exclusively, so an existing file is never written over, even
// by a race. Throws a Failure when no name is free or the folder can't be written.
std::string ReserveDownloadFile(const std::string& folder, std::string_view safeName);

}  // namespace brannoc
