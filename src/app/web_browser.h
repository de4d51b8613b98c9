#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    };

    WebBrowser(QWebEngineProfile& profile, QWidget* viewParent);

    void setEvents(Events events) { events_ = std::move(events); }
    QWebEngineView& view() { return view_; }
    WebPage& page() { return page_; }

    void Navigate(const std::string& address) override;
    void GoBack() override;
    void GoForward() override;
    void ReadBody(BodyCallback done) override;
    void WriteBody(const std::string& bodyHtml) override;

    // The address the core sees for a URL, and the URL of an address, a local file path or a
    // "file:" address. Throws a Failure for an address that is no URL at all.
    static std::string AddressOf(const QUrl& url);
    static QUrl UrlOf(const std::string& address);

  signals:
    // The core has handled the loaded document (its body may still be read and written).
    void documentCompleted(const QUrl& url);
    // A body write reached the document (written is false when the document had changed).
    void bodyWritten(bool written, qsizetype length);
    // The last of the writes that the core asked for while handling a loaded document has
    // reached it: the page is processed. The time counts from the end of its loading.
    void pageWrittenBack(const QUrl& url, qint64 millisecondsSinceLoad);
    // The same with its times: the page's own load, from the end of loading to the enriched
    // page written, and that with the layout after the write; insertPath tells whether only
    // the inserted parts were written.
    void pageTimed(const QUrl& url, double loadMs, double enrichedMs, double laidOutMs,
                   bool insertPath);

  private:
    bool OnNavigationRequest(const QUrl& url);
    void OnLoadSucceeded(const QUrl& url);
    void OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                   int exitCode);
    void ShowRendererErrorPage(const QString& reason);
    QString WithOurScript(const QString& call) const;
    // The last write of a handled page has reached it, layoutMs of its time laying it out.
    void PageWrittenBack(double layoutMs, bool insertPath);

    // The view goes first: it leaves alone a page it did not create.
    WebPage page_;
    QWebEngineView view_;
    const QString scriptSource_;
    Events events_;

    int eventDepth_ = 0;  // BeforeNavigate2 handlers running (a modal box nests them)
    long long queuedNavigations_ = 0;
    bool showingErrorPage_ = false;  // our own page after a renderer was lost
    QString documentId_;             // the document that the last read came from
    // The documents whose bodies are being handled, innermost last: a handler's modal box lets
    // newer pages be read and handled meanwhile, and each write must go to its own document.
    std::vector<QString> handlingDocuments_;
    QUrl loadedUrl_;         // the last document that finished loading
    QElapsedTimer loading_;  // since the last load started
    double loadMs_ = 0;      // how long the last document took to load
    QElapsedTimer sinceLoad_;
    qint64 writesAsked_ = 0;
    qint64 lastHandlingWrite_ = 0;  // the last write asked while handling a read body
    QUrl handledUrl_;
    QElapsedTimer handledSinceLoad_;
    double handledLoadMs_ = 0;
};

}  // namespace brannoc::app
