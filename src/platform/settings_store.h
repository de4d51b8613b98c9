#pragma once

#include <exception>
#include <optional>
#include <string>

namespace brannoc {

inline constexpr const char* kSettingsApplication = "Quorvel";

// Per-user settings by application, section and key. An empty value is stored, not deleted.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored value, or defaultValue when none is stored (or the store can't be read).
    // Never throws.
    virtual std::string Read(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& defaultValue = "") = 0;
    // Throws a Failure (Path/File access error) when the value could not be stored.
    virtual void Write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
};

// The protected per-user store for secrets (saved passwords). Values never appear in logs.
// Every operation throws a Failure (Path/File access error) when the store can't be reached
// (no Secret Service running, a locked keyring the user would not open); nothing is then read
// or stored.
class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // Returns false when nothing is stored under the key.
    virtual bool Read(const std::string& application, const std::string& section,
                      const std::string& key, std::string& value) = 0;
    // Replaces what is stored under the key.
    virtual void Write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
    // Removes what is stored under the key, the item and all; nothing stored is no failure.
    virtual void Remove(const std::string& application, const std::string& section,
                        const std::string& key) = 0;

    // Why nothing can be stored now (the failure's description), or nullopt when the store
    // can be reached. Looks up a key that is never saved, so it unlocks or asks nothing.
    std::optional<std::string> UnreachableReason() {
        std::string unused;
        try {
            Read("Brannoc", "Probe", "Reachable", unused);
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return std::nullopt;
    }
};

}  // namespace brannoc
