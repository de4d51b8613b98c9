/*
 * Serves the data folder's files to the engine through the custom scheme and fences the served
 * pages in. ServedPageHandler answers each request by resolving the asked path to a real file
 * under the canonical folder and replying with its bytes, giving each HTML page the policy of its
 * kind first. ServedPageGuard, as the profile's request interceptor, blocks background requests
 * and form posts from served pages. ServedPages installs both on a profile and removes them when
 * destroyed, and sets its ServedFolder only once installing worked.
 */
#include "app/served_pages.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>

#include "app/page_policy.h"

namespace brannoc::app {

namespace {

using Job = QWebEngineUrlRequestJob;

// The program's own loads have no initiator; links and style sheets of the folder's pages
// have the folder's.
bool MayAsk(const QUrl& initiator) {
    return initiator.isEmpty() || ServedFolder::IsServed(initiator);
}

// What the file is served as: HTML with its policy, a picture, or else plain text, so that
// nothing but an HTML page with its policy can run a script (an SVG or XML file would).
QByteArray ContentTypeOf(const QFileInfo& file) {
    // Lower-cased, so "PAGE.HTML" is served as HTML too; a file with no suffix gives an empty
    // suffix and ends as plain text.
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
        return "text/html";
    }
    static const char* const kPictures[][2] = {{"png", "image/png"},  {"gif", "image/gif"},
                                               {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
                                               {"bmp", "image/bmp"},  {"ico", "image/x-icon"},
                                               {"webp", "image/webp"}};
    for (const auto& [ending, type] : kPictures) {
        if (suffix == QLatin1String(ending)) {
            return type;
        }
    }
    // Every other ending, such as svg or xml, lands here.
    return "text/plain";
}

}  // namespace

ServedPageHandler::ServedPageHandler(const QString& dataFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent) {
    // canonicalFilePath is empty for a folder that does not exist, so realFolder_ stays empty and
    // requestStarted denies every request.
    const QString real = QFileInfo(dataFolder).canonicalFilePath();
    if (!real.isEmpty()) {
        // The trailing "/" keeps the prefix test in requestStarted exact: for the folder "/d",
        // "/d2/x" does not start with "/d/".
        realFolder_ = real + QLatin1Char('/');
    }
}

void ServedPageHandler::requestStarted(Job* job) {
    const QUrl url = job->requestUrl();
    if (realFolder_.isEmpty() || job->requestMethod() != "GET" || !ServedFolder::IsServed(url) ||
        !MayAsk(job->initiator())) {
        job->fail(Job::RequestDenied);
        return;
    }
    // The relative path may still hold ".." or links; canonicalizing it and the prefix test below
    // decide whether it stays in the folder.
    const QFileInfo asked(realFolder_ + ServedFolder::RelativePathOf(url));
    // The real path, links resolved: a link out of the folder leads nowhere.
    const QString real = asked.canonicalFilePath();
    if (real.isEmpty()) {
        job->fail(Job::UrlNotFound);
        return;
    }
    const QFileInfo file(real);
    // A path resolved outside the folder, or a directory, is denied.
    if (!real.startsWith(realFolder_) || !file.isFile()) {
        job->fail(Job::RequestDenied);
        return;
    }
    QFile source(real);
    if (!source.open(QIODevice::ReadOnly)) {
        job->fail(Job::RequestDenied);
        return;
    }
    QByteArray content = source.readAll();
    const QByteArray type = ContentTypeOf(file);
    if (type == "text/html") {
        // The kind is judged from the path within the real folder: "/f/a/b.html" under "/f/" gives
        // "a/b.html".
        content = WithPolicy(content, PolicyOf(KindOfServedPage(real.mid(realFolder_.size()))));
    }
    // Parented to the job, so the buffer is freed with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(content);
    job->reply(type, buffer);
}

void ServedPageGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Requests of other pages, game pages among them, pass untouched.
    if (!ServedFolder::IsServed(info.firstPartyUrl()) &&
        !ServedFolder::IsServed(info.initiator())) {
        return;
    }
    switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeXhr:
        case QWebEngineUrlRequestInfo::ResourceTypePing:
        case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
        case QWebEngineUrlRequestInfo::ResourceTypeWebSocket:
        case QWebEngineUrlRequestInfo::ResourceTypeWorker:
        case QWebEngineUrlRequestInfo::ResourceTypeSharedWorker:
        case QWebEngineUrlRequestInfo::ResourceTypeServiceWorker:
        case QWebEngineUrlRequestInfo::ResourceTypePrefetch:
        case QWebEngineUrlRequestInfo::ResourceTypeObject:
        case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
            info.block(true);
            return;
        // Other types, among them the main frame itself, pass on to the form check.
        default:
            break;
    }
    // Only a served page's own form is stopped; the start page, a file, still posts to the game.
    if (info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted &&
        ServedFolder::IsServed(info.initiator())) {
        info.block(true);
    }
}

namespace {

bool Install(QWebEngineProfile& profile, ServedPageHandler& handler, ServedPageGuard& guard) {
    // A profile holds one handler per scheme, so a second ServedPages on the same profile installs
    // nothing and leaves the first serving.
    if (profile.urlSchemeHandler(kServedScheme) != nullptr) {
        qWarning() << "The data folder's pages are served by another window of this profile";
        return false;
    }
    profile.installUrlSchemeHandler(kServedScheme, &handler);
    profile.setUrlRequestInterceptor(&guard);
    return true;
}

}  // namespace

ServedPages::ServedPages(QWebEngineProfile& profile, const QString& dataFolder)
    : profile_(profile), handler_(dataFolder) {
    // When this fails, folder_ stays empty, so no address is mapped to the scheme.
    if (!dataFolder.isEmpty() && Install(profile, handler_, guard_)) {
        installed_ = true;
        folder_ = ServedFolder(dataFolder);
    }
}

ServedPages::~ServedPages() {
    // Only what this object installed is removed, so a failed second instance leaves the first's
    // handler and guard in place.
    if (installed_) {
        profile_.setUrlRequestInterceptor(nullptr);
        profile_.removeUrlSchemeHandler(&handler_);
    }
}

}  // namespace brannoc::app
