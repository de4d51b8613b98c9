/*
 * Copies the name byte by byte, writing each slash or backslash as its three-character percent
 * code and any other byte unchanged.
 */
#include "support/path_text.h"

namespace brannoc {

std::string EncodePathSeparators(std::string_view name) {
    std::string encoded;
    encoded.reserve(name.size());
    for (const char c : name) {
        if (c == '/') {
            encoded += "%2F";
        } else if (c == '\\') {
            encoded += "%5C";
        } else {
            encoded.push_back(c);
        }
    }
    return encoded;
}

}  // namespace brannoc
