// The HTTP client contract against the system's client (libcurl on Linux, WinHTTP on Windows)
// and the in-memory clients of the tests and brannoc-cli.
#include "contracts/http_client_contract.h"

#include "headless/http_clients.h"
#include "net/system_http_client.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace brannoc {
namespace {

#ifdef _WIN32
constexpr const char* kClientName = "WinHttp";

// Wine's WinHTTP keeps idle connections in one pool for the whole process, so closing the
// session does not end them there.
std::string CloseUnseen() {
    using WineVersion = const char* (*)();
    const auto version = reinterpret_cast<WineVersion>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    if (version == nullptr) {
        return {};
    }
    return std::string("Wine ") + version() +
           ": WinHTTP keeps idle connections past the end of their session";
}
#else
constexpr const char* kClientName = "Curl";

std::string CloseUnseen() {
    return {};
}
#endif

using contracts::HttpClientCancelContract;
using contracts::HttpClientContract;
using contracts::HttpClientFailureContract;
using contracts::HttpClientMaker;

HttpClientMaker SystemClient() {
    return {kClientName,
            [](const HttpLimits& limits) -> std::unique_ptr<HttpClient> {
                return std::make_unique<SystemHttpClient>(limits);
            },
            CloseUnseen()};
}

// The doubles serve canned pages and have no limits to keep.
HttpClientMaker MemoryClient() {
    return {"Memory",
            [](const HttpLimits&) -> std::unique_ptr<HttpClient> {
                return std::make_unique<MemoryHttpClient>();
            },
            {}};
}

HttpClientMaker OfflineClient() {
    return {"Offline",
            [](const HttpLimits&) -> std::unique_ptr<HttpClient> {
                return std::make_unique<OfflineHttpClient>();
            },
            {}};
}

INSTANTIATE_TEST_SUITE_P(SystemClient, HttpClientContract, ::testing::Values(SystemClient()),
                         contracts::HttpClientName);
INSTANTIATE_TEST_SUITE_P(SystemClient, HttpClientCancelContract, ::testing::Values(SystemClient()),
                         contracts::HttpClientName);
INSTANTIATE_TEST_SUITE_P(SystemClient, HttpClientFailureContract, ::testing::Values(SystemClient()),
                         contracts::HttpClientName);

// A double claims only what a client that reaches no server can: see the contract.
INSTANTIATE_TEST_SUITE_P(Double, HttpClientCancelContract, ::testing::Values(MemoryClient()),
                         contracts::HttpClientName);
INSTANTIATE_TEST_SUITE_P(Double, HttpClientFailureContract,
                         ::testing::Values(MemoryClient(), OfflineClient()),
                         contracts::HttpClientName);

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
