// The window's program as a user starts it: --version, --help, a start as root without the
// browser engine's sandbox variable, and a desktop that scales its windows.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>

#include "app/front_call.h"
#include "brannoc/version.h"
#include "files/folder_lock.h"

namespace {

// Outcome of one run. exitCode stays -1, with empty out and err, when the run timed out or did not
// end normally.
struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the built program with these arguments and this environment and waits for it. After two
// minutes it kills the program and returns the default Finished, so a hung start fails at the
// test's exit-code check instead of blocking the suite.
Finished RunBrannoc(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRANNOC_APP_PATH), arguments);
    Finished finished;
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // A crash is not a NormalExit, so it gives -1 and can never pass as exit code 0.
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both channels are read only after the program has ended, so the whole output is there.
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

// No display: the answers must not need one.
QProcessEnvironment WithoutDisplay() {
    // QT_QPA_PLATFORM is removed as well, so a platform chosen for the test run does not hand the
    // program a display either.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// Both spellings must print "Brannoc " followed by the build's version string and exit with 0.
TEST(CommandLineTest, VersionIsTheBuildsAndNeedsNoDisplay) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Finished run = RunBrannoc({option}, WithoutDisplay());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // trimmed() drops the line end that follows the version.
        EXPECT_EQ(run.out.trimmed(),
                  QStringLiteral("Brannoc ") + QString::fromUtf8(brannoc::kBrannocVersion));
    }
}

TEST(CommandLineTest, HelpListsEveryOption) {
    const Finished run = RunBrannoc({QStringLiteral("--help")}, WithoutDisplay());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // This is a substring check, so an option whose name starts another's, such as --demo in
    // --demo-data, is also found in the longer one.
    for (const char* option :
         {"--help", "--version", "--data-dir", "--game-domain", "--support-address",
          "--companion-site", "--demo", "--demo-data", "--screenshot"}) {
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option;
    }
}

TEST(CommandLineTest, AStartAsRootTurnsTheSandboxOffAndSaysSo) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only a start as root needs the sandbox off";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the sandbox variable removed, the program has to notice the root start on its own. The
    // GPU is also turned off for the browser engine.
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--disable-gpu"));
    // HOME and both XDG folders point into the temporary folder, so the run writes nothing into
    // the real user's settings or data.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QString picture = home.filePath(QStringLiteral("window.png"));
    // The run has to end on its own after writing the picture for exit code 0 to come back;
    // otherwise RunBrannoc's time limit gives -1.
    const Finished run =
        RunBrannoc({QStringLiteral("--demo"), QStringLiteral("--demo-data"),
                    QStringLiteral(BRANNOC_DEMO_DATA_DIR), QStringLiteral("--screenshot"), picture},
                   environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")))
        << run.err.toStdString();
    // QFileInfo reports size 0 for a missing file, so this checks both that the picture was
    // written and that it is not empty.
    EXPECT_TRUE(QFileInfo(picture).size() > 0) << run.err.toStdString();
}

// A second start on a data folder in use opens no window of its own: the first one comes to the
// front, and the second says so and ends with exit code 3.
TEST(CommandLineTest, ASecondStartOnTheSameFolderBringsTheFirstWindowForward) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // Both starts get the same arguments, so the second one names the same data folder.
    const QStringList arguments{QStringLiteral("--demo"), QStringLiteral("--demo-data"),
                                QStringLiteral(BRANNOC_DEMO_DATA_DIR), QStringLiteral("--data-dir"),
                                data};

    // Started directly rather than through RunBrannoc, because this window has to keep running
    // while the second start runs.
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(BRANNOC_APP_PATH), arguments);
    ASSERT_TRUE(first.waitForStarted());
    // The first window listens once it holds the folder.
    QElapsedTimer waited;
    waited.start();
    bool listening = false;
    // Probes the local socket about every 200 ms for up to a minute, and gives up early if the
    // first program ends.
    while (!listening && waited.elapsed() < 60'000 && first.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(brannoc::app::FrontCall::ServerName(data));
        listening = probe.waitForConnected(200);
        if (!listening) {
            // Waiting for the process to finish also serves as the pause between probes, and it
            // notices an early exit, which the state check then acts on.
            first.waitForFinished(200);
        }
    }
    ASSERT_TRUE(listening) << first.readAllStandardError().toStdString();

    // RunBrannoc blocks until the second start has ended.
    const Finished second = RunBrannoc(arguments, environment);
    EXPECT_EQ(second.exitCode, 3) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("was brought to the front")))
        << second.err.toStdString();
    // Being called to the front must not end the first window.
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first window is asked to end, and is killed if it still runs after 10 seconds.
    first.terminate();
    if (!first.waitForFinished(10'000)) {
        first.kill();
        first.waitForFinished();
    }
}

