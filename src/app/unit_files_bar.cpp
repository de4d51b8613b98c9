#include "app/unit_files_bar.h"

#include <QHBoxLayout>

#include "app/qt_text.h"

namespace brannoc::app {

UnitsBar::UnitsBar(QWidget* parent) : QFrame(parent), text_(this), download_(this) {
    setObjectName(QStringLiteral("barUnitFiles"));
    text_.setObjectName(QStringLiteral("lblUnitFiles"));
    download_.setObjectName(QStringLiteral("cmdUnitFilesDownload"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text_.setTextFormat(Qt::PlainText);
    text_.setWordWrap(true);

    auto* layout = new QHBoxLayout(this);  // owned by the bar
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(&text_, 1);
    layout->addWidget(&download_);
    // The bar stays until the files are there: the download tells the core, which hides it.
    connect(&download_, &QPushButton::clicked, this, [this] { emit runCommand(command_); });
    hide();
}

void UnitsBar::Show(const UnitFilesNotice& notice) {
    text_.setText(ToQString(notice.text));
    download_.setText(ToQString(notice.button));
    command_ = ToQString(notice.command);
    show();
    raise();
    emit shownOrHidden();
}

void UnitsBar::Hide() {
    hide();
    emit shownOrHidden();
}

}  // namespace brannoc::app
