#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "files/record_keeper.h"

namespace brannoc::testing {

// Records as the session writes them.
inline Record Save(const std::string& path, const std::string& text) {
    return {path, text, Record::Mode::Save};
}
inline Record Append(const std::string& path, const std::string& text) {
    return {path, text, Record::Mode::Append};
}
inline Record PageCopy(const std::string& path, const std::string& text) {
    Record copy{path, text, Record::Mode::Save};
    copy.pageCopy = true;
    return copy;
}
// A new file named stem + ".htm", or stem + " (2).htm" and on when that is taken.
inline Record Create(const std::string& stem, const std::string& text) {
    Record report{stem + ".htm", text, Record::Mode::Create};
    report.numberedPath = [stem](int number) {
        return number == 1 ? stem + ".htm" : stem + " (" + std::to_string(number) + ").htm";
    };
    return report;
}

// A keeper over a temporary data folder with a mage's folder, its "Defense" and "EveryPage".
class RecordKeeperFixture : public ::testing::Test {
  protected:
    RecordKeeperFixture() {
        std::filesystem::create_directories(defense);
        std::filesystem::create_directories(everyPage);
        keeper.SetDataFolder(temp.path());
    }

    TempFolder temp;
    const std::string mage = temp.path() + "MageRecords/guild/Dornwick(#347)/";
    const std::string defense = mage + "Defense/";
    const std::string everyPage = mage + "EveryPage/";
    RecordKeeper keeper;
};

}  // namespace brannoc::testing
