#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brannoc::testing {

// A request as the server saw it.
struct LoopbackRequest {
    std::string target;  // the path and query as sent, "%XX" escapes kept
    std::string host;    // the Host header
    int remotePort = 0;  // the client's side of the connection
};

// What the server sends back: raw bytes, status line and headers included, so that a test can
// send a broken answer as easily as a good one.
struct LoopbackReply {
    std::string bytes;
    bool close = false;                  // the connection ends after the bytes
    std::chrono::milliseconds delay{0};  // a wait before anything is sent
    // When set, the bytes after the head (up to the first blank line) go one at a time, this
    // long apart, as from the slowest server; the sending stops when the client goes away.
    std::chrono::milliseconds trickle{0};
};

// A well-formed answer with the body and its length; extraHeaders end with CR LF each.
LoopbackReply HttpAnswer(int status, const std::string& body, const std::string& extraHeaders = "");

// A tiny HTTP/1.1 server on 127.0.0.1 over plain sockets (BSD sockets or Winsock), so that the
// same tests run on Linux and on Windows: one thread per connection, connections kept alive.
// It is no web server: requests without a body, in the order they come.
class LoopbackServer {
  public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Address(const std::string& path, const std::string& host = "127.0.0.1") const;

    // A port on 127.0.0.1 that was free a moment ago: nothing listens there.
    static int ClosedPort();

  private:
    void AcceptLoop();
    void Serve(std::intptr_t client, int remotePort);
    bool Wait(std::chrono::milliseconds delay);

    Handler handler_;
    std::intptr_t listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace brannoc::testing
