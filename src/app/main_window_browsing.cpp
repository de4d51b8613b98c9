// What the main window does as every browser does: find in the page, and show that a page is
// loading (with Stop enabled only then, so that Esc is the page's own otherwise).
#include <QAction>
#include <QWebEngineFindTextResult>

#include "app/main_window.h"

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

}  // namespace brannoc::app
