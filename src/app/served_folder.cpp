/*
 * Maps local files under a data folder to URLs of the served scheme and host for the web engine,
 * and maps those URLs back to file URLs for the core. The start page, the folder itself and
 * anything outside it stay file URLs. folder_ ends in a slash, and it is empty when no data folder
 * was given; every URL then passes through unchanged. Query and fragment are carried over in
 * encoded form in both directions.
 */
#include "app/served_folder.h"

#include <QDir>
#include <QWebEngineUrlScheme>

namespace brannoc::app {

namespace {

constexpr const char* kStartPage = "servers.htm";

}  // namespace

void RegisterServedScheme() {
    QWebEngineUrlScheme scheme(kServedScheme);
    // Host syntax lets the URLs carry kServedHost, which IsServed checks.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Neither local (local pages reach no remote address unless every local page may) nor
    // secure (a kept page's style sheet comes from the game's plain-HTTP host). The handler
    // answers no page of the network.
    QWebEngineUrlScheme::registerScheme(scheme);
}

ServedFolder::ServedFolder(const QString& dataFolder) {
    if (!dataFolder.isEmpty()) {
        // The trailing slash makes the prefix test match whole folder names only: "/data/xy/a.htm"
        // does not start with "/data/x/".
        folder_ = QDir::cleanPath(QDir(dataFolder).absolutePath()) + QLatin1Char('/');
    }
}

QUrl ServedFolder::ToEngine(const QUrl& url) const {
    if (folder_.isEmpty() || !url.isLocalFile()) {
        return url;
    }
    const QString path = QDir::cleanPath(url.toLocalFile());
    // Only files strictly inside the folder are served; the folder itself and the start page keep
    // their file URLs.
    if (!path.startsWith(folder_) || path.size() == folder_.size() ||
        path == folder_ + QLatin1String(kStartPage)) {
        return url;
    }
    QUrl served;
    served.setScheme(QString::fromLatin1(kServedScheme));
    served.setHost(QString::fromLatin1(kServedHost));
    // For example folder "/data/" and file "/data/pages/a.htm" give the served path
    // "/pages/a.htm".
    served.setPath(QLatin1Char('/') + path.mid(folder_.size()), QUrl::DecodedMode);
    if (url.hasQuery()) {
        served.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    if (url.hasFragment()) {
        served.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return served;
}

QUrl ServedFolder::ToCore(const QUrl& url) const {
    if (folder_.isEmpty() || !IsServed(url)) {
        return url;
    }
    // The reverse mapping: served path "/pages/a.htm" gives "pages/a.htm", then the file
    // "/data/pages/a.htm".
    QUrl file = QUrl::fromLocalFile(folder_ + RelativePathOf(url));
    if (url.hasQuery()) {
        file.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    if (url.hasFragment()) {
        file.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return file;
}

QString ServedFolder::ToCore(const QString& url) const {
    const QUrl parsed(url);
    // A string that is not served is returned exactly as given, never reformatted by QUrl.
    return IsServed(parsed) ? ToCore(parsed).toString() : url;
}

bool ServedFolder::IsStartPage(const QUrl& url) const {
    return !folder_.isEmpty() && url.isLocalFile() &&
           QDir::cleanPath(url.toLocalFile()) == folder_ + QLatin1String(kStartPage);
}

bool ServedFolder::IsServed(const QUrl& url) {
    return url.scheme() == QLatin1String(kServedScheme) && url.host() == QLatin1String(kServedHost);
}

QString ServedFolder::RelativePathOf(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    // Every leading slash is removed, so the path joins folder_ without a doubled slash.
    while (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
    }
    return path;
}

}  // namespace brannoc::app
