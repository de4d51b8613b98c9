#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <memory>
#include <optional>

#include "app/app_options.h"
#include "app/data_folder.h"
#include "app/main_menu_screenshot.h"
#include "app/main_window.h"
#include "app/prog_scheme.h"
#include "app/qt_text.h"
#include "demo/demo_game.h"
#include "files/folder_lock.h"
#include "text/failure.h"

using namespace brannoc;
using namespace brannoc::app;

int main(int argc, char* argv[]) {
    // Before anything of the browser engine exists.
    RegisterProgScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brannoc"));
    QApplication::setApplicationVersion(QStringLiteral("0.8.3"));
    QApplication::setDesktopFileName(QStringLiteral("brannoc"));

    const AppOptions options = ParseAppOptions(QApplication::arguments());
    ProgramSettings settings = LoadProgramSettings(options);

    ProgSchemeHandler progScheme;
    demo::DemoGame demoGame;
    std::string dataFolder;
    QString folder = options.dataFolder.isEmpty() ? DefaultDataFolder() : options.dataFolder;
    // One window per data folder: two would write the same records twice.
    std::optional<FolderLock> lock;
    try {
        if (options.demo) {
            demoGame.Start();
            settings.GameDomain = demoGame.GameDomain();
            if (options.dataFolder.isEmpty()) {
                folder = QDir(folder).filePath(QStringLiteral("demo"));
            }
        }
        QDir().mkpath(folder);
        lock.emplace(QDir(folder).absolutePath().toStdString());
        if (!lock->Held()) {
            QMessageBox::information(
                nullptr, QStringLiteral("Brannoc"),
                QStringLiteral("Brannoc is already running with the data folder %1.\n\n"
                               "Use the window that is open, or close it and start again.")
                    .arg(QDir::toNativeSeparators(folder)));
            return 3;
        }
        if (options.demo) {
            dataFolder = PrepareDataFolder(folder, settings.GameDomain, true);
            CopyDemoUnitFiles(DemoDataFolder(options), folder);
        } else {
            dataFolder = PrepareDataFolder(folder, settings.GameDomain, false);
        }
    } catch (...) {
        const FailureInfo failure = DescribeCurrentException();
        QString text = ToQString(failure.description);
        if (failure.number == static_cast<int>(FailureCode::PathFileAccess) ||
            failure.number == static_cast<int>(FailureCode::PathNotFound)) {
            // The folder, the reason, and the way out, not only the file that failed.
            text = QStringLiteral(
                       "Brannoc can't write to its data folder %1.\n\n%2\n\n"
                       "Make the folder writable (or free some space on its disk), "
                       "or start Brannoc with another folder: brannoc --data-dir "
                       "FOLDER")
                       .arg(QDir::toNativeSeparators(folder), text);
        }
        QMessageBox::critical(nullptr, QStringLiteral("Brannoc"), text);
        return 1;
    }

    // The demo's logins are for this run only; the game's are kept like any browser's.
    const auto profile = options.demo
                             ? std::make_unique<QWebEngineProfile>()
                             : std::make_unique<QWebEngineProfile>(QStringLiteral("Brannoc"));
    InstallProgScheme(*profile, progScheme);

    MainWindow window(*profile, std::move(settings), dataFolder);
    if (!options.screenshotFile.isEmpty()) {
        SaveMainMenuScreenshot(window, options.screenshotFile);
    }
    window.StartUp();
    window.show();
    return QApplication::exec();
}
