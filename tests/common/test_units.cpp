/*
 * Turns name and power pairs into unit records for tests, and copies the demo game's unit files
 * into a data folder.
 */
#include "common/test_units.h"

#include <filesystem>

namespace brannoc::testing {

std::vector<UnitRecord> UnitsOf(
    std::initializer_list<std::pair<const char*, std::int32_t>> namesAndPowers) {
    std::vector<UnitRecord> units;
    // One slot per pair, so the pushes never reallocate.
    units.reserve(namesAndPowers.size());
    for (const auto& [name, power] : namesAndPowers) {
        UnitRecord unit;
        unit.Name = name;
        unit.PowerRank = power;
        units.push_back(unit);
    }
    return units;
}

void CopyDemoUnitFiles(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    for (const auto& file :
         fs::directory_iterator(std::string(BRANNOC_SOURCE_DIR) + "/demo/data")) {
        const std::string name = file.path().filename().string();
        // Folders and other files of demo/data are passed by, and a copy already present is
        // overwritten.
        if (file.is_regular_file() && name.ends_with("Unit.txt")) {
            // The name is appended to dataFolder as is, so it needs its trailing "/".
            fs::copy_file(file.path(), dataFolder + name, fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace brannoc::testing
