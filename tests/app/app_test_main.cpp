// The end-to-end tests drive the real window and browser; they need a display (run them under
// xvfb-run) and, as root, Chromium's sandbox switched off in the environment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <cstdio>

#include "app/prog_scheme.h"
#include "app/served_folder.h"
#include "app_test_support.h"

namespace {

// A Qt warning in a test is a fault of the test or of the program.
void FailOnWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        ADD_FAILURE() << "Qt " << (context.category ? context.category : "") << ": "
                      << text.constData();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);

    // Everything a test writes stays in a temporary folder.
    QTemporaryDir home;
    brannoc::app::testing::UseAsHome(home);

    brannoc::app::RegisterProgScheme();
    brannoc::app::RegisterServedScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brannoc"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/config");
    qInstallMessageHandler(FailOnWarnings);

    brannoc::app::ProgSchemeHandler progScheme;
    int result = 0;
    {
        QWebEngineProfile profile;
        brannoc::app::InstallProgScheme(profile, progScheme);
        brannoc::app::testing::SetTestProfile(&profile);
        result = RUN_ALL_TESTS();
        brannoc::app::testing::SetTestProfile(nullptr);
    }
    return result;
}
