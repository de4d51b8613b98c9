#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// Writes text and CR LF into the file of that name in folder (which ends with "/") as a whole:
// the text goes to a file beside it first, which then takes the old file's place, so a reader
// never sees half a file. Fails like SaveTextFile; the old file then stays as it was.
void WriteFileWhole(std::string_view text, const std::string& fileName, const std::string& folder);

}  // namespace brannoc
