#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// A name from a web page made fit to be part of a file or folder name: "/" becomes "%2F" and
// "\" becomes "%5C", so that no name can reach outside the folder it is written into.
std::string EncodePathSeparators(std::string_view name);

}  // namespace brannoc
