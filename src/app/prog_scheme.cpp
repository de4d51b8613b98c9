/*
 * Registers the "prog" scheme with path syntax so the engine knows it, and installs a handler that
 * refuses every request made to it.
 */
#include "app/prog_scheme.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brannoc::app {

void RegisterProgScheme() {
    QWebEngineUrlScheme scheme(kProgScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void ProgSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
}

void InstallProgScheme(QWebEngineProfile& profile, ProgSchemeHandler& handler) {
    // Installs only when the profile has no handler for the scheme yet, so a later call leaves the
    // first handler in place.
    if (profile.urlSchemeHandler(kProgScheme) == nullptr) {
        profile.installUrlSchemeHandler(kProgScheme, &handler);
    }
}

}  // namespace brannoc::app
