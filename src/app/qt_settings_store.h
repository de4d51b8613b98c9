#pragma once

#include <QString>

#include "platform/settings_store.h"

namespace brannoc::app {

// Per-user settings in an INI file per application ("Quorvel" gives Quorvel/Quorvel.ini in the
// user's configuration folder). Sections are INI groups; the empty section is the file's
// top level.
class QtSettingsStore : public brannoc::SettingsStore {
  public:
    // Keeps the INI files in folder instead (the demo's own settings); empty: the user's.
    void UseFolder(const QString& folder) { folder_ = folder; }

    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& defaultValue) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

  private:
    QString folder_;
};

}  // namespace brannoc::app
