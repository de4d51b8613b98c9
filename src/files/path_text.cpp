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
        if (c == '/' || c == '\\' || c == '%' || byte < 0x20 || byte == 0x7F ||
            std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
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

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the name is one Windows keeps for a device: the part before the first dot, without
// the blanks at its end, is CON, PRN, AUX, NUL, COM1-COM9 or LPT1-LPT9 in any case.
bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    for (char& c : stem) {
        c = AsciiLower(c);
    }
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") {
        return true;
    }
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string Escaped(char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
}

}  // namespace

std::string PortableFileName(std::string name) {
    std::size_t end = name.size();
    while (end > 0 && (name[end - 1] == '.' || name[end - 1] == ' ')) {
        --end;
    }
    std::string tail;
    for (std::size_t i = end; i < name.size(); ++i) {
        tail += Escaped(name[i]);
    }
    name.resize(end);
    if (IsDeviceName(name)) {
        name.replace(0, 1, Escaped(name[0]));
    }
    return name + tail;
}

bool MayFoldTogether(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool wide = (static_cast<unsigned char>(a[i]) & 0x80) != 0;
        if (wide != ((static_cast<unsigned char>(b[i]) & 0x80) != 0) ||
            (!wide && AsciiLower(a[i]) != AsciiLower(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string CaseMark(std::string_view name) {
    char mark[20];
    std::snprintf(mark, sizeof mark, "%%^%08llx",
                  static_cast<unsigned long long>(NameHash(name) & 0xFFFFFFFFULL));
    return mark;
}

std::filesystem::path NativePath(std::string_view utf8) {
#ifdef _WIN32
    const std::u8string text(utf8.begin(), utf8.end());
    std::filesystem::path path(text);
    // MAX_PATH is 260 with the terminator; a folder name must leave room for an 8.3 file name.
    constexpr std::size_t kShortPathRoom = 240;
    if (utf8.size() < kShortPathRoom || !path.is_absolute() || utf8.starts_with("\\\\?\\")) {
        return path;
    }
    // The prefix turns off every rewriting of the path: it must be whole, with backslashes.
    std::wstring whole = path.lexically_normal().make_preferred().native();
    if (whole.starts_with(L"\\\\")) {
        return std::filesystem::path(L"\\\\?\\UNC\\" + whole.substr(2));
    }
    return std::filesystem::path(L"\\\\?\\" + whole);
#else
    return std::filesystem::path(std::string(utf8));
#endif
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

}  // namespace brannoc
