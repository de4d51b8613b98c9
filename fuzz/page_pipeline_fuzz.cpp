// A page of any content, loaded at every address the pipeline routes, one after the other in
// one session: no exception leaves the browser event, every error entry is one line, a page
// whose handling failed is shown as it came, and nothing is written outside the data folder.
#include <array>

#include "fuzz_session.h"
#include "logins/saved_logins.h"
#include "shell/page_pipeline.h"

using namespace brannoc;

namespace {

// Whether after is before with one stretch of text put in somewhere.
bool IsOneInsertion(const std::string& before, const std::string& after) {
    if (after.size() < before.size()) {
        return false;
    }
    std::size_t same = 0;
    while (same < before.size() && before[same] == after[same]) {
        ++same;
    }
    return after.compare(same + (after.size() - before.size()), std::string::npos, before, same) ==
           0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array kAddresses = {
        "mainmenu.cgi", "report.cgi",  "useitem.cgi",         "swords.cgi",
        "spawning.cgi", "hero.cgi",    "sellitem.cgi",        "siege.cgi",
        "regular.cgi",  "pillage.cgi", "viewbattle.cgi?b=57", "build.cgi?x=1#y",
    };
    const std::string body(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzSession t;
    // Saved logins, so that login pages are filled.
    for (const char* key : {"GuildMage", "GuildPass", "AppMage", "BlitzPass"}) {
        t.settings.Write(kSettingsApplication, kLoginSection, key, std::string(key) + "&\"<x>");
    }
    std::vector<std::string> addresses{t.session.StartPageAddress(),
                                       t.session.CgiBaseUrl + "login.pl"};
    for (const char* script : kAddresses) {
        addresses.push_back(t.session.CgiBaseUrl + script);
    }
    for (const std::string& address : addresses) {
        const std::string script = address.substr(address.find_last_of('/') + 1);
        const auto logsBefore = t.ErrorLogs();
        t.browser.body = body;
        t.browser.writes.clear();
        try {
            DocumentComplete(t.session, address);
        } catch (...) {
            fuzz::Check(false, "an exception left DocumentComplete at " + address);
        }
        std::size_t newEntries = 0;
        for (const auto& [path, text] : t.ErrorLogs()) {
            std::string before;
            for (const auto& [oldPath, oldText] : logsBefore) {
                if (oldPath == path) {
                    before = oldText;
                }
            }
            fuzz::CheckOneEntryLines(before, text);
            for (auto at = text.find("\r\n\r\n", before.size()); at != std::string::npos;
                 at = text.find("\r\n\r\n", at + 4)) {
                ++newEntries;
            }
        }
        fuzz::Check(newEntries <= 1,
                    std::string("more than one error entry for one page at ") + script);
        if (newEntries == 1 && !t.browser.writes.empty()) {
            // A failed page is shown as it came; the main menu keeps its box when the failure
            // came after the box was put in, and gains nothing else.
            const std::string& shown = t.browser.writes.back();
            const std::string came = t.session.CssHeader + body;
            fuzz::Check(shown == came || (script == "mainmenu.cgi" && IsOneInsertion(came, shown)),
                        "a failed page was changed at " + address);
        }
    }
    fuzz::CheckNothingOutsideTheDataFolder();
    return 0;
}
