#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// Files are written in the system code page, UTF-8 here. Files and downloads from older
// Windows installations are Windows-1252: anything that is not valid UTF-8 is read as that.
bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// Bytes of a file or download as UTF-8 text (a leading UTF-8 byte order mark is dropped).
std::string DecodeText(std::string_view bytes);
// The same, taking the bytes over: UTF-8 bytes (most files) become the text without a copy.
std::string DecodeOwnedText(std::string&& bytes);

}  // namespace brannoc
