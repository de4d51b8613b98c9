#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brannoc::testing {

// Every file below folder, at any depth, whose bytes hold text; none for a missing folder.
// What a test looks through to make sure a secret was written nowhere.
std::vector<std::string> FilesHolding(const std::filesystem::path& folder, const std::string& text);

}  // namespace brannoc::testing
