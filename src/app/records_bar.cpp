/*
 * Builds a hidden bar that holds a wrapping plain-text label and a Try Again button whose clicks
 * are passed on as tryAgain; Tell sets the text and shows the bar on top.
 */
#include "app/records_bar.h"

#include <QHBoxLayout>

namespace brannoc::app {

RecordsBar::RecordsBar(QWidget* parent)
    : QFrame(parent), text_(this), tryAgain_(QStringLiteral("Try Again"), this) {
    setObjectName(QStringLiteral("barRecordsProblem"));
    text_.setObjectName(QStringLiteral("lblRecordsProblem"));
    tryAgain_.setObjectName(QStringLiteral("cmdRecordsTryAgain"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Plain text, so the problem's text is never read as markup.
    text_.setTextFormat(Qt::PlainText);
    text_.setWordWrap(true);

    // The layout is created with this bar as its parent, so the bar deletes it.
    auto* layout = new QHBoxLayout(this);  // owned by the bar
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(&text_, 1);
    layout->addWidget(&tryAgain_);
    connect(&tryAgain_, &QPushButton::clicked, this, &RecordsBar::tryAgain);
    // Starts hidden; only Tell shows it.
    hide();
}

void RecordsBar::Tell(const QString& text) {
    text_.setText(text);
    show();
    // raise puts the bar above the sibling widgets that share its place.
    raise();
}

}  // namespace brannoc::app
