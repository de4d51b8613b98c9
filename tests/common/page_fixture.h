#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "pages/page_context.h"

namespace brannoc::testing {

// Every page function's context over one state. Each converts to its own kind, so that a test
// hands "t.context" to whichever page function it calls.
struct PageContexts {
    MainMenuContext mainMenu;
    ArmyContext army;
    StatusReportContext statusReport;
    RecruitingContext recruiting;
    HeroContext hero;
    ItemContext item;
    HistoryRecordContext historyRecord;
    HistoryStatsContext historyStats;
    HistoryChartContext historyChart;

    operator MainMenuContext&() { return mainMenu; }
    operator ArmyContext&() { return army; }
    operator StatusReportContext&() { return statusReport; }
    operator RecruitingContext&() { return recruiting; }
    operator HeroContext&() { return hero; }
    operator ItemContext&() { return item; }
    operator HistoryRecordContext&() { return historyRecord; }
    operator HistoryStatsContext&() { return historyStats; }
    operator HistoryChartContext&() { return historyChart; }
};

// The page functions' contexts over the core fixture. Making a mage current does what the shell
// does: the folder tree "MageRecords/<server>/<name>(#<number>)/" with "EveryPage", "Offense"
// and "Defense", a cleared mage record with the new name and number, and RecordsPath.
struct PageFixture : CoreFixture {
    PageFixture();

    void OpenMageRecords(const std::string& name, std::int32_t number);

    MemoryWindowView window;
    PageContexts context;
    std::vector<std::pair<std::string, std::int32_t>> openedMages;
};

}  // namespace brannoc::testing
