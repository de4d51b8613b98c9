/*
 * Builds the downloads bar as a hidden frame holding, in one row, a label, a progress bar, Cancel,
 * Open Folder and a close button, and switches it between a running and an ended look. Cancel and
 * Open Folder only forward their clicks as signals. ShowRunning and ShowEnded set the label, pick
 * which controls are visible, and bring the bar up when it is hidden. shownOrHidden is emitted
 * whenever the bar's visibility changes here, including when the close button hides it.
 */
#include "app/downloads_bar.h"

#include <QHBoxLayout>
#include <algorithm>

namespace brannoc::app {

DownloadsBar::DownloadsBar(QWidget* parent)
    : QFrame(parent),
      label_(this),
      progress_(this),
      cancel_(QStringLiteral("Cancel"), this),
      openFolder_(QStringLiteral("Open Folder"), this),
      close_(this) {
    setObjectName(QStringLiteral("downloadsBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Names come from servers: shown as text, never as markup.
    label_.setObjectName(QStringLiteral("lblDownload"));
    label_.setTextFormat(Qt::PlainText);
    // Ignoring the label's width hint lets a long name be cut in the label rather than push the
    // buttons out of view.
    label_.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress_.setObjectName(QStringLiteral("prgFileDownload"));
    progress_.setMaximumWidth(160);
    cancel_.setObjectName(QStringLiteral("cmdCancelFileDownload"));
    openFolder_.setObjectName(QStringLiteral("cmdOpenDownloads"));
    close_.setObjectName(QStringLiteral("cmdDownloadsClose"));
    close_.setText(QStringLiteral("\u2715"));
    close_.setToolTip(QStringLiteral("Close"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(&label_, 1);
    layout->addWidget(&progress_);
    layout->addWidget(&cancel_);
    layout->addWidget(&openFolder_);
    layout->addWidget(&close_);

    connect(&cancel_, &QPushButton::clicked, this, &DownloadsBar::cancel);
    connect(&openFolder_, &QPushButton::clicked, this, &DownloadsBar::openFolder);
    connect(&close_, &QToolButton::clicked, this, [this] {
        hide();
        emit shownOrHidden();
    });
    hide();
}

void DownloadsBar::ShowRunning(const QString& text, qint64 received, qint64 total) {
    label_.setText(text);
    if (total > 0) {
        // The bar counts in thousandths: byte counts overflow its int.
        progress_.setRange(0, 1000);
        // For example, 512 of 2048 bytes gives 512*1000/2048 = 250, a quarter of the bar; the
        // clamp holds a received count above the total at 1000.
        progress_.setValue(static_cast<int>(std::clamp<qint64>(received * 1000 / total, 0, 1000)));
    } else {
        // An empty range makes the progress bar show a busy indicator instead of a fraction.
        progress_.setRange(0, 0);
    }
    progress_.show();
    cancel_.show();
    openFolder_.hide();
    // Only a hidden bar is shown and signalled, so progress updates don't emit shownOrHidden again
    // and again.
    if (isHidden()) {
        show();
        raise();
        emit shownOrHidden();
    }
}

void DownloadsBar::ShowEnded(const QString& text, bool done) {
    label_.setText(text);
    progress_.hide();
    cancel_.hide();
    openFolder_.setVisible(done);
    if (isHidden()) {
        show();
        raise();
        emit shownOrHidden();
    }
}

}  // namespace brannoc::app
