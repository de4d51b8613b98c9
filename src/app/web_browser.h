#pragma once

#include <QObject>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineView>
#include <functional>
#include <string>
#include <vector>

#include "app/input_filler.h"
#include "app/login_channel.h"
#include "app/navigation_filter.h"
#include "app/page_reader.h"
#include "app/page_script.h"
#include "app/page_timing.h"
#include "app/page_writer.h"
#include "app/served_pages.h"
#include "app/web_page.h"
#include "platform/browser.h"

class QWebEngineProfile;

namespace brannoc::app {

// The embedded browser: a Qt WebEngine view whose navigations, loaded documents and status
// text are handed to the core as its browser events, and whose body is read and written in
// the classic HTML form by our own script.
class WebBrowser : public QObject, public brannoc::Browser {
    Q_OBJECT
  public:
    struct Events {
        std::function<void(const std::string& address, bool& cancel)> beforeNavigate;
        std::function<void(const std::string& address)> documentComplete;
        std::function<void(const std::string& text)> statusTextChange;
        // The player sent a form with a password; read in our own script world.
        std::function<void(const brannoc::TypedLogin& typed)> loginSent;
    };

    // The pages of dataFolder (when given) are served rather than opened as files.
    WebBrowser(QWebEngineProfile& profile, QWidget* viewParent, const std::string& dataFolder = {});
    ~WebBrowser() override;

    void setEvents(Events events) { events_ = std::move(events); }
    QWebEngineView& view() { return view_; }
    WebPage& page() { return page_; }

    void Navigate(const std::string& address) override;
    void GoBack() override;
    void GoForward() override;
    void Reload() override;
    void Stop() override;
    std::string CurrentAddress() const override;
    void ReadBody(BodyCallback done) override;
    void WriteBody(const std::string& bodyHtml) override;
    void FillInputs(const std::vector<brannoc::InputFill>& fills) override;

    // The address the core sees for a URL, and the URL of an address, a local file path or a
    // "file:" address. Throws a Failure for an address that is no URL at all.
    static std::string AddressOf(const QUrl& url);
    // The address the core sees for a URL of the engine: a served page as its file.
    std::string CoreAddressOf(const QUrl& url) const {
        return AddressOf(served_.folder().ToCore(url));
    }
    // The markup of the last body write asked for.
    std::string LastWrittenBody() const { return writer_.LastWrittenBody(); }
    static QUrl UrlOf(const std::string& address);

  signals:
    // The core has handled the loaded document (its body may still be read and written).
    void documentCompleted(const QUrl& url);
    // A body was read, in the engine's own form or, for a page shape that form does not show
    // exactly, by our own serializer.
    void bodyRead(bool engineForm);
    // A body write reached the document (written is false when the document had changed;
    // inserted tells whether only the inserted pieces were written).
    void bodyWritten(bool written, qsizetype length, bool inserted);
    // The last of the writes that the core asked for while handling a loaded document has
    // reached it: the page is processed. The time counts from the end of its loading.
    void pageWrittenBack(const QUrl& url, qint64 millisecondsSinceLoad);
    // The same with its times.
    void pageTimed(const QUrl& url, const brannoc::app::PageTiming& timing);

  private:
    bool OnNavigationRequest(const QUrl& url, bool mainFrame);
    // Asks the core's BeforeNavigate2 about the address of url.
    bool AskBeforeNavigate(const QUrl& url);
    void OnLoadSucceeded(const QUrl& loaded);
    void OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                   int exitCode);
    void ShowRendererErrorPage(const QString& reason);
    // Hands a read body to the core, from the event loop; the writes asked meanwhile go to
    // its document.
    void HandleBody(BodyRead body, ReadTimes times, BodyCallback done);
    void OnBodyWritten(const PageWriter::SentWrite& write, bool written);

    // Set once the browser is being destroyed; the page, which outlives it, may still call.
    bool closing_ = false;
    // The page calls into these while it lives.
    ServedPages served_;
    LoginChannel loginChannel_;
    QWebChannel channel_;
    // The view goes first: it leaves alone a page it did not create.
    WebPage page_;
    QWebEngineView view_;
    PageScript script_;
    Events events_;

    NavigationFilter navigation_;
    PageClock clock_;
    PageReader reader_;
    PageWriter writer_;
    InputFiller filler_;
    QUrl redirected_;     // a served page the core was asked about as a file
    QString documentId_;  // the document that the last read came from
    // The documents whose bodies are being handled, innermost last: a handler's modal box lets
    // newer pages be read and handled meanwhile, and each write must go to its own document.
    std::vector<QString> handlingDocuments_;
};

}  // namespace brannoc::app
