// The recruiting pages and the hero page, laid out the way the companion reads them.
#include <string>

#include "demo/game_frame.h"
#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// Each offer: its name links to the encyclopedia, then the amount cell, the cost inside a
// span, and the bid box, after which the companion puts its note. Nothing after the table may
// mention the encyclopedia.
std::string OfferRows(const DemoMage& mage, std::string_view gameDomain,
                      const std::vector<DemoOffer>& offers) {
    std::string rows;
    int index = 0;
    for (const DemoOffer& offer : offers) {
        rows += Fill(
            "<tr><td><a href=@LINK@>@NAME@</a></td><td class=stat align=right>@COUNT@</td>"
            "<td class=stat align=right><span class=cost>@COST@</span></td>"
            "<td><input type=text name=bid@INDEX@ size=8 value=\"\"></td></tr>\n",
            {{"LINK", EncyclopediaLink(mage, gameDomain, "unit", offer.singular)},
             {"NAME", EscapeHtml(offer.plural)},
             {"COUNT", Grouped(offer.count)},
             {"COST", Grouped(offer.cost)},
             {"INDEX", std::to_string(++index)}});
    }
    return rows;
}

std::string SkillLines(const DemoHero& hero) {
    if (hero.skills.empty()) {
        return "none yet";
    }
    std::string lines;
    for (const std::string& skill : hero.skills) {
        lines += (lines.empty() ? "" : "<br>") + EscapeHtml(skill);
    }
    return lines;
}

// One table per hero: the "Name" row, the level with " (Xp: " and the experience, the
// attribute, and the skills, whose cell takes the companion's forecast. The next hero's
// "Name" row, or the hiring form's, closes the skills.
std::string HeroTables(const DemoMage& mage) {
    if (mage.heroes.empty()) {
        return "<p>No heroes serve you yet.</p>\n";
    }
    std::string tables;
    for (const DemoHero& hero : mage.heroes) {
        tables += Fill(R"(<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=2 class=section>@HERO@</th></tr>
<tr><td class=label width=120>Name</td><td>@HERO@</td></tr>
<tr><td class=label>Class</td><td>@CLASS@</td></tr>
<tr><td class=label>Level</td><td class=stat>@LEVEL@ (Xp: @XP@)</td></tr>
<tr><td class=label>Attribute</td><td>@ATTRIBUTE@</td></tr>
<tr><td class=label>Skills</td><td>@SKILLS@</td></tr>
</table>
<br>
)",
                       {{"HERO", EscapeHtml(hero.name)},
                        {"CLASS", EscapeHtml(hero.heroClass)},
                        {"LEVEL", std::to_string(hero.level)},
                        {"XP", Grouped(hero.experience)},
                        {"ATTRIBUTE", EscapeHtml(hero.attribute)},
                        {"SKILLS", SkillLines(hero)}});
    }
    return tables;
}

}  // namespace

std::string RecruitingHtml(const DemoMage& mage, std::string_view gameDomain, bool spawning) {
    const std::string content = Fill(
        R"(<div class=pagetitle>@TITLE@</div>
<p>@BLURB@</p>
<form method=post action=@SCRIPT@>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th>Unit</th><th>On Offer</th><th>Cost</th><th>Your Bid</th></tr>
@ROWS@</table>
<p><input type=submit value="Place Bids"></p>
</form>
<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
        {{"TITLE", spawning ? "Summoning Circle" : "Mercenary Camp"},
         {"BLURB", spawning ? "Creatures answer the call of the "
                              "mage who offers the most geld."
                            : "Soldiers of fortune sell their "
                              "swords to the highest bidder."},
         {"SCRIPT", spawning ? "spawning.cgi" : "swords.cgi"},
         {"ROWS", OfferRows(mage, gameDomain, spawning ? mage.spawnOffers : mage.swordsOffers)}});
    return ServerPage(spawning ? "Summon" : "Recruit", gameDomain, mage, content);
}

std::string HeroesHtml(const DemoMage& mage, std::string_view gameDomain) {
    const std::string content = Fill(R"(<div class=pagetitle>Your Heroes</div>
@HEROES@<form method=post action=hero.cgi>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=2 class=section>Hire a Hero</th></tr>
<tr><td class=label width=120>Name</td><td><input type=text name=hire size=20></td></tr>
<tr><td colspan=2 align=center><input type=submit value="Hire"></td></tr>
</table>
</form>
<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
                                     {{"HEROES", HeroTables(mage)}});
    return ServerPage("Heroes", gameDomain, mage, content);
}

}  // namespace brannoc::demo
