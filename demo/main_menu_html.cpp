/*
 * Renders the main menu page: the server banner, the left-hand game menu, the mage's figures in
 * labelled rows, the war and alliance links, and the turn line. MainMenuHtml fills every
 * placeholder of kMainMenu in one Fill call. The menu goes in as a fixed block, names are escaped,
 * and most numbers go through Grouped. The page opens with PageStart and closes with kPageEnd but
 * builds its own two-column frame, where ServerPage's frame has a single column.
 */
#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// The game's left-hand menu. Its captions stay in mixed case: the figures below are found by
// their upper-case labels, which must not appear before them.
constexpr std::string_view kGameMenu = R"(<div class=menutitle>Menu</div>
<a href=mainmenu.cgi>Main Menu</a><br>
<a href=report.cgi>Status Report</a><br>
<a href=usemagic.cgi>Cast Spell</a><br>
<a href=build.cgi>Build</a><br>
<a href=disband.cgi>Disband</a><br>
<a href="rank.cgi?mode=target30">Top30 Targets</a><br>
<a href=mana.cgi>M.P. Charge</a><br>
<a href=swords.cgi>Recruit</a><br>
<a href=spawning.cgi>Summon</a><br>
<a href=hero.cgi>Heroes</a><br>
<a href=useitem.cgi>Use Item</a><br>
<a href=sellitem.cgi>Sell Item</a><br>
<a href="newsresult.cgi?from=24&amp;during=24">Chronicle</a><br>
<br>
<a href=login.pl>Log out</a>
)";

// Each figure sits two ">" after its label and runs to the next "<"; the magic power carries
// its bracket in the following cell; the box of the companion goes after the war table.
constexpr std::string_view kMainMenu = R"(<table class=frame width=100% cellspacing=0 cellpadding=0>
<tr><td class=banner colspan=2>Demo Realms <span class=server>@SERVER@</span></td></tr>
<tr>
<td class=menu valign=top width=170>
@MENU@</td>
<td class=main valign=top>
<table class="panel stats" width=100% cellspacing=1 cellpadding=4>
<tr><td class=magename colspan=3>@NAME@ (#@NUMBER@)</td></tr>
<tr><td class=label>Ranking</td><td class=value>@RANK@</td><td class=extra>&nbsp;</td></tr>
<tr><td class=label>Net Power</td><td class=value>@POWER@</td><td class=extra>&nbsp;</td></tr>
<tr><td class=label>Magic Power</td><td class=value>@MANA@</td><td class=extra>( @MANA_BRACKET@ )</td></tr>
</table>
<table class="panel stats" width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=2 class=section>Your Domain</th></tr>
<tr><td class=label>ITEM</td><td class=value>@ITEMS@</td></tr>
<tr><td class=chronicle colspan=2><a href="newsresult.cgi?from=24&amp;during=24">Chronicle Terra</a></td></tr>
<tr><td class=label>LAND</td><td class=value>@LAND@</td></tr>
<tr><td class=label>FORTRESS</td><td class=value>@FORTS@</td></tr>
<tr><td class=label>GELD</td><td class=value>@GELD@</td></tr>
<tr><td class=label>POPULATION</td><td class=value>@POPULATION@/@MAX_POPULATION@</td></tr>
<tr><td class=label>ALLIED MAGES</td><td class=value>@ALLIES@</td></tr>
</table>
<table class=actions width=100% cellspacing=1 cellpadding=4>
<tr><td align=center><a href=war.cgi>Declare War</a></td><td align=center><a href=ally.cgi>Alliances</a></td></tr>
</table>
<table class=turns width=100% cellspacing=1 cellpadding=4>
<tr><td class=turns>@TURNS_LEFT@ turn(s) available. @TURNS_USED@ turn(s) used</td></tr>
</table>
</td>
</tr>
<tr><td class=footer colspan=2>Demo Realms &middot; a local stand-in game for Brannoc</td></tr>
</table>
)";

}  // namespace

// Every placeholder in kMainMenu needs an entry here or Fill throws std::logic_error, while unused
// entries are ignored. Adding a figure therefore means a labelled row in the template plus a field
// here, with the label kept below the menu's captions so it is found at the figure.
std::string MainMenuHtml(const DemoMage& mage, std::string_view gameDomain) {
    // Figures are grouped, e.g. geld 1234567 shows as "1,234,567", and negative ones keep their
    // '-'. MANA_BRACKET lands inside "( … )" in the cell after the magic power. The mage number
    // goes through to_string and so has no commas. The menu value is not scanned again by Fill, so
    // an '@' in it would appear as it is.
    return PageStart("Main Menu", gameDomain) +
           Fill(kMainMenu, {{"SERVER", EscapeHtml(mage.serverName)},
                            {"MENU", std::string(kGameMenu)},
                            {"NAME", EscapeHtml(mage.name)},
                            {"NUMBER", std::to_string(mage.number)},
                            {"RANK", Grouped(mage.rank)},
                            {"POWER", Grouped(mage.power)},
                            {"MANA", Grouped(mage.mana)},
                            {"MANA_BRACKET", Grouped(mage.manaPerTurn)},
                            {"ITEMS", Grouped(mage.items)},
                            {"LAND", Grouped(mage.land)},
                            {"FORTS", Grouped(mage.forts)},
                            {"GELD", Grouped(mage.geld)},
                            {"POPULATION", Grouped(mage.population)},
                            {"MAX_POPULATION", Grouped(mage.maxPopulation)},
                            {"ALLIES", Grouped(mage.allies)},
                            {"TURNS_LEFT", Grouped(mage.turnsLeft)},
                            {"TURNS_USED", Grouped(mage.turnsUsed)}}) +
           std::string(kPageEnd);
}

}  // namespace brannoc::demo
