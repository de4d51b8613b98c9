// The end of a run that the desktop or a terminal asks for: a logout or shutdown (SIGTERM), a
// terminal that went away (SIGHUP) or Ctrl+C (SIGINT) ends the window as its close button
// does, so the mage being played keeps its history.
#include <gtest/gtest.h>

#include <signal.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "demo/demo_game.h"

namespace {

// An unreadable or missing file reads as an empty string, so a missing History.txt counts the same
// as an empty one.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Copies only the *Unit.txt files and returns false at the first copy that fails. QFile::copy also
// fails when the target already exists.
bool CopyDemoUnitFiles(const QString& folder) {
    const QDir demoData(QStringLiteral(BRANNOC_DEMO_DATA_DIR));
    for (const QString& name : demoData.entryList({QStringLiteral("*Unit.txt")}, QDir::Files)) {
        if (!QFile::copy(demoData.filePath(name), QDir(folder).filePath(name))) {
            return false;
        }
    }
    return true;
}

struct EndSignalCase {
    int signalNumber;
    const char* name;
};

class EndOfRunTest : public testing::TestWithParam<EndSignalCase> {};

TEST_P(EndOfRunTest, TheMageBeingPlayedKeepsItsHistory) {
    brannoc::demo::DemoGame game;
    // Start returns the port that goes into the start address below.
    const int port = game.Start();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(CopyDemoUnitFiles(data));
    // HOME and XDG_CONFIG_HOME point the program's settings into the temporary folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));

    const QString domain = QString::fromStdString(game.GameDomain());
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(BRANNOC_APP_PATH),
                 {QStringLiteral("--data-dir"), data, QStringLiteral("--game-domain"), domain,
                  QStringLiteral("http://guild.localhost:%1/cgi-bin/mainmenu.cgi").arg(port)});
    ASSERT_TRUE(window.waitForStarted());

    // The mage is played once its main menu has been copied into its records.
    const QString mage = data + QStringLiteral("/MageRecords/guild/Dornwick(#347)/");
    QElapsedTimer waited;
    waited.start();
    // Polls in 100 ms waits for up to 90 s, and stops early if the program exits.
    while (!QFile::exists(mage + QStringLiteral("EveryPage/mainmenu.cgi.htm")) &&
           waited.elapsed() < 90'000 && window.state() == QProcess::Running) {
        window.waitForFinished(100);
    }
    ASSERT_TRUE(QFile::exists(mage + QStringLiteral("EveryPage/mainmenu.cgi.htm")))
        << "the main menu was never handled";
    // Before the signal the mage has no history line yet.
    EXPECT_EQ(ReadAll(mage + QStringLiteral("History.txt")), QString());

    ::kill(static_cast<pid_t>(window.processId()), GetParam().signalNumber);
    // A program still running after 30 s is killed, so it is not left behind, and the assertion
    // then fails.
    const bool ended = window.waitForFinished(30'000);
    if (!ended) {
        window.kill();
        window.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the window did not end on " << GetParam().name;
    // NormalExit means the program exited by itself after the signal rather than being ended by
    // it.
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << GetParam().name;
    const QString history = ReadAll(mage + QStringLiteral("History.txt"));
    // Ending the run must write exactly one CRLF-terminated line to History.txt.
    EXPECT_EQ(history.count(QStringLiteral("\r\n")), 1) << history.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOfRunTest,
                         testing::Values(EndSignalCase{SIGTERM, "SIGTERM"},
                                         EndSignalCase{SIGHUP, "SIGHUP"},
                                         EndSignalCase{SIGINT, "SIGINT"}),
                         [](const testing::TestParamInfo<EndSignalCase>& signal) {
                             // Each case is named after its signal, e.g.
                             // Signals/EndOfRunTest.TheMageBeingPlayedKeepsItsHistory/SIGTERM.
                             return std::string(signal.param.name);
                         });

}  // namespace
