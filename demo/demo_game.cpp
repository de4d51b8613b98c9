#include "demo/demo_game.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "demo/game_routes.h"

namespace brannoc::demo {

namespace {

DemoRequest ToDemoRequest(const httplib::Request& request) {
    DemoRequest demo;
    demo.method = request.method;
    demo.host = request.get_header_value("Host");
    demo.path = request.path;
    // For a posted form httplib puts the fields among the parameters; the first value counts.
    for (const auto& [name, value] : request.params) {
        demo.params.emplace(name, value);
    }
    return demo;
}

}  // namespace

struct DemoGame::Running {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> finished{false};
    int port = 0;
    std::string gameDomain;
    bool changedLayout = false;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    void Serve(const httplib::Request& request, httplib::Response& response) const {
        const auto sinceStart = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::steady_clock::now() - started);
        const DemoResponse answer =
            Respond(ToDemoRequest(request), gameDomain, sinceStart, changedLayout);
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
        response.set_content(answer.body, answer.contentType.c_str());
    }
};

DemoGame::DemoGame() = default;

DemoGame::~DemoGame() {
    Stop();
}

int DemoGame::Start(int port) {
    if (running_) {
        return running_->port;
    }
    auto running = std::make_unique<Running>();
    Running& r = *running;
    r.changedLayout = changedLayout_;
    // Short keep-alive so that Stop does not wait long for a browser's idle connection.
    r.server.set_keep_alive_timeout(1);
    const auto serve = [&r](const httplib::Request& req, httplib::Response& res) {
        r.Serve(req, res);
    };
    // Only SO_REUSEADDR: httplib's default also sets SO_REUSEPORT, which would let a second
    // server share a port that is taken instead of failing.
    r.server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    r.server.Get(".*", serve);
    r.server.Post(".*", serve);

    if (port == 0) {
        r.port = r.server.bind_to_any_port("127.0.0.1");
    } else if (r.server.bind_to_port("127.0.0.1", port)) {
        r.port = port;
    } else {
        r.port = -1;
    }
    if (r.port <= 0) {
        throw std::runtime_error("The demo game cannot listen on 127.0.0.1" +
                                 (port == 0 ? std::string() : ":" + std::to_string(port)));
    }
    r.gameDomain = "localhost:" + std::to_string(r.port);

    r.thread = std::thread([&r] {
        r.server.listen_after_bind();
        r.finished = true;
    });
    // The socket already queues connections; wait for the accept loop so that Stop can end it.
    // listen_after_bind marks the server running first thing, or returns at once on failure.
    while (!r.server.is_running() && !r.finished) {
        std::this_thread::yield();
    }
    if (!r.server.is_running()) {
        r.thread.join();
        throw std::runtime_error("The demo game did not start serving on port " +
                                 std::to_string(r.port));
    }
    running_ = std::move(running);
    return running_->port;
}

void DemoGame::Stop() {
    if (!running_) {
        return;
    }
    running_->server.stop();
    if (running_->thread.joinable()) {
        running_->thread.join();
    }
    running_.reset();
}

int DemoGame::port() const {
    return running_ ? running_->port : 0;
}

std::string DemoGame::GameDomain() const {
    return running_ ? running_->gameDomain : std::string();
}

}  // namespace brannoc::demo
