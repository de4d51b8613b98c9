#include "app/data_folder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/qt_text.h"
#include "shell/start_page.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

std::string StartPageTemplate() {
    QFile file(QStringLiteral(":/brannoc/servers.htm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure(FailureCode::FileNotFound, "The bundled start page is missing");
    }
    return file.readAll().toStdString();
}

}  // namespace

QString DefaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::string PrepareDataFolder(const QString& folder, const std::string& gameDomain,
                              bool replaceStartPage) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        throw Failure(FailureCode::PathNotFound, "Path not found: the data folder " +
                                                     ToStdString(folder) + " can't be created");
    }
    const QString startPage = dir.filePath(QStringLiteral("servers.htm"));
    if (replaceStartPage || !QFile::exists(startPage)) {
        const std::string html = StartPageHtml(StartPageTemplate(), gameDomain);
        QSaveFile file(startPage);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(html.data(), static_cast<qint64>(html.size())) !=
                static_cast<qint64>(html.size()) ||
            !file.commit()) {
            throw Failure(FailureCode::PathFileAccess,
                          "Path/File access error: " + ToStdString(startPage));
        }
    }
    std::string path = ToStdString(dir.absolutePath());
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

void CopyDemoUnitFiles(const QString& fromFolder, const QString& dataFolder) {
    const QDir from(fromFolder);
    const QDir to(dataFolder);
    for (const QString& name :
         from.entryList({QStringLiteral("*Unit.txt")}, QDir::Files | QDir::Readable)) {
        QFile::remove(to.filePath(name));
        QFile::copy(from.filePath(name), to.filePath(name));
    }
}

}  // namespace brannoc::app
