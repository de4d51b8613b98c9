/*
 * Builds the HTML of the demo game's site pages: the home page with one cell per server, the login
 * form, the chronicle, the page for a script the demo lacks and the not-found page. Each page
 * comes from a raw-string template whose @KEY@ markers Fill takes from the pairs given. Text a
 * reader sees goes through EscapeHtml first, while server keys and the domain go in as they are.
 * Every page but the home page goes through FramedPage, which puts PageStart before a frame of
 * banner, content and footer, and kPageEnd after it.
 */
#include <string>

#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// The blurb is picked by serverKey: "app" and "blitz" get their own text, and every other key, an
// unknown one too, gets the long-game text.
std::string ServerBlurb(const DemoMage& mage) {
    if (mage.serverKey == "app") {
        return "A gentle server for new mages: slow turns, no raids on the first days.";
    }
    if (mage.serverKey == "blitz") {
        return "Fast turns and short rounds. Every hour counts.";
    }
    return "The long game: guilds, alliances and wars that last for weeks.";
}

std::string ServerCells(std::string_view gameDomain) {
    std::string cells;
    for (const DemoMage& mage : DemoMages()) {
        cells += Fill(R"(<td class=server valign=top>
<div class=servername>@SERVER@</div>
<p>@BLURB@</p>
<p><a class=button href="http://@KEY@.@DOMAIN@/cgi-bin/login.pl">Log in</a></p>
</td>
)",
                      {{"SERVER", EscapeHtml(mage.serverName)},
                       {"BLURB", EscapeHtml(ServerBlurb(mage))},
                       {"KEY", mage.serverKey},
                       {"DOMAIN", std::string(gameDomain)}});
    }
    return cells;
}

// Only banner is escaped here; content goes in as given, so every caller escapes the text it puts
// into content.
std::string FramedPage(std::string_view title, std::string_view gameDomain, std::string_view banner,
                       const std::string& content) {
    return PageStart(title, gameDomain) +
           Fill(R"(<table class=frame width=100% cellspacing=0 cellpadding=0>
<tr><td class=banner>Demo Realms <span class=server>@BANNER@</span></td></tr>
<tr><td class=main valign=top>
@CONTENT@</td></tr>
<tr><td class=footer>Demo Realms &middot; a local stand-in game for Brannoc</td></tr>
</table>
)",
                {{"BANNER", EscapeHtml(banner)}, {"CONTENT", content}}) +
           std::string(kPageEnd);
}

}  // namespace

// This page does not use FramedPage, because its banner and footer span three columns so that they
// sit over and under the row of server cells.
std::string HomePageHtml(std::string_view gameDomain) {
    return PageStart("Welcome", gameDomain) +
           Fill(R"(<table class=frame width=100% cellspacing=0 cellpadding=0>
<tr><td class=banner colspan=3>Demo Realms</td></tr>
<tr><td class=main colspan=3>
<p class=welcome>Rule a domain of land and fortresses, raise an army, and outwit the other
mages. Choose a server to enter the realm.</p>
</td></tr>
<tr>
@SERVERS@</tr>
<tr><td class=footer colspan=3>Demo Realms &middot; a local stand-in game for Brannoc</td></tr>
</table>
)",
                {{"SERVERS", ServerCells(gameDomain)}}) +
           std::string(kPageEnd);
}

// The form is filled by name: the name input follows the "Mage Name" label and the password
// input carries an empty value attribute.
std::string LoginPageHtml(const DemoMage& mage, std::string_view gameDomain, bool refused) {
    // The refusal paragraph appears only when refused is true, and the form posts back to login.pl
    // on the same mage's server.
    const std::string content =
        Fill(R"(@REFUSED@<form method=post action="http://@KEY@.@DOMAIN@/cgi-bin/login.pl">
<table class=login align=center cellspacing=1 cellpadding=6>
<tr><th colspan=2 class=section>Enter the @SERVER@</th></tr>
<tr><td class=label>Mage Name</td><td><input name=mage size=20 maxlength=30></td></tr>
<tr><td class=label>Password</td><td><input type=password name=password size=20 value=""></td></tr>
<tr><td colspan=2 align=center><input type=submit value="Enter the realm"></td></tr>
</table>
</form>
<p class=hint>The demo's mage here is @MAGE@ with the password @PASSWORD@. Every page also
opens without logging in.</p>
)",
             {{"REFUSED", refused ? "<p class=refused>Wrong mage name or password.</p>\n" : ""},
              {"MAGE", EscapeHtml(mage.name)},
              {"PASSWORD", EscapeHtml(mage.password)},
              {"KEY", mage.serverKey},
              {"DOMAIN", std::string(gameDomain)},
              {"SERVER", EscapeHtml(mage.serverName)}});
    return FramedPage("Login", gameDomain, mage.serverName, content);
}

std::string ChronicleHtml(const DemoMage& mage, std::string_view gameDomain, long long hours,
                          std::optional<long long> mageNumber) {
    // Only a number other than the mage's own counts as another mage; with no number at all, the
    // page shows the mage's own chronicle.
    const bool aboutOther = mageNumber.has_value() && *mageNumber != mage.number;
    // With hours 1 this gives "the last 1 hour", and with hours 2 it gives "the last 2 hours"; a
    // given number adds ", mage #N".
    std::string heading =
        "Chronicle Terra: the last " + Grouped(hours) + (hours == 1 ? " hour" : " hours");
    if (mageNumber) {
        heading += ", mage #" + std::to_string(*mageNumber);
    }
    std::string rows;
    // For another mage there is one row saying there is no news, and the battle links are left out
    // below.
    if (aboutOther) {
        rows = "<tr><td colspan=2>No news of this mage.</td></tr>\n";
    } else {
        for (const DemoEvent& event : mage.chronicle) {
            rows += "<tr><td class=when>" + EscapeHtml(event.when) + "</td><td>" +
                    EscapeHtml(event.text) + "</td></tr>\n";
        }
    }
    const std::string content = Fill(R"(<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=2 class=section>@HEADING@</th></tr>
@ROWS@</table>
@BATTLES@<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
                                     {{"HEADING", EscapeHtml(heading)},
                                      {"ROWS", rows},
                                      {"BATTLES", aboutOther ? "" : "<br>\n" + BattleLinksHtml()}});
    return FramedPage("Chronicle", gameDomain, mage.serverName, content);
}

std::string NotInDemoHtml(const DemoMage& mage, std::string_view gameDomain,
                          std::string_view script) {
    // The script name is escaped because it is shown as visible heading text.
    const std::string content = Fill(R"(<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th class=section>@SCRIPT@</th></tr>
<tr><td>This part of the game is not yet in the demo.</td></tr>
</table>
<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
                                     {{"SCRIPT", EscapeHtml(script)}});
    return FramedPage("Not in the demo", gameDomain, mage.serverName, content);
}

std::string NotFoundHtml(std::string_view gameDomain, std::string_view path) {
    // The path is escaped here because FramedPage inserts content without escaping it.
    return FramedPage("Not Found", gameDomain, "Not Found",
                      "<p>The page " + EscapeHtml(path) + " does not exist.</p>\n");
}

}  // namespace brannoc::demo
