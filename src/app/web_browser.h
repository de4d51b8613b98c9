#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/login_offer.h"
#include "app/page_timing.h"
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

    WebBrowser(QWebEngineProfile& profile, QWidget* viewParent);
    ~WebBrowser() override;

    void setEvents(Events events) { events_ = std::move(events); }
    QWebEngineView& view() { return view_; }
    WebPage& page() { return page_; }

    void Navigate(const std::string& address) override;
    void GoBack() override;
    void GoForward() override;
    void ReadBody(BodyCallback done) override;
    void WriteBody(const std::string& bodyHtml) override;
    void WriteBodyWithSecrets(const std::string& bodyHtml,
                              const std::string& withoutSecrets) override;
    void ReadShareableBody(BodyCallback done) override;

    // The address the core sees for a URL, and the URL of an address, a local file path or a
    // "file:" address. Throws a Failure for an address that is no URL at all.
    static std::string AddressOf(const QUrl& url);
    // The markup of the last body write asked for.
    std::string LastWrittenBody() const { return lastWrite_ ? lastWrite_->html : std::string(); }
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
    bool OnNavigationRequest(const QUrl& url);
    void OnLoadSucceeded(const QUrl& url);
    void OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                   int exitCode);
    void ShowRendererErrorPage(const QString& reason);
    // Runs a call of our page script, which comes along if the page lacks it.
    void RunOurScript(const QString& call, std::function<void(const QVariant&)> done);
    struct PendingRead {
        BodyCallback done;
        QUrl url;
        double loadedAt = 0;  // epoch milliseconds
        double readEnd = 0;
        PageTiming timing;
        void NoteRead(double start, double end);
    };
    struct PendingWrite {
        qint64 number = 0;
        QString documentId;
        std::string html;
        double sentAt = 0;
        double writtenAt = 0;
        PageTiming timing;
    };
    // A body as it reads now in the page, as far as our own reads and writes know it.
    struct KnownBody {
        QString documentId;
        std::string html;
        qint64 generation = 0;  // of the page script's reads and writes
    };

    void HandleBody(const std::shared_ptr<PendingRead>& read, const QString& id, std::string html,
                    qint64 generation);
    void RememberBody(const QString& id, std::string html, qint64 generation);
    void ForgetBody(const QString& id);
    KnownBody* KnownBodyOf(const QString& id);
    void SendWholeBody(const std::shared_ptr<PendingWrite>& write);
    void OnInsertionAnswer(const std::shared_ptr<PendingWrite>& write, const QVariantList& answer);
    void NoteWritten(const std::shared_ptr<PendingWrite>& write, double start, double writtenAt,
                     double layoutMs, bool insertPath);
    void OnBodyWritten(const std::shared_ptr<PendingWrite>& write, bool written);

    // Set once the browser is being destroyed; the page, which outlives it, may still call.
    bool closing_ = false;
    // The page calls into these while it lives.
    LoginChannel loginChannel_;
    QWebChannel channel_;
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
    double loadedAt_ = 0;    // when it finished, in epoch milliseconds
    qint64 writesAsked_ = 0;
    qint64 lastHandlingWrite_ = 0;          // the last write asked while handling a read body
    std::shared_ptr<PendingRead> handled_;  // the read that the last handled page came from
    // The bodies that writes can insert into instead of replacing them whole.
    std::vector<KnownBody> bodies_;
    std::shared_ptr<const PendingWrite> lastWrite_;
    // The last write asked for each document.
    QHash<QString, qint64> latestWrites_;
    // The text without its secrets of the document in view, when that was written with them;
    // dropped when the next document has loaded.
    std::optional<std::string> withoutSecrets_;
};

}  // namespace brannoc::app
