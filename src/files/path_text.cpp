#include "files/path_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace brannoc {

namespace {

// FNV-1a: enough to tell apart two long names that share their first 200 bytes.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// The byte count of text's longest start that fits max bytes without cutting a UTF-8
// character or a "%XX" escape.
std::size_t FittingStart(std::string_view text, std::size_t max) {
    std::size_t end = std::min(max, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    for (std::size_t back = 1; back <= 2 && back <= end; ++back) {
        if (text[end - back] == '%') {
            end -= back;
            break;
        }
    }
    return end;
}

}  // namespace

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

std::string EncodeForFileName(std::string_view name, std::size_t room) {
    std::string encoded = EncodeForFileName(name);
    if (encoded.size() > room) {
        // "%~" never comes out of the encoding ("%" is always "%25"), so a shortened name
        // can't meet a name that was not shortened.
        char hash[20];
        std::snprintf(hash, sizeof hash, "%%~%016llx",
                      static_cast<unsigned long long>(NameHash(name)));
        const std::size_t hashSize = std::strlen(hash);
        encoded.resize(FittingStart(encoded, room > hashSize ? room - hashSize : 0));
        encoded += hash;
    }
    return encoded;
}

}  // namespace brannoc
