#include "common/page_fixture.h"

#include <filesystem>

#include "text/number_conversion.h"

namespace brannoc::testing {

PageFixture::PageFixture()
    : context{session.CurrentMage,
              session.ReportedUnits,
              units(),
              dialogs,
              settings,
              clock,
              browser,
              shell,
              session.NewLine,
              session.ServerKey,
              session.RecordsPath,
              session.ProgramFolder,
              session.SupportAddress,
              session.MaxTurns,
              session.MinutesPerTurn,
              session.HeroXpPerTurn,
              [this](const std::string& name, std::int32_t number) {
                  openedMages.emplace_back(name, number);
                  const std::string mageFolder = session.ProgramFolder + "MageRecords/" +
                                                 session.ServerKey + "/" + name + "(#" +
                                                 std::to_string(number) + ")/";
                  for (const char* sub : {"EveryPage", "Offense", "Defense"}) {
                      std::filesystem::create_directories(mageFolder + sub);
                  }
                  session.CurrentMage = MageStatus{};
                  session.RecordsPath = mageFolder;
                  session.CurrentMage.Name = name;
                  session.CurrentMage.Number = number;
              }} {}

}  // namespace brannoc::testing
