#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <memory>

#include "app/app_options.h"
#include "app/data_folder.h"
#include "app/main_menu_screenshot.h"
#include "app/main_window.h"
#include "app/prog_scheme.h"
#include "app/qt_text.h"
#include "demo/demo_game.h"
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
    try {
        QString folder = options.dataFolder.isEmpty() ? DefaultDataFolder() : options.dataFolder;
        if (options.demo) {
            demoGame.Start();
            settings.GameDomain = demoGame.GameDomain();
            if (options.dataFolder.isEmpty()) {
                folder = QDir(folder).filePath(QStringLiteral("demo"));
            }
            dataFolder = PrepareDataFolder(folder, settings.GameDomain, true);
            CopyDemoUnitFiles(DemoDataFolder(options), folder);
        } else {
            dataFolder = PrepareDataFolder(folder, settings.GameDomain, false);
        }
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Brannoc"),
                              ToQString(DescribeCurrentException().description));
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
