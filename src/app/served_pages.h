#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include "app/served_folder.h"

class QWebEngineProfile;

namespace brannoc::app {

// Answers the engine's requests for the data folder's pages: only GET requests from the program
// or from the folder's own pages, only regular files whose real path lies in the folder, each
// HTML page with the policy of its kind. Anything else fails.
class ServedPageHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    explicit ServedPageHandler(const QString& dataFolder, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    QString realFolder_;  // the folder's real path, ending with "/"
};

// A second wall behind the policies: a page of the folder sends nothing on its own, no fetch,
// beacon, ping, socket, worker or form.
class ServedPageGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// The data folder's pages on a profile, while this lives: the handler and the guard are
// installed, and the folder's addresses are mapped both ways. Nothing is installed for an empty
// folder.
class ServedPages {
  public:
    ServedPages(QWebEngineProfile& profile, const QString& dataFolder);
    ~ServedPages();
    ServedPages(const ServedPages&) = delete;
    ServedPages& operator=(const ServedPages&) = delete;

    const ServedFolder& folder() const { return folder_; }

  private:
    QWebEngineProfile& profile_;
    ServedFolder folder_;
    ServedPageHandler handler_;
    ServedPageGuard guard_;
    bool installed_ = false;
};

}  // namespace brannoc::app
