#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/records_folders.h"
#include "files/path_text.h"

namespace brannoc {
namespace {

// Battle archive names and mage folders spell a name from a page the same way.
TEST(FileNameEncoding, ArchiveNamesAreEncodedLikeMageFolders) {
    const std::vector<std::string> names = {
        "Dornwick", "Sir/Knight\\X", "50% off", std::string("a\0b\tc", 5), "../..", "\xC3\x86rwyn"};
    for (const std::string& name : names) {
        EXPECT_EQ(EncodeForFileName(name) + "(#7)", MageFolderName(name, 7)) << name;
    }
}

}  // namespace
}  // namespace brannoc
