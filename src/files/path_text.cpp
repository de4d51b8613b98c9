#include "files/path_text.h"

namespace brannoc {

std::string EncodeForFileName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '%' || byte < 0x20 || byte == 0x7F) {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
        } else {
            encoded.push_back(c);
        }
    }
    return encoded;
}

}  // namespace brannoc
