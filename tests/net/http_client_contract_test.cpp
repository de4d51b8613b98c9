// The HTTP client contract against the system's client: libcurl on Linux, WinHTTP on Windows.
#include "contracts/http_client_contract.h"

#include "net/system_http_client.h"

namespace brannoc {
namespace {

#ifdef _WIN32
constexpr const char* kClientName = "WinHttp";
#else
constexpr const char* kClientName = "Curl";
#endif

using contracts::HttpClientContract;

INSTANTIATE_TEST_SUITE_P(
    SystemClient, HttpClientContract,
    ::testing::Values(contracts::HttpClientMaker{
        kClientName,
        [](const HttpLimits& limits) -> std::unique_ptr<HttpClient> {
            return std::make_unique<SystemHttpClient>(limits);
        }}),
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
