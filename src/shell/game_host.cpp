/*
 * Compares a page address with the game domain by host and port. Both authorities are split and
 * checked by SplitAuthority; the page's scheme, user information and path are cut off first. A
 * missing port defaults by the page's scheme, so a domain without a port matches on 80 for http
 * and on 443 for https.
 */
#include "shell/game_host.h"

#include <optional>
#include <string>

#include "text/text_search.h"

namespace brannoc {

namespace {

struct HostAndPort {
    std::string host;
    std::string port;  // empty where none is written
};

// "host[:port]" with its host checked: letters, digits, "-" and "_" in dot-separated labels,
// none empty (a dot at the very end is dropped); nothing for anything else.
std::optional<HostAndPort> SplitAuthority(std::string_view authority) {
    HostAndPort split;
    // With no colon, colon is npos and substr takes the whole authority as the host.
    const std::size_t colon = authority.rfind(':');
    split.host = ToLowerAscii(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
        split.port = std::string(authority.substr(colon + 1));
        // Leading zeros are dropped so that "0080" compares equal to "80"; the last zero stays, so
        // ":0" keeps "0".
        while (split.port.size() > 1 && split.port.front() == '0') {
            split.port.erase(0, 1);
        }
        if (split.port.empty() || split.port.size() > 5 ||
            split.port.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
    }
    if (!split.host.empty() && split.host.back() == '.') {
        split.host.pop_back();
    }
    if (split.host.empty() || split.host.front() == '.' ||
        split.host.find("..") != std::string::npos ||
        split.host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") !=
            std::string::npos) {
        return std::nullopt;
    }
    return split;
}

}  // namespace

bool IsGameAddress(std::string_view address, std::string_view gameDomain) {
    const std::string lower = ToLowerAscii(address);
    std::string_view rest = lower;
    std::string defaultPort;
    if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
        defaultPort = "80";
    } else if (rest.starts_with("https://")) {
        rest.remove_prefix(8);
        defaultPort = "443";
    } else {
        return false;
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    const std::optional<HostAndPort> page = SplitAuthority(authority);
    const std::optional<HostAndPort> game = SplitAuthority(gameDomain);
    if (!page || !game) {
        return false;
    }
    const std::string pagePort = page->port.empty() ? defaultPort : page->port;
    const std::string gamePort = game->port.empty() ? defaultPort : game->port;
    // The dot before the domain keeps "badexample.com" from matching "example.com".
    return pagePort == gamePort &&
           (page->host == game->host || page->host.ends_with("." + game->host));
}

}  // namespace brannoc
