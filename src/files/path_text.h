#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brannoc {

// A name from a web page made fit to be part of a file name the way the records folders
// write mage names: path separators, "%", NUL and the other control characters become "%XX",
// so that no name reaches outside the folder it is written into and two names never meet.
std::string EncodeForFileName(std::string_view name);

// Longest file or folder name most Linux file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The encoded name in at most room bytes: a longer one keeps its start, never cut inside a
// character or an escape, and gets "%~" and a hash of the whole name, so that two long names
// that share their start still differ.
std::string EncodeForFileName(std::string_view name, std::size_t room);

}  // namespace brannoc
