/*
 * Sets up the core test state: a fixed local clock, session folders pointing into a fresh
 * temporary folder with its MageRecords folder created, and a way to replace the unit database.
 */
#include "common/core_fixture.h"

#include "common/test_units.h"

namespace brannoc::testing {

CoreFixture::CoreFixture() {
    clock.SetLocal(2026, 12, 15, 9, 47, 12);
    session.ProgramFolder = folder.path();
    session.RecordsPath = folder.path() + "MageRecords/";
    std::filesystem::create_directories(session.RecordsPath);
}

void CoreFixture::SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units) {
    session.Units = UnitsOf(units);
}

}  // namespace brannoc::testing
