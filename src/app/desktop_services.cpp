#include "app/desktop_services.h"

#include <QCoreApplication>
#include <QDesktopServices>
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
    const QUrl url(ToQString(address), QUrl::TolerantMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        throw Failure(FailureCode::FileNotFound, "Cannot open " + address);
    }
}

void QtEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

}  // namespace brannoc::app
