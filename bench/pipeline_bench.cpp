// The page pipeline on large main menu pages, beside a plain memchr scan of the same page.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "shell/page_pipeline.h"
#include "shell/startup.h"

namespace {

using namespace brannoc;

// A main menu page padded with chronicle rows to about `size` bytes, half before the figures'
// end and half after, so that every search of the handler crosses filler.
std::string MainMenuPage(std::size_t size) {
    const std::string row =
        "<tr><td class=news>Your army of 1,234 Pikemen defeated the Lizard Men of mage (#123) "
        "yesterday; you took 57 acres.</td></tr>\n";
    std::string filler = "<table class=news>\n";
    while (filler.size() < size / 2) {
        filler += row;
    }
    filler += "</table>\n";
    return "<table class=mage width=600>\n"
           "<tr><td colspan=2 class=name><b>Dornwick (#347)</b></td></tr>\n"
           "<tr><td class=label>Ranking</td><td class=value>1,234</td></tr>\n"
           "<tr><td class=label>Net Power</td><td class=value>250,000</td></tr>\n"
           "<tr><td class=label>Magic Power</td><td class=value>3,000</td><td>( 1,200 )</td></tr>\n"
           "<tr><td class=label>ITEM</td><td class=value>4</td></tr>\n" +
           filler +
           "<tr><td colspan=2><a href=news.cgi>Chronicle Terra</a></td></tr>\n"
           "<tr><td class=label>LAND</td><td class=value>120</td></tr>\n"
           "<tr><td class=label>FORTRESS</td><td class=value>3</td></tr>\n"
           "<tr><td class=label>GELD</td><td class=value>123,456</td></tr>\n"
           "<tr><td class=label>POPULATION</td><td class=value>9,000/12,000</td></tr>\n"
           "<tr><td class=label>ALLIED MAGES</td><td class=value>2</td></tr>\n</table>\n"
           "<table class=menu><tr><td><a href=war.cgi>War Room</a></td></tr></table>\n"
           "<table><tr><td>57 turn(s) available. 1,043 turn(s) used</td></tr></table>\n" +
           filler;
}

struct PipelineSession : bench_support::BenchSession {
    explicit PipelineSession(const std::string& folder = "/dev/null/brannoc-bench/")
        : BenchSession(folder) {
        BindSessionHooks(session);
        StartUp(session);
        session.ServerKey = "guild";
    }
};

void RunMainMenu(benchmark::State& state, PipelineSession& bench) {
    const std::string page = MainMenuPage(static_cast<std::size_t>(state.range(0)));
    const std::string address = bench.session.CgiBaseUrl + "mainmenu.cgi";
    for (auto _ : state) {
        bench.browser.body = page;
        DocumentComplete(bench.session, address);
        benchmark::DoNotOptimize(bench.browser.body.data());
    }
    if (bench.session.CurrentMage.TurnsUsed != 1043) {
        state.SkipWithError("the main menu was not read");
    }
    bench_support::SetBytes(state, page.size());
}

// The pipeline's own work: reading, handling and writing back, without the page's copy on disk
// (a folder that can't be written would only measure the retries of a failing disk).
void BM_MainMenuPipeline(benchmark::State& state) {
    PipelineSession bench;
    bench.session.settings.features.PageCopies = false;
    RunMainMenu(state, bench);
}

// The same with the page's copy written into a real folder, as a player's pages are: the copy's
// cost beside the pipeline's.
void BM_MainMenuPipelineWithCopy(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("brannoc-bench-" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(folder);
    {
        PipelineSession bench(folder.generic_string() + "/");
        RunMainMenu(state, bench);
    }
    std::filesystem::remove_all(folder);
}

// One memchr over the whole page for a byte it does not hold: memory speed.
void BM_MemchrBaseline(benchmark::State& state) {
    const std::string page = MainMenuPage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const void* found = std::memchr(page.data(), '\x01', page.size());
        benchmark::DoNotOptimize(found);
    }
    bench_support::SetBytes(state, page.size());
}

// The same page walked tag by tag: memchr to every "<", the least any pass over HTML does.
void BM_MemchrTagWalk(benchmark::State& state) {
    const std::string page = MainMenuPage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::MemchrWalk(page, '<'));
    }
    bench_support::SetBytes(state, page.size());
}

}  // namespace

BENCHMARK(BM_MemchrTagWalk)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuPipeline)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuPipelineWithCopy)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemchrBaseline)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
