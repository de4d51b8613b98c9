#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace brannoc::demo {

struct DemoUnit {
    std::string plural;    // as the status report lists it
    std::string singular;  // as the encyclopedia names it
    std::string realm;
    std::string kind;
    long long count = 0;
};

struct DemoBuilding {
    std::string name;
    long long count = 0;
};

struct DemoHero {
    std::string name;
    std::string heroClass;
    int level = 0;
    long long experience = 0;
    std::string attribute;            // "NOBATTLE" heroes learn half as fast again
    std::vector<std::string> skills;  // "TRADING Level 3"
};

// A stack offered on a recruiting page: the cost is that of the whole stack.
struct DemoOffer {
    std::string plural;
    std::string singular;
    long long count = 0;
    long long cost = 0;
};

// An item the mage holds, with the least a buyer pays for one.
struct DemoItem {
    std::string name;
    std::string description;
    long long count = 0;
    long long minPrice = 0;
};

struct DemoEvent {
    std::string when;
    std::string text;
};

// The one mage of a demo server, with every figure its pages show.
struct DemoMage {
    std::string serverKey;   // "app", "blitz", "guild"
    std::string serverName;  // "Apprentice Server", ...
    std::string name;
    int number = 0;
    std::string password;  // what the demo's login page lets in with the name

    int rank = 0;
    long long power = 0;
    long long land = 0;
    long long items = 0;
    int turnsLeft = 0;
    long long turnsUsed = 0;
    // Set for the mage whose turns fill while the demo runs, so that the forecast and the
    // turns-full notification can be seen within minutes: one more turn every minutesPerTurn
    // minutes since the demo started, up to maxTurns.
    int minutesPerTurn = 0;
    int maxTurns = 0;
    int allies = 0;
    long long geld = 0;
    long long mana = 0;
    long long maxMana = 0;
    long long manaPerTurn = 0;  // the bracketed figure after the magic power
    long long population = 0;
    long long maxPopulation = 0;
    int forts = 0;
    int spellLevel = 0;

    // The building table; the markets feed the geld income, the barriers shield the domain.
    std::vector<DemoBuilding> buildings;
    std::vector<DemoUnit> army;
    std::vector<DemoHero> heroes;
    std::vector<DemoOffer> swordsOffers;  // the mercenary camp, "swords.cgi"
    std::vector<DemoOffer> spawnOffers;   // the summoning circle, "spawning.cgi"
    std::vector<DemoItem> itemList;       // the counts add up to `items`
    std::vector<std::string> spellsAffecting;
    std::vector<DemoEvent> chronicle;

    long long Markets() const;
    long long Barriers() const;
    long long UnitTotal() const;
};

// The mages in the order of the start page: app, blitz, guild.
const std::vector<DemoMage>& DemoMages();
// The mage as its pages show it sinceStart after the demo started: its turns filled so far.
DemoMage MageAfter(const DemoMage& mage, std::chrono::seconds sinceStart);

// The mage of a server key, or nullptr for a key that is not a demo server.
const DemoMage* MageOnServer(std::string_view serverKey);

}  // namespace brannoc::demo