// A data folder that can't be written stops the start with the folder, the reason and the way
// out, in the box and on the terminal; the box waits for the player, so the run is ended here.
TEST(CommandLineTest, AnUnwritableDataFolderIsNamedWithTheReasonAndTheWayOut) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A file where the folder's parent should be: no folder can be made there, even by root.
    const QString blocker = home.filePath(QStringLiteral("blocker"));
    // Opening the file for writing creates it empty; only its presence matters.
    QFile(blocker).open(QIODevice::WriteOnly);
    // The path runs through a regular file, so making the folder fails with ENOTDIR, whose system
    // text is "Not a directory".
    const QString data = blocker + QStringLiteral("/data");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRANNOC_APP_PATH),
                  {QStringLiteral("--data-dir"), data, QStringLiteral("--game-domain"),
                   QStringLiteral("example.test")});
    ASSERT_TRUE(process.waitForStarted());
    QString err;
    QElapsedTimer waited;
    waited.start();
    // "FOLDER" is part of the last line checked below, so reading stops once all expected text has
    // arrived, or after a minute.
    while (!err.contains(QStringLiteral("FOLDER")) && waited.elapsed() < 60'000) {
        process.waitForReadyRead(500);
        err += QString::fromUtf8(process.readAllStandardError());
    }
    process.kill();
    process.waitForFinished();

    // The folder must be named exactly as given, right after the message.
    EXPECT_TRUE(err.contains(QStringLiteral("Brannoc can't write to its data folder ") + data))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Not a directory"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("brannoc --data-dir FOLDER"))) << err.toStdString();
}

// The same program, with everything it writes kept in home.
QProcessEnvironment InHome(const QTemporaryDir& home) {
    // Same as the root test's environment, except that the sandbox variable is left as the test
    // run has it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--disable-gpu"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return environment;
}

TEST(CommandLineTest, TheWindowFollowsTheDesktopsScaleFactor) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = InHome(home);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.25"));
    const QString picture = home.filePath(QStringLiteral("window.png"));
    const Finished run =
        RunBrannoc({QStringLiteral("--demo"), QStringLiteral("--demo-data"),
                    QStringLiteral(BRANNOC_DEMO_DATA_DIR), QStringLiteral("--screenshot"), picture},
                   environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The default size, 820 x 648 device-independent pixels, drawn with 1.25 screen pixels
    // to each.
    const QImage image(picture);
    // Worked numbers: 820 × 1.25 = 1025 and 648 × 1.25 = 810. The tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(image.width(), 1025, 2);
    EXPECT_NEAR(image.height(), 810, 2);
}

