#pragma once

// Readers that take the demo pages apart the way the companion's page handlers do, marker by
// marker, so that a change to a page that would blind a handler fails here, with the marker
// named. They return the figure texts; the tests convert them with the core's number
// conversion.

#include <string>
#include <vector>

#include "text/text_search.h"

namespace brannoc::demo::testing {

// What the companion works on: its style sheet header, then the HTML inside <body>.
std::string CompanionPageText(const std::string& html, const std::string& gameDomain);

struct MainMenuTexts {
    std::string name, number;
    std::string rank, power, mana, manaBracket, items, land, forts, geld, population, maxPopulation,
        allies;
    Pos boxAt = 0;  // where the companion's box goes
    std::string turnsLeft, turnsUsed;
};
MainMenuTexts ReadMainMenu(const std::string& page);

struct ArmyTexts {
    std::string unitName, count;
};
std::vector<ArmyTexts> ReadArmy(const std::string& page);
// Where the report's power breakdown goes: after the second ">" after "General Info.".
Pos ReportInsertionPoint(const std::string& page);

// Where the start page's or login page's saved values would go for one server.
struct LoginFillPoints {
    Pos nameValueAt = 0;      // before the ">" closing the name input
    Pos passwordValueAt = 0;  // inside the password input's value=""
};
LoginFillPoints FindLoginFillPoints(const std::string& page, const std::string& marker);

}  // namespace brannoc::demo::testing
