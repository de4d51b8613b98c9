#pragma once

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace brannoc::app {

// The bar at the bottom of the page for the browser's downloads: while one runs, its name, a
// progress bar and Cancel; once it ends, what became of it, with "Open Folder" after a file
// arrived whole.
class DownloadsBar : public QFrame {
    Q_OBJECT
  public:
    explicit DownloadsBar(QWidget* parent);

    // received of total bytes; a total below 1 is unknown.
    void ShowRunning(const QString& text, qint64 received, qint64 total);
    // The end of a download: done tells whether the file arrived, and the folder may be opened.
    void ShowEnded(const QString& text, bool done);
    QString text() const { return label_.text(); }

  signals:
    void cancel();
    void openFolder();
    void shownOrHidden();

  private:
    QLabel label_;
    QProgressBar progress_;
    QPushButton cancel_;
    QPushButton openFolder_;
    QToolButton close_;
};

}  // namespace brannoc::app
