// Text extraction and the status report handler on generated report pages of 100 KB and 1 MB,
// beside a plain memchr scan of the same page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>

#include "bench_support.h"
#include "pages/status_report_page.h"
#include "shell/contexts.h"
#include "shell/session_state.h"
#include "text/html_text.h"

namespace {

using namespace brannoc;

// Each unit as its plural, the link text on the page, and its singular, which goes into the link's
// name parameter and into ReportSession's unit database; the last unit uses one form for both.
const std::pair<const char*, const char*> kUnits[] = {
    {"Pikemen", "Pikeman"}, {"Archers", "Archer"},         {"Knights", "Knight"},
    {"Liches", "Lich"},     {"Fire Drakes", "Fire Drake"}, {"Creeping Vines", "Creeping Vines"}};

// A status report whose army list fills the page to about `size` bytes. The spells section
// comes last, so that the building table's extraction runs over the whole page.
std::string ReportPage(std::size_t size) {
    // The fixed head puts the general and building tables before the army list, which fills the
    // rest of the page.
    std::string page =
        "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www.quorvel-game.net/images/mainmenu.css\">"
        "</HEAD><title>Status Report</title>\n<center>\n<b>General Info.</b><br>\n"
        "<table class=report width=400>\n"
        "<tr><td class=label>Rank</td><td>1,234</td></tr>\n"
        "<tr><td class=label>Power</td><td>250,000</td></tr>\n"
        "<tr><td class=label>Land</td><td>120</td></tr>\n"
        "<tr><td class=label>Fortress</td><td>3</td></tr>\n"
        "<tr><td class=label>Geld</td><td>123,456</td></tr>\n"
        "<tr><td class=label>Item</td><td>4</td></tr>\n"
        "<tr><td class=label>Units</td><td>1,530</td></tr>\n"
        "<tr><td class=label>Turns left</td><td>57</td></tr>\n"
        "<tr><td class=label>Spell Level</td><td>12</td></tr>\n"
        "<tr><td class=label>Population</td><td>9,000 / 12,000</td></tr>\n"
        "<tr><td class=label>Magic Power</td><td>3,000 / 5,000</td></tr>\n</table>\n"
        "<br><b>Building Info.</b><br>\n<table class=buildings width=400>\n"
        "<tr><th>Building</th><th>Count</th><th>Building</th><th>Count</th></tr>\n"
        "<tr><td>Farms</td><td>30</td><td>Markets</td><td>12</td></tr>\n"
        "<tr><td>Towers</td><td>5</td><td>Guilds</td><td>3</td></tr>\n"
        "<tr><td>Barracks</td><td>8</td><td>Temples</td><td>2</td></tr>\n"
        "<tr><td>Workshops</td><td>4</td><td>Barriers</td><td>6</td></tr>\n</table>\n"
        "<br><b>Units Info.</b><br>\n<table class=units width=400>\n"
        "<tr><th>Unit</th><th>Realm</th><th>Kind</th><th>Amount</th></tr>\n";
    // The tail's size is counted in the loop's bound, so the finished page ends at most one row
    // past `size`.
    const std::string tail =
        "</table>\n<br><b>Hero Info.</b><br>\n<table width=400>\n"
        "<tr><td><a href=/encyclopedia/en_hero.html>Sir Aldric</a></td><td>Paladin</td>"
        "<td>Level 7</td><td>1</td></tr>\n</table>\n"
        "<br><b>Spells Affecting</b> Dornwick<br>\n</center>\n";
    // Rows are added while the head, rows and tail together are still below `size`; a size under
    // head plus tail adds none.
    for (std::size_t row = 0; page.size() + tail.size() < size; ++row) {
        // The unit cycles through the six entries: row 7 is Archers again.
        const auto& [plural, singular] = kUnits[row % std::size(kUnits)];
        // Amounts run from 1 to 97 and then repeat: row 100 gets 4.
        page += std::string(
                    "<tr class=unitrow><td class=unitname align=left>"
                    "<a href=http://guild.quorvel-game.net/encyclopedia/unit.html?name=") +
                singular + ">" + plural +
                "</a></td><td class=realm align=left>Neutral</td>"
                "<td class=kind align=left>Melee</td><td class=amount align=right>" +
                std::to_string(1 + row % 97) + "</td></tr>\n";
    }
    return page + tail;
}

// A session whose unit database knows the page's units.
struct ReportSession : bench_support::BenchSession {
    // Replaces the session's units with the six singular names, so every unit the page lists has a
    // record.
    ReportSession() {
        session.Units.clear();
        // Power ranks double from 35, giving 35, 70, 140, 280, 560 and 1120 in table order.
        int power = 35;
        for (const auto& unit : kUnits) {
            UnitRecord record;
            record.Name = unit.second;
            record.PowerRank = power;
            power *= 2;
            session.Units.push_back(record);
        }
    }
};

void BM_ExtractTextItems(benchmark::State& state) {
    const std::string page = ReportPage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The spells heading is the page's last, so the span between the headings covers every
        // army row.
        auto items = ExtractTextItems(page, "Building Info.", "Spells Affecting");
        benchmark::DoNotOptimize(items.data());
    }
    // Throughput is taken over the whole page, as in the memchr baseline, so the two rates compare
    // directly.
    bench_support::SetBytes(state, page.size());
}
BENCHMARK(BM_ExtractTextItems)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_GetReport(benchmark::State& state) {
    const std::string original = ReportPage(static_cast<std::size_t>(state.range(0)));
    ReportSession bench;
    // The context is built once, outside the timed loop, so only the handler is timed.
    StatusReportContext context = StatusReportContextOf(bench.session);
    for (auto _ : state) {
        // The copy is made inside the loop, so its cost is part of each measured iteration.
        std::string page = original;  // the handler writes into the page
        GetReport(context, page);
        benchmark::DoNotOptimize(page.data());
    }
    // Any dialog message means the handler rejected the page; its first text shows as the
    // benchmark's error.
    if (!bench.dialogs.messages.empty()) {
        state.SkipWithError(bench.dialogs.messages.front().text.c_str());
    }
    bench_support::SetBytes(state, original.size());
}
BENCHMARK(BM_GetReport)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// Baseline: one memchr pass over the page, counting its tags.
void BM_ReportMemchrBaseline(benchmark::State& state) {
    // The same generator and Arg as the two benchmarks above, so all three run over the same page.
    const std::string page = ReportPage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Counting every '<' marks the least a tag-level pass over this page can cost.
        benchmark::DoNotOptimize(bench_support::MemchrWalk(page, '<'));
    }
    bench_support::SetBytes(state, page.size());
}
BENCHMARK(BM_ReportMemchrBaseline)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