// A process of another user ("nobody") that holds the socket's name and answers every call
// the way a window would.
class Squatter {
  public:
    // Forks a child that binds the path as another user. The parent blocks until the child writes
    // one byte through a pipe after listen(), so ready() is true only once the socket takes
    // connections. If pipe() fails, pid_ stays -1 and ready() is false.
    explicit Squatter(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        int ready[2] = {-1, -1};
        if (pipe(ready) != 0) {
            return;
        }
        pid_ = fork();
        // The child never comes back from Squat.
        if (pid_ == 0) {
            close(ready[0]);
            Squat(name, ready[1]);
        }
        // The parent closes its write end so that a child dying before it writes gives end of file
        // on the read, making ready() false instead of blocking forever. If fork failed, the
        // short-circuit skips the read.
        close(ready[1]);
        char answer = 0;
        ready_ = pid_ > 0 && read(ready[0], &answer, 1) == 1;
        close(ready[0]);
    }
    ~Squatter() {
        // SIGKILL then waitpid, so the child never outlives the test and is reaped.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Copies are deleted so that two objects can never kill and reap the same child.
    Squatter(const Squatter&) = delete;
    Squatter& operator=(const Squatter&) = delete;
    bool ready() const { return ready_; }

  private:
    // In the child: only system calls from here on.
    [[noreturn]] static void Squat(const QByteArray& name, int ready) {
        constexpr id_t kNobody = 65534;
        // Groups are dropped first, then the gid, then the uid, because after the uid is dropped
        // the process could no longer change the others. Exiting closes the pipe without a byte,
        // so the parent sees ready() false.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(1);
        }
        // The result is not checked on its own; a failed socket() shows up as a failed bind().
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and at most sun_path's size minus one bytes are copied, so the
        // path stays NUL-terminated; a longer name is cut.
        std::memcpy(address.sun_path, name.constData(),
                    std::min(sizeof address.sun_path - 1, static_cast<std::size_t>(name.size())));
        if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listening, 8) != 0 || write(ready, "r", 1) != 1) {
            _exit(2);
        }
        close(ready);
        // Serves until killed: it reads up to 16 bytes of whatever is asked and answers "done\n"
        // to every connection.
        for (;;) {
            const int call = accept(listening, nullptr, nullptr);
            if (call >= 0) {
                char asked[16];
                (void)!read(call, asked, sizeof asked);
                (void)!write(call, "done\n", 5);
                close(call);
            }
        }
    }

    // -1 means there is no child to kill.
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Another user who may make names where the socket lives (a runtime folder open to everyone,
// which is not used, and a shared data folder) binds the name first: a second start does not
// believe it, and a first start takes the name over and is found.
TEST(CommandLineTest, ASocketOfAnotherUserIsNeitherTrustedNorKept) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can start a process of another user";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("data"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(runtime));
    // The home folder is 0755 so the other user can reach the data folder, which is 0777 so that
    // user may bind there. The runtime folder is world-writable with the sticky bit.
    ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(data).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 01777), 0);
    // Puts back the test process's own XDG_RUNTIME_DIR when the test ends, so later tests in this
    // process see their old value.
    const struct RuntimeFolder {
        QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", before); }
    } restored;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString name = brannoc::app::FrontCall::ServerName(data);
    // The socket lives in the canonical data folder, not in the runtime folder set just above.
    EXPECT_EQ(name, QDir(data).canonicalPath() + QStringLiteral("/brannoc.socket"));

    const Squatter squatter(name);
    ASSERT_TRUE(squatter.ready());
    // The squatter answers every call, yet its socket belongs to another user, so the answer must
    // not count as a running window.
    EXPECT_FALSE(brannoc::app::FrontCall::AskRunningWindow(data));

    QProcessEnvironment environment = InHome(home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    {
        // The folder is held (as brannoc-cli would): the second start shows its box.
        const brannoc::FolderLock held(data.toStdString());
        ASSERT_TRUE(held.Held());
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(BRANNOC_APP_PATH),
                     {QStringLiteral("--data-dir"), data, QStringLiteral("--game-domain"),
                      QStringLiteral("example.test")});
        ASSERT_TRUE(second.waitForStarted());
        QString err;
        QElapsedTimer waited;
        waited.start();
        // Stops at the expected message, at the program's end, or after a minute.
        while (!err.contains(QStringLiteral("no Brannoc window answered")) &&
               second.state() == QProcess::Running && waited.elapsed() < 60'000) {
            second.waitForReadyRead(500);
            err += QString::fromUtf8(second.readAllStandardError());
        }
        second.kill();
        second.waitForFinished();
        EXPECT_TRUE(err.contains(QStringLiteral("no Brannoc window answered")))
            << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("brought to the front"))) << err.toStdString();
    }

    // A start of our own takes the name over, and the next one finds it.
    QProcess first;
    first.setProcessEnvironment(environment);
    // The squatter is still bound to the name here; it is only killed when the test ends.
    first.start(QStringLiteral(BRANNOC_APP_PATH),
                {QStringLiteral("--demo"), QStringLiteral("--demo-data"),
                 QStringLiteral(BRANNOC_DEMO_DATA_DIR), QStringLiteral("--data-dir"), data});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    // Asks about every 200 ms for up to a minute, and stops early if the program ends.
    while (!answered && waited.elapsed() < 60'000 && first.state() == QProcess::Running) {
        answered = brannoc::app::FrontCall::AskRunningWindow(data);
        if (!answered) {
            first.waitForFinished(200);
        }
    }
    EXPECT_TRUE(answered) << first.readAllStandardError().toStdString();
    first.terminate();
    if (!first.waitForFinished(10'000)) {
        first.kill();
        first.waitForFinished();
    }
}

}  // namespace
