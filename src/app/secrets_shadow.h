#pragma once

#include <optional>
#include <string>

namespace brannoc::app {

// The text without its secrets of the document in view, when that was written with them
// (filled-in logins): what may be shown or saved in its place.
class SecretsShadow {
  public:
    void Written(std::string withoutSecrets) { withoutSecrets_ = std::move(withoutSecrets); }
    // The next document has loaded.
    void Loaded() { withoutSecrets_.reset(); }
    const std::optional<std::string>& Shareable() const { return withoutSecrets_; }

  private:
    std::optional<std::string> withoutSecrets_;
};

}  // namespace brannoc::app
