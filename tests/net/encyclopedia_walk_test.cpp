// A section download over real HTTP from a local server that breaks off in the middle.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/loopback_server.h"
#include "common/temp_folder.h"
#include "encyclopedia/download_section.h"
#include "headless/headless_platform.h"
#include "net/system_http_client.h"

namespace brannoc {
namespace {

// Builds one table row holding a single anchor, the shape in which the served index and group
// pages list what the walk follows; the address goes in unquoted, so it must hold no space or '>'.
std::string Link(const std::string& address, const std::string& text) {
    return "<TR><TD><A HREF=" + address + ">" + text + "</A></TD></TR>";
}

// Units: Plain with two units; the second unit's page is cut short before its announced length,
// or the answer is a 500 error page with its body.
class BreakingEncyclopedia {
  public:
    // The handler captures only the flag, by value, and calls the static Answer, so it keeps no
    // pointer to this object; each reply depends on the request's target and the flag alone.
    explicit BreakingEncyclopedia(bool cutShort)
        : server_([cutShort](const testing::LoopbackRequest& request) {
              return Answer(request.target, cutShort);
          }) {}

    // The server's root address, passed as the encyclopedia's base; the failure message is
    // expected to name a page as this base joined with its file, e.g. base + "u2.html".
    std::string Base() const { return server_.Address("/"); }

  private:
    static testing::LoopbackReply Page(const std::string& body) {
        return testing::HttpAnswer(200, "<html><body>" + body + "</body></html>");
    }
    // Routes by exact target: the index lists one group, Plain; the group page lists two units;
    // every other target gets a 404.
    static testing::LoopbackReply Answer(const std::string& target, bool cutShort) {
        if (target == "/en_unit.html") {
            // Every index page served in these tests ends with a bare COLSPAN after its list, and
            // every group page ends with a Return to paragraph.
            return Page("<h2>Units</h2><TABLE>" + Link("en_plain.html", "Plain") +
                        "</TABLE>COLSPAN");
        }
        if (target == "/en_plain.html") {
            return Page("<h2>PLAIN</h2>" + Link("u1.html", "Pikeman") + Link("u2.html", "Archer") +
                        "<p>Return to units</p>");
        }
        if (target == "/u1.html") {
            return Page("<h2>Pikeman</h2><p>Power Rank:</p><p>35</p><p>Related spell</p>");
        }
        // A 500 status that still carries a full body; the test expects that body to be written
        // out as the Archer unit, so an error status with content counts as a page.
        if (target == "/u2.html" && !cutShort) {
            return testing::HttpAnswer(500, "<h2>Archer</h2><p>busy</p>");
        }
        if (target == "/u2.html") {
            // Built by hand so the headers can promise 1000 bytes while only a few dozen follow;
            // close then ends the connection, and the client sees the body stop early.
            testing::LoopbackReply reply;  // the connection breaks off
            reply.bytes =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000"
                "\r\n\r\n<h2>Archer</h2><p>Po";
            reply.close = true;
            return reply;
        }
        return testing::HttpAnswer(404, "missing");
    }

    testing::LoopbackServer server_;
};

// Each pass builds a fresh server, folder and set of doubles, so nothing carries over between the
// two cases.
TEST(EncyclopediaWalk, APageCutShortKeepsTheOldFileAndAnErrorPageIsAPage) {
    for (const bool cutShort : {true, false}) {
        SCOPED_TRACE(cutShort ? "cut short" : "500 with a body");
        const BreakingEncyclopedia server(cutShort);
        const testing::TempFolder folder;
        // Seeds the section file with "old" so the test can tell whether the walk replaced it: a
        // cut-short page must leave "old", and the 500 case must overwrite it.
        std::ofstream(folder.path() + "PlainUnit.txt", std::ios::binary) << "old";
        SystemHttpClient http;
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
            // A single message, and it names the full address of the page that broke off.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].text.find(base + "u2.html"), std::string::npos)
                << dialogs.messages[0].text;
        } else {
            EXPECT_TRUE(done);
            // Each value is written quoted and ended by CRLF, and a unit closes with "END"; here
            // the heading Archer and the paragraph busy of the 500 body become successive lines.
            EXPECT_NE(file.find("\"Archer\"\r\n\"busy\"\r\n\"END\""), std::string::npos) << file;
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// The group page redirects: on the same server the walk follows it; to another host (a loopback
// name that would reach the same server) the walk stops, asks nothing there and keeps the old
// file.
TEST(EncyclopediaWalk, ARedirectToAnotherHostFailsThePageAndOneOnTheSameServerIsFollowed) {
    for (const bool away : {true, false}) {
        SCOPED_TRACE(away ? "another host" : "the same server");
        std::atomic<int> askedElsewhere{0};
        const testing::LoopbackServer server([&](const testing::LoopbackRequest& request) {
            if (!request.host.starts_with("127.0.0.1:")) {
                ++askedElsewhere;
            }
            const std::string port = request.host.substr(request.host.rfind(':') + 1);
            const auto page = [](const std::string& body) {
                return testing::HttpAnswer(200, "<html><body>" + body + "</body></html>");
            };
            if (request.target == "/en_unit.html") {
                return page("<h2>Units</h2>" + Link("en_plain.html", "Plain") + "COLSPAN");
            }
            if (request.target == "/en_plain.html") {
                // Both redirects keep the port and the path; only the host differs, so the host
                // comparison alone decides the outcome.
                const std::string host = away ? "other.localhost:" : "127.0.0.1:";
                // A 302 with an empty body; the third argument holds extra header lines, each
                // ended by CRLF.
                return testing::HttpAnswer(
                    302, "", "Location: http://" + host + port + "/moved/en_plain.html\r\n");
            }
            if (request.target == "/moved/en_plain.html") {
                // The moved group page lists only Pikeman, so a followed redirect yields one unit.
                return page("<h2>PLAIN</h2>" + Link("u1.html", "Pikeman") + "<p>Return to</p>");
            }
            if (request.target == "/u1.html") {
                return page("<h2>Pikeman</h2><p>Power Rank:</p><p>35</p><p>Related spell</p>");
            }
            return testing::HttpAnswer(404, "missing");
        });
        const testing::TempFolder folder;
        std::ofstream(folder.path() + "PlainUnit.txt", std::ios::binary) << "old";
        SystemHttpClient http;
        RecordingDialogs dialogs;
        NoEventPump events;
        MemoryWindowView window;
        const std::string base = server.Address("/");
        const bool done = DownloadSection(
            EncyclopediaContext{base, folder.path(), http, dialogs, events, window}, UnitSection());
        const std::string file = testing::ReadWholeFile(folder.path() + "PlainUnit.txt");
        EXPECT_EQ(askedElsewhere, 0);
        if (away) {
            EXPECT_FALSE(done);
            EXPECT_EQ(file, "old");
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].text.find("not on the same server"), std::string::npos)
                << dialogs.messages[0].text;
        } else {
            EXPECT_TRUE(done);
            EXPECT_NE(file.find("\"Pikeman\"\r\n\"Power Rank:\"\r\n\"35\""), std::string::npos)
                << file;
        }
        // No PlainUnit.txt.part stays in the folder in either case, whether the walk finished or
        // stopped.
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "PlainUnit.txt.part"));
    }
}

}  // namespace
}  // namespace brannoc
