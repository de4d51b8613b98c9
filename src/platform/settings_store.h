#pragma once

#include <string>

namespace brannoc {

inline constexpr const char* kSettingsApplication = "Quorvel";

// Per-user settings by application, section and key. An empty value is stored, not deleted.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::string Read(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void Write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
};

// The protected per-user store for secrets (saved passwords). Values never appear in logs.
class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // Returns false when nothing is stored under the key.
    virtual bool Read(const std::string& application, const std::string& section,
                      const std::string& key, std::string& value) = 0;
    virtual void Write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
};

}  // namespace brannoc
