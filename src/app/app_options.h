#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shell/session_state.h"

namespace brannoc::app {

struct AppOptions {
    QString dataFolder;  // empty: the default one
    std::optional<QString> gameDomain;
    std::optional<QString> supportAddress;
    std::optional<QString> companionSiteUrl;
    bool demo = false;
    QString demoDataFolder;  // empty: found beside the program
    QString screenshotFile;  // empty: run normally
    QString address;         // a page to open once started, as a browser opens one; empty: none
};

// Parses the command line; exits the process for --help, --version and unknown options.
AppOptions ParseAppOptions(const QStringList& arguments);

// The demo's unit files: the folder given, else "demo-data" beside the program (a build) or
// "../share/brannoc/demo-data" from it (an installation).
QString DemoDataFolder(const AppOptions& options);

// The settings of our own choosing: defaults, then the per-user settings of application
// "Quorvel" (section "Brannoc"), or those in settingsFolder when given (the demo's), then the
// command line.
brannoc::ProgramSettings LoadProgramSettings(const AppOptions& options,
                                             const QString& settingsFolder = {});

}  // namespace brannoc::app
