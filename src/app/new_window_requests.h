#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWebEngineNewWindowRequest;

namespace brannoc::app {

class WebBrowser;

// A page's requests for a new window (a target=_blank link, window.open(), "Open link in new
// window", "View page source"). The engine names the address only in the request, not to
// QWebEnginePage::createWindow, so the request is taken here and no engine window is made:
// open gets the address the core sees and whether the player asked (from the event loop, never
// inside the engine's call), and "View page source" goes to viewSource.
class NewWindowRequests : public QObject {
    Q_OBJECT
  public:
    using Open = std::function<void(const std::string& address, bool playerAsked)>;
    NewWindowRequests(WebBrowser& browser, Open open, std::function<void()> viewSource);

  private:
    void Take(const QWebEngineNewWindowRequest& request);

    WebBrowser& browser_;
    Open open_;
    std::function<void()> viewSource_;
};

}  // namespace brannoc::app
