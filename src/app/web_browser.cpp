#include "app/web_browser.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include "app/page_policy.h"
#include "app/qt_text.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

// Runs work from the event loop rather than from inside the browser engine's own call, so
// that modal boxes and new navigations started by the core never nest in the engine.
template <typename Work>
void Later(QObject* context, Work work) {
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

// The served pages a game page may link to: the encyclopedia pages, whose own script alone runs.
bool IsLinkedFromGamePages(const QUrl& url) {
    return ServedFolder::IsServed(url) &&
           KindOfServedPage(ServedFolder::RelativePathOf(url)) == ServedPageKind::Encyclopedia;
}

}  // namespace

WebBrowser::WebBrowser(QWebEngineProfile& profile, QWidget* viewParent,
                       const std::string& dataFolder)
    : served_(profile, ToQString(dataFolder)),
      page_(&profile),
      view_(viewParent),
      script_(page_),
      reader_(script_),
      writer_(script_, [this](const PageWriter::SentWrite& write,
                              bool written) { OnBodyWritten(write, written); }),
      filler_(script_) {
    // Typed logins reach the program through a channel that only our own world has.
    loginChannel_.onLoginSent = [this](const brannoc::TypedLogin& typed) {
        if (!closing_ && events_.loginSent) {
            events_.loginSent(typed);
        }
    };
    loginChannel_.AttachTo(page_, channel_);
    // No page reads local files: the data folder's pages are served, each with its policy.
    page_.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The start page is a local file whose forms post to the game. The engine checks this again
    // for every later load that the start page began (a reload, Back to the main menu it led
    // to), so it stays on; no game page is local content, and a local page reads no files.
    page_.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    view_.setPage(&page_);

    page_.setNavigationFilter(
        [this](const QUrl& url, bool mainFrame) { return OnNavigationRequest(url, mainFrame); });
    connect(&page_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // A refused or superseded navigation, and a page that could not be fetched,
                // end as failed loads: only a document that really loaded is complete.
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    clock_.LoadStarted();
                } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                    OnLoadSucceeded(info.url());
                }
            });
    connect(&page_, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        if (events_.statusTextChange) {
            // Off a link, the status line tells where the page in view is.
            events_.statusTextChange(url.isEmpty() ? CurrentAddress()
                                                   : ToStdString(served_.folder().ToCore(url)));
        }
    });
    connect(&page_, &QWebEnginePage::renderProcessTerminated, this,
            &WebBrowser::OnRenderProcessTerminated);
}

WebBrowser::~WebBrowser() {
    // The page, destroyed after the members declared below it, still answers its pending
    // scripts: those answers must find nothing to do.
    closing_ = true;
    script_.Close();
}

std::string WebBrowser::AddressOf(const QUrl& url) {
    return ToStdString(url.toString());
}

QUrl WebBrowser::UrlOf(const std::string& address) {
    const QString text = ToQString(address);
    QUrl url;
    if (text.startsWith(QLatin1Char('/'))) {
        url = QUrl::fromLocalFile(text);
    } else if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        url = QUrl(text, QUrl::TolerantMode);
    } else {
        url = QUrl::fromUserInput(text);
    }
    if (!url.isValid() || url.isEmpty()) {
        ThrowInvalidArgument("The address can't be opened: " + address);
    }
    return url;
}

void WebBrowser::Navigate(const std::string& address) {
    const QUrl url = served_.folder().ToEngine(UrlOf(address));
    if (navigation_.Supersedes()) {
        // Started from inside BeforeNavigate2: the navigation being asked about is superseded,
        // and the new one starts as soon as the event has returned.
        QTimer::singleShot(0, this, [this, url] { page_.load(url); });
        return;
    }
    page_.load(url);
}

void WebBrowser::GoBack() {
    if (!page_.history()->canGoBack()) {
        ThrowInvalidArgument("Nothing to go back to");
    }
    page_.history()->back();
}

void WebBrowser::GoForward() {
    if (!page_.history()->canGoForward()) {
        ThrowInvalidArgument("Nothing to go forward to");
    }
    page_.history()->forward();
}

void WebBrowser::Reload() {
    page_.triggerAction(QWebEnginePage::Reload);
}

void WebBrowser::Stop() {
    page_.triggerAction(QWebEnginePage::Stop);
}

std::string WebBrowser::CurrentAddress() const {
    const QUrl url = page_.url();
    return url.isEmpty() ? std::string() : AddressOf(served_.folder().ToCore(url));
}

