#pragma once

#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace brannoc::app {

// The program's own pseudo-links ("prog:note"...). Chromium blocks links to a scheme it does
// not know before any navigation handler sees them, so the scheme is made known.
inline constexpr const char* kProgScheme = "prog";

// Must run before any Qt WebEngine object or profile exists.
void RegisterProgScheme();

// The navigation handler cancels every "prog:" navigation, so nothing should ever be requested
// from the scheme; should a request still arrive, it is refused.
class ProgSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// Installs the handler on the profile; the handler must outlive the profile's pages.
void InstallProgScheme(QWebEngineProfile& profile, ProgSchemeHandler& handler);

}  // namespace brannoc::app
