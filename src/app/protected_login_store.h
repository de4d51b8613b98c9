#pragma once

#include <string>

#include "platform/settings_store.h"

namespace brannoc::app {

// The saved passwords in the desktop's secret store (the Secret Service of GNOME Keyring,
// KWallet and others), one item per application, section and key. Nothing is ever kept in a
// file of ours. When no Secret Service can be reached, reading, writing and removing fail with a
// message that says so.
class ProtectedLoginStore : public brannoc::SecretStore {
  public:
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
    void Remove(const std::string& application, const std::string& section,
                const std::string& key) override;
};

}  // namespace brannoc::app
