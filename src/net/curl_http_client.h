#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "net/http_address.h"
#include "platform/services.h"

namespace brannoc {

// HTTP over libcurl. One connection is kept alive from one Get to the next until
// CloseConnections, so the pages of one encyclopedia section share it. Connecting and each
// wait for data are bounded, so that a dead server can't hold the window. The body of an HTTP
// error page is returned like any other. Redirects are followed on the same server only (scheme,
// host and port); one to another fails the page. Host names under "localhost" ("guild.localhost")
// are loopback names and go to 127.0.0.1 without asking the system's resolver. Only http and https
// addresses are fetched.
class CurlHttpClient : public HttpClient {
  public:
    using Limits = HttpLimits;

    CurlHttpClient();
    explicit CurlHttpClient(Limits limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // The page body as UTF-8 text (a body that is not UTF-8 is read as Windows-1252). Throws a
    // Failure when the page can't be had whole: refused, reset, timed out, cut short before its
    // announced length or over the size limit; Cancelled after Cancel.
    std::string Get(const std::string& address) override;
    void CloseConnections() override;
    void Cancel() noexcept override;

  private:
    struct Connection;
    // One request, without following a redirect: the body, and in location the absolute
    // address a redirect sends the request to (empty for any other answer).
    std::string FetchOne(const std::string& address, const std::string& request,
                         std::string& location);
    Limits limits_;
    std::unique_ptr<Connection> connection_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace brannoc
