// The platform contracts against the doubles that the core's tests and brannoc-cli run on; the
// app's tests run the same suites against the real browser, settings, Secret Service and
// notification service. (The HTTP client doubles run theirs beside the system's client, in
// tests/net.)
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/browser_contract.h"
#include "contracts/notifier_contract.h"
#include "contracts/secret_store_contract.h"
#include "contracts/settings_store_contract.h"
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

// A headless run's notifier keeps what is scheduled, as no moment comes in a run: what it would
// show by a moment is what it showed and what it keeps scheduled for then or before.
class RecordingNotifierSubject : public NotifierSubject {
  public:
    Notifier& notifier() override { return notifier_; }
    std::vector<std::string> ShownBy(std::int64_t until) override {
        std::vector<std::string> texts;
        for (const Notification& shown : notifier_.shown) {
            texts.push_back(shown.text);
        }
        std::vector<const RecordingNotifier::Scheduled*> due;
        for (const auto& [tag, scheduled] : notifier_.scheduled) {
            if (scheduled.moment <= until) {
                due.push_back(&scheduled);
            }
        }
        std::stable_sort(due.begin(), due.end(),
                         [](const auto* a, const auto* b) { return a->moment < b->moment; });
        for (const RecordingNotifier::Scheduled* scheduled : due) {
            texts.push_back(scheduled->notification.text);
        }
        return texts;
    }
    std::vector<std::string> Showing() override {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < notifier_.shown.size(); ++i) {
            if (std::find(notifier_.replaced.begin(), notifier_.replaced.end(), i) ==
                notifier_.replaced.end()) {
                texts.push_back(notifier_.shown[i].text);
            }
        }
        return texts;
    }
    bool Click(const std::string& text) override {
        for (const Notification& shown : notifier_.shown) {
            if (shown.text == text) {
                if (shown.clicked) {
                    shown.clicked();
                }
                return true;
            }
        }
        return false;
    }
    bool Settle(const std::function<bool()>& done) override { return done(); }

  private:
    RecordingNotifier notifier_;
};

INSTANTIATE_TEST_SUITE_P(RecordingNotifier, NotifierContract, ::testing::Values([] {
                             return NotifierFactory::result_type(
                                 std::make_unique<RecordingNotifierSubject>());
                         }));

}  // namespace
}  // namespace brannoc::contracts
