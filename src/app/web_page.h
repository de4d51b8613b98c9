#pragma once

#include <QWebEnginePage>
#include <functional>

namespace brannoc::app {

// A page that asks before every navigation, links the user follows included.
class WebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    // Returns whether the browser may follow the address.
    using NavigationFilter = std::function<bool(const QUrl& url, bool isMainFrame)>;

    explicit WebPage(QWebEngineProfile* profile, QObject* parent = nullptr)
        : QWebEnginePage(profile, parent) {}

    void setNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    NavigationFilter filter_;
};

}  // namespace brannoc::app
