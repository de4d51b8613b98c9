// Reading the engine's body markup in the classic form and planning the insertions of a write,
// on main menus of about 100 KB and 1 MB, beside a plain memchr scan of the same markup.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "markup/body_insertions.h"
#include "markup/classic_html.h"

namespace {

using namespace brannoc;

// A body as the engine serializes it: every value quoted, tables with their tbody.
std::string NativeBody(std::size_t size) {
    std::string body =
        "<table class=\"frame\" width=\"100%\"><tbody><tr><td class=\"main\">"
        "<table class=\"actions\"><tbody><tr><td><a href=\"war.cgi\">War</a></td></tr></tbody>"
        "</table>\n";
    for (int i = 0; body.size() < size; ++i) {
        body += "<tr><td class=\"small\" width=\"120\">Turn " + std::to_string(i) +
                "</td><td align=\"right\">1,234 &amp; more</td><td><a href=\"report.cgi?x=" +
                std::to_string(i) + "\">Report</a></td></tr>\n";
    }
    return body + "</td></tr></tbody></table>";
}

void BM_ClassicFromNative(benchmark::State& state) {
    const std::string native = NativeBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClassicFromNative(native));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * native.size()));
}
BENCHMARK(BM_ClassicFromNative)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The main menu's write: a style sheet header before the body and a box after the first table.
void BM_PlanBodyInsertions(benchmark::State& state) {
    const std::string read =
        ClassicFromNative(NativeBody(static_cast<std::size_t>(state.range(0))))->text;
    const std::size_t box = read.find("</table>") + 8;
    const std::string written =
        "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www.example.org/images/mainmenu.css\">"
        "</HEAD>" +
        read.substr(0, box) +
        "<table class='left' width='100%'><tr><td><a href='prog:note'>Edit Note:</a></td></tr>"
        "</table>" +
        read.substr(box);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanBodyInsertions(read, written));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * read.size()));
}
BENCHMARK(BM_PlanBodyInsertions)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The floor: one pass over the markup looking for every "<".
void BM_MarkupScanBaseline(benchmark::State& state) {
    const std::string native = NativeBody(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t tags = 0;
        for (const char* at = native.data(); (at = static_cast<const char*>(std::memchr(
                                                  at, '<', native.data() + native.size() - at)));
             ++at) {
            ++tags;
        }
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * native.size()));
}
BENCHMARK(BM_MarkupScanBaseline)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
