/*
 * Wraps a server page's content in the shared frame (banner with the escaped server name, the
 * content, the footer) between PageStart and kPageEnd. It also builds encyclopedia addresses on a
 * mage's server host.
 */
#include "demo/game_frame.h"

#include "demo/page_template.h"

namespace brannoc::demo {

std::string ServerPage(std::string_view title, std::string_view gameDomain, const DemoMage& mage,
                       const std::string& content) {
    // The content is already markup and goes in as it is; only the server name is escaped.
    return PageStart(title, gameDomain) +
           Fill(R"(<table class=frame width=100% cellspacing=0 cellpadding=0>
<tr><td class=banner>Demo Realms <span class=server>@SERVER@</span></td></tr>
<tr><td class=main valign=top>
@CONTENT@</td></tr>
<tr><td class=footer>Demo Realms &middot; a local stand-in game for Brannoc</td></tr>
</table>
)",
                {{"SERVER", EscapeHtml(mage.serverName)}, {"CONTENT", content}}) +
           std::string(kPageEnd);
}

std::string EncyclopediaLink(const DemoMage& mage, std::string_view gameDomain,
                             std::string_view kind, std::string_view name) {
    // Only spaces are encoded, as '+'; every other character is copied into the query unchanged.
    std::string query(name);
    for (char& c : query) {
        if (c == ' ') {
            c = '+';
        }
    }
    return "http://" + mage.serverKey + "." + std::string(gameDomain) + "/encyclopedia/" +
           std::string(kind) + ".html?name=" + query;
}

}  // namespace brannoc::demo
