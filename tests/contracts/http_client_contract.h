#pragma once

// What every HttpClient must do. A client says what it claims by the suites it is run in:
//   HttpClientFailureContract  every client, an offline one too: an address that can't be had
//                              fails with a Failure naming it;
//   HttpClientCancelContract   every client that can have a page on its way (all but the
//                              offline client, which never has one and keeps the interface's
//                              Cancel that does nothing): a cancelling holds until
//                              CloseConnections;
//   HttpClientContract         every client that reaches the network (the system's client of
//                              each platform, libcurl on Linux and WinHTTP on Windows, and the
//                              window's client around it), against a local server: pages,
//                              connections, limits, cancelling a page on its way.
// The in-memory clients serve canned pages and reach no server, so the last suite says nothing
// of them. An executable includes this header once and instantiates the suites.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/loopback_server.h"
#include "net/http_address.h"
#include "platform/services.h"
#include "text/failure.h"

namespace brannoc::contracts {

struct HttpClientMaker {
    std::string name;
    std::function<std::unique_ptr<HttpClient>(const HttpLimits&)> make;
    // Why the end of kept connections can't be seen where the suite runs; empty where it can.
    std::string closeUnseen;
};

inline std::string HttpClientName(const ::testing::TestParamInfo<HttpClientMaker>& info) {
    return info.param.name;
}

class HttpClientContract : public ::testing::TestWithParam<HttpClientMaker> {
  protected:
    static HttpLimits ShortLimits() {
        HttpLimits limits;
        limits.connect = std::chrono::milliseconds(2000);
        limits.read = std::chrono::seconds(1);
        return limits;
    }
    std::unique_ptr<HttpClient> Client(const HttpLimits& limits = ShortLimits()) const {
        return GetParam().make(limits);
    }
};

// A few pages that show what the client sent.
inline testing::LoopbackReply SitePage(const testing::LoopbackRequest& request) {
    using testing::HttpAnswer;
    if (request.target == "/page.html") {
        return HttpAnswer(200, "<p>page</p>");
    }
    if (request.target == "/host") {
        return HttpAnswer(200, request.host);
    }
    if (request.target == "/port") {
        return HttpAnswer(200, std::to_string(request.remotePort));
    }
    if (request.target.starts_with("/path/")) {
        return HttpAnswer(200, request.target);
    }
    if (request.target == "/latin1") {
        return HttpAnswer(200, "caf\xE9");
    }
    if (request.target == "/redirect") {
        return HttpAnswer(302, "", "Location: /page.html\r\n");
    }
    if (request.target == "/loop") {
        return HttpAnswer(302, "", "Location: /loop\r\n");
    }
    if (request.target == "/to-file") {
        return HttpAnswer(302, "", "Location: file:///etc/hostname\r\n");
    }
    return HttpAnswer(404, "<h1>404 Not Found</h1>");
}

TEST_P(HttpClientContract, GetsPagesAndTheBodyOfErrorPages) {
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    EXPECT_EQ(http->Get(server.Address("/page.html")), "<p>page</p>");
    EXPECT_EQ(http->Get(server.Address("/missing.html")), "<h1>404 Not Found</h1>");
    EXPECT_EQ(http->Get(server.Address("/redirect")), "<p>page</p>");
    // A body that is not UTF-8 is Windows-1252 text.
    EXPECT_EQ(http->Get(server.Address("/latin1")), "caf\xC3\xA9");
}

TEST_P(HttpClientContract, NamesUnderLocalhostGoToTheLoopback) {
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    for (const char* host : {"guild.localhost", "GUILD.LocalHost", "localhost"}) {
        const std::string sent = http->Get(server.Address("/host", host));
        EXPECT_TRUE(sent.starts_with(host)) << sent;  // the Host header keeps the name
    }
}

TEST_P(HttpClientContract, KeepsOneConnectionUntilClosed) {
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    const std::string first = http->Get(server.Address("/port"));
    EXPECT_EQ(http->Get(server.Address("/port")), first);
    EXPECT_EQ(http->Get(server.Address("/port")), first);
    if (!GetParam().closeUnseen.empty()) {
        GTEST_SKIP() << GetParam().closeUnseen;
    }
    http->CloseConnections();
    EXPECT_NE(http->Get(server.Address("/port")), first);
}

TEST_P(HttpClientContract, SendsBlanksAndOtherBytesEncoded) {
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    EXPECT_EQ(http->Get(server.Address("/path/a.html target=_blank")),
              "/path/a.html%20target=_blank");
    EXPECT_EQ(http->Get(server.Address("/path/caf\xC3\xA9")), "/path/caf%C3%A9");
}

TEST_P(HttpClientContract, FailsWhenThePageCannotBeHad) {
    const auto http = Client();
    const int closedPort = testing::LoopbackServer::ClosedPort();
    EXPECT_THROW(http->Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x"), Failure);
    EXPECT_THROW(http->Get("file:///etc/hostname"), Failure);
    EXPECT_THROW(http->Get("not an address"), Failure);
    const testing::LoopbackServer server(SitePage);
    EXPECT_THROW(http->Get(server.Address("/to-file")), Failure);
    // The client is still good for the next page.
    EXPECT_EQ(http->Get(server.Address("/page.html")), "<p>page</p>");
}

TEST_P(HttpClientContract, AServerThatNeverAnswersTimesOut) {
    const testing::LoopbackServer silent([](const testing::LoopbackRequest&) {
        testing::LoopbackReply reply;
        reply.delay = std::chrono::seconds(4);
        reply.close = true;
        return reply;
    });
    const auto http = Client();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(http->Get(silent.Address("/x")), Failure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_P(HttpClientContract, AReadCutShortIsAFailure) {
    const testing::LoopbackServer broken([](const testing::LoopbackRequest&) {
        testing::LoopbackReply reply;
        reply.bytes =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100\r\n\r\n<p>half";
        reply.close = true;
        return reply;
    });
    const auto http = Client();
    EXPECT_THROW(http->Get(broken.Address("/x")), Failure);
}

TEST_P(HttpClientContract, TooLargeABodyIsAFailure) {
    const testing::LoopbackServer server(SitePage);
    HttpLimits limits = ShortLimits();
    limits.maxBodyBytes = 4;
    const auto http = Client(limits);
    EXPECT_THROW(http->Get(server.Address("/page.html")), Failure);
}

// A page announced as 1,000 bytes that comes one byte every 200 ms.
inline testing::LoopbackReply TricklingPage(const testing::LoopbackRequest&) {
    testing::LoopbackReply reply = testing::HttpAnswer(200, std::string(1000, 'x'));
    reply.trickle = std::chrono::milliseconds(200);
    reply.close = true;
    return reply;
}

TEST_P(HttpClientContract, APageThatTricklesInEndsAtThePageLimit) {
    const testing::LoopbackServer slow(TricklingPage);
    HttpLimits limits = ShortLimits();
    limits.page = std::chrono::seconds(1);
    const auto http = Client(limits);
    try {
        http->Get(slow.Address("/x"));
        ADD_FAILURE() << "a page past its time limit was taken";
    } catch (const Cancelled&) {
        ADD_FAILURE() << "a time limit is not a cancelling";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description().find(slow.Address("/x")), std::string::npos)
            << failure.description();
    }
}

TEST_P(HttpClientContract, CancelStopsTheGetUnderWayAndTheLaterOnesUntilClosed) {
    const testing::LoopbackServer slow(TricklingPage);
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    std::thread canceller([&http] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        http->Cancel();
    });
    EXPECT_THROW(http->Get(slow.Address("/x")), Cancelled);
    canceller.join();

    EXPECT_THROW(http->Get(server.Address("/page.html")), Cancelled);
    http->CloseConnections();
    EXPECT_EQ(http->Get(server.Address("/page.html")), "<p>page</p>");
    http->CloseConnections();
}

// A server that sends the client round in circles gives no page, and the failure names it.
TEST_P(HttpClientContract, ARedirectLoopIsAFailureNamingTheAddress) {
    const testing::LoopbackServer server(SitePage);
    const auto http = Client();
    try {
        http->Get(server.Address("/loop"));
        ADD_FAILURE() << "a redirect loop gave a page";
    } catch (const Failure& failure) {
        EXPECT_NE(failure.description().find(server.Address("/loop")), std::string::npos)
            << failure.description();
    }
    http->CloseConnections();
}

// A redirect is followed on the same server only: one to another host, scheme or port fails
// the page with a failure naming it and the address it sent to, and that server is never asked.
TEST_P(HttpClientContract, ARedirectToAnotherServerFailsThePageWithoutAskingIt) {
    std::atomic<int> askedElsewhere{0};
    const std::string closedPort = std::to_string(testing::LoopbackServer::ClosedPort());
    const testing::LoopbackServer server([&](const testing::LoopbackRequest& request) {
        const std::string port = request.host.substr(request.host.rfind(':') + 1);
        const std::pair<const char*, std::string> redirects[] = {
            {"/to-host", "http://other.localhost:" + port + "/page.html"},
            {"/to-host-no-scheme", "//other.localhost:" + port + "/page.html"},
            {"/to-scheme", "https://127.0.0.1:" + port + "/page.html"},
            {"/to-port", "http://127.0.0.1:" + closedPort + "/page.html"},
            {"/to-same", "http://127.0.0.1:" + port + "/page.html"},
            {"/to-same-upper", "HTTP://127.0.0.1:" + port + "/page.html"},
        };
        if (!request.host.starts_with("127.0.0.1:")) {
            ++askedElsewhere;
        }
        for (const auto& [from, to] : redirects) {
            if (request.target == from) {
                return testing::HttpAnswer(302, "<p>moved</p>", "Location: " + to + "\r\n");
            }
        }
        return SitePage(request);
    });
    const auto http = Client();
    for (const char* away : {"/to-host", "/to-host-no-scheme", "/to-scheme", "/to-port"}) {
        const std::string address = server.Address(away);
        try {
            http->Get(address);
            ADD_FAILURE() << away << " gave a page";
        } catch (const Cancelled&) {
            ADD_FAILURE() << away << " was cancelled";
        } catch (const Failure& failure) {
            EXPECT_NE(failure.description().find(address), std::string::npos)
                << failure.description();
            EXPECT_NE(failure.description().find("not on the same server"), std::string::npos)
                << failure.description();
        }
    }
    EXPECT_EQ(askedElsewhere, 0);
    // On the same server, however it is written, the redirect is followed.
    EXPECT_EQ(http->Get(server.Address("/to-same")), "<p>page</p>");
    EXPECT_EQ(http->Get(server.Address("/to-same-upper")), "<p>page</p>");
    EXPECT_EQ(http->Get(server.Address("/redirect", "guild.localhost")), "<p>page</p>");
    http->CloseConnections();
}

// Every client: an address that can't be had, whatever the reason, fails with a Failure (not a
// cancelling) whose text names it, and the same address fails again the same way.
class HttpClientFailureContract : public HttpClientContract {};

inline std::vector<std::string> AddressesThatCannotBeHad() {
    const int closedPort = testing::LoopbackServer::ClosedPort();
    return {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", "file:///etc/hostname",
            "not an address"};
}

TEST_P(HttpClientFailureContract, AnAddressThatCannotBeHadFailsNamingIt) {
    const auto http = Client();
    for (const std::string& address : AddressesThatCannotBeHad()) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                http->Get(address);
                ADD_FAILURE() << address << " gave a page";
            } catch (const Cancelled& cancelled) {
                ADD_FAILURE() << address << " was cancelled: " << cancelled.description();
            } catch (const Failure& failure) {
                EXPECT_NE(failure.description().find(address), std::string::npos)
                    << failure.description();
            }
        }
    }
}

// Every client that can have a page on its way: after Cancel, each Get throws Cancelled until
// CloseConnections, and then fails or gives pages as before.
class HttpClientCancelContract : public HttpClientContract {};

TEST_P(HttpClientCancelContract, ACancellingHoldsForEveryGetUntilClosed) {
    const auto http = Client();
    const std::string address = AddressesThatCannotBeHad().front();
    http->Cancel();
    EXPECT_THROW(http->Get(address), Cancelled);
    EXPECT_THROW(http->Get(address), Cancelled);
    http->CloseConnections();
    try {
        http->Get(address);
        ADD_FAILURE() << address << " gave a page";
    } catch (const Cancelled&) {
        ADD_FAILURE() << "the cancelling outlived CloseConnections";
    } catch (const Failure&) {
        // The address can't be had, as before the cancelling.
    }
}

}  // namespace brannoc::contracts
