/*
 * Turns each new-window request of the browser's page into a queued call. A view-source request
 * goes to viewSource; any other request goes to open, with the core's address and whether the user
 * initiated it.
 */
#include "app/new_window_requests.h"

#include <QWebEngineNewWindowRequest>

#include "app/web_browser.h"

namespace brannoc::app {

NewWindowRequests::NewWindowRequests(WebBrowser& browser, Open open,
                                     std::function<void()> viewSource)
    : QObject(&browser),
      browser_(browser),
      open_(std::move(open)),
      viewSource_(std::move(viewSource)) {
    connect(&browser_.page(), &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { Take(request); });
}

void NewWindowRequests::Take(const QWebEngineNewWindowRequest& request) {
    const QUrl url = request.requestedUrl();
    if (url.scheme() == QStringLiteral("view-source")) {
        // Queued so that the callback runs from the event loop after the engine's signal has
        // returned.
        QMetaObject::invokeMethod(this, viewSource_, Qt::QueuedConnection);
        return;
    }
    // An empty URL gives an empty address rather than being converted by the browser.
    const std::string address = url.isEmpty() ? std::string() : browser_.CoreAddressOf(url);
    const bool playerAsked = request.isUserInitiated();
    QMetaObject::invokeMethod(
        this, [this, address, playerAsked] { open_(address, playerAsked); }, Qt::QueuedConnection);
}

}  // namespace brannoc::app
