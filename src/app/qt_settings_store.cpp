/*
 * Reads and writes per-application INI settings through QSettings, opening the file anew on every
 * call, either in folder_ or in the user's scope. Slashes in section and key names are escaped so
 * that each stays a single level. Write flushes at once and throws a Failure when the file can't
 * be written.
 */
#include "app/qt_settings_store.h"

#include <QDir>
#include <QSettings>

#include "app/qt_text.h"
#include "text/failure.h"

namespace brannoc::app {

namespace {

QSettings OpenSettings(const QString& folder, const std::string& application) {
    const QString name = ToQString(application);
    // For example folder "/tmp/demo" and application "Quorvel" give "/tmp/demo/Quorvel.ini".
    if (!folder.isEmpty()) {
        return QSettings(QDir(folder).filePath(name + QStringLiteral(".ini")),
                         QSettings::IniFormat);
    }
    return QSettings(QSettings::IniFormat, QSettings::UserScope, name, name);
}

// A slash or backslash in a section or key would open a sub-group; it is kept as part of the
// name instead.
QString Name(const std::string& text) {
    // For example "a/b" becomes the key "a%2Fb", and "a\b" becomes "a%5Cb".
    return ToQString(text)
        .replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('\\'), QStringLiteral("%5C"));
}

}  // namespace

std::string QtSettingsStore::Read(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& defaultValue) {
    QSettings settings = OpenSettings(folder_, application);
    settings.beginGroup(Name(section));
    const QVariant value = settings.value(Name(key));
    // Only a missing key gives defaultValue; a key stored empty reads back empty.
    return value.isValid() ? ToStdString(value.toString()) : defaultValue;
}

void QtSettingsStore::Write(const std::string& application, const std::string& section,
                            const std::string& key, const std::string& value) {
    QSettings settings = OpenSettings(folder_, application);
    settings.beginGroup(Name(section));
    settings.setValue(Name(key), ToQString(value));
    settings.endGroup();
    // sync writes the file now, so that status reports whether the write succeeded.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw Failure(FailureCode::PathFileAccess,
                      "Path/File access error: " + ToStdString(settings.fileName()));
    }
}

}  // namespace brannoc::app
