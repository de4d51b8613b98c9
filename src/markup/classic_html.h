#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brannoc {

// The characters that make an attribute value quoted in the classic form; an empty value is
// quoted as well. The window hands them to its page script, so that both ways of reading a
// body follow this one rule.
inline constexpr std::string_view kClassicQuotedCharacters = "\t\n\f\r \"'<>=`";

// A body's markup in the classic form that the page handlers read: the browser's own form
// with attribute values written bare wherever they can be.
struct ClassicBody {
    std::string text;
    long elementCount = 0;  // elements outside template contents, as the browser counts them
};

// Turns a body serialized by the browser's own innerHTML (every attribute value in double
// quotes; newer engines also escape "<" and ">" there) into the classic form. Nothing when the
// text is not in that serializer's shape, so that the caller can use another way of reading.
std::optional<ClassicBody> ClassicFromNative(std::string_view native);

}  // namespace brannoc
