// Battle reports of the demo game: the report after an attack, and stored reports of battles
// the demo mage fought as invader and as defender. They hold every kind of line the game
// writes: ally detachments, slain, resurrected and created units, and heroes, both before the
// assault note and after the assault result.
#include <string>
#include <vector>

#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// One unit row of a battle side.
struct Stack {
    // Printed through EscapeHtml in the unit column.
    std::string name;  // as the game writes it: plural for more than one
    // Printed with thousands grouping, so 1200 shows as 1,200.
    long long count;
    int attack;
    int counter;
    int hitpoints;
};

// The attacker's stacks: archers and templars fought above their base values, the catapults
// below; the liches are an ally's detachment.
const std::vector<Stack>& InvaderStacks() {
    // Built on the first call and shared by every later report.
    static const std::vector<Stack> stacks = {
        {"Pikemen", 1200, 3, 4, 5},           {"Archers", 850, 6, 1, 4},
        {"Knights Templar", 240, 40, 45, 90}, {"Catapults", 40, 30, 7, 20},
        {"Liches", 2, 70, 50, 130},
    };
    return stacks;
}

// The defender's stacks; the pikemen are an ally's detachment.
const std::vector<Stack>& DefenderStacks() {
    // Same lifetime as InvaderStacks: built once and reused.
    static const std::vector<Stack> stacks = {
        {"Mercenaries", 2000, 6, 5, 8},
        {"Skeletons", 600, 3, 2, 5},
        {"Pikemen", 300, 3, 4, 5},
        {"Pegasi", 120, 27, 15, 30},
    };
    return stacks;
}

// Builds one side's block: a heading table with the role and the mage's label, then one row per
// stack; the label is escaped here, the role is inserted as given.
std::string Side(std::string_view role, const std::string& label,
                 const std::vector<Stack>& stacks) {
    std::string rows;
    for (const Stack& stack : stacks) {
        rows += Fill(
            "<tr><td class=battleUnit>@NAME@</td><td class=tdOne><tt>@COUNT@</tt></td>"
            "<td class=tdTwo>@ATTACK@</td><td class=tdOne>@COUNTER@</td>"
            "<td class=tdTwo>@HP@</td></tr>\n",
            {{"NAME", EscapeHtml(stack.name)},
             {"COUNT", Grouped(stack.count)},
             {"ATTACK", std::to_string(stack.attack)},
             {"COUNTER", std::to_string(stack.counter)},
             {"HP", std::to_string(stack.hitpoints)}});
    }
    // The role is kept with the trailing space its callers pass, and the label is escaped, so
    // callers hand over raw names.
    return Fill(R"(<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><td class=label width=25%>@ROLE@</td><td class=section>@LABEL@</td></tr>
</table>
<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th>Unit</th><th>Count</th><th>Attack</th><th>Counter Attack</th><th>Hit points</th></tr>
@ROWS@</table>
)",
                {{"ROLE", std::string(role)}, {"LABEL", EscapeHtml(label)}, {"ROWS", rows}});
}

// Names a mage the way the game does: "Karth" and 211 give "Karth (#211)".
std::string Label(const std::string& name, long long number) {
    return name + " (#" + std::to_string(number) + ")";
}

std::string ReportHtml(std::string_view title, std::string_view gameDomain, const DemoMage& mage,
                       const std::string& invader, const std::string& defender,
                       std::string_view closing) {
    // Escaped once for the battle lines below; Side receives the raw names because it escapes its
    // label itself.
    const std::string i = EscapeHtml(invader);
    const std::string d = EscapeHtml(defender);
    std::string content = "<p class=welcome>" + EscapeHtml(title) + "</p>\n" +
                          Side("Invader ", invader, InvaderStacks()) + "<br>\n" +
                          Side("Defender ", defender, DefenderStacks()) + "<br>\n";
    // @I@ and @D@ become the escaped labels, so a defender named Karth (#211) reads "Karth
    // (#211)'s 150 Mercenaries are slain."
    content += Fill(R"(<p><span class=section>The Armies Engage</span></p>
<p>@I@'s ally Brisk (#40) sends a detachment of 2 Liches.</p>
<p>@D@'s ally Orrin (#64) sends a detachment of 300 Pikemen.</p>
<p>@D@'s 150 Mercenaries are slain.</p>
<p>@I@'s 90 Archers are slain.</p>
<p>@D@'s 40 Skeletons are created.</p>
<p>@I@'s hero Aldric is slain.</p>
<p><b>Assault Note</b>: the walls of @D@ slow the assault.</p>
<p><b>Assault Result</b></p>
<p>@I@'s 30 Knights Templar are slain in the assault.</p>
<p>@I@'s 12 Knights Templar are resurrected by the temples.</p>
<p>@D@'s 400 Mercenaries are slain in the assault.</p>
<p>@D@'s 60 Skeletons are created from the fallen.</p>
<p>@D@'s hero Thorn is slain in the assault.</p>
<p>@I@'s forces @CLOSING@</p>
<p><img src="http://www.@DOMAIN@/images/battle.svg" alt="" width=120 height=24></p>
<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
                    {{"I", i},
                     {"D", d},
                     {"CLOSING", std::string(closing)},
                     {"DOMAIN", std::string(gameDomain)}});
    // Wraps the content in the page start, a banner with the escaped server name, and the frame
    // table.
    return PageStart(title, gameDomain) +
           "<table class=frame width=100% cellspacing=0 cellpadding=0>\n"
           "<tr><td class=banner>Demo Realms <span class=server>" +
           EscapeHtml(mage.serverName) + "</span></td></tr>\n<tr><td class=main valign=top>\n" +
           content + "</td></tr>\n</table>\n" + std::string(kPageEnd);
}

}  // namespace

