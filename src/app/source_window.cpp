/*
 * Shows a page's markup in a separate read-only window; ShowSource resets the title and text each
 * time and brings the window forward.
 */
#include "app/source_window.h"

#include <QFontDatabase>
#include <QVBoxLayout>

namespace brannoc::app {

SourceWindow::SourceWindow(QWidget* parent) : QWidget(parent, Qt::Window), text_(this) {
    setObjectName(QStringLiteral("frmSource"));
    text_.setObjectName(QStringLiteral("txtSource"));
    text_.setReadOnly(true);
    // No wrapping and a fixed font keep each line of markup as it is.
    text_.setLineWrapMode(QPlainTextEdit::NoWrap);
    text_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&text_);
    resize(800, 600);
}

void SourceWindow::ShowSource(const QString& address, const QString& source) {
    setWindowTitle(QStringLiteral("Source of %1").arg(address));
    text_.setPlainText(source);
    show();
    raise();
    activateWindow();
}

}  // namespace brannoc::app
