#include "net/http_address.h"

namespace brannoc {

std::string RequestAddress(const std::string& address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string request;
    request.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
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
    return name == "localhost" || name.ends_with(".localhost");
}

}  // namespace brannoc
