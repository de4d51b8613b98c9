#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brannoc::demo {

// A page of the demo's encyclopedia by its name under "/encyclopedia/" ("en_unit.html", a group
// page, an entry page), in the markup the encyclopedia commands read: index pages whose group
// lists end at a "COLSPAN" cell or the closing "/TABLE", group pages headed by the group's name
// in capitals, entry pages with one text per cell and "Related spell", "Related Unit" or
// "Return to" after the entry. Nothing for a name it does not know.
std::optional<std::string> EncyclopediaPageHtml(std::string_view page, std::string_view gameDomain);

}  // namespace brannoc::demo
