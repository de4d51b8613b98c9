#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "pages/page_context.h"

namespace brannoc::testing {

// A page handler's context over the core fixture. Making a mage current does what the shell
// does: the folder tree "MageRecords/<server>/<name>(#<number>)/" with "EveryPage", "Offense"
// and "Defense", a cleared mage record with the new name and number, and RecordsPath.
struct PageFixture : CoreFixture {
    PageFixture();

    PageContext context;
    std::vector<std::pair<std::string, std::int32_t>> openedMages;
};

}  // namespace brannoc::testing
