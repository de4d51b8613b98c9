// A section download over real HTTP from a local server that breaks off in the middle.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include <string>
#include <thread>

#include "common/temp_folder.h"
#include "encyclopedia/download_section.h"
#include "headless/headless_platform.h"
#include "net/curl_http_client.h"

namespace brannoc {
namespace {

std::string Link(const std::string& address, const std::string& text) {
    return "<TR><TD><A HREF=" + address + ">" + text + "</A></TD></TR>";
}

// Units: Plain with two units; the second unit's page is cut short before its announced length,
// or the answer is a 500 error page with its body.
class BreakingEncyclopedia {
  public:
    explicit BreakingEncyclopedia(bool cutShort) {
        Serve("/en_unit.html",
              "<h2>Units</h2><TABLE>" + Link("en_plain.html", "Plain") + "</TABLE>COLSPAN");
        Serve("/en_plain.html", "<h2>PLAIN</h2>" + Link("u1.html", "Pikeman") +
                                    Link("u2.html", "Archer") + "<p>Return to units</p>");
        Serve("/u1.html", "<h2>Pikeman</h2><p>Power Rank:</p><p>35</p><p>Related spell</p>");
        server_.Get("/u2.html", [cutShort](const httplib::Request&, httplib::Response& res) {
            if (!cutShort) {
                res.status = 500;
                res.set_content("<h2>Archer</h2><p>busy</p>", "text/html");
                return;
            }
            res.set_content_provider(1000, "text/html",
                                     [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) {
                                             return false;  // the connection breaks off
                                         }
                                         const std::string half = "<h2>Archer</h2><p>Po";
                                         sink.write(half.data(), half.size());
                                         return true;
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~BreakingEncyclopedia() {
        server_.stop();
        thread_.join();
    }
    BreakingEncyclopedia(const BreakingEncyclopedia&) = delete;
    BreakingEncyclopedia& operator=(const BreakingEncyclopedia&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    void Serve(const std::string& path, const std::string& body) {
        server_.Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>" + body + "</body></html>", "text/html");
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(EncyclopediaWalk, APageCutShortKeepsTheOldFileAndAnErrorPageIsAPage) {
    for (const bool cutShort : {true, false}) {
        SCOPED_TRACE(cutShort ? "cut short" : "500 with a body");
        const BreakingEncyclopedia server(cutShort);
        const testing::TempFolder folder;
        std::ofstream(folder.path() + "PlainUnit.txt", std::ios::binary) << "old";
        CurlHttpClient http;
        RecordingDialogs dialogs;
        NoEventPump events;
        MemoryWindowView window;
        const std::string base = server.Base();
        const bool done = DownloadSection(
            EncyclopediaContext{base, folder.path(), http, dialogs, events, window}, UnitSection());
        const std::string file = testing::ReadWholeFile(folder.path() + "PlainUnit.txt");
        if (cutShort) {
            EXPECT_FALSE(done);
            EXPECT_EQ(file, "old");
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].text.find(base + "u2.html"), std::string::npos)
                << dialogs.messages[0].text;
        } else {
            EXPECT_TRUE(done);
            EXPECT_NE(file.find("\"Archer\"\r\n\"busy\"\r\n\"END\""), std::string::npos) << file;
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

}  // namespace
}  // namespace brannoc
