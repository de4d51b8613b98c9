/*
 * Shows the core's message and input boxes as modal Qt dialogs over the widget in parent_, and
 * maps the core's icon, button and result enums to and from QMessageBox values. Texts turn CR LF
 * into LF and are shown as plain text, and an empty title falls back to the program's title. A
 * message box closed without one of its buttons gets a fixed answer for each button set.
 */
#include "app/qt_dialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/qt_text.h"

namespace brannoc::app {

namespace {

// MessageIcon::None, and any value not listed, gives a box without an icon.
QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any value not listed, gives a single OK button.
QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::RetryDiscard:
            return QMessageBox::Retry | QMessageBox::Discard;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// Texts come with CR LF line ends; a label wants plain line feeds.
QString DisplayText(const std::string& text) {
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString TitleOrProgramName(const std::string& title) {
    // An empty title shows the program's title instead.
    return title.empty() ? QString::fromUtf8(kProgramTitle) : ToQString(title);
}

}  // namespace

MessageResult QtDialogs::MessageBox(const std::string& text, const std::string& title,
                                    MessageButtons buttons, MessageIcon icon) {
    // parent_ is a QPointer, so a parent that has been destroyed gives a box without a parent
    // instead of a dangling one.
    QMessageBox box(ToQt(icon), TitleOrProgramName(title), DisplayText(text), ToQt(buttons),
                    parent_);
    // Markup in a message is shown as written, never rendered.
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageButtons::RetryDiscard) {
        box.setDefaultButton(QMessageBox::Retry);  // Enter never throws records away
    }
    // exec blocks until the box closes and returns the button pressed, or another value when the
    // box was closed some other way.
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MessageResult::Ok;
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Retry:
            return MessageResult::Retry;
        case QMessageBox::Discard:
            return MessageResult::Discard;
        default:
            break;
    }
    // A box with only an OK button that is closed otherwise still means OK; a Yes/No box
    // closed without an answer means No, a Retry/Discard box Discard.
    return buttons == MessageButtons::YesNo          ? MessageResult::No
           : buttons == MessageButtons::OkCancel     ? MessageResult::Cancel
           : buttons == MessageButtons::RetryDiscard ? MessageResult::Discard
                                                     : MessageResult::Ok;
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultAnswer, bool masked) {
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(TitleOrProgramName(title));
    dialog.setLabelText(DisplayText(prompt));
    dialog.setTextValue(ToQString(defaultAnswer));
    // masked hides the typed characters, as for a password.
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // A cancelled dialog returns an empty string, the same as accepting an empty answer.
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return ToStdString(dialog.textValue());
}

}  // namespace brannoc::app
