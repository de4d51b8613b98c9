#pragma once

#include <string>

namespace brannoc {

// The bundled start page with the game domain filled in: "@GAME_DOMAIN@" becomes the domain,
// "@GAME_DOMAIN_FIRST_LABEL@" the domain up to its first ".".
std::string StartPageHtml(const std::string& templateText, const std::string& gameDomain);

}  // namespace brannoc
