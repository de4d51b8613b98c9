#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brannoc {

// The most characters a name from a game page takes where it is shown as plain text.
inline constexpr std::size_t kShownNameChars = 64;

// What a browser would show of an HTML fragment, as one line of plain text for places that
// are no page (a desktop notification, the window's title): tags and comments are dropped (and
// what a script or style element holds), entities decoded, control characters dropped, every
// run of white space (line ends among it) is one blank, and none stands at either end. A text
// longer than maxChars characters keeps its first maxChars - 1 and ends with "…". Characters
// are counted as Unicode code points and never cut; bytes that are not UTF-8 become U+FFFD.
std::string VisibleText(std::string_view html, std::size_t maxChars);

// VisibleText(name, kShownNameChars): a name read from a game page as it is shown outside it.
std::string ShownName(std::string_view name);

}  // namespace brannoc
