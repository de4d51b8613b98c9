// A unit section of 500 entry pages downloaded from a local server, beside libcurl fetching the
// same 500 addresses over one kept-alive connection: the walk's own cost is the difference.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_support.h"
#include "encyclopedia/download_section.h"
#include "net/curl_http_client.h"

namespace {

using namespace brannoc;
namespace fs = std::filesystem;

// Each iteration of both benchmarks handles this many entry pages, so items processed per
// iteration equals it; the group page links exactly this many entries.
constexpr int kEntries = 500;

// The group page's link text and the entry page's heading both use this name, so an entry's name
// is the same in both places.
std::string EntryName(int i) {
    return "unit" + std::to_string(i);
}

// An entry page of about 2 kB, in the unit pages' markup.
std::string EntryPage(int i) {
    std::string html = "<html><head><title>Encyclopedia</title></head><body><h2>" + EntryName(i) +
                       "</h2>\n<p>Generated warrior</p>\n<TABLE>\n";
    // Sixteen rows of about a hundred bytes make up most of the 2 kB; the value i * 16 + row
    // differs for every entry and row, e.g. entry 2, row 3 gives 35.
    for (int row = 0; row < 16; ++row) {
        html += "<TR><TD>Label " + std::to_string(row) + ":</TD><TD>" +
                std::to_string(i * 16 + row) + "     and more text to read</TD></TR>\n";
    }
    return html + "</TABLE>\n<p>Related spell: none</p><p>Return to the index</p></body></html>";
}

// The local encyclopedia: an index with one group, the group with all the entries.
class LocalEncyclopedia {
  public:
    LocalEncyclopedia() {
        // High enough that one kept-alive connection serves all 500 requests of an iteration
        // without the server closing it.
        server_.set_keep_alive_max_count(100000);
        // Without it the server's second write of an answer waits for the client's delayed
        // acknowledgement, and both sides would measure only that wait.
        server_.set_tcp_nodelay(true);
        // The index names a single group, whose relative link leads to g.html.
        server_.Get("/encyclopedia/en_unit.html",
                    [](const httplib::Request&, httplib::Response& res) {
                        res.set_content(
                            "<h2>Units</h2><TABLE><TR><TD><A HREF=g.html>Bench</A></TD></TR>"
                            "<TR><TD COLSPAN=2></TD></TR></TABLE>",
                            "text/html");
                    });
        server_.Get("/encyclopedia/g.html", [](const httplib::Request&, httplib::Response& res) {
            std::string html = "<h2>BENCH UNITS</h2><TABLE>";
            for (int i = 0; i < kEntries; ++i) {
                html += "<TR><TD><A HREF=e" + std::to_string(i) + ".html>" + EntryName(i) +
                        "</A></TD></TR>";
            }
            res.set_content(html + "</TABLE><p>Return to units</p>", "text/html");
        });
        // The captured digits pick the entry, e.g. e42.html serves EntryPage(42).
        server_.Get(R"(/encyclopedia/e(\d+)\.html)",
                    [](const httplib::Request& req, httplib::Response& res) {
                        res.set_content(EntryPage(std::stoi(req.matches[1])), "text/html");
                    });
        // Binding to any free loopback port before starting the thread lets port_ be read at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Spins until the server listens, so the first request of the first benchmark cannot be
        // refused.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // stop() ends listen_after_bind, without which join() would wait forever.
    ~LocalEncyclopedia() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string BaseUrl() const {
        return "http://guild.localhost:" + std::to_string(port_) + "/encyclopedia/";
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Started on first use and shared by both benchmarks; the static is destroyed, and the server
// stopped, at program exit.
LocalEncyclopedia& Server() {
    static LocalEncyclopedia server;
    return server;
}

// Counts the bytes and returns the full size; returning less would make curl abort the transfer.
std::size_t Discard(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

void BM_CurlFetchesTheEntryPages(benchmark::State& state) {
    const std::string base = Server().BaseUrl();
    // CURLOPT_RESOLVE takes "host:port:address".
    const std::string loopback =
        "guild.localhost:" + std::to_string(Server().port()) + ":127.0.0.1";
    for (auto _ : state) {
        // One handle per iteration, reused for all entries, so curl keeps a single connection
        // alive across them.
        CURL* curl = curl_easy_init();
        std::size_t bytes = 0;
        curl_slist* resolve = curl_slist_append(nullptr, loopback.c_str());
        curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bytes);
        for (int i = 0; i < kEntries; ++i) {
            const std::string address = base + "e" + std::to_string(i) + ".html";
            curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
            curl_easy_perform(curl);
        }
        curl_easy_cleanup(curl);
        // The handle refers to the list until it is cleaned up, so the list is freed after it.
        curl_slist_free_all(resolve);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
// Real time, since most of the time is spent waiting on the server thread and the socket, not on
// this thread's CPU.
BENCHMARK(BM_CurlFetchesTheEntryPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadSectionOf500Pages(benchmark::State& state) {
    const std::string base = Server().BaseUrl();
    // One fixed folder, written again by every iteration and removed after the last.
    const fs::path folder = fs::temp_directory_path() / "brannoc-bench-encyclopedia";
    fs::create_directories(folder);
    const std::string programFolder = folder.string() + "/";
    CurlHttpClient http;
    RecordingDialogs dialogs;
    NoEventPump events;
    MemoryWindowView window;
    const EncyclopediaContext context{base, programFolder, http, dialogs, events, window};
    const SectionSettings settings = UnitSection();
    for (auto _ : state) {
        // A failed walk stops the run, since every later iteration would fail the same way.
        if (!DownloadSection(context, settings)) {
            state.SkipWithError("index unreachable");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    fs::remove_all(folder);
}
BENCHMARK(BM_DownloadSectionOf500Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