std::string AttackReportHtml(const DemoMage& mage, std::string_view gameDomain,
                             std::string_view script) {
    // Any script other than siege.cgi or pillage.cgi gives a regular attack, so regular.cgi and
    // unknown scripts get the same title.
    std::string title = "Regular Attack";
    if (script == "siege.cgi") {
        title = "Siege";
    } else if (script == "pillage.cgi") {
        title = "Pillage";
    }
    // In the attack report the demo mage is the invader against Karth (#211).
    return ReportHtml(title + " on Karth (#211)", gameDomain, mage, Label(mage.name, mage.number),
                      "Karth (#211)", "take 38 acres of land.");
}

std::string StoredBattleHtml(const DemoMage& mage, std::string_view gameDomain,
                             std::optional<long long> battle) {
    // An empty optional never equals a number, so a missing battle falls through to the not-found
    // page; *battle is read only after a match.
    if (battle == kDemoDefenceBattle) {
        return ReportHtml("Battle #" + std::to_string(*battle), gameDomain, mage, "Sable (#90)",
                          Label(mage.name, mage.number), "are driven back.");
    }
    // The second stored battle puts the demo mage on the attacking side against Karth.
    if (battle == kDemoAttackBattle) {
        return ReportHtml("Battle #" + std::to_string(*battle), gameDomain, mage,
                          Label(mage.name, mage.number), "Karth (#211)", "take 21 acres of land.");
    }
    // Any other number, or none, gets a short page without the report frame.
    return PageStart("Battle", gameDomain) + "<p>There is no such battle.</p>\n" +
           "<p><a href=mainmenu.cgi>Back to the Main Menu</a></p>\n" + std::string(kPageEnd);
}

// Links both stored battles by their numbers, and links the three scripts from which
// AttackReportHtml takes its titles.
std::string BattleLinksHtml() {
    return Fill(R"(<table class=panel width=100% cellspacing=1 cellpadding=4>
<tr><th colspan=2 class=section>Battle Reports</th></tr>
<tr><td>Stored reports</td><td><a href="viewbattle.cgi?b=@DEFENCE@">Battle #@DEFENCE@: Sable (#90) attacks you</a><br>
<a href="viewbattle.cgi?b=@ATTACK@">Battle #@ATTACK@: you attack Karth (#211)</a></td></tr>
<tr><td>Attack Karth (#211)</td><td><a href=regular.cgi>Regular attack</a> &middot;
<a href=siege.cgi>Siege</a> &middot; <a href=pillage.cgi>Pillage</a></td></tr>
</table>
)",
                {{"DEFENCE", std::to_string(kDemoDefenceBattle)},
                 {"ATTACK", std::to_string(kDemoAttackBattle)}});
}

// The image the reports load from images/battle.svg on the game domain, sized 120 by 24 like the
// img tag's width and height.
std::string BattleImageSvg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="24" viewBox="0 0 120 24">
<rect width="120" height="24" rx="4" fill="#3a2a1a"/>
<path d="M10 18 L26 6 M10 6 L26 18" stroke="#DDAA77" stroke-width="3"/>
<text x="34" y="16" font-family="serif" font-size="11" fill="#DDAA77">Demo Realms</text>
</svg>
)";
}

}  // namespace brannoc::demo
