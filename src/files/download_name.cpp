#include "files/download_name.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

#include "files/path_text.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// The byte count of the UTF-8 character starting at text[at], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, UTF-16 surrogates and code points above U+10FFFF are no characters.
    const auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

bool Forbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ||
           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

// Valid characters kept, each forbidden byte or broken sequence one "_".
std::string CleanCharacters(std::string_view name) {
    std::string clean;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8Length(name, at);
        if (length == 0 || (length == 1 && Forbidden(name[at]))) {
            clean.push_back('_');
            at += length == 0 ? 1 : length;
            continue;
        }
        clean.append(name.substr(at, length));
        at += length;
    }
    return clean;
}

std::string TrimDotsAndBlanks(std::string name) {
    const auto edge = [](char c) { return c == '.' || c == ' '; };
    std::size_t start = 0;
    while (start < name.size() && edge(name[start])) {
        ++start;
    }
    std::size_t end = name.size();
    while (end > start && edge(name[end - 1])) {
        --end;
    }
    return name.substr(start, end - start);
}

// The longest start of text within max bytes that ends on a character's boundary.
std::string_view FittingStart(std::string_view text, std::size_t max) {
    std::size_t end = std::min(max, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// The extension with its dot, when it is a short one; empty otherwise.
std::string_view ShortExtension(std::string_view name) {
    constexpr std::size_t kLongestExtension = 16;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kLongestExtension) {
        return {};
    }
    return name.substr(dot);
}

std::string Bounded(const std::string& name) {
    if (name.size() <= kMaxDownloadNameBytes) {
        return name;
    }
    const std::string_view extension = ShortExtension(name);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    return TrimDotsAndBlanks(
        std::string(FittingStart(stem, kMaxDownloadNameBytes - extension.size())) +
        std::string(extension));
}

bool IsWindowsDeviceName(const std::string& name) {
    // PortableFileName escapes exactly these names' first character.
    return PortableFileName(name) != name;
}

// Creates the file, which must not exist (an existing one is never opened); 0 or errno.
int CreateNewFile(const std::string& path) {
    errno = 0;
#ifdef _WIN32
    // The C runtime MinGW links takes no "x" in fopen's mode and would empty an existing file.
    const int file = _wopen(NativePath(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
    if (file < 0) {
        const int error = errno != 0 ? errno : EIO;
        // A folder of the name is refused as access denied: the name is taken all the same.
        std::error_code ignored;
        return error == EACCES && std::filesystem::exists(NativePath(path), ignored) ? EEXIST
                                                                                     : error;
    }
    _close(file);
    return 0;
#else
    std::FILE* file = std::fopen(NativePath(path).c_str(), "wbx");
    if (file == nullptr) {
        return errno != 0 ? errno : EIO;
    }
    std::fclose(file);
    return 0;
#endif
}

}  // namespace

std::string SafeDownloadName(std::string_view suggested) {
    const std::size_t separator = suggested.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        suggested.remove_prefix(separator + 1);
    }
    std::string name = Bounded(TrimDotsAndBlanks(CleanCharacters(suggested)));
    if (name.empty()) {
        return "download";
    }
    if (IsWindowsDeviceName(name)) {
        name.insert(0, "_");
    }
    return name;
}

std::string NumberedName(std::string_view name, int number) {
    if (number == 0) {
        return std::string(name);
    }
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, at)) + " (" + std::to_string(number) + ")" +
           std::string(name.substr(at));
}

std::string ReserveDownloadFile(const std::string& folder, std::string_view safeName) {
    constexpr int kMostNumbers = 999;
    const std::string base =
        folder.empty() || folder.ends_with('/') || folder.ends_with('\\') ? folder : folder + "/";
    for (int number = 0; number <= kMostNumbers; ++number) {
        const std::string path = base + NumberedName(safeName, number);
        const int error = CreateNewFile(path);
        if (error == 0) {
            return path;
        }
        if (error != EEXIST) {
            const std::error_code cause(error, std::generic_category());
            throw Failure(FailureCode::PathNotFound,
                          "The download can't be written to " + path + ": " + cause.message(),
                          cause);
        }
    }
    throw Failure(FailureCode::PathFileAccess,
                  "Every name for " + std::string(safeName) + " is taken in " + folder);
}

}  // namespace brannoc
