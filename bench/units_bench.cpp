// The unit database load on generated unit files, beside a plain memchr scan of the same file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "encyclopedia/unit_database.h"
#include "shell/contexts.h"
#include "shell/session_state.h"

namespace {

using namespace brannoc;
namespace fs = std::filesystem;

// One unit record as the encyclopedia download writes it: about forty items.
std::string UnitRecordText(int index) {
    // Thirty-nine items: name, description, eighteen label and value pairs, then "END"; the power
    // rank runs from 100 to 5099 as the index grows.
    const std::string items[] = {"Unit " + std::to_string(index),
                                 "Generated warrior number " + std::to_string(index),
                                 "Magic Speciality:",
                                 "Plain",
                                 "Race:",
                                 "Human",
                                 "Attribute:",
                                 "Ground",
                                 "Power Rank:",
                                 std::to_string(100 + index % 5000),
                                 "Attack Power:",
                                 "14",
                                 "Attack Type:",
                                 "Melee",
                                 "Attack Initiative:",
                                 "3",
                                 "Counter Attack:",
                                 "12",
                                 "Extra Attack Power:",
                                 "-",
                                 "Extra Attack Type:",
                                 "-",
                                 "Extra Attack Initiative:",
                                 "-",
                                 "Hitpoints:",
                                 "20",
                                 "Recruit Costs:",
                                 "160 Gold     1 M.P.     1 Population",
                                 "Upkeep Costs:",
                                 "1.6 Gold     0.1 M.P.     1 Population",
                                 "Spell Resistance:",
                                 "Plain 0%     Ascendant 0%     Nether 0%",
                                 "Attack Resistance:",
                                 "Melee 10%     Ranged 10%     Magic 0%",
                                 "Abilities:",
                                 "LARGE SHIELD     ATTDEF AGAINST RANGED     RECRUIT SPEED 50%",
                                 "Description",
                                 "A charge of these decides many battles.",
                                 "END"};
    std::string text;
    for (const std::string& item : items) {
        // Each item goes on its own line inside double quotes, ending with CR LF.
        text += "\"" + item + "\"\r\n";
    }
    return text;
}

std::string UnitFileText(int units) {
    // The file opens with an empty CR LF line ahead of the first record.
    std::string text = "\r\n";
    for (int i = 0; i < units; ++i) {
        text += UnitRecordText(i);
    }
    return text;
}

// A data folder whose first unit file holds `units` units and the other five one unit each.
class UnitFolder {
  public:
    // The folder's name carries the unit count, so each Arg has its own path; a later run with the
    // same Arg writes over it.
    explicit UnitFolder(int units)
        : path_((fs::temp_directory_path() / ("brannoc-bench-units-" + std::to_string(units)))
                    .string() +
                "/") {
        fs::create_directories(path_);
        text_ = UnitFileText(units);
        // The first unit file gets the large text and every other file gets one record, which is
        // where the Arg plus five checked after loading comes from.
        for (const char* fileName : UnitFileNames) {
            // The temporary stream is closed at the end of the statement, so each file is complete
            // before loading starts.
            std::ofstream(path_ + fileName, std::ios::binary)
                << (fileName == UnitFileNames[0] ? text_ : UnitFileText(1));
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~UnitFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    // Only the first file's text is kept; the throughput counts it alone.
    const std::string& text() const { return text_; }

  private:
    std::string path_;
    std::string text_;
};

void BM_LoadUnits(benchmark::State& state) {
    // The files are written before timing starts, and every iteration reads them from disk again.
    const UnitFolder folder(static_cast<int>(state.range(0)));
    bench_support::BenchSession bench(folder.path());
    for (auto _ : state) {
        LoadUnits(UnitLoadContextOf(bench.session));
        benchmark::DoNotOptimize(bench.session.Units.data());
    }
    // After many iterations exactly Arg plus five records are expected, with no messages, or the
    // run reports an error.
    if (!bench.dialogs.messages.empty() ||
        bench.session.Units.size() != static_cast<std::size_t>(state.range(0)) + 5) {
        state.SkipWithError("the generated files did not load");
    }
    // Bytes count the first file only, the same text BM_LoadUnitsMemchrBaseline scans, so the two
    // rates line up.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(folder.text().size()));
}
BENCHMARK(BM_LoadUnits)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Baseline: one memchr pass over the largest file's text, counting its lines.
void BM_LoadUnitsMemchrBaseline(benchmark::State& state) {
    // The same text as the first unit file for this Arg, built in memory without the disk.
    const std::string text = UnitFileText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Counts line ends: 39 per record plus the leading empty line, so 1000 units give 39,001.
        benchmark::DoNotOptimize(bench_support::MemchrWalk(text, '\n'));
    }
    bench_support::SetBytes(state, text.size());
}
BENCHMARK(BM_LoadUnitsMemchrBaseline)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// A spell file whose record never names a label: every text goes into the row's first cell,
// which must grow in place, not be copied again for each text.
void BM_LoadSpellsIntoOneCell(benchmark::State& state) {
    // One fixed folder serves every Arg; its files are written again for each Arg.
    const std::string folder = (fs::temp_directory_path() / "brannoc-bench-spells").string() + "/";
    fs::create_directories(folder);
    std::string text = "\r\n";
    // Arg quoted lines, none of them a label: 10,000 gives "text 0" through "text 9999".
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += "\"text " + std::to_string(i) + "\"\r\n";
    }
    for (const char* fileName : SpellFileNames) {
        std::ofstream(folder + fileName, std::ios::binary) << text;
    }
    bench_support::BenchSession bench(folder);
    std::vector<SpellRow> spells;
    for (auto _ : state) {
        // Loads into a local vector; the check after the loop expects a single row however many
        // iterations ran.
        LoadSpells({spells, bench.session.ProgramFolder, bench.dialogs, bench.events});
        benchmark::DoNotOptimize(spells.data());
    }
    // The first cell must hold at least half of all the files' text, a lower bound and not an
    // exact size.
    if (!bench.dialogs.messages.empty() || spells.size() != 1 ||
        spells[0][0].size() < text.size() * std::size(SpellFileNames) / 2) {
        state.SkipWithError("the generated files did not load into one cell");
    }
    bench_support::SetBytes(state, text.size() * std::size(SpellFileNames));
    std::error_code ignored;
    // The error_code overload keeps a failed removal from stopping the benchmark.
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_LoadSpellsIntoOneCell)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

}  // namespace
