#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brannoc::demo {

using Fields = std::vector<std::pair<std::string_view, std::string>>;

// The template with every "@NAME@" of the fields replaced by its value. Placeholders left
// over are a programming error and throw std::logic_error, so a page never shows one.
std::string Fill(std::string_view templateText, const Fields& fields);

// Whole number with "," between groups of three digits, the way the game shows figures.
std::string Grouped(long long value);

// Text made safe for HTML element content and quoted attribute values.
std::string EscapeHtml(std::string_view text);

// The doctype, head with title and the game's style sheet, and the opening body tag.
std::string PageStart(std::string_view title, std::string_view gameDomain);
inline constexpr std::string_view kPageEnd = "</body>\n</html>\n";

}  // namespace brannoc::demo
