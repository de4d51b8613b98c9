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

#include "app/page_timing.h"
#include "app/qt_text.h"
#include "app/script_call.h"
#include "markup/body_insertions.h"
#include "markup/classic_html.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

QString ResourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("A page script is missing from the program's resources");
    }
    return QString::fromUtf8(file.readAll());
}

// The page script, called with the rules it shares with the core.
QString BrannocScriptSource() {
    return FunctionCall(
        ResourceText(QStringLiteral(":/brannoc/js/brannoc.js")),
        {QString::fromLatin1(kClassicQuotedCharacters.data(),
                             static_cast<qsizetype>(kClassicQuotedCharacters.size()))});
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

// The login script with the web channel's client, which it needs, in our own script world.
QWebEngineScript LoginScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("brannoc-logins"));
    script.setSourceCode(ResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         QStringLiteral("\n") +
                         ResourceText(QStringLiteral(":/brannoc/js/logins.js")));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
    // Typed logins reach the program through a channel that only our own world has.
    loginChannel_.onLoginSent = [this](const brannoc::TypedLogin& typed) {
        if (!closing_ && events_.loginSent) {
            events_.loginSent(typed);
        }
    };
    channel_.registerObject(QStringLiteral("logins"), &loginChannel_);
    page_.setWebChannel(&channel_, QWebEngineScript::ApplicationWorld);
    page_.scripts().insert(LoginScript());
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

