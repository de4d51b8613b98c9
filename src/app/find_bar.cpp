/*
 * Builds the find bar, hidden at first, and turns the player's typing and keys into find requests.
 * Every edit of the field searches forward. The arrow buttons, Enter and Shift+Enter ask for the
 * next or the previous match. Esc and the close button hide the bar, clear the match count and
 * emit closed. The result of a search comes back through ShowMatches. An event filter on the field
 * takes Esc and Enter before the window's shortcuts can.
 */
#include "app/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace brannoc::app {

FindBar::FindBar(QWidget* parent)
    : QFrame(parent),
      label_(QStringLiteral("Find:"), this),
      field_(this),
      previous_(this),
      next_(this),
      matches_(this),
      close_(this) {
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    field_.setObjectName(QStringLiteral("txtFind"));
    field_.setClearButtonEnabled(true);
    // Lets eventFilter see the field's key events before the field or the window handles them.
    field_.installEventFilter(this);
    previous_.setObjectName(QStringLiteral("cmdFindPrevious"));
    previous_.setArrowType(Qt::UpArrow);
    previous_.setToolTip(QStringLiteral("Previous match (Shift+F3)"));
    next_.setObjectName(QStringLiteral("cmdFindNext"));
    next_.setArrowType(Qt::DownArrow);
    next_.setToolTip(QStringLiteral("Next match (F3)"));
    matches_.setObjectName(QStringLiteral("lblFindMatches"));
    matches_.setTextFormat(Qt::PlainText);
    close_.setObjectName(QStringLiteral("cmdFindClose"));
    close_.setText(QStringLiteral("\u2715"));
    close_.setToolTip(QStringLiteral("Close (Esc)"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(&label_);
    layout->addWidget(&field_, 1);
    layout->addWidget(&previous_);
    layout->addWidget(&next_);
    layout->addWidget(&matches_);
    layout->addStretch();
    layout->addWidget(&close_);

    connect(&field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit find(text, false); });
    connect(&previous_, &QToolButton::clicked, this, [this] { emit find(text(), true); });
    connect(&next_, &QToolButton::clicked, this, [this] { emit find(text(), false); });
    connect(&close_, &QToolButton::clicked, this, &FindBar::Close);
    hide();
}

void FindBar::Open() {
    show();
    raise();
    field_.setFocus(Qt::ShortcutFocusReason);
    field_.selectAll();
}

void FindBar::ShowMatches(int active, int total) {
    // With an empty field the count is cleared whatever total says; otherwise 2 and 7 give "2 of
    // 7".
    if (text().isEmpty()) {
        matches_.clear();
    } else if (total == 0) {
        matches_.setText(QStringLiteral("Not found"));
    } else {
        matches_.setText(QStringLiteral("%1 of %2").arg(active).arg(total));
    }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &field_) {
        return QFrame::eventFilter(watched, event);
    }
    // Esc and Enter belong to the field while it has the focus, not to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepting the override makes Qt deliver the key to the field as a KeyPress, where
            // the branch below handles it.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward, plain Enter forward, with the field's current text.
            emit find(text(), press->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FindBar::Close() {
    hide();
    // Clearing the count keeps a reopened bar from showing a count left over from an earlier
    // search.
    matches_.clear();
    emit closed();
}

}  // namespace brannoc::app
