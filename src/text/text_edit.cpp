/*
 * Removes and inserts text at positions counted from 1, and throws an invalid-argument failure for
 * any position outside the text instead of clamping it.
 */
#include "text/text_edit.h"

#include "text/failure.h"

namespace brannoc {

std::string RemoveText(std::string_view text, Pos position, Pos count) {
    const auto length = static_cast<Pos>(text.size());
    // position + count may reach length + 1, so a removal can run to the end. In "abcde", position
    // 2 with count 3 removes "bcd" and gives "ae"; position 6 with count 0 removes nothing.
    if (position < 1 || count < 0 || position + count > length + 1) {
        ThrowInvalidArgument("RemoveText at " + std::to_string(position) + " count " +
                             std::to_string(count));
    }
    std::string result(text.substr(0, static_cast<std::size_t>(position - 1)));
    result.append(text.substr(static_cast<std::size_t>(position - 1 + count)));
    return result;
}

namespace {
void RequireInsertPosition(std::string_view text, Pos position) {
    // Position length + 1 is allowed and appends: inserting "x" at 4 in "abc" gives "abcx".
    if (position < 1 || position > static_cast<Pos>(text.size()) + 1) {
        ThrowInvalidArgument("InsertText at " + std::to_string(position));
    }
}
}  // namespace

void InsertTextInPlace(std::string& text, std::string_view insertion, Pos position) {
    RequireInsertPosition(text, position);
    text.insert(static_cast<std::size_t>(position - 1), insertion);
}

std::string InsertText(std::string_view text, std::string_view insertion, Pos position) {
    RequireInsertPosition(text, position);
    std::string result;
    result.reserve(text.size() + insertion.size());
    result.append(text.substr(0, static_cast<std::size_t>(position - 1)));
    result.append(insertion);
    result.append(text.substr(static_cast<std::size_t>(position - 1)));
    return result;
}

}  // namespace brannoc
