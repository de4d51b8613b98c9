#pragma once

#include <string>
#include <string_view>

namespace brannoc::demo {

// The page at path ("/cgi-bin/hero.cgi") as a new version of the game might send it, with
// some labels renamed: the recruiting pages' "Your Bid" (read by the recruiting notes) and the
// hero page's "Skills" (read by the hero forecast). Every other page stays as it is.
std::string WithChangedLayout(std::string_view path, std::string body);

}  // namespace brannoc::demo
