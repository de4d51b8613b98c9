#pragma once

#include <memory>
#include <string>

namespace brannoc::demo {

// A small stand-in for the game: its home page and three servers ("app", "blitz", "guild"),
// each with one mage, served over plain HTTP on the loopback interface. Requests are told
// apart by their Host header ("www.localhost:PORT", "guild.localhost:PORT", ...).
class DemoGame {
  public:
    DemoGame();
    ~DemoGame();  // stops the server

    DemoGame(const DemoGame&) = delete;
    DemoGame& operator=(const DemoGame&) = delete;

    // Binds a free port on 127.0.0.1 (or the given one), serves in a background thread,
    // returns the port once it is accepting connections. Throws std::runtime_error on failure.
    int Start(int port = 0);
    // Serves some pages with renamed labels, as a new version of the game might (see
    // WithChangedLayout); set before Start.
    void SetChangedLayout(bool changed) { changedLayout_ = changed; }
    void Stop();
    int port() const;
    std::string GameDomain() const;  // "localhost:PORT"

  private:
    struct Running;
    std::unique_ptr<Running> running_;
    bool changedLayout_ = false;
};

}  // namespace brannoc::demo
