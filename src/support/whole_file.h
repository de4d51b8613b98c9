#pragma once

#include <string_view>

namespace brannoc {

// Like SaveTextFile (the text and CR LF, the folder joined the classic way), but the file is
// replaced whole or not at all: the text goes to a temporary file in the same folder, which
// then takes the file's name. A reader never sees half a file, and a failed write leaves the
// old file as it was. Fails when the file can't be written; never creates folders.
void ReplaceTextFile(std::string_view text, std::string_view fileName, std::string_view folder,
                     std::string_view recordsPath);

}  // namespace brannoc
