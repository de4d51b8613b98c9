/*
 * Declares the two in-memory stores and the secret store that fails on every call. Both memory
 * stores expose their map, so code can seed and inspect values directly. Each map is ordered by
 * application, then section, then key.
 */
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/settings_store.h"

namespace brannoc {

// Settings and secrets kept in memory only.
class MemorySettings : public SettingsStore {
  public:
    // Returns defaultValue when the triple was never written.
    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& defaultValue) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

    // Public so tests can seed or inspect settings; keys are compared exactly, including letter
    // case.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

class MemorySecretStore : public SecretStore {
  public:
    // Returns whether the triple was found, and fills value only in that case.
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
    // Removing a triple that is not there does nothing.
    void Remove(const std::string& application, const std::string& section,
                const std::string& key) override;

    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

// The protected store where no Secret Service runs: every read, write and removal fails.
class NoSecretService : public SecretStore {
  public:
    // Each method throws the same access Failure, whose message names no application, section or
    // key.
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
    void Remove(const std::string& application, const std::string& section,
                const std::string& key) override;
};

}  // namespace brannoc
