// The browser contract against the real Qt WebEngine browser.
#include <QUrl>

#include "app/web_browser.h"
#include "app_test_support.h"
#include "contracts/browser_contract.h"

namespace brannoc::contracts {
namespace {

// Adapts WebBrowser to the browser contract. documentCompleted sets loaded_, which LoadDocument
// clears before loading and then waits for.
class WebEngineSubject : public BrowserSubject {
  public:
    WebEngineSubject() {
        QObject::connect(&browser_, &app::WebBrowser::documentCompleted,
                         [this] { loaded_ = true; });
    }
    Browser& browser() override { return browser_; }
    void LoadDocument(const std::string& bodyHtml) override {
        loaded_ = false;
        // Wraps the body in a minimal document with a fixed http address under .invalid, so the
        // page has a game-like URL without any network.
        browser_.page().setHtml(
            QStringLiteral("<html><head><title>t</title></head><body>%1</body></html>")
                .arg(QString::fromStdString(bodyHtml)),
            QUrl(QStringLiteral("http://fixture.invalid/page.cgi")));
        ASSERT_TRUE(app::testing::WaitUntil([this] { return loaded_; }));
    }
    bool Settle(const std::function<bool()>& done) override {
        return app::testing::WaitUntil(done);
    }

  private:
    // Built on the shared test profile, so main must have set that profile before any test
    // constructs a subject.
    app::WebBrowser browser_{app::testing::TestProfile(), nullptr};
    bool loaded_ = false;
};

// Each test gets a fresh subject, with its own browser.
INSTANTIATE_TEST_SUITE_P(WebEngine, BrowserContract, ::testing::Values([] {
                             return BrowserFactory::result_type(
                                 std::make_unique<WebEngineSubject>());
                         }));

}  // namespace
}  // namespace brannoc::contracts
