/*
 * Reads figures out of demo pages by searching for fixed markers, the way the companion's handlers
 * do. Every position comes from Find, FindLast or FindAnyCase, where 0 means not found; Require
 * turns any 0 into a std::runtime_error naming the missing marker. ReadMainMenu moves one cursor
 * forward through the page, each ReadAfterLabel call starting where the previous figure ended, so
 * the labels must appear in the order they are read. Between(page, a, b) gives the text from a up
 * to b, and a figure's start is recovered as the cursor minus its length.
 */
#include "page_readers.h"

#include <stdexcept>

#include "text/text_edit.h"

namespace brannoc::demo::testing {

namespace {

// Passes a found position through unchanged and throws on 0.
Pos Require(Pos found, const std::string& what) {
    if (found == 0) {
        throw std::runtime_error("marker not found: " + what);
    }
    return found;
}

// From the label, two ">" on; the figure runs to the terminator.
std::string ReadAfterLabel(const std::string& page, Pos& at, const std::string& label,
                           const std::string& terminator = "<") {
    // Two ">" are skipped after the label because the figure sits in the next tag; for
    // "Ranking</td><td>12</td>" the first ">" closes "</td>", the second closes "<td>", and the
    // figure runs to "<", giving "12".
    const Pos labelAt = Require(Find(page, label, at), label);
    const Pos first = Require(Find(page, ">", labelAt), "first > after " + label);
    const Pos second = Require(Find(page, ">", first + 1), "second > after " + label);
    const Pos end = Require(Find(page, terminator, second + 1), terminator + " after " + label);
    // Leaves the cursor on the terminator so that the next label is searched from there.
    at = end;
    return Between(page, second + 1, end);
}

}  // namespace

// Finds "<body" in any case, skips to its closing ">", and keeps only the text up to "</body>",
// dropping the head and the body tag's attributes. That text is then put behind a head that links
// the www host's style sheet.
std::string CompanionPageText(const std::string& html, const std::string& gameDomain) {
    const Pos bodyTag = Require(FindAnyCase(html, "<body"), "<body");
    const Pos bodyStart = Require(Find(html, ">", bodyTag), "end of <body>") + 1;
    const Pos bodyEnd = Require(FindAnyCase(html, "</body>", bodyStart), "</body>");
    return "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www." + gameDomain +
           "/images/mainmenu.css\"></HEAD>" + Between(html, bodyStart, bodyEnd);
}

MainMenuTexts ReadMainMenu(const std::string& page) {
    MainMenuTexts t;
    // The name is the text between the last ">" before " (#" and " (#" itself, and the number runs
    // from just past " (#" up to ")"; ">Dornwick (#347)<" gives "Dornwick" and "347".
    const Pos hash = Require(Find(page, " (#"), " (#");
    const Pos nameStart = Require(FindLast(page, ">", hash), "> before the name") + 1;
    t.name = Between(page, nameStart, hash);
    const Pos close = Require(Find(page, ")", hash + 3), ") after the number");
    t.number = Between(page, hash + 3, close);
    Pos at = close;

    t.rank = ReadAfterLabel(page, at, "Ranking");
    t.power = ReadAfterLabel(page, at, "Net Power");
    t.mana = ReadAfterLabel(page, at, "Magic Power");
    // The mana figure starts at the cursor minus its length, and the bracketed per-turn figure "(
    // X )" is searched from there; adding 2 skips "( ".
    const Pos manaStart = at - static_cast<Pos>(t.mana.size());
    const Pos bracketOpen = Require(Find(page, "( ", manaStart), "( after the magic power");
    const Pos bracketClose = Require(Find(page, " )", bracketOpen), " ) after the magic power");
    t.manaBracket = Between(page, bracketOpen + 2, bracketClose);
    at = bracketClose;

    t.items = ReadAfterLabel(page, at, "ITEM");
    // Chronicle Terra and its closing cell must exist, but the cursor is not moved past them, so
    // LAND is still searched from just after ITEM.
    const Pos chronicle = Require(FindAnyCase(page, "chronicle terra", at), "Chronicle Terra");
    Require(FindAnyCase(page, "</td>", chronicle), "</td> after Chronicle Terra");

    t.land = ReadAfterLabel(page, at, "LAND");
    t.forts = ReadAfterLabel(page, at, "FORTRESS");
    t.geld = ReadAfterLabel(page, at, "GELD");
    // Population is read up to "/", which leaves the cursor on the slash; the maximum runs from
    // the next character to the following "<", so "310,000/360,000<" gives "310,000" and
    // "360,000".
    t.population = ReadAfterLabel(page, at, "POPULATION", "/");
    const Pos populationStart = at - static_cast<Pos>(t.population.size());
    const Pos populationEnd = Require(Find(page, "<", populationStart), "< after the population");
    t.maxPopulation = Between(page, at + 1, populationEnd);

    t.allies = ReadAfterLabel(page, at, "ALLIED MAGES");
    // The turns are searched from just after the allies figure, before the war table is looked at.
    const Pos turnsAnchor = at;
    const Pos alliesStart = at - static_cast<Pos>(t.allies.size());
    const Pos war = Require(FindAnyCase(page, "war.cgi", alliesStart), "war.cgi");
    // boxAt is the first "</table>" after the war.cgi link, moved past the tag's eight characters.
    t.boxAt = Require(FindAnyCase(page, "</table>", war), "</table> after war.cgi") + 8;

    const Pos available =
        Require(Find(page, " turn(s) available", turnsAnchor), " turn(s) available");
    // Turns left is the text between the last ">" before " turn(s) available" and that phrase.
    t.turnsLeft =
        Between(page, Require(FindLast(page, ">", available), "> before turns") + 1, available);
    const Pos used = Require(Find(page, " turn(s) used", available), " turn(s) used");
    // Turns used starts after the ". " that ends the sentence before it, two characters on.
    t.turnsUsed =
        Between(page, Require(FindLast(page, ". ", used), ". before turns used") + 2, used);
    return t;
}

// Each "encyclopedia" link between "Units Info." and "Hero Info." starts one army row; its link
// text is the unit name, and the count is in the fourth cell of that row. When "Hero Info." is
// missing, heroInfo is 0, the loop never runs, and the army is empty.
std::vector<ArmyTexts> ReadArmy(const std::string& page) {
    const Pos unitsInfo = Require(FindAnyCase(page, "Units Info."), "Units Info.");
    const Pos heroInfo = FindAnyCase(page, "Hero Info.", unitsInfo);
    Pos link = FindAnyCase(page, "encyclopedia", unitsInfo);
    std::vector<ArmyTexts> army;
    while (link != 0 && link <= heroInfo) {
        const Pos nameStart = Require(Find(page, ">", link), "> after the link") + 1;
        const Pos nameEnd = Require(Find(page, "<", nameStart), "< after the unit name");
        ArmyTexts entry;
        entry.unitName = Between(page, nameStart, nameEnd);
        // Each search starts 3 past the last "<td" found, so it moves on to the next cell.
        Pos cell = Require(FindAnyCase(page, "<td", nameStart), "second cell");
        cell = Require(FindAnyCase(page, "<td", cell + 3), "third cell");
        cell = Require(FindAnyCase(page, "<td", cell + 3), "fourth cell");
        const Pos countStart = Require(Find(page, ">", cell + 3), "> of the count cell") + 1;
        entry.count =
            Between(page, countStart, Require(Find(page, "<", countStart), "< after the count"));
        army.push_back(entry);
        // The next row is searched from the count cell on, so one row's link cannot be read twice.
        link = FindAnyCase(page, "encyclopedia", countStart);
    }
    return army;
}

Pos ReportInsertionPoint(const std::string& page) {
    const Pos general = Require(Find(page, "General Info."), "General Info.");
    const Pos first = Require(Find(page, ">", general), "> after General Info.");
    // The breakdown goes just past the second ">" after "General Info.".
    return Require(Find(page, ">", first + 1), "second > after General Info.") + 1;
}

LoginFillPoints FindLoginFillPoints(const std::string& page, const std::string& marker) {
    // When the marker is missing Find gives 0, so start is 1 and the search runs from the page's
    // beginning.
    const Pos start = Find(page, marker) + 1;
    const Pos mage = Require(FindAnyCase(page, "Mage ", start), "Mage ");
    const Pos input = Require(FindAnyCase(page, "<input", mage), "<input");
    LoginFillPoints points;
    // The name point is on the ">" that closes the name input, where a value attribute would be
    // put in front of it.
    points.nameValueAt = Require(Find(page, ">", input), "> of the name input");
    const Pos password = Require(FindAnyCase(page, "password", points.nameValueAt), "password");
    // "value=" has six characters, so 7 past its start lands on the closing quote of value="",
    // where the password would be inserted.
    points.passwordValueAt = Require(FindAnyCase(page, "value=", password), "value=") + 7;
    return points;
}

}  // namespace brannoc::demo::testing
