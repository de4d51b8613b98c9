/*
 * Sets up the per-user data folder. It creates the folder, writes the start page from the bundled
 * template and the stamp file beside it when PlanStartPage says so, and returns the path with a
 * trailing slash. Files are read whole through QFile and written whole through QSaveFile, so a
 * failed write leaves the old file in place. Also copies the demo's unit files into the folder,
 * replacing any of the same name.
 */
#include "app/data_folder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/qt_text.h"
#include "shell/start_page.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

// The template comes from the program's Qt resources; without it no start page can be planned, so
// its absence is a Failure.
std::string StartPageTemplate() {
    QFile file(QStringLiteral(":/brannoc/servers.htm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Failure(FailureCode::FileNotFound, "The bundled start page is missing");
    }
    return file.readAll().toStdString();
}

// The file's bytes, or nullopt when there is no file to read.
std::optional<std::string> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll().toStdString();
}

void WriteWholeFile(const QString& path, const std::string& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        throw Failure(FailureCode::PathFileAccess, "Path/File access error: " + ToStdString(path) +
                                                       " (" + ToStdString(file.errorString()) +
                                                       ")");
    }
}

}  // namespace

QString DefaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::string PrepareDataFolder(const QString& folder, const std::string& gameDomain,
                              bool replaceStartPage) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        // Qt gives no reason; the system's says whether a file is in the way or the parent
        // folder is read-only.
        std::error_code reason;
        // Only its error code is used: the Failure is thrown whether or not the code is set.
        std::filesystem::create_directories(std::filesystem::path(ToStdString(folder)), reason);
        throw Failure(FailureCode::PathNotFound, "Path not found: the data folder " +
                                                     ToStdString(folder) + " can't be created" +
                                                     (reason ? " (" + reason.message() + ")" : ""));
    }
    const QString startPage = dir.filePath(QStringLiteral("servers.htm"));
    const QString stampFile = dir.filePath(QStringLiteral("StartPageStamp.txt"));
    // With replaceStartPage the page on disk is passed as absent, so the plan treats the folder as
    // having none; a missing stamp reads as an empty string.
    const StartPagePlan plan = PlanStartPage(
        StartPageTemplate(), gameDomain, replaceStartPage ? std::nullopt : ReadWholeFile(startPage),
        ReadWholeFile(stampFile).value_or(""));
    if (plan.writePage) {
        WriteWholeFile(startPage, plan.html);
    }
    if (plan.keepStamp) {
        WriteWholeFile(stampFile, plan.stamp);
    }
    std::string path = ToStdString(dir.absolutePath());
    // For example, /data/Brannoc becomes /data/Brannoc/, while a path already ending in a slash is
    // left as it is.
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
        // QFile::copy does not overwrite an existing file, so any file of that name is removed
        // first.
        QFile::remove(to.filePath(name));
        QFile::copy(from.filePath(name), to.filePath(name));
    }
}

}  // namespace brannoc::app
