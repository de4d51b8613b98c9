/*
 * Builds every page context over the fixture's shared session, dialogs, settings, clock, browser
 * and window, so that each page function a test calls works on the same state. The main menu's
 * open-a-mage callback leads to OpenMageRecords, which notes the call and then sets up the mage's
 * folders and record as the shell would.
 */
#include "common/page_fixture.h"

#include <filesystem>

#include "text/number_conversion.h"

namespace brannoc::testing {

// The window is declared before the contexts, so it already exists when the history stats context
// is given it.
PageFixture::PageFixture()
    : context{
          .mainMenu{session.CurrentMage, session.NewLine, session.ServerKey, session.RecordsPath,
                    session.SupportAddress, dialogs, settings, clock,
                    [this](const std::string& name, std::int32_t number) {
                        // Routing through the fixture lets a test check openedMages and find the
                        // mage's folders on disk.
                        OpenMageRecords(name, number);
                    }},
          .army{session.CurrentMage, units()},
          .statusReport{session.CurrentMage, session.ReportedUnits, units(), dialogs},
          .recruiting{session.CurrentMage, units()},
          .hero{session.MinutesPerTurn, session.HeroXpPerTurn},
          .item{session.CurrentMage},
          .historyRecord{session.CurrentMage, session.ReportedUnits, session.ServerKey,
                         session.RecordsPath, clock},
          .historyStats{session.CurrentMage, session.NewLine, session.RecordsPath, browser, window},
          .historyChart{session.CurrentMage, session.RecordsPath, clock, browser, dialogs},
      } {}

void PageFixture::OpenMageRecords(const std::string& name, std::int32_t number) {
    openedMages.emplace_back(name, number);
    // With server key "guild", name "Dornwick" and number 347 this is ProgramFolder +
    // "MageRecords/guild/Dornwick(#347)/".
    const std::string mageFolder = session.ProgramFolder + "MageRecords/" + session.ServerKey +
                                   "/" + name + "(#" + std::to_string(number) + ")/";
    for (const char* sub : {"EveryPage", "Offense", "Defense"}) {
        std::filesystem::create_directories(mageFolder + sub);
    }
    // The record is cleared before the name and number go in, so nothing of the previous mage is
    // kept.
    session.CurrentMage = MageStatus{};
    session.RecordsPath = mageFolder;
    session.CurrentMage.Name = name;
    session.CurrentMage.Number = number;
}

}  // namespace brannoc::testing
