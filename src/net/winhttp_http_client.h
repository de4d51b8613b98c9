#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "net/http_address.h"
#include "platform/services.h"

namespace brannoc {

// HTTP over WinHTTP, the Windows counterpart of CurlHttpClient with the same promises: one
// session whose connections stay alive from one Get to the next until CloseConnections,
// bounded waits, error pages returned with their body, loopback names ("guild.localhost") sent
// to 127.0.0.1 with the name kept in the Host header, and only http and https addresses.
class WinHttpClient : public HttpClient {
  public:
    using Limits = HttpLimits;

    WinHttpClient();
    explicit WinHttpClient(Limits limits);
    ~WinHttpClient() override;
    WinHttpClient(const WinHttpClient&) = delete;
    WinHttpClient& operator=(const WinHttpClient&) = delete;

    // The page body as UTF-8 text (a body that is not UTF-8 is read as Windows-1252). Throws a
    // Failure when the page can't be had whole: refused, reset, timed out, cut short before its
    // announced length, over the size limit, or redirected to an address that is not http.
    std::string Get(const std::string& address) override;
    void CloseConnections() override;
    void Cancel() noexcept override;

  private:
    struct Session;
    std::string Fetch(const std::string& address);
    // One request; a redirect's target in location, else location stays empty.
    std::string FetchOne(const std::string& address, const std::string& request,
                         std::string& location);
    Limits limits_;
    std::unique_ptr<Session> session_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace brannoc
