#include "files/file_address.h"

#include "text/text_search.h"

namespace brannoc {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the "%": "a%20b" gives "a b", while "100%" stays as
        // it is.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string FileAddress(std::string_view path) {
    std::string address = path.starts_with("/") ? "file://" : "file:///";
    address.reserve(address.size() + path.size());
    for (const char c : path) {
        switch (c) {
            case '%':
                address += "%25";
                break;
            case '#':
                address += "%23";
                break;
            case '?':
                address += "%3F";
                break;
#ifdef _WIN32
            case '\\':  // "file:///C:/Users/...", as browsers write it
                address.push_back('/');
                break;
#endif
            default:
                address.push_back(c);
        }
    }
    return address;
}

std::optional<std::string> LocalPathOfAddress(std::string_view address) {
    if (address.starts_with("/")) {
        return std::string(address);
    }
#ifdef _WIN32
    // "C:/Users/..." or "C:\\Users\\...": a path of a drive.
    if (address.size() >= 3 && address[1] == ':' && (address[2] == '/' || address[2] == '\\') &&
        ((address[0] >= 'A' && address[0] <= 'Z') || (address[0] >= 'a' && address[0] <= 'z'))) {
        return std::string(address);
    }
#endif
    if (!EqualsAnyCase(address.substr(0, 7), "file://")) {
        return std::nullopt;
    }
    std::string_view rest = address.substr(7);
    if (EqualsAnyCase(rest.substr(0, 10), "localhost/")) {
        rest.remove_prefix(9);
    }
    if (!rest.starts_with("/")) {
        return std::nullopt;
    }
    // The query and fragment are cut before decoding, so a name written as "%23" by FileAddress
    // comes back as "#".
    rest = rest.substr(0, rest.find_first_of("?#"));
#ifdef _WIN32
    // "file:///C:/Users/..." names "C:/Users/...".
    if (rest.size() >= 3 && rest[2] == ':' &&
        ((rest[1] >= 'A' && rest[1] <= 'Z') || (rest[1] >= 'a' && rest[1] <= 'z'))) {
        // Drops the slash before the drive letter.
        rest.remove_prefix(1);
    }
#endif
    return PercentDecoded(rest);
}

}  // namespace brannoc
