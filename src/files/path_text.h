#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// A name from a web page made fit to be part of a file name the way the records folders
// write mage names: path separators, "%", NUL and the other control characters become "%XX",
// so that no name reaches outside the folder it is written into and two names never meet.
std::string EncodeForFileName(std::string_view name);

}  // namespace brannoc
