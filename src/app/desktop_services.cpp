/*
 * Implements the desktop services on Qt. Folders and addresses open through QDesktopServices,
 * which raises a Failure when it refuses. Text goes to the system clipboard. CanOpenFolders asks
 * the xdg tools whether folders have a handler. QtEventPump handles the pending events once on the
 * calling thread.
 */
#include "app/desktop_services.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/qt_text.h"
#include "text/failure.h"

namespace brannoc::app {

void QtDesktopShell::OpenFolder(const std::string& path) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)))) {
        throw Failure(FailureCode::FileNotFound, "Cannot open the folder " + path);
    }
}

void QtDesktopShell::OpenExternalAddress(const std::string& address) {
    // Tolerant mode accepts common mistakes in the address; one that is still invalid is a Failure
    // before any browser is asked.
    const QUrl url(ToQString(address), QUrl::TolerantMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        throw Failure(FailureCode::FileNotFound, "Cannot open " + address);
    }
}

void QtDesktopShell::CopyToClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

bool QtDesktopShell::CanOpenFolders() const {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        return false;
    }
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("inode/directory")});
    // Without xdg-mime, xdg-open is left to find its own way.
    if (!query.waitForFinished(3000)) {
        return query.error() == QProcess::FailedToStart;
    }
    // An empty answer means no program is registered for inode/directory.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

void QtEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

}  // namespace brannoc::app
