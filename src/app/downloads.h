#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace brannoc::app {

class DownloadsBar;

// The browser's downloads of one page (an attachment, "Save link", "Save page"): each goes into
// the download folder under the name the server suggests, made safe and unique, with its
// progress in the downloads bar, and its end (done, failed or cancelled) told in the bar and
// through say.
class Downloads : public QObject {
    Q_OBJECT
  public:
    Downloads(QWebEngineProfile& profile, QWebEnginePage& page, DownloadsBar& bar,
              std::function<void(const QString&)> say);

    // The desktop's download folder unless one is given (tests give their own).
    void UseFolder(const QString& folder) { folder_ = folder; }
    QString Folder() const;

  private:
    void Start(QWebEngineDownloadRequest* download);
    // Where the download goes, created empty so that nothing else takes its name; empty when
    // no file could be made, which has been told.
    QString Reserve(QWebEngineDownloadRequest* download, const QString& name);
    void ShowProgress(QWebEngineDownloadRequest* download);
    void Ended(QWebEngineDownloadRequest* download, const QString& path);
    void Tell(const QString& text, bool done);

    QWebEnginePage& page_;
    DownloadsBar& bar_;
    std::function<void(const QString&)> say_;
    QString folder_;
    QPointer<QWebEngineDownloadRequest> current_;  // the download the bar shows
    QHash<quint32, QString> reserved_;             // the file of each download under way
};

}  // namespace brannoc::app
