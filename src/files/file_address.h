#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brannoc {

// The "file://" address of a local path. "%", "#" and "?" are written as "%25", "%23" and
// "%3F", so that a folder name holding them is not read as an escape, a fragment or a query.
std::string FileAddress(std::string_view path);

// The local path an address names: a path itself (beginning with "/", or on Windows with a
// drive, "C:/"), or a "file:" address
// without its query and fragment, its escapes decoded. Nothing for any other address.
std::optional<std::string> LocalPathOfAddress(std::string_view address);

}  // namespace brannoc
