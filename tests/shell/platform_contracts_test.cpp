// The platform contracts against the doubles that the core's tests and brannoc-cli run on; the
// app's tests run the same suites against the real browser, settings and Secret Service.
#include "contracts/browser_contract.h"
#include "contracts/secret_store_contract.h"
#include "contracts/settings_store_contract.h"
#include "doubles/platform_doubles.h"
#include "headless/headless_platform.h"

namespace brannoc::contracts {
namespace {

class MemoryBrowserSubject : public BrowserSubject {
  public:
    MemoryBrowserSubject() { browser_.deferReads = true; }
    Browser& browser() override { return browser_; }
    void LoadDocument(const std::string& bodyHtml) override { browser_.body = bodyHtml; }
    bool Settle(const std::function<bool()>& done) override {
        browser_.AnswerReads();
        return done();
    }

  private:
    MemoryBrowser browser_;
};

INSTANTIATE_TEST_SUITE_P(MemoryBrowser, BrowserContract, ::testing::Values([] {
                             return BrowserFactory::result_type(
                                 std::make_unique<MemoryBrowserSubject>());
                         }));

INSTANTIATE_TEST_SUITE_P(MemorySettings, SettingsStoreContract, ::testing::Values([] {
                             return SettingsStoreFactory::result_type(
                                 std::make_unique<MemorySettings>());
                         }));

INSTANTIATE_TEST_SUITE_P(MemorySecretStore, SecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<MemorySecretStore>());
                         }));

INSTANTIATE_TEST_SUITE_P(NoSecretService, UnreachableSecretStoreContract, ::testing::Values([] {
                             return SecretStoreFactory::result_type(
                                 std::make_unique<NoSecretService>());
                         }));

}  // namespace
}  // namespace brannoc::contracts
