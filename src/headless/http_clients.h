#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace brannoc {

// Nothing to fetch from: a headless run that needs the network brings its own client.
class OfflineHttpClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override;
};

// Serves pages from a map; an address it does not hold fails. Cancel holds, as the interface
// asks, until CloseConnections.
class MemoryHttpClient : public HttpClient {
  public:
    std::string Get(const std::string& address) override;
    void CloseConnections() override { cancelled = false; }
    void Cancel() noexcept override { cancelled = true; }
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;
    bool cancelled = false;
};

}  // namespace brannoc
