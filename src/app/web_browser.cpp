#include "app/web_browser.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <algorithm>
#include <cstdio>

#include "app/qt_text.h"
#include "app/script_call.h"
#include "support/failure.h"

namespace brannoc::app {

namespace {

QString BrannocScriptSource() {
    QFile file(QStringLiteral(":/brannoc/js/brannoc.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("The page script is missing from the program's resources");
    }
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript BrannocScript(const QString& source) {
    QWebEngineScript script;
    script.setName(QStringLiteral("brannoc"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

bool TimingLogRequested() {
    static const bool requested = qEnvironmentVariable("BRANNOC_LOG_TIMING") == QLatin1String("1");
    return requested;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One line per handled page, for scripts that watch the app's latency.
void LogTiming(const QUrl& url, double loadMs, double enrichedMs, double laidOutMs,
               bool insertPath) {
    std::fprintf(stderr, "timing: %s load %.1f ms, enriched %.1f ms, laid out %.1f ms, path %s\n",
                 url.toString().toUtf8().constData(), loadMs, enrichedMs, laidOutMs,
                 insertPath ? "insert" : "whole");
    std::fflush(stderr);
}

// Runs work from the event loop rather than from inside the browser engine's own call, so
// that modal boxes and new navigations started by the core never nest in the engine.
template <typename Work>
void Later(QObject* context, Work work) {
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace

WebBrowser::WebBrowser(QWebEngineProfile& profile, QWidget* viewParent)
    : page_(&profile), view_(viewParent), scriptSource_(BrannocScriptSource()) {
    page_.scripts().insert(BrannocScript(scriptSource_));
    // The start page is a local file that links the game's style sheet and posts to the game.
    page_.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    view_.setPage(&page_);

    page_.setNavigationFilter([this](const QUrl& url, bool) { return OnNavigationRequest(url); });
    connect(&page_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // A refused or superseded navigation, and a page that could not be fetched,
                // end as failed loads: only a document that really loaded is complete.
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    loading_.start();
                } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                    OnLoadSucceeded(info.url());
                }
            });
    connect(&page_, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        if (events_.statusTextChange) {
            events_.statusTextChange(ToStdString(url));
        }
    });
    connect(&page_, &QWebEnginePage::renderProcessTerminated, this,
            &WebBrowser::OnRenderProcessTerminated);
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
    const QUrl url = UrlOf(address);
    if (eventDepth_ > 0) {
        // Started from inside BeforeNavigate2: the navigation being asked about is superseded,
        // and the new one starts as soon as the event has returned.
        ++queuedNavigations_;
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

QString WebBrowser::WithOurScript(const QString& call) const {
    // The engine sometimes misses the injection into the first document of a renderer that
    // replaced a crashed one; the script then comes with the call.
    return QStringLiteral("if (!window.__brannoc) {\n") + scriptSource_ + QStringLiteral("\n}\n") +
           call;
}

bool WebBrowser::OnNavigationRequest(const QUrl& url) {
    if (url.scheme() == QLatin1String("data") && showingErrorPage_) {
        return true;  // our own error page
    }
    showingErrorPage_ = false;
    if (!events_.beforeNavigate) {
        return true;
    }
    bool cancel = false;
    const long long queuedBefore = queuedNavigations_;
    ++eventDepth_;
    try {
        events_.beforeNavigate(AddressOf(url), cancel);
    } catch (...) {
        qWarning() << "BeforeNavigate2 failed:"
                   << ToQString(DescribeCurrentException().description);
    }
    --eventDepth_;
    const bool superseded = queuedNavigations_ != queuedBefore;
    return !cancel && !superseded;
}

void WebBrowser::OnLoadSucceeded(const QUrl& url) {
    if (showingErrorPage_) {
        return;
    }
    sinceLoad_.start();
    loadMs_ = loading_.isValid() ? Milliseconds(loading_) : 0;
    loadedUrl_ = url;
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
    const QPointer<WebBrowser> self(this);
    page_.runJavaScript(
        WithOurScript(BrannocCall(QStringLiteral("readBody"))), QWebEngineScript::ApplicationWorld,
        [self, done = std::move(done), url = loadedUrl_, sinceLoad = sinceLoad_,
         loadMs = loadMs_](const QVariant& result) {
            if (!self) {
                return;
            }
            const QVariantList parts = result.toList();
            if (parts.size() != 2) {
                // The document went away before it could answer (a new page, a closed
                // window): there is nothing left to handle.
                return;
            }
            Later(self.data(), [self, done, url, sinceLoad, loadMs, id = parts.at(0).toString(),
                                html = parts.at(1).toString()] {
                self->documentId_ = id;
                self->handlingDocuments_.push_back(id);
                const qint64 writesBefore = self->writesAsked_;
                try {
                    done(ToStdString(html));
                } catch (...) {
                    qWarning() << "Page handling failed:"
                               << ToQString(DescribeCurrentException().description);
                }
                if (!self) {
                    return;
                }
                self->handlingDocuments_.pop_back();
                if (self->writesAsked_ != writesBefore) {
                    self->lastHandlingWrite_ = self->writesAsked_;
                    self->handledUrl_ = url;
                    self->handledSinceLoad_ = sinceLoad;
                    self->handledLoadMs_ = loadMs;
                }
            });
        });
}

void WebBrowser::WriteBody(const std::string& bodyHtml) {
    const QString html = ToQString(bodyHtml);
    const QPointer<WebBrowser> self(this);
    const qint64 number = ++writesAsked_;
    const qsizetype length = html.size();
    page_.runJavaScript(
        WithOurScript(BrannocCall(
            QStringLiteral("writeBody"),
            {handlingDocuments_.empty() ? documentId_ : handlingDocuments_.back(), html})),
        QWebEngineScript::ApplicationWorld, [self, number, length](const QVariant& result) {
            if (!self) {
                return;
            }
            const QVariantList answer = result.toList();
            const bool written = answer.size() == 2 && answer.at(0).toBool();
            emit self->bodyWritten(written, length);
            if (number != self->lastHandlingWrite_ || !written) {
                return;
            }
            self->PageWrittenBack(answer.at(1).toDouble(), false);
        });
}

void WebBrowser::PageWrittenBack(double layoutMs, bool insertPath) {
    const QElapsedTimer& sinceLoad = handledSinceLoad_;
    const double laidOutMs = sinceLoad.isValid() ? Milliseconds(sinceLoad) : -1;
    const double enrichedMs = laidOutMs < 0 ? -1 : std::max(0.0, laidOutMs - layoutMs);
    if (TimingLogRequested()) {
        LogTiming(handledUrl_, handledLoadMs_, enrichedMs, laidOutMs, insertPath);
    }
    emit pageTimed(handledUrl_, handledLoadMs_, enrichedMs, laidOutMs, insertPath);
    emit pageWrittenBack(handledUrl_, static_cast<qint64>(laidOutMs));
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
    showingErrorPage_ = true;
    QFile file(QStringLiteral(":/brannoc/page_lost.html"));
    const QString page =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("%1");
    page_.setHtml(page.arg(reason.toHtmlEscaped()));
}

}  // namespace brannoc::app
