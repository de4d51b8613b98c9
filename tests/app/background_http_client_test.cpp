// The HTTP client contract against the window's client: the system's client on a worker thread
// while the window's events go on.
#include <memory>

#include "app/background_http_client.h"
#include "contracts/http_client_contract.h"
#include "net/system_http_client.h"

namespace brannoc::contracts {
namespace {

HttpClientMaker BackgroundClient() {
    return {"Background",
            [](const HttpLimits& limits) -> std::unique_ptr<HttpClient> {
                return std::make_unique<app::BackgroundHttpClient>(
                    std::make_unique<SystemHttpClient>(limits));
            },
            {}};
}

INSTANTIATE_TEST_SUITE_P(Background, HttpClientContract, ::testing::Values(BackgroundClient()),
                         HttpClientName);
INSTANTIATE_TEST_SUITE_P(Background, HttpClientCancelContract,
                         ::testing::Values(BackgroundClient()), HttpClientName);
INSTANTIATE_TEST_SUITE_P(Background, HttpClientFailureContract,
                         ::testing::Values(BackgroundClient()), HttpClientName);

}  // namespace
}  // namespace brannoc::contracts
