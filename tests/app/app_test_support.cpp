/*
 * Helpers for the end-to-end tests. They point the XDG folders into a temporary home, hold the
 * shared browser profile, run the real event loop until a condition holds or a timeout ends it,
 * and run page scripts synchronously on top of that wait. ModalAnswerer watches Show events across
 * the whole application, marks each modal dialog once, and answers it from a zero-delay timer, so
 * the answer runs inside the dialog's own exec() loop. SetTestProfile must be called with a
 * profile before TestProfile is used, because TestProfile dereferences the stored pointer.
 */
#include "app_test_support.h"

#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest/QTest>
#include <memory>

namespace brannoc::app::testing {

namespace {
// main sets this around RUN_ALL_TESTS and clears it afterwards; TestProfile dereferences it
// without a check.
QWebEngineProfile* testProfile = nullptr;
// Dynamic property that marks a dialog already queued for an answer, so that showing the same
// dialog again does not queue a second one.
constexpr const char* kAnswered = "brannocTestAnswered";
}  // namespace

QWebEngineProfile& TestProfile() {
    return *testProfile;
}
void SetTestProfile(QWebEngineProfile* profile) {
    testProfile = profile;
}

void UseAsHome(const QTemporaryDir& home) {
    const QByteArray root = QDir(home.path()).absolutePath().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    // A runtime folder is created only when the environment has none, with owner-only permissions
    // as the XDG runtime directory requires.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    }
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    if (condition()) {
        return true;
    }
    // A real event loop, not a sleep between rounds of events: the browser engine hands its
    // work to this thread in many small steps, and each would wait out the sleep.
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    // At the timeout the loop simply ends; the condition is then checked once more, so one that
    // turned true at the last moment still counts.
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return condition();
}

QVariant RunScript(QWebEnginePage& page, const QString& code, quint32 world) {
    // The result is shared with the callback, which may run after a timeout has already returned
    // the empty QVariant.
    auto result = std::make_shared<std::optional<QVariant>>();
    page.runJavaScript(code, world, [result](const QVariant& value) { *result = value; });
    WaitUntil([&] { return result->has_value(); });
    return result->value_or(QVariant());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ModalAnswerer::ModalAnswerer() {
    qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer() {
    qApp->removeEventFilter(this);
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    // Only Show events that Qt sends itself, as show() or exec() does, are handled; spontaneous
    // ones from the window system are ignored.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && dialog->isModal() && !dialog->property(kAnswered).toBool()) {
            dialog->setProperty(kAnswered, true);
            QPointer<QDialog> guard(dialog);
            // A zero-delay timer fires inside the event loop that the dialog's exec() starts. The
            // QPointer skips dialogs deleted in the meantime.
            QTimer::singleShot(0, this, [this, guard] {
                if (guard) {
                    Answer(guard.data());
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalAnswerer::Answer(QDialog* dialog) {
    // While holdUntil returns false, the answer is tried again every 20 ms, and the dialog's event
    // loop keeps running.
    if (holdUntil && !holdUntil()) {
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(20, this, [this, guard] {
            if (guard) {
                Answer(guard.data());
            }
        });
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        boxes.push_back({QStringLiteral("message"), box->windowTitle(), box->text(), {}, false});
        QAbstractButton* button = box->defaultButton();
        // Falls back to the first listed button when there is no default button.
        if (button == nullptr && !box->buttons().isEmpty()) {
            button = box->buttons().first();
        }
        button->click();
        return;
    }
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
        boxes.push_back({QStringLiteral("input"), input->windowTitle(), input->labelText(),
                         input->textValue(), input->textEchoMode() == QLineEdit::Password});
        // With an empty queue, the dialog's current text is the answer; a null QString taken from
        // the queue rejects the dialog, as Cancel would.
        QString answer = input->textValue();
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer.isNull()) {
            input->reject();
        } else {
            input->setTextValue(answer);
            input->accept();
        }
        return;
    }
    // Any other dialog is recorded and answered only when answerOther is set.
    if (answerOther) {
        boxes.push_back(
            {QStringLiteral("other"), dialog->windowTitle(), dialog->objectName(), {}, false});
        answerOther(dialog);
    }
}

}  // namespace brannoc::app::testing
