/*
 * Lets the style paint the button's frame with the text removed, then draws the caption itself:
 * word-wrapped and centred in the style's contents rectangle, in the button-text colour of the
 * enabled or disabled palette.
 */
#include "app/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace brannoc::app {

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, flags, caption);
}

}  // namespace brannoc::app
