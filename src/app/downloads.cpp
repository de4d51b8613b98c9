#include "app/downloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "app/downloads_bar.h"
#include "app/qt_text.h"
#include "files/download_name.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Why a download failed, in a player's words. The engine's own text names some reasons wrongly
// (a server that sent less than it announced comes out as cancelled by the user).
QString FailureReason(const QWebEngineDownloadRequest& download) {
    constexpr int kServerSentLess = 38;  // the engine's "content length mismatch"
    const int reason = download.interruptReason();
    if (reason == kServerSentLess) {
        return QStringLiteral("the server sent less than it announced");
    }
    if (reason >= QWebEngineDownloadRequest::FileFailed &&
        reason < QWebEngineDownloadRequest::NetworkFailed) {
        return QStringLiteral("the file could not be written");
    }
    if (reason >= QWebEngineDownloadRequest::NetworkFailed &&
        reason < QWebEngineDownloadRequest::ServerFailed) {
        return QStringLiteral("the connection to the server was lost");
    }
    if (reason >= QWebEngineDownloadRequest::ServerFailed &&
        reason < QWebEngineDownloadRequest::UserCanceled) {
        return QStringLiteral("the server refused or broke off the download");
    }
    return download.interruptReasonString();
}

}  // namespace

Downloads::Downloads(QWebEngineProfile& profile, QWebEnginePage& page, DownloadsBar& bar,
                     std::function<void(const QString&)> say)
    : page_(page), bar_(bar), say_(std::move(say)) {
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &Downloads::Start);
    connect(&bar_, &DownloadsBar::cancel, this, [this] {
        if (current_) {
            current_->cancel();
        }
    });
}

QString Downloads::Folder() const {
    if (!folder_.isEmpty()) {
        return folder_;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

void Downloads::Start(QWebEngineDownloadRequest* download) {
    // The profile is the program's; another window's page has its own downloads.
    if ((download->page() != nullptr && download->page() != &page_) ||
        download->state() != QWebEngineDownloadRequest::DownloadRequested) {
        return;
    }
    QString suggested = download->suggestedFileName();
    if (suggested.isEmpty()) {
        suggested = download->downloadFileName();
    }
    if (download->isSavePageDownload()) {
        // One file with what the page shows, pictures and all.
        download->setSavePageFormat(QWebEngineDownloadRequest::MimeHtmlSaveFormat);
        if (!suggested.endsWith(QStringLiteral(".mhtml"), Qt::CaseInsensitive)) {
            suggested += QStringLiteral(".mhtml");
        }
    }
    // The engine asks again when it starts a broken download afresh: it keeps its file.
    const QString path = reserved_.contains(download->id()) ? reserved_.value(download->id())
                                                            : Reserve(download, suggested);
    if (path.isEmpty()) {
        return;
    }
    reserved_.insert(download->id(), path);
    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            [this, download] { ShowProgress(download); });
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
            [this, download] { ShowProgress(download); });
    // An interrupted download is not finished to the engine (it could be resumed), but the
    // player has no file: it ends here as a failure.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, download, path] { Ended(download, path); });
    current_ = download;
    download->accept();
    ShowProgress(download);
    say_(QStringLiteral("Downloading %1 into %2").arg(NameOf(path), target.absolutePath()));
}

QString Downloads::Reserve(QWebEngineDownloadRequest* download, const QString& name) {
    const QString folder = Folder();
    const std::string safe = SafeDownloadName(ToStdString(name));
    try {
        if (!QDir().mkpath(folder)) {
            throw Failure(FailureCode::PathNotFound, "The folder can't be made");
        }
        return ToQString(ReserveDownloadFile(ToStdString(folder), safe));
    } catch (const Failure& failure) {
        download->cancel();
        Tell(QStringLiteral("The download of %1 failed: it can't be saved in %2 (%3).")
                 .arg(ToQString(safe), folder, ToQString(failure.description())),
             false);
        return {};
    }
}

void Downloads::ShowProgress(QWebEngineDownloadRequest* download) {
    if (download != current_ || download->isFinished()) {
        return;
    }
    bar_.ShowRunning(QStringLiteral("Downloading %1").arg(download->downloadFileName()),
                     download->receivedBytes(), download->totalBytes());
}

void Downloads::Ended(QWebEngineDownloadRequest* download, const QString& path) {
    const QWebEngineDownloadRequest::DownloadState state = download->state();
    if (state == QWebEngineDownloadRequest::DownloadRequested ||
        state == QWebEngineDownloadRequest::DownloadInProgress) {
        return;
    }
    // Told once: no later state of the same download is told again.
    disconnect(download, nullptr, this, nullptr);
    reserved_.remove(download->id());
    const QString name = NameOf(path);
    switch (state) {
        case QWebEngineDownloadRequest::DownloadCompleted:
            Tell(QStringLiteral("Downloaded %1 into %2").arg(name, QFileInfo(path).absolutePath()),
                 true);
            break;
        case QWebEngineDownloadRequest::DownloadCancelled:
            QFile::remove(path);  // the name reserved for it, or what had come
            Tell(QStringLiteral("The download of %1 was cancelled.").arg(name), false);
            break;
        default:
            // A cut file is no file: none is left to be taken for the whole one.
            QFile::remove(path);
            Tell(QStringLiteral("The download of %1 failed: %2.")
                     .arg(name, FailureReason(*download)),
                 false);
            break;
    }
    if (download == current_) {
        current_.clear();
    }
}

void Downloads::Tell(const QString& text, bool done) {
    bar_.ShowEnded(text, done);
    say_(text);
}

}  // namespace brannoc::app
