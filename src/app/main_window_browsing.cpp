// What the main window does as every browser does: find in the page, show that a page is
// loading (with Stop enabled only then, so that Esc is the page's own otherwise), take the new
// windows a page asks for, download, and show a page's source.
#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>

#include "app/main_window.h"
#include "app/new_window_requests.h"
#include "app/qt_text.h"
#include "shell/download_folder.h"
#include "shell/new_window_requests.h"
#include "text/failure.h"

namespace brannoc::app {

void MainWindow::ConnectFindBar() {
    WebPage& page = browser_.page();
    connect(&findBar_, &FindBar::find, this, [&page](const QString& text, bool backwards) {
        page.findText(text, backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    });
    connect(&page, &QWebEnginePage::findTextFinished, this,
            [this](const QWebEngineFindTextResult& result) {
                findBar_.ShowMatches(result.activeMatch(), result.numberOfMatches());
            });
    connect(&findBar_, &FindBar::closed, this, [this, &page] {
        page.findText(QString());  // takes the marks off the page
        browser_.view().setFocus();
    });

    mnuStop_ = findChild<QAction*>(QStringLiteral("mnuStop"));
    loading_.setObjectName(QStringLiteral("prgLoading"));
    loading_.setTextVisible(false);
    loading_.setRange(0, 100);
    loading_.hide();
    connect(&page, &QWebEnginePage::loadStarted, this, [this] { ShowLoading(true, 0); });
    connect(&page, &QWebEnginePage::loadProgress, this,
            [this](int percent) { ShowLoading(percent < 100, percent); });
    connect(&page, &QWebEnginePage::loadFinished, this, [this] { ShowLoading(false, 100); });
    ShowLoading(false, 0);
    connect(mnuStop_, &QAction::triggered, this, [this] { stopAsked_ = true; });
    connect(&page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    stopAsked_ = false;
                } else if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
                    // A navigation refused or superseded ends the same way: only the player's Stop
                    // is said, once the command that stopped it has run.
                    QTimer::singleShot(0, this, [this, url = info.url()] {
                        if (stopAsked_) {
                            stopAsked_ = false;
                            lblStatus_.setText(QStringLiteral("Stopped loading %1")
                                                   .arg(ToQString(browser_.CoreAddressOf(url))));
                        }
                    });
                }
            });
}

void MainWindow::ShowLoading(bool loading, int percent) {
    if (mnuStop_ != nullptr) {
        mnuStop_->setEnabled(loading);
    }
    // A download's bar stands where the loading bar would.
    if (!loading || progress_.isVisible()) {
        loading_.hide();
        return;
    }
    loading_.setValue(percent);
    loading_.show();
    loading_.raise();
}

void MainWindow::ShowFindBar() {
    findBar_.Open();
    ApplyLayout();
}

void MainWindow::FindAgain(bool backwards) {
    if (findBar_.isHidden() || findBar_.text().isEmpty()) {
        ShowFindBar();
        return;
    }
    browser_.page().findText(
        findBar_.text(), backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void MainWindow::ConnectNewWindowsAndDownloads(QWebEngineProfile& profile) {
    // Owned by the browser, whose page it listens to.
    new NewWindowRequests(
        browser_,
        [this](const std::string& address, bool playerAsked) {
            try {
                OpenNewWindow(*session_, address, playerAsked);
            } catch (const Failure& failure) {
                SetStatus("The new window could not be opened: " + failure.description());
            }
        },
        [this] { ShowPageSource(); });

    downloads_ =
        std::make_unique<Downloads>(profile, browser_.page(), downloadsBar_,
                                    [this](const QString& text) { lblStatus_.setText(text); });
    connect(&downloadsBar_, &DownloadsBar::openFolder, this,
            [this] { OpenDownloadFolder(*session_, ToStdString(downloads_->Folder())); });
    connect(&downloadsBar_, &DownloadsBar::shownOrHidden, this, [this] { ApplyLayout(); });
}

void MainWindow::SavePage() {
    browser_.page().triggerAction(QWebEnginePage::SavePage);
}

void MainWindow::ShowPageSource() {
    const QString address = ToQString(browser_.CurrentAddress());
    const QPointer<SourceWindow> window(&sourceWindow_);
    // The markup as the page now stands, read from the page: a game page is never asked for
    // again, which might repeat what its request did.
    browser_.page().toHtml([window, address](const QString& html) {
        if (window) {
            window->ShowSource(address, html);
        }
    });
}

}  // namespace brannoc::app
