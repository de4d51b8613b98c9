#include "net/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "text/failure.h"

namespace brannoc {
namespace {

// A local HTTP server on 127.0.0.1 with a few pages that show what the client sent.
class LocalServer {
  public:
    // Registers every handler, binds, then listens on a background thread; the loop waits for
    // is_running, so requests are served once the constructor returns.
    LocalServer() {
        server_.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>page</p>", "text/html");
        });
        server_.Get("/missing.html", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<h1>404 Not Found</h1>", "text/html");
        });
        server_.Get("/host", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Host"), "text/plain");
        });
        // The client's source port: equal answers mean the same TCP connection was used again.
        server_.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        // req.target is the request path as sent, percent-encoding included.
        server_.Get("/path/(.*)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target, "text/plain");
        });
        server_.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
            // A lone 0xE9 byte is not valid UTF-8, so the client's conversion is exercised.
            res.set_content(std::string("caf\xE9"), "text/html");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/page.html");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect to a file URL; the test expects Get to throw rather than follow it.
            res.set_redirect("file:///etc/hostname");
        });
        // The system picks a free port, which Address then uses.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // stop comes before join, or the listening thread would never return.
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    // host may be any name that reaches the loopback; the port is always this server's.
    std::string Address(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A socket on 127.0.0.1 that answers each connection with handle(socket), or never accepts.
class RawServer {
  public:
    // With no handler the socket listens but never accepts. Binding port 0 lets the system choose
    // a port, which getsockname reads back.
    explicit RawServer(std::function<void(int)> handle = {}) : handle_(std::move(handle)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (handle_) {
            // Serves only the first connection: reads up to 4096 bytes of request without parsing
            // them, lets handle answer, then closes.
            thread_ = std::thread([this] {
                const int client = accept(listener_, nullptr, nullptr);
                if (client >= 0) {
                    char request[4096];
                    static_cast<void>(recv(client, request, sizeof request, 0));
                    handle_(client);
                    close(client);
                }
            });
        }
    }
    ~RawServer() {
        // shutdown makes an accept still blocked in the thread return, so the join below can
        // finish.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

  private:
    std::function<void(int)> handle_;
    std::thread thread_;
    int listener_ = -1;
    int port_ = 0;
};

// A two-second connect limit and a one-second read limit keep the timeout tests short.
CurlHttpClient::Limits ShortLimits() {
    CurlHttpClient::Limits limits;
    limits.connect = std::chrono::milliseconds(2000);
    limits.read = std::chrono::seconds(1);
    return limits;
}

TEST(CurlHttpClient, GetsPagesAndTheBodyOfErrorPages) {
    LocalServer server;
    CurlHttpClient http(ShortLimits());
    EXPECT_EQ(http.Get(server.Address("/page.html")), "<p>page</p>");
    EXPECT_EQ(http.Get(server.Address("/missing.html")), "<h1>404 Not Found</h1>");
    EXPECT_EQ(http.Get(server.Address("/redirect")), "<p>page</p>");
    // A body that is not UTF-8 is Windows-1252 text.
    EXPECT_EQ(http.Get(server.Address("/latin1")), "caf\xC3\xA9");
}

TEST(CurlHttpClient, NamesUnderLocalhostGoToTheLoopback) {
    LocalServer server;
    CurlHttpClient http(ShortLimits());
    for (const char* host : {"guild.localhost", "GUILD.LocalHost", "localhost"}) {
        const std::string sent = http.Get(server.Address("/host", host));
        EXPECT_TRUE(sent.starts_with(host)) << sent;  // the Host header keeps the name
    }
}

TEST(CurlHttpClient, KeepsOneConnectionUntilClosed) {
    LocalServer server;
    CurlHttpClient http(ShortLimits());
    const std::string first = http.Get(server.Address("/port"));
    EXPECT_EQ(http.Get(server.Address("/port")), first);
    EXPECT_EQ(http.Get(server.Address("/port")), first);
    http.CloseConnections();
    // After CloseConnections a new connection has a new source port.
    EXPECT_NE(http.Get(server.Address("/port")), first);
}

TEST(CurlHttpClient, SendsBlanksAndOtherBytesEncoded) {
    LocalServer server;
    CurlHttpClient http(ShortLimits());
    // The blank in the path goes out as %20, while = and _ are sent as they are.
    EXPECT_EQ(http.Get(server.Address("/path/a.html target=_blank")),
              "/path/a.html%20target=_blank");
}

TEST(CurlHttpClient, FailsWhenThePageCannotBeHad) {
    CurlHttpClient http(ShortLimits());
    int closedPort = 0;
    {
        RawServer server;  // a port that was open a moment ago
        // The RawServer is gone at the end of the block, so its port is closed when Get tries it;
        // substr(17) leaves the port and "/x", and stoi stops at the slash.
        closedPort = std::stoi(server.Address().substr(17));
    }
    EXPECT_THROW(http.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x"), Failure);
    // A file URL, text that is no address, and a redirect to a file URL must all throw Failure.
    EXPECT_THROW(http.Get("file:///etc/hostname"), Failure);
    EXPECT_THROW(http.Get("not an address"), Failure);
    LocalServer server;
    EXPECT_THROW(http.Get(server.Address("/to-file")), Failure);
}

TEST(CurlHttpClient, AServerThatNeverAnswersTimesOut) {
    // The handler reads the request, then sleeps four seconds without sending, so only the
    // one-second read limit can end the Get within the bound checked below.
    RawServer silent([](int) { std::this_thread::sleep_for(std::chrono::seconds(4)); });
    CurlHttpClient http(ShortLimits());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(http.Get(silent.Address()), Failure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST(CurlHttpClient, AReadCutShortIsAFailure) {
    RawServer broken([](int client) {
        // Content-Length promises 100 bytes, but only the 7 of "<p>half" arrive before the socket
        // closes.
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100\r\n\r\n<p>half";
        static_cast<void>(send(client, answer.data(), answer.size(), 0));
    });
    CurlHttpClient http(ShortLimits());
    EXPECT_THROW(http.Get(broken.Address()), Failure);
}

TEST(CurlHttpClient, TooLargeABodyIsAFailure) {
    LocalServer server;
    CurlHttpClient::Limits limits = ShortLimits();
    // The page's 11 bytes exceed the 4-byte limit.
    limits.maxBodyBytes = 4;
    CurlHttpClient http(limits);
    EXPECT_THROW(http.Get(server.Address("/page.html")), Failure);
}

// Sends a page announced as 1,000 bytes one byte every 200 ms, until the client gives up.
void Trickle(int client) {
    // Each byte comes well within the one-second read limit, so only a whole-page limit can end
    // the Get.
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n";
    static_cast<void>(send(client, head.data(), head.size(), 0));
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // MSG_NOSIGNAL keeps a send on a closed connection from raising SIGPIPE; the failed send
        // then ends the loop once the client has gone.
        if (send(client, "x", 1, MSG_NOSIGNAL) != 1) {
            return;
        }
    }
}

TEST(CurlHttpClient, APageThatTricklesInEndsAtThePageLimit) {
    RawServer slow(Trickle);
    CurlHttpClient::Limits limits = ShortLimits();
    // A one-second page limit, far below the 200 seconds the full body would take.
    limits.page = std::chrono::seconds(1);
    CurlHttpClient http(limits);
    // The three outcomes are told apart: a page taken past its limit, a time limit reported as
    // Cancelled, and the expected Failure, whose description must name the address.
    try {
        http.Get(slow.Address());
        ADD_FAILURE() << "a page past its time limit was taken";
    } catch (const Cancelled&) {
        ADD_FAILURE() << "a time limit is not a cancelling";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description().find(slow.Address()), std::string::npos);
    }
}

TEST(CurlHttpClient, CancelStopsTheGetUnderWayAndTheLaterOnesUntilClosed) {
    RawServer slow(Trickle);
    CurlHttpClient http(ShortLimits());
    // Cancels from another thread 300 ms in, while the trickled page is still arriving.
    std::thread canceller([&http] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        http.Cancel();
    });
    EXPECT_THROW(http.Get(slow.Address()), Cancelled);
    canceller.join();

    LocalServer server;
    // Even a working server's page throws Cancelled: the cancel stays in force until
    // CloseConnections.
    EXPECT_THROW(http.Get(server.Address("/page.html")), Cancelled);
    http.CloseConnections();
    EXPECT_EQ(http.Get(server.Address("/page.html")), "<p>page</p>");
    http.CloseConnections();  // the server would wait out the kept-alive connection
}

// A name is loopback when it is localhost or ends in ".localhost", in any letter case and with one
// trailing dot allowed; "mylocalhost" and "localhost.example.org" are not.
TEST(IsLoopbackName, KnowsLocalhostAndTheNamesUnderIt) {
    EXPECT_TRUE(IsLoopbackName("localhost"));
    EXPECT_TRUE(IsLoopbackName("guild.localhost"));
    EXPECT_TRUE(IsLoopbackName("Guild.LOCALHOST."));
    EXPECT_FALSE(IsLoopbackName("localhost.example.org"));
    EXPECT_FALSE(IsLoopbackName("mylocalhost"));
    EXPECT_FALSE(IsLoopbackName("guild.quorvel-game.net"));
}

}  // namespace
}  // namespace brannoc
