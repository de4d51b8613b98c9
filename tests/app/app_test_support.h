#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineScript>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWebEnginePage;
class QTemporaryDir;
class QWebEngineProfile;

namespace brannoc::app::testing {

// Points the XDG folders into home, so that everything the program writes stays there.
void UseAsHome(const QTemporaryDir& home);

// The browser profile of the test process: off the record, with the "prog" scheme installed.
QWebEngineProfile& TestProfile();
void SetTestProfile(QWebEngineProfile* profile);

// The whole file's bytes; empty when it can't be read.
std::string ReadFile(const std::string& path);

// Waits, handling events, until the condition holds; false after the timeout.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 20000);

// Runs a script in the page and waits for its result.
QVariant RunScript(QWebEnginePage& page, const QString& code,
                   quint32 world = QWebEngineScript::MainWorld);

// Answers the real modal boxes as the user would: each message box with its default button,
// each input box with the next queued answer (or its default answer), and records what it saw.
// A box is answered from the event loop that its own exec() runs, so the code that opened it
// really waits for it.
class ModalAnswerer : public QObject {
    Q_OBJECT
  public:
    struct Box {
        QString kind;  // "message" or "input"
        QString title;
        QString text;
        QString defaultAnswer;
        bool masked = false;
    };

    ModalAnswerer();
    ~ModalAnswerer() override;

    std::deque<QString> answers;  // for input boxes; a null QString means Cancel
    std::vector<Box> boxes;
    // When set, a box stays open (its event loop running) until this holds.
    std::function<bool()> holdUntil;
    // Answers any other modal dialog (the settings); without it such a dialog stays open.
    std::function<void(QDialog*)> answerOther;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Answer(QDialog* dialog);
};

}  // namespace brannoc::app::testing
