// The "Battle Archive" page of a records folder holding 5,000 archived reports of some 12 kB
// each, half attacks and half defences, 60 MB in all: the whole command's work (reading every
// report's summary and writing the page) and the page alone from reports already read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "battle/battle_archive_page.h"
#include "battle/battle_export.h"

namespace {

using namespace brannoc;

constexpr int kReports = 5000;
const char* const kOpponents[] = {"Karth", "Sable", "Mira &amp; Vex", "Old Grim", "Zo\xC3\xAB"};

// A report as the analysis archives it: the armies, the fight and the summary before the image.
std::string Report(int i, bool offense) {
    std::string page = "<HEAD><title>Battle</title></HEAD>\n<center><table>\n";
    for (int row = 0; row < 120; ++row) {
        page += "<tr><td class=battleUnit>Pikemen</td><td class=tdOne><tt>" +
                std::to_string(100 + row) + "</tt></td><td>3</td><td>4</td><td>10</td></tr>\n";
    }
    page += "</table><p><span>The Armies Engage</span></p><p><b>Assault Result</b></p>";
    const std::string opponent = kOpponents[i % 5];
    const std::string mine = std::to_string(1000 + i * 37 % 90000) +
                             " Net Power (<acronym title='of 263,500 army power'> 1.25% "
                             "</acronym>)";
    const std::string theirs = std::to_string(500 + i * 53 % 120000) + " Net Power";
    page += offense ? "<BR><BR>Dornwick (#347) lost " + mine + ".<BR>" + opponent + " (#" +
                          std::to_string(10 + i % 5) + ") lost " + theirs + ".<BR><BR><BR>"
                    : "<BR><BR>" + opponent + " (#" + std::to_string(10 + i % 5) + ") lost " +
                          theirs + ".<BR>Dornwick (#347) lost " + mine + ".<BR><BR><BR>";
    return page + "<img src=x.gif>\n</center>\r\n";
}

// The records folder, written once for every benchmark of this file and removed at exit.
struct ArchiveFolder {
    ArchiveFolder()
        : path((std::filesystem::temp_directory_path() /
                ("brannoc-archive-bench-" + std::to_string(getpid())))
                   .string() +
               "/") {
        for (int i = 0; i < kReports; ++i) {
            const bool offense = i % 2 == 0;
            const std::string folder = path + (offense ? "Offense/" : "Defense/");
            std::filesystem::create_directories(folder);
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d - ",
                          2005 + i / 1500, 1 + i / 120 % 12, 1 + i / 4 % 28, i % 24, i % 60,
                          i * 7 % 60);
            std::ofstream(folder + stamp + kOpponents[i % 5] + ".htm", std::ios::binary)
                << Report(i, offense);
        }
    }
    ~ArchiveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const ArchiveFolder& Folder() {
    static const ArchiveFolder folder;
    return folder;
}

void BM_BattleArchiveCommand(benchmark::State& state) {
    const std::string& path = Folder().path;
    std::size_t reports = 0;
    for (auto _ : state) {
        reports = WriteBattleArchivePage(path, "Dornwick");
    }
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["page_kB"] =
        static_cast<double>(std::filesystem::file_size(path + kBattleArchivePageName)) / 1024;
}
BENCHMARK(BM_BattleArchiveCommand)->Unit(benchmark::kMillisecond);

void BM_BattleArchivePageOnly(benchmark::State& state) {
    const std::vector<ArchivedBattle> battles = ReadBattleArchive(Folder().path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BattleArchivePage("Dornwick", battles));
    }
    state.counters["reports"] = static_cast<double>(battles.size());
}
BENCHMARK(BM_BattleArchivePageOnly)->Unit(benchmark::kMillisecond);

}  // namespace
