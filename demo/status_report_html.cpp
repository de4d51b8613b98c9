/*
 * Builds a mage's status report page by filling kReportTop with the DemoMage's figures, each
 * written by Grouped, and with row blocks made by the helpers for buildings, spells, units and
 * heroes. The helpers each return whole <tr> lines that slot in between a table's header rows and
 * its closing tag. The age line is derived from turnsUsed rather than stored, and PageStart and
 * kPageEnd wrap the filled table.
 */
#include <string>

#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// Readers take each figure as the visible text between its label and the first letter of the
// next label, so the rows keep this order and nothing but the figure stands between them. No
// label word may appear (in any letter case) above the table, which is why the page menu
// stands at the bottom.
constexpr std::string_view kReportTop =
    R"(<table class=frame width=100% cellspacing=0 cellpadding=0>
<tr><td class=banner>Demo Realms <span class=server>@SERVER@</span></td></tr>
<tr><td class=main valign=top>
<div class=pagetitle>Status Report of @NAME@ (#@NUMBER@)</div>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><td class=label>Rank</td><td class=stat align=right>@RANK@</td><td class=label>Power</td><td class=stat align=right>@POWER@</td></tr>
<tr><td class=label>Land</td><td class=stat align=right>@LAND@</td><td class=label>Fortress</td><td class=stat align=right>@FORTS@</td></tr>
<tr><td class=label>Geld</td><td class=stat align=right>@GELD@</td><td class=label>Item</td><td class=stat align=right>@ITEMS@</td></tr>
<tr><td class=label>Units</td><td class=stat align=right>@UNITS@</td><td class=label>Turns left</td><td class=stat align=right>@TURNS_LEFT@</td></tr>
<tr><td class=label>Spell Level</td><td class=stat align=right>@SPELL_LEVEL@</td><td class=label>Population</td><td class=stat align=right>@POPULATION@ / @MAX_POPULATION@</td></tr>
<tr><td class=label>Magic Power</td><td class=stat align=right>@MANA@ / @MAX_MANA@</td><td class=label>Mana per turn</td><td class=stat align=right>@MANA_PER_TURN@</td></tr>
</table>
<br>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=4 class=section>Building Info.</th></tr>
<tr><th>Building</th><th>Count</th><th>Building</th><th>Count</th></tr>
@BUILDING_ROWS@</table>
<br>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th class=section>Spells Affecting Your Domain</th></tr>
@SPELL_ROWS@</table>
<br>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=4 class=section>Units Info.</th></tr>
<tr><th>Unit</th><th>Realm</th><th>Kind</th><th>Amount</th></tr>
@UNIT_ROWS@</table>
<br>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=4 class=section>Hero Info.</th></tr>
<tr><th>Hero</th><th>Class</th><th>Level</th><th>Experience</th></tr>
@HERO_ROWS@</table>
<br>
<div class=section>General Info.</div><div class=general>
Your domain has stood for @AGE@ days under the protection of the @SERVER@ council.<br>
Markets bring in geld every turn; barriers shield your land from hostile spells.
</div>
<br>
<div class=bottommenu>
<a href=mainmenu.cgi>Main Menu</a> |
<a href=usemagic.cgi>Cast Spell</a> |
<a href=build.cgi>Build</a> |
<a href=disband.cgi>Disband</a> |
<a href=useitem.cgi>Use Item</a>
</div>
</td></tr>
<tr><td class=footer>Demo Realms &middot; a local stand-in game for Brannoc</td></tr>
</table>
)";

// Two buildings to a row after the header row, so the second building's count is text item 7
// of the table and the eighth building's count is item 19.
std::string BuildingRows(const DemoMage& mage) {
    // The loop steps two buildings at a time, and an odd count pads the last row with a blank
    // pair: 5 buildings give three rows, and the third holds one building and two &nbsp; cells.
    std::string rows;
    for (std::size_t i = 0; i < mage.buildings.size(); i += 2) {
        rows += "<tr>";
        for (std::size_t j = i; j < i + 2; ++j) {
            if (j < mage.buildings.size()) {
                rows += "<td>" + EscapeHtml(mage.buildings[j].name) +
                        "</td><td class=stat align=right>" + Grouped(mage.buildings[j].count) +
                        "</td>";
            } else {
                rows += "<td>&nbsp;</td><td>&nbsp;</td>";
            }
        }
        rows += "</tr>\n";
    }
    return rows;
}

