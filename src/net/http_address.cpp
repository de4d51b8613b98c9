/*
 * Handles web addresses as plain text and never touches the network. ServerOf reduces an absolute
 * address to a lower-case scheme, host and port, and SameServer compares two such reductions.
 * RequestAddress percent-escapes the bytes a request line can't carry, and IsLoopbackName
 * recognises "localhost" and names under it.
 */
#include "net/http_address.h"

#include <string_view>

#include "text/text_search.h"

namespace brannoc {

namespace {

// "scheme://host:port" of an absolute address, the port always written; empty for any other.
std::string ServerOf(const std::string& address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0 ||
        address.find_first_of("/?#") < schemeEnd) {
        return {};
    }
    const std::string scheme = ToLowerAscii(std::string_view(address).substr(0, schemeEnd));
    const std::size_t start = schemeEnd + 3;
    std::string_view authority = std::string_view(address).substr(start);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Whatever stands before an "@" is a user name, not the host.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    // The port follows the last ":" that is not inside an IPv6 literal's brackets.
    const std::size_t colon = authority.rfind(':');
    // In "[::1]:8080" the last ":" lies after "]" and starts the port; in "[::1]" it lies inside
    // the brackets, so there is no port.
    const bool hasPort =
        colon != std::string_view::npos &&
        (authority.find(']') == std::string_view::npos || colon > authority.find(']'));
    std::string host = ToLowerAscii(hasPort ? authority.substr(0, colon) : authority);
    std::string port = hasPort ? std::string(authority.substr(colon + 1)) : std::string();
    if (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    if (port.empty()) {
        port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    }
    if (host.empty()) {
        return {};
    }
    return scheme + "://" + host + ":" + port;
}

}  // namespace

bool SameServer(const std::string& a, const std::string& b) {
    const std::string server = ServerOf(a);
    // Two addresses that both name no server are not the same server.
    return !server.empty() && server == ServerOf(b);
}

std::string RequestAddress(const std::string& address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string request;
    request.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // Space, control bytes, DEL and each byte of a multi-byte UTF-8 character are escaped; "é"
        // (C3 A9) becomes "%C3%A9".
        if (byte <= 0x20 || byte >= 0x7F) {
            request += '%';
            request += kHex[byte >> 4];
            request += kHex[byte & 0x0F];
        } else {
            request.push_back(c);
        }
    }
    return request;
}

bool IsLoopbackName(const std::string& host) {
    std::string name;
    name.reserve(host.size());
    for (const char c : host) {
        name.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    // "Guild.LocalHost." passes; "notlocalhost" does not, because a name under it needs the dot.
    return name == "localhost" || name.ends_with(".localhost");
}

}  // namespace brannoc
