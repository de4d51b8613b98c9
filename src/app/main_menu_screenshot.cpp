/*
 * Takes one screenshot of the main menu through a shared step flag. The first completed document
 * moves the flag from StartPage to MainMenu and runs mnuGoMain. A written-back page whose path
 * ends in /mainmenu.cgi moves it to Done and starts a timed save of the window. A 60-second timer
 * ends the run with code 1 if Done was never reached. The flag lives in a shared_ptr because every
 * lambda outlives this call.
 */
#include "app/main_menu_screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "app/main_window.h"

namespace brannoc::app {

namespace {

constexpr int kGiveUpMilliseconds = 60000;
// Time for the engine to draw the page once its text is in place; the engine tells nobody
// when it has drawn.
constexpr int kDrawMilliseconds = 1500;

void Finish(const QString& message, int exitCode) {
    QTextStream(exitCode == 0 ? stdout : stderr) << message << Qt::endl;
    QCoreApplication::exit(exitCode);
}

void SaveWindowPicture(MainWindow& window, const QString& file) {
    QPixmap picture;
    // The screen's grab of the window is tried first; with no screen, or a null result, the widget
    // renders itself instead.
    if (QScreen* screen = window.screen()) {
        picture = screen->grabWindow(window.winId());
    }
    if (picture.isNull()) {
        picture = window.grab();
    }
    if (picture.isNull() || !picture.save(file, "PNG")) {
        // Either failure (no picture, or a PNG that cannot be written) ends the run with exit code
        // 1.
        Finish(QStringLiteral("Could not save the screenshot to %1").arg(file), 1);
        return;
    }
    Finish(QStringLiteral("Screenshot of the demo's main menu saved to %1").arg(file), 0);
}

}  // namespace

void SaveMainMenuScreenshot(MainWindow& window, const QString& file) {
    enum class Step { StartPage, MainMenu, Done };
    auto step = std::make_shared<Step>(Step::StartPage);
    WebBrowser& browser = window.browser();

    QObject::connect(&browser, &WebBrowser::documentCompleted, &window, [&window, step] {
        if (*step == Step::StartPage) {
            *step = Step::MainMenu;
            window.RunCommand(QStringLiteral("mnuGoMain"));
        }
    });
    QObject::connect(
        &browser, &WebBrowser::pageWrittenBack, &window, [&window, step, file](const QUrl& url) {
            if (*step != Step::MainMenu || !url.path().endsWith(QStringLiteral("/mainmenu.cgi"))) {
                return;
            }
            *step = Step::Done;
            QTimer::singleShot(kDrawMilliseconds, &window,
                               [&window, file] { SaveWindowPicture(window, file); });
        });
    QTimer::singleShot(kGiveUpMilliseconds, &window, [step] {
        if (*step != Step::Done) {
            Finish(QStringLiteral("The main menu did not come; no screenshot taken"), 1);
        }
    });
}

}  // namespace brannoc::app
