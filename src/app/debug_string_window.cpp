/*
 * Builds the debug window from sizes given in twips, converted at 15 twips per pixel, and shows a
 * string in its text box with a clamped selection. On each resize, DebugTextBoxSizeFor turns the
 * window's outer size in twips into the box's size, so the box follows the window.
 */
#include "app/debug_string_window.h"

#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "app/qt_text.h"
#include "shell/diagnostics.h"

namespace brannoc::app {

namespace {

constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel: 120 twips is 8 pixels, and 7095 is 473.
int Pixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

}  // namespace

DebugStringWindow::DebugStringWindow() : QWidget(nullptr, Qt::Window), txtStringDebug_(this) {
    setObjectName(QStringLiteral("frmDebugString"));
    setWindowTitle(QStringLiteral("String Debug"));
    txtStringDebug_.setObjectName(QStringLiteral("txtStringDebug"));
    txtStringDebug_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtStringDebug_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtStringDebug_.setGeometry(Pixels(120), Pixels(120), Pixels(7095), Pixels(5415));
    // Placed where the windowing system puts new windows; only the size is ours.
    resize(Pixels(7395), Pixels(5880));
}

void DebugStringWindow::ShowDebugString(const std::string& text, std::int32_t selectionStart,
                                        std::int32_t selectionLength) {
    show();
    raise();
    txtStringDebug_.setPlainText(ToQString(text));
    // characterCount includes the document's closing paragraph separator, so one is taken off to
    // get the text's length.
    const int length = static_cast<int>(txtStringDebug_.document()->characterCount()) - 1;
    const int from = std::clamp(static_cast<int>(selectionStart), 0, std::max(length, 0));
    // For example, with 10 characters, start 12 and length 0: from clamps to 10, count is 1, and
    // to clamps back to 10, so nothing is selected and the cursor sits at the end.
    const int count = selectionLength == 0 ? 1 : static_cast<int>(selectionLength);
    const int to = std::clamp(from + count, from, std::max(length, 0));
    QTextCursor cursor = txtStringDebug_.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    txtStringDebug_.setTextCursor(cursor);
}

void DebugStringWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The outer frame size is passed, title bar and borders included, converted back to twips.
    const QSize outer = frameGeometry().size();
    const DebugTextBoxSize size =
        DebugTextBoxSizeFor(outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
    txtStringDebug_.setGeometry(Pixels(120), Pixels(120), Pixels(size.width), Pixels(size.height));
}

}  // namespace brannoc::app
