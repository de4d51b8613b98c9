#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWebEngineProfile>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "app/app_options.h"
#include "app/data_folder.h"
#include "app/end_signals.h"
#include "app/front_call.h"
#include "app/main_menu_screenshot.h"
#include "app/main_window.h"
#include "app/prog_scheme.h"
#include "app/qt_text.h"
#include "app/served_folder.h"
#include "brannoc/version.h"
#include "demo/demo_game.h"
#include "files/error_log.h"
#include "files/folder_lock.h"
#include "system/system_clock.h"
#include "text/failure.h"

using namespace brannoc;
using namespace brannoc::app;

namespace {

void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Brannoc"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kBrannocVersion));
}

// --help and --version answer without a display, so they are told before the window's
// application exists; the parser exits the process for them.
void AnswerHelpAndVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" ||
            arg == "-v") {
            const QCoreApplication probe(argc, argv);
            NameApplication();
            ParseAppOptions(QCoreApplication::arguments());
        }
    }
}

// Chromium's sandbox can't run as root: without it turned off the engine ends the process
// with no word. Turned off here, and said so, rather than leaving the user to find out.
void AllowRunningAsRoot() {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs(
            "brannoc: running as root, so the browser engine's sandbox is off "
            "(QTWEBENGINE_DISABLE_SANDBOX=1)\n",
            stderr);
    }
}

// The folder is held by another run: its window comes to the front, or brannoc-cli holds it.
int SayFolderInUse(const QString& folder) {
    if (FrontCall::AskRunningWindow(folder)) {
        std::fprintf(stderr,
                     "brannoc: the data folder %s is in use by the Brannoc window that "
                     "was brought to the front\n",
                     qUtf8Printable(QDir::toNativeSeparators(folder)));
        return 3;
    }
    // Held by brannoc-cli, which has no window to show, or by a window that can't be called.
    std::fprintf(stderr, "brannoc: the data folder %s is in use, and no Brannoc window answered\n",
                 qUtf8Printable(QDir::toNativeSeparators(folder)));
    QMessageBox::information(
        nullptr, QStringLiteral("Brannoc"),
        QStringLiteral("Brannoc is already running with the data folder %1.\n\n"
                       "Use the window that is open, or close it and start again.")
            .arg(QDir::toNativeSeparators(folder)));
    return 3;
}

// The failure that kept the data folder from being prepared, in a box and on the terminal.
int SayFolderUnusable(const QString& folder) {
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
    // Said on the terminal too, for a start from a script or a launcher's log.
    std::fprintf(stderr, "brannoc: %s\n", qUtf8Printable(QString(text).replace('\n', ' ')));
    QMessageBox::critical(nullptr, QStringLiteral("Brannoc"), text);
    return 1;
}

// The demo on a port of its own when that is free, so that the reports it stored, which link
// its style sheet by address, stay styled in the next run; else on any free port.
void StartDemoGame(demo::DemoGame& demoGame) {
    constexpr int kDemoPort = 47613;
    try {
        demoGame.Start(kDemoPort);
    } catch (const std::exception&) {
        demoGame.Start();
    }
}

// The data folder of this run, held for it while the run lasts: one window per data folder,
// since two would write the same records twice.
struct HeldDataFolder {
    std::string path;  // ending with "/"
    std::optional<FolderLock> lock;
    std::optional<FrontCall> frontCall;
};

// Takes the data folder (the demo's own for the demo, which starts its game first) and
// prepares it; the exit code when it is in use or can't be written.
std::optional<int> TakeDataFolder(const AppOptions& options, ProgramSettings& settings,
                                  demo::DemoGame& demoGame, HeldDataFolder& held) {
    QString folder = options.dataFolder.isEmpty() ? DefaultDataFolder() : options.dataFolder;
    try {
        if (options.demo) {
            StartDemoGame(demoGame);
            settings.GameDomain = demoGame.GameDomain();
            if (options.dataFolder.isEmpty()) {
                folder = QDir(folder).filePath(QStringLiteral("demo"));
            }
        }
        QDir().mkpath(folder);
        held.lock.emplace(QDir(folder).absolutePath().toStdString());
        if (!held.lock->Held()) {
            return SayFolderInUse(folder);
        }
        held.frontCall.emplace(folder);
        if (!held.frontCall->problem().isEmpty()) {
            // The records folder's error log, where the player looks when something is amiss.
            AppendErrorEntry(ErrorStamp(SystemClock()) + " FrontCall " +
                                 held.frontCall->problem().toStdString() + "\r\n",
                             QDir(folder).filePath(QStringLiteral("MageRecords/")).toStdString());
        }
        if (options.demo) {
            held.path = PrepareDataFolder(folder, settings.GameDomain, true);
            CopyDemoUnitFiles(DemoDataFolder(options), folder);
            // The demo never reads or writes the player's settings: it has its own.
            settings = LoadProgramSettings(options, ToQString(held.path));
            settings.GameDomain = demoGame.GameDomain();
        } else {
            held.path = PrepareDataFolder(folder, settings.GameDomain, false);
        }
    } catch (...) {
        // Whatever kept the folder from being prepared ends the start with its reason.
        return SayFolderUnusable(folder);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    AnswerHelpAndVersion(argc, argv);
    AllowRunningAsRoot();
    // Before anything of the browser engine exists.
    RegisterProgScheme();
    RegisterServedScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication application(argc, argv);
    NameApplication();
    // The launcher's name, by which the desktop finds its icon for the window.
    QApplication::setDesktopFileName(QString::fromLatin1(brannoc::kDesktopId));

    const AppOptions options = ParseAppOptions(QApplication::arguments());
    ProgramSettings settings = LoadProgramSettings(options);

    ProgSchemeHandler progScheme;
    demo::DemoGame demoGame;
    HeldDataFolder dataFolder;
    if (const std::optional<int> exitCode =
            TakeDataFolder(options, settings, demoGame, dataFolder)) {
        return *exitCode;
    }

    // The demo's logins are for this run only; the game's are kept like any browser's.
    const auto profile = options.demo
                             ? std::make_unique<QWebEngineProfile>()
                             : std::make_unique<QWebEngineProfile>(QStringLiteral("Brannoc"));
    InstallProgScheme(*profile, progScheme);

    MainWindow window(*profile, std::move(settings), dataFolder.path);
    if (options.demo) {
        window.UseSettingsFolder(ToQString(dataFolder.path));
    }
    if (!options.screenshotFile.isEmpty()) {
        SaveMainMenuScreenshot(window, options.screenshotFile);
    }
    QObject::connect(&*dataFolder.frontCall, &FrontCall::frontWanted, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.raise();
        window.activateWindow();
    });
    // A logout, a shutdown or a closed terminal ends the run as the close button would.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endWanted, &window,
                     [&window] { window.CloseWithoutQuestions(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.CloseWithoutQuestions(); });
    window.StartUp();
    window.show();
    if (!options.address.isEmpty()) {
        try {
            window.browser().Navigate(ToStdString(options.address));
        } catch (...) {
            std::fprintf(stderr, "brannoc: %s\n", DescribeCurrentException().description.c_str());
        }
    }
    return QApplication::exec();
}
