#pragma once

#include <memory>
#include <string>

#include "platform/services.h"

namespace brannoc::app {

// Fetches each page on a worker thread while the window goes on handling its events, so a slow
// server never freezes the window. One page at a time: a Get asked for by a handler that ran
// while another page is on its way fails rather than wait.
class BackgroundHttpClient : public brannoc::HttpClient {
  public:
    explicit BackgroundHttpClient(std::unique_ptr<brannoc::HttpClient> network);

    std::string Get(const std::string& address) override;
    void CloseConnections() override;
    void Cancel() noexcept override;

    // Whether a page is on its way now.
    bool Busy() const noexcept { return busy_; }

  private:
    std::unique_ptr<brannoc::HttpClient> network_;
    bool busy_ = false;
};

}  // namespace brannoc::app
