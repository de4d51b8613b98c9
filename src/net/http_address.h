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

// Whether a host name is a loopback name: "localhost" or a name under it, in any letter case.
bool IsLoopbackName(const std::string& host);

}  // namespace brannoc
