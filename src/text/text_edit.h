#pragma once

#include <string>
#include <string_view>

#include "text/text_search.h"

namespace brannoc {

// The text without count characters starting at position. Valid for position >= 1 and
// position + count <= length + 1; anything else fails instead of being clamped.
std::string RemoveText(std::string_view text, Pos position, Pos count);

// The text with the insertion placed before the character at position. Valid for
// 1 <= position <= length + 1 (length + 1 appends); position 0 (a failed search) fails.
std::string InsertText(std::string_view text, std::string_view insertion, Pos position);

// The same, changing text itself: a long page is not copied for a small insertion.
void InsertTextInPlace(std::string& text, std::string_view insertion, Pos position);

}  // namespace brannoc
