#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace brannoc {

// What every HTTP client of the program waits for and takes.
struct HttpLimits {
    std::chrono::milliseconds connect{10000};
    // Longest wait without a single byte arriving.
    std::chrono::seconds read{20};
    // Longest time for one whole page, however steadily its bytes trickle in.
    std::chrono::seconds page{60};
    // The largest body taken; a longer one is a failure.
    std::size_t maxBodyBytes = 64u << 20;
};

// The address as a request may carry it: blanks, control characters and bytes outside ASCII
// are written as "%XX"; everything else stays.
std::string RequestAddress(const std::string& address);

// Whether two absolute addresses name the same server: the same scheme and host (in any
// letter case) and the same port (80 for http and 443 for https where none is written). A
// redirect is followed only that far; an address that is not absolute names no server.
bool SameServer(const std::string& a, const std::string& b);

// Whether a host name is a loopback name: "localhost" or a name under it, in any letter case.
bool IsLoopbackName(const std::string& host);

}  // namespace brannoc
