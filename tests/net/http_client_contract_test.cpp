// The HTTP client contract against the system's client: libcurl on Linux, WinHTTP on Windows.
#include "contracts/http_client_contract.h"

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

using contracts::HttpClientContract;

INSTANTIATE_TEST_SUITE_P(SystemClient, HttpClientContract,
                         ::testing::Values(contracts::HttpClientMaker{
                             kClientName,
                             [](const HttpLimits& limits) -> std::unique_ptr<HttpClient> {
                                 return std::make_unique<SystemHttpClient>(limits);
                             },
                             CloseUnseen()}),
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