bool WebBrowser::OnNavigationRequest(const QUrl& url, bool mainFrame) {
    const bool redirected = url == redirected_;
    redirected_.clear();
    if (redirected) {
        return true;  // the core was asked about its file address
    }
    const bool allowed = AskBeforeNavigate(served_.folder().ToCore(url));
    const QUrl served = served_.folder().ToEngine(url);
    if (allowed && mainFrame && IsLinkedFromGamePages(url)) {
        // A game page's link to an encyclopedia row: the folder answers no game page, so the
        // program loads it, as the whole window's page and never inside a frame.
        redirected_ = url;
        QTimer::singleShot(0, this, [this, url] { page_.load(url); });
        return false;
    }
    if (!allowed || served == url) {
        return allowed;
    }
    // A file of the data folder that a page links opens served, never as a file.
    redirected_ = served;
    QTimer::singleShot(0, this, [this, served] { page_.load(served); });
    return false;
}

bool WebBrowser::AskBeforeNavigate(const QUrl& url) {
    if (!events_.beforeNavigate) {
        return navigation_.Allows(AddressOf(url), nullptr);
    }
    return navigation_.Allows(AddressOf(url), [this](const std::string& address, bool& cancel) {
        try {
            events_.beforeNavigate(address, cancel);
        } catch (...) {
            qWarning() << "BeforeNavigate2 failed:"
                       << ToQString(DescribeCurrentException().description);
        }
    });
}

void WebBrowser::OnLoadSucceeded(const QUrl& loaded) {
    if (navigation_.ShowingErrorPage()) {
        return;
    }
    const QUrl url = served_.folder().ToCore(loaded);
    clock_.Loaded(url);
    Later(this, [this, url] {
        if (events_.documentComplete) {
            try {
                events_.documentComplete(AddressOf(url));
            } catch (...) {
                qWarning() << "DocumentComplete failed:"
                           << ToQString(DescribeCurrentException().description);
            }
        }
        emit documentCompleted(url);
    });
}

void WebBrowser::ReadBody(BodyCallback done) {
    reader_.Read([this, times = clock_.StartRead(), done = std::move(done)](BodyRead body) {
        emit bodyRead(body.engineForm);
        ReadTimes read = times;
        read.NoteRead(body.start, body.end);
        HandleBody(std::move(body), std::move(read), done);
    });
}

void WebBrowser::HandleBody(BodyRead body, ReadTimes times, BodyCallback done) {
    writer_.Read(body.documentId, body.html, body.generation);
    const QPointer<WebBrowser> self(this);
    Later(this, [self, times = std::move(times), done = std::move(done),
                 id = std::move(body.documentId), html = std::move(body.html)] {
        self->documentId_ = id;
        self->handlingDocuments_.push_back(id);
        const qint64 writesBefore = self->writer_.WritesAsked();
        try {
            done(html);
        } catch (...) {
            qWarning() << "Page handling failed:"
                       << ToQString(DescribeCurrentException().description);
        }
        if (!self || self->closing_) {
            return;
        }
        self->handlingDocuments_.pop_back();
        if (self->writer_.WritesAsked() != writesBefore) {
            self->clock_.Handled(times, self->writer_.WritesAsked());
        }
    });
}

void WebBrowser::WriteBody(const std::string& bodyHtml) {
    writer_.Write(handlingDocuments_.empty() ? documentId_ : handlingDocuments_.back(), bodyHtml);
}

void WebBrowser::FillInputs(const std::vector<brannoc::InputFill>& fills) {
    filler_.Fill(handlingDocuments_.empty() ? documentId_ : handlingDocuments_.back(),
                 writer_.WritesAsked(), fills);
}

void WebBrowser::OnBodyWritten(const PageWriter::SentWrite& write, bool written) {
    filler_.Written(write.number, written);
    emit bodyWritten(written, static_cast<qsizetype>(write.html.size()),
                     write.times.timing.insertPath);
    if (!written) {
        return;
    }
    const std::optional<PageClock::TimedPage> page = clock_.Written(write.number, write.times);
    if (!page) {
        return;
    }
    if (TimingLogRequested()) {
        LogTiming(page->url, page->timing);
    }
    emit pageTimed(page->url, page->timing);
    emit pageWrittenBack(page->url, static_cast<qint64>(page->timing.acknowledgedMs));
}

void WebBrowser::OnRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                           int exitCode) {
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    const QString reason = status == QWebEnginePage::KilledTerminationStatus
                               ? QStringLiteral("was stopped by the system")
                               : QStringLiteral("crashed (exit code %1)").arg(exitCode);
    // A new page can only be shown once the engine has finished with the lost one.
    QTimer::singleShot(0, this, [this, reason] { ShowRendererErrorPage(reason); });
}

void WebBrowser::ShowRendererErrorPage(const QString& reason) {
    navigation_.ShowErrorPage();
    QFile file(QStringLiteral(":/brannoc/page_lost.html"));
    const QString page =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("%1");
    page_.setHtml(page.arg(reason.toHtmlEscaped()));
}

}  // namespace brannoc::app
