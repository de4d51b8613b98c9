/*
 * Turns the command line into AppOptions and applies them. ParseAppOptions reads the options and
 * at most one address, leaving the three optional overrides unset when they are absent.
 * LoadProgramSettings then reads the stored settings from a given folder and lets each override
 * that was set replace its stored value. DemoDataFolder picks the demo's unit-file folder, either
 * from the options or from beside the program.
 */
#include "app/app_options.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include <QCommandLineParser>

#include "app/qt_settings_store.h"
#include "app/qt_text.h"

namespace brannoc::app {

namespace {

// An absent option gives nullopt, while an option given with an empty value gives an empty string,
// so a caller can tell "not given" from "given as empty".
std::optional<QString> ValueOf(const QCommandLineParser& parser, const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    return parser.value(option);
}

}  // namespace

AppOptions ParseAppOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Brannoc, a companion browser for the game of Quorvel."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Data folder with servers.htm, the unit files and MageRecords."),
        QStringLiteral("DIR"));
    const QCommandLineOption gameDomain(QStringLiteral("game-domain"),
                                        QStringLiteral("The game's domain."),
                                        QStringLiteral("DOMAIN"));
    const QCommandLineOption supportAddress(
        QStringLiteral("support-address"),
        QStringLiteral("The contact address named in error messages."), QStringLiteral("ADDRESS"));
    const QCommandLineOption companionSite(
        QStringLiteral("companion-site"),
        QStringLiteral("The companion web tool of \"Varnex (new window)\"."),
        QStringLiteral("URL"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Play the built-in demo game on a local port, with a data folder of "
                       "its own."));
    const QCommandLineOption demoData(
        QStringLiteral("demo-data"),
        QStringLiteral("Folder of the demo's unit files (default: beside the program)."),
        QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Open the main menu as F1 would, save a picture of the window and exit."),
        QStringLiteral("FILE"));
    parser.addOptions(
        {dataDir, gameDomain, supportAddress, companionSite, demo, demoData, screenshot});
    parser.addPositionalArgument(QStringLiteral("address"),
                                 QStringLiteral("A page to open once Brannoc has started."),
                                 QStringLiteral("[ADDRESS]"));
    // process handles --help, --version and bad options itself, printing and exiting before any
    // option is read below.
    parser.process(arguments);
    // A second address is refused with exit status 1 rather than ignored.
    if (parser.positionalArguments().size() > 1) {
        std::fputs("brannoc: one address at a time, please\n", stderr);
        std::exit(1);
    }

    AppOptions options;
    // These three take plain values, an empty string when not given, unlike the optional
    // overrides.
    options.dataFolder = parser.value(dataDir);
    options.gameDomain = ValueOf(parser, gameDomain);
    options.supportAddress = ValueOf(parser, supportAddress);
    options.companionSiteUrl = ValueOf(parser, companionSite);
    options.demo = parser.isSet(demo);
    options.demoDataFolder = parser.value(demoData);
    options.screenshotFile = parser.value(screenshot);
    // value(0) gives an empty string when no address was given.
    options.address = parser.positionalArguments().value(0);
    return options;
}

// An explicit folder wins. Otherwise the first of the two relative paths that exists is used, and
// when neither exists, the path beside the program is returned even though it is missing.
QString DemoDataFolder(const AppOptions& options) {
    if (!options.demoDataFolder.isEmpty()) {
        return options.demoDataFolder;
    }
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& relative :
         {QStringLiteral("demo-data"), QStringLiteral("../share/brannoc/demo-data")}) {
        if (programDir.exists(relative)) {
            return programDir.absoluteFilePath(relative);
        }
    }
    return programDir.absoluteFilePath(QStringLiteral("demo-data"));
}

// Stored settings are read first and command-line values are written after them, so a given option
// always beats the stored one; reversing the order would let stored values win.
ProgramSettings LoadProgramSettings(const AppOptions& options, const QString& settingsFolder) {
    ProgramSettings settings;
    QtSettingsStore store;
    store.UseFolder(settingsFolder);
    ReadProgramSettings(store, settings);
    if (options.gameDomain) {
        settings.GameDomain = ToStdString(*options.gameDomain);
    }
    if (options.supportAddress) {
        settings.SupportAddress = ToStdString(*options.supportAddress);
    }
    if (options.companionSiteUrl) {
        settings.CompanionSiteUrl = ToStdString(*options.companionSiteUrl);
    }
    return settings;
}

}  // namespace brannoc::app