std::string SpellRows(const DemoMage& mage) {
    // An empty list still gives one text row, so the table never shows only its header.
    if (mage.spellsAffecting.empty()) {
        return "<tr><td>No spells affect your domain.</td></tr>\n";
    }
    std::string rows;
    for (const std::string& spell : mage.spellsAffecting) {
        rows += "<tr><td>" + EscapeHtml(spell) + "</td></tr>\n";
    }
    return rows;
}

// Only spaces are changed, to '+', so "Heavy Cavalry" becomes "Heavy+Cavalry"; every other
// character goes into the link as it is.
std::string EncyclopediaName(std::string_view singular) {
    std::string name(singular);
    for (char& c : name) {
        if (c == ' ') {
            c = '+';
        }
    }
    return name;
}

// The unit name links to the encyclopedia; the amount is the third cell after the name's.
std::string UnitRows(const DemoMage& mage, std::string_view gameDomain) {
    std::string rows;
    for (const DemoUnit& unit : mage.army) {
        // The link query uses the singular name while the visible text uses the plural, and the
        // four cells are name, realm, kind and count.
        rows += Fill(
            "<tr><td><a href=http://@KEY@.@DOMAIN@/encyclopedia/unit.html?name=@LINK@>@NAME@</a>"
            "</td><td>@REALM@</td><td>@KIND@</td><td class=stat align=right>@COUNT@</td></tr>\n",
            {{"KEY", mage.serverKey},
             {"DOMAIN", std::string(gameDomain)},
             {"LINK", EncyclopediaName(unit.singular)},
             {"NAME", EscapeHtml(unit.plural)},
             {"REALM", EscapeHtml(unit.realm)},
             {"KIND", EscapeHtml(unit.kind)},
             {"COUNT", Grouped(unit.count)}});
    }
    return rows;
}

std::string HeroRows(const DemoMage& mage) {
    // As with spells, a mage without heroes gets a single row that spans all four columns.
    if (mage.heroes.empty()) {
        return "<tr><td colspan=4>No heroes serve you yet.</td></tr>\n";
    }
    std::string rows;
    for (const DemoHero& hero : mage.heroes) {
        rows += "<tr><td>" + EscapeHtml(hero.name) + "</td><td>" + EscapeHtml(hero.heroClass) +
                "</td><td class=stat align=right>" + std::to_string(hero.level) +
                "</td><td class=stat align=right>" + Grouped(hero.experience) + "</td></tr>\n";
    }
    return rows;
}

}  // namespace

std::string StatusReportHtml(const DemoMage& mage, std::string_view gameDomain) {
    // UNITS comes from UnitTotal() rather than a stored figure. AGE uses integer division, so
    // turnsUsed 125 gives 40 + 12 = 52 days.
    return PageStart("Status Report", gameDomain) +
           Fill(kReportTop, {{"SERVER", EscapeHtml(mage.serverName)},
                             {"NAME", EscapeHtml(mage.name)},
                             {"NUMBER", std::to_string(mage.number)},
                             {"RANK", Grouped(mage.rank)},
                             {"POWER", Grouped(mage.power)},
                             {"LAND", Grouped(mage.land)},
                             {"FORTS", Grouped(mage.forts)},
                             {"GELD", Grouped(mage.geld)},
                             {"ITEMS", Grouped(mage.items)},
                             {"UNITS", Grouped(mage.UnitTotal())},
                             {"TURNS_LEFT", Grouped(mage.turnsLeft)},
                             {"SPELL_LEVEL", Grouped(mage.spellLevel)},
                             {"POPULATION", Grouped(mage.population)},
                             {"MAX_POPULATION", Grouped(mage.maxPopulation)},
                             {"MANA", Grouped(mage.mana)},
                             {"MAX_MANA", Grouped(mage.maxMana)},
                             {"MANA_PER_TURN", Grouped(mage.manaPerTurn)},
                             {"BUILDING_ROWS", BuildingRows(mage)},
                             {"SPELL_ROWS", SpellRows(mage)},
                             {"UNIT_ROWS", UnitRows(mage, gameDomain)},
                             {"HERO_ROWS", HeroRows(mage)},
                             {"AGE", std::to_string(40 + mage.turnsUsed / 10)}}) +
           std::string(kPageEnd);
}

}  // namespace brannoc::demo
