/*
 * The offline client throws for every address. The memory client refuses every request while
 * cancelled, records each address it looks up and serves only the pages held in its map.
 */
#include "headless/http_clients.h"

#include "text/failure.h"

namespace brannoc {

std::string OfflineHttpClient::Get(const std::string& address) {
    throw Failure(FailureCode::FileNotFound, "No network in this run: " + address);
}

std::string MemoryHttpClient::Get(const std::string& address) {
    if (cancelled) {
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    // Recorded before the lookup, so a missing page still shows in requests, while a cancelled
    // call does not.
    requests.push_back(address);
    const auto found = pages.find(address);
    if (found == pages.end()) {
        throw Failure(FailureCode::FileNotFound, "Page not found: " + address);
    }
    return found->second;
}

}  // namespace brannoc
