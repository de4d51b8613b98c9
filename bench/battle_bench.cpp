// The battle report analysis on generated reports with 200, 2,000, 50,000 and 100,000 rows per
// side (the last a report of 200,000 rows, some 30 MB), beside a plain memchr scan of the same
// page.
// Every row gets percentages written into it, so the figures show whether many insertions into
// a large page cost more than their share.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/battle_report.h"
#include "bench_support.h"
#include "shell/contexts.h"
#include "shell/session_state.h"

namespace {

using namespace brannoc;

struct BenchUnit {
    const char* plural;
    const char* singular;
    std::int32_t power, attack, counter, hitpoints;
};

const BenchUnit kUnits[] = {
    {"Pikemen", "Pikeman", 35, 3, 4, 5},
    {"Archers", "Archer", 45, 4, 1, 4},
    {"Knights Templar", "Knight Templar", 950, 40, 45, 75},
    {"Catapults", "Catapult", 300, 30, 0, 25},
    {"Liches", "Lich", 2200, 70, 50, 130},
    {"Skeletons", "Skeleton", 40, 3, 2, 5},
};

std::string Rows(std::size_t rows) {
    std::string table;
    for (std::size_t row = 0; row < rows; ++row) {
        const BenchUnit& unit = kUnits[row % std::size(kUnits)];
        // Stats off their base values by a few steps, so that most cells get a percentage.
        const auto off = static_cast<std::int32_t>(row % 5);
        table += std::string("<tr><td class=battleUnit>") + unit.plural +
                 "</td><td class=tdOne><tt>" + std::to_string(100 + row) +
                 "</tt></td><td class=tdTwo>" + std::to_string(unit.attack + off) +
                 "</td><td class=tdOne>" + std::to_string(unit.counter + off) +
                 "</td><td class=tdTwo>" + std::to_string(unit.hitpoints * 2 - off) +
                 "</td></tr>\n";
    }
    return table;
}

std::string BattlePage(std::size_t rows) {
    const std::string header =
        "<tr><th>Unit</th><th>Count</th><th>Attack</th><th>Counter</th><th>Hit points</th>"
        "</tr>\n";
    std::string page =
        "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www.quorvel-game.net/images/mainmenu.css\">"
        "</HEAD><title>Battle</title>\n<center>\n"
        "<table><tr><td>Invader </td><td>Karth (#211)</td></tr></table>\n<table>\n" +
        header + Rows(rows) +
        "</table>\n<table><tr><td>Defender </td><td>Dornwick (#347)</td></tr></table>\n"
        "<table>\n" +
        header + Rows(rows) + "</table>\n<p><span>The Armies Engage</span></p>\n";
    for (int ally = 0; ally < 5; ++ally) {
        page += "<p>Karth (#211)'s ally Brisk (#40) sends a detachment of " +
                std::to_string(100 + ally) + " Pikemen.</p>\n";
    }
    for (int line = 0; line < 20; ++line) {
        page += "<p>Dornwick (#347)'s " + std::to_string(5 + line) + " Archers are slain.</p>\n";
    }
    page += "<p><b>Assault Note</b>: the walls hold.</p>\n<p><b>Assault Result</b></p>\n";
    for (int line = 0; line < 40; ++line) {
        page += "<p>Karth (#211)'s " + std::to_string(3 + line) +
                " Knights Templar are slain in the assault.</p>\n";
    }
    return page + "<p>Karth (#211)'s army withdraws.</p>\n<img src=x.gif>\n</center>\n";
}

struct BattleSession : bench_support::BenchSession {
    BattleSession() {
        session.Units.clear();
        for (const BenchUnit& unit : kUnits) {
            UnitRecord record;
            record.Name = unit.singular;
            record.PowerRank = unit.power;
            record.AttackPower = unit.attack;
            record.CounterAttack = unit.counter;
            record.Hitpoints = unit.hitpoints;
            session.Units.push_back(record);
        }
        session.CurrentMage.Name = "Dornwick";
        session.CurrentMage.Number = 347;
    }
};

void BM_AnalyzeBattleReport(benchmark::State& state) {
    const std::string original = BattlePage(static_cast<std::size_t>(state.range(0)));
    BattleSession bench;
    const BattleContext context = BattleContextOf(bench.session);
    // A fresh copy of the report for each analysis, into memory the last one used: a page of
    // 30 MB taken anew from the system each time would be measured mostly by its page faults.
    std::string page = original;
    // The first view archives the report; the figures are those of the views after it, which
    // a run of one or two analyses of a large report would otherwise not show.
    AnalyzeBattleReport(context, page, 57);
    for (auto _ : state) {
        page.assign(original);
        benchmark::DoNotOptimize(AnalyzeBattleReport(context, page, 57).data());
    }
    if (!bench.dialogs.messages.empty()) {
        state.SkipWithError(bench.dialogs.messages.front().text.c_str());
    }
    state.counters["page_bytes"] = static_cast<double>(original.size());
    bench_support::SetBytes(state, original.size());
}
BENCHMARK(BM_AnalyzeBattleReport)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Baseline: one memchr pass over the same page, counting its tags.
void BM_BattleMemchrBaseline(benchmark::State& state) {
    const std::string page = BattlePage(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::MemchrWalk(page, '<'));
    }
    bench_support::SetBytes(state, page.size());
}
BENCHMARK(BM_BattleMemchrBaseline)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