WebBrowser::~WebBrowser() {
    // The page, destroyed after the members declared below it, still answers its pending
    // scripts: those answers must find nothing to do.
    closing_ = true;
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

void WebBrowser::RunOurScript(const QString& call, std::function<void(const QVariant&)> done) {
    const QPointer<WebBrowser> self(this);
    page_.runJavaScript(QStringLiteral("window.__brannoc ? %1 : 'missing'").arg(call),
                        QWebEngineScript::ApplicationWorld,
                        [self, call, done = std::move(done)](const QVariant& result) {
                            if (!self || self->closing_) {
                                return;
                            }
                            if (result.typeId() != QMetaType::QString ||
                                result.toString() != QLatin1String("missing")) {
                                done(result);
                                return;
                            }
                            // The engine sometimes misses the injection into the first document of
                            // a renderer that replaced a crashed one; the script then comes with
                            // the call.
                            self->page_.runJavaScript(QStringLiteral("if (!window.__brannoc) {\n") +
                                                          self->scriptSource_ +
                                                          QStringLiteral("\n}\n") + call,
                                                      QWebEngineScript::ApplicationWorld, done);
                        });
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
    loadedAt_ = EpochMilliseconds();
    loadMs_ = loading_.isValid() ? Milliseconds(loading_) : 0;
    loadedUrl_ = url;
    withoutSecrets_.reset();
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
    auto read = std::make_shared<PendingRead>();
    read->done = std::move(done);
    read->url = loadedUrl_;
    read->timing.loadMs = loadMs_;
    read->loadedAt = loadedAt_;
    RunOurScript(BrannocCall(QStringLiteral("readBody")), [self, read](const QVariant& result) {
        if (!self || self->closing_) {
            return;
        }
        const QVariantList parts = result.toList();
        if (parts.size() != 7) {
            // The document went away before it could answer (a new page, a closed
            // window): there is nothing left to handle.
            return;
        }
        std::optional<ClassicBody> classic;
        if (parts.at(3).toBool()) {
            classic = ClassicFromNative(ToStdString(parts.at(1).toString()));
            if (classic && classic->elementCount != parts.at(2).toLongLong()) {
                classic.reset();
            }
        }
        if (classic) {
            emit self->bodyRead(true);
            read->NoteRead(parts.at(5).toDouble(), parts.at(6).toDouble());
            self->HandleBody(read, parts.at(0).toString(), std::move(classic->text),
                             parts.at(4).toLongLong());
            return;
        }
        // A page shape that the engine's own form does not show exactly (a comment
        // holding "-->", a script holding its own end tag, elements the markup does not
        // place): our serializer reads it instead.
        self->RunOurScript(BrannocCall(QStringLiteral("readBodyClassic")),
                           [self, read](const QVariant& classicResult) {
                               const QVariantList answer = classicResult.toList();
                               if (!self || answer.size() != 5) {
                                   return;
                               }
                               emit self->bodyRead(false);
                               read->NoteRead(answer.at(3).toDouble(), answer.at(4).toDouble());
                               self->HandleBody(read, answer.at(0).toString(),
                                                ToStdString(answer.at(1).toString()),
                                                answer.at(2).toLongLong());
                           });
    });
}

void WebBrowser::PendingRead::NoteRead(double start, double end) {
    timing.readWaitMs = start - loadedAt;
    timing.readMs = end - start;
    readEnd = end;
}

void WebBrowser::HandleBody(const std::shared_ptr<PendingRead>& read, const QString& id,
                            std::string html, qint64 generation) {
    RememberBody(id, html, generation);
    const QPointer<WebBrowser> self(this);
    Later(this, [self, read, id, html = std::move(html)] {
        self->documentId_ = id;
        self->handlingDocuments_.push_back(id);
        const qint64 writesBefore = self->writesAsked_;
        try {
            read->done(html);
        } catch (...) {
            qWarning() << "Page handling failed:"
                       << ToQString(DescribeCurrentException().description);
        }
        if (!self || self->closing_) {
            return;
        }
        self->handlingDocuments_.pop_back();
        if (self->writesAsked_ != writesBefore) {
            self->lastHandlingWrite_ = self->writesAsked_;
            self->handled_ = read;
        }
    });
}

void WebBrowser::RememberBody(const QString& id, std::string html, qint64 generation) {
    ForgetBody(id);
    // A box of one page lets newer pages be handled: a few documents are enough.
    constexpr std::size_t kDocumentsKept = 4;
    if (bodies_.size() >= kDocumentsKept) {
        bodies_.erase(bodies_.begin());
    }
    bodies_.push_back({id, std::move(html), generation});
}

void WebBrowser::ForgetBody(const QString& id) {
    std::erase_if(bodies_, [&id](const KnownBody& body) { return body.documentId == id; });
}

WebBrowser::KnownBody* WebBrowser::KnownBodyOf(const QString& id) {
    const auto found = std::find_if(bodies_.begin(), bodies_.end(),
                                    [&id](const KnownBody& body) { return body.documentId == id; });
    return found == bodies_.end() ? nullptr : &*found;
}

void WebBrowser::WriteBodyWithSecrets(const std::string& bodyHtml,
                                      const std::string& withoutSecrets) {
    withoutSecrets_ = withoutSecrets;
    WriteBody(bodyHtml);
}

void WebBrowser::ReadShareableBody(BodyCallback done) {
    if (withoutSecrets_) {
        done(*withoutSecrets_);
        return;
    }
    const QPointer<WebBrowser> self(this);
    ReadBody([self, done = std::move(done)](std::string body) {
        // The page may have been filled while this read was waiting.
        done(self && self->withoutSecrets_ ? *self->withoutSecrets_ : std::move(body));
    });
}

void WebBrowser::WriteBody(const std::string& bodyHtml) {
    const QString id = handlingDocuments_.empty() ? documentId_ : handlingDocuments_.back();
    auto write = std::make_shared<PendingWrite>();
    write->number = ++writesAsked_;
    write->documentId = id;
    write->html = bodyHtml;
    lastWrite_ = write;
    if (latestWrites_.size() > 16) {
        latestWrites_.clear();  // documents long gone
    }
    latestWrites_[id] = write->number;

    KnownBody* const known = KnownBodyOf(id);
    std::optional<BodyInsertionPlan> plan;
    if (known != nullptr) {
        plan = PlanBodyInsertions(known->html, bodyHtml);
    }
    if (!plan) {
        ForgetBody(id);
        SendWholeBody(write);
        return;
    }
    const QString call = InsertionCall(id, known->generation, *plan);
    // Taken as the body's markup if the page reads it back so; forgotten when it does not.
    known->html = bodyHtml;
    ++known->generation;
    const QPointer<WebBrowser> self(this);
    write->sentAt = EpochMilliseconds();
    RunOurScript(call, [self, write](const QVariant& result) {
        if (self && !self->closing_) {
            self->OnInsertionAnswer(write, result.toList());
        }
    });
}

void WebBrowser::SendWholeBody(const std::shared_ptr<PendingWrite>& write) {
    const QPointer<WebBrowser> self(this);
    if (write->sentAt == 0) {
        write->sentAt = EpochMilliseconds();
    }
    RunOurScript(
        BrannocCall(QStringLiteral("writeBody"), {write->documentId, ToQString(write->html)}),
        [self, write](const QVariant& result) {
            if (!self || self->closing_) {
                return;
            }
            // [written, layout milliseconds, start time, time written]
            const QVariantList answer = result.toList();
            const bool written = answer.size() == 4 && answer.at(0).toBool();
            self->ForgetBody(write->documentId);
            if (written) {
                self->NoteWritten(write, answer.at(2).toDouble(), answer.at(3).toDouble(),
                                  answer.at(1).toDouble(), false);
            }
            self->OnBodyWritten(write, written);
        });
}

void WebBrowser::OnInsertionAnswer(const std::shared_ptr<PendingWrite>& write,
                                   const QVariantList& answer) {
    // [what was done, layout milliseconds, reads back exactly, start time, time written]
    const QString done = answer.size() == 5 ? answer.at(0).toString() : QString();
    if (done == QLatin1String("inserted")) {
        if (!answer.at(2).toBool()) {
            // Pieces that the page reads in its own way: it is read again before anything
            // more is inserted.
            ForgetBody(write->documentId);
        }
        NoteWritten(write, answer.at(3).toDouble(), answer.at(4).toDouble(),
                    answer.at(1).toDouble(), true);
        OnBodyWritten(write, true);
        return;
    }
    ForgetBody(write->documentId);
    const auto latest = latestWrites_.constFind(write->documentId);
    const bool superseded = latest != latestWrites_.constEnd() && *latest != write->number;
    if (done != QLatin1String("refused") || superseded) {
        // Another document is shown, or a later write of this one replaces the body anyway.
        OnBodyWritten(write, false);
        return;
    }
    // The body had changed since it was read, or a piece did not fit where it was to go.
    SendWholeBody(write);
}

void WebBrowser::NoteWritten(const std::shared_ptr<PendingWrite>& write, double start,
                             double writtenAt, double layoutMs, bool insertPath) {
    write->timing = {};
    write->timing.insertPath = insertPath;
    write->timing.writeWaitMs = start - write->sentAt;
    write->timing.writeMs = writtenAt - start;
    write->timing.layoutMs = layoutMs;
    write->writtenAt = writtenAt;
}

void WebBrowser::OnBodyWritten(const std::shared_ptr<PendingWrite>& write, bool written) {
    emit bodyWritten(written, static_cast<qsizetype>(write->html.size()), write->timing.insertPath);
    if (write->number != lastHandlingWrite_ || !written || !handled_) {
        return;
    }
    const PendingRead& read = *handled_;
    PageTiming timing = write->timing;
    timing.loadMs = read.timing.loadMs;
    timing.readWaitMs = read.timing.readWaitMs;
    timing.readMs = read.timing.readMs;
    timing.handlingMs = write->sentAt - read.readEnd;
    timing.enrichedMs = std::max(0.0, write->writtenAt - read.loadedAt);
    timing.laidOutMs = timing.enrichedMs + timing.layoutMs;
    timing.acknowledgedMs = EpochMilliseconds() - read.loadedAt;
    if (TimingLogRequested()) {
        LogTiming(read.url, timing);
    }
    emit pageTimed(read.url, timing);
    emit pageWrittenBack(read.url, static_cast<qint64>(timing.acknowledgedMs));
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
