#pragma once

#include <string>
#include <string_view>

namespace brannoc::demo {

// The page at path ("/cgi-bin/report.cgi") as a new version of the game might send it, with
// some labels renamed: the status report's "Fortress" (read by the power breakdown) and the
// hero page's "Skills" (read by the hero forecast). Every other page stays as it is.
std::string WithChangedLayout(std::string_view path, std::string body);

}  // namespace brannoc::demo
