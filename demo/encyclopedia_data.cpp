/*
 * Holds the demo's encyclopedia: spells, items, heroes and buildings written as tables in code,
 * and unit groups parsed from text by RecordsOfTextFile. Small builders turn each kind's fields
 * into an EncyclopediaEntry whose texts list labels and values in page order. Each accessor builds
 * its vector once in a function-local static and returns a reference to it, so callers share one
 * copy.
 */
#include "demo/encyclopedia_data.h"

namespace brannoc::demo {

namespace {

EncyclopediaEntry Entry(std::string name, std::vector<std::string> texts) {
    return {std::move(name), std::move(texts)};
}

// A spell with its eight labelled figures.
EncyclopediaEntry Spell(std::string name, std::string description, std::string school,
                        std::string rank, std::string type, std::string castMana,
                        std::string castTurns, std::string research, std::string upkeep) {
    // Sixteen texts, each label followed by its value; values stay strings so they keep the page's
    // own forms, such as "4,000" or "-".
    return Entry(
        std::move(name),
        {"Description", std::move(description), "Magic Specialty", std::move(school), "Rank",
         std::move(rank), "Type", std::move(type), "Cast M.p.", std::move(castMana), "Cast turn",
         std::move(castTurns), "Research Cost", std::move(research), "Upkeep", std::move(upkeep)});
}

EncyclopediaEntry Item(std::string name, std::string effect, std::string value) {
    return Entry(std::move(name), {"Effect:", std::move(effect), "Value:", std::move(value)});
}

// The title comes first without a label, so a hero has five texts, not label and value pairs only.
EncyclopediaEntry Hero(std::string name, std::string title, std::string skill, std::string xp) {
    return Entry(std::move(name), {std::move(title), "Skill:", std::move(skill),
                                   "Experience per level:", std::move(xp)});
}

EncyclopediaEntry Building(std::string name, std::string description, std::string population,
                           std::string cost, std::string upkeep) {
    return Entry(std::move(name),
                 {"Description", std::move(description), "Max Population", std::move(population),
                  "Build Cost", std::move(cost), "Upkeep Cost", std::move(upkeep)});
}

// The text of one item line: between its quotes, or the whole line.
std::string ItemText(std::string_view line) {
    // Dropping one trailing carriage return makes a file with CRLF line ends read like one with
    // LF.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // Quotes go only when both ends have one: "\"\"" becomes empty, while a lone quote character
    // is kept as it stands.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        line = line.substr(1, line.size() - 2);
    }
    return std::string(line);
}

}  // namespace

std::vector<EncyclopediaEntry> RecordsOfTextFile(std::string_view text) {
    std::vector<std::string> items;
    // An empty text gives no lines; a last line without a newline is still taken, and a trailing
    // newline adds no empty line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        items.push_back(ItemText(text.substr(0, end)));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    std::vector<EncyclopediaEntry> records;
    bool inRecord = false;
    for (std::size_t i = 1; i < items.size(); ++i) {  // the first line is empty
        // Outside a record, blank lines are skipped and the next non-empty line, even "END", names
        // a new record.
        if (!inRecord) {
            if (items[i].empty()) {
                continue;
            }
            records.push_back({items[i], {}});
            inRecord = true;
        } else if (items[i] == "END") {
            inRecord = false;
        } else {
            records.back().texts.push_back(items[i]);
        }
    }
    return records;
}

const std::vector<EncyclopediaGroup>& UnitGroups() {
    // The lambda runs once, on the first call, naming each group after its file and keeping the
    // order DemoUnitFiles gives.
    static const std::vector<EncyclopediaGroup> groups = [] {
        std::vector<EncyclopediaGroup> all;
        for (const auto& [name, text] : DemoUnitFiles()) {
            all.push_back({std::string(name), RecordsOfTextFile(text)});
        }
        return all;
    }();
    return groups;
}

const std::vector<EncyclopediaGroup>& SpellGroups() {
    // Each spell repeats its group's name as its Magic Specialty.
    static const std::vector<EncyclopediaGroup> groups = {
        {"Ascendant",
         {Spell("Holy Light", "Heals the wounded of your army after each battle.", "Ascendant",
                "Apprentice", "Self", "120", "1", "4,000", "10"),
          Spell("Divine Shield", "Guards your fortresses against magic.", "Ascendant", "Master",
                "Self", "800", "2", "60,000", "40")}},
        {"Eradication",
         {Spell("Fireball", "Burns the troops of the target.", "Eradication", "Apprentice",
                "Attack", "200", "1", "5,000", "-"),
          Spell("Meteor Storm", "Rains fire on the lands of the target.", "Eradication", "Master",
                "Attack", "1,500", "3", "90,000", "-")}},
        {"Nether",
         {Spell("Raise Dead", "Calls skeletons from the fallen.", "Nether", "Apprentice", "Self",
                "150", "1", "4,500", "12"),
          Spell("Plague", "Spreads sickness among the target's people.", "Nether", "Adept",
                "Attack", "600", "2", "30,000", "-")}},
        {"Phantasm",
         {Spell("Mirror Image", "Doubles the army in the eyes of the enemy.", "Phantasm",
                "Apprentice", "Self", "180", "1", "5,500", "15"),
          Spell("Mind Fog", "Clouds the minds of the target's generals.", "Phantasm", "Adept",
                "Attack", "700", "2", "35,000", "-")}},
        {"Verdant",
         {Spell("Growth", "Makes the fields bear more food.", "Verdant", "Apprentice", "Self",
                "100", "1", "3,500", "8"),
          Spell("Entangle", "Binds the target's troops with roots.", "Verdant", "Adept", "Attack",
                "500", "2", "25,000", "-")}},
    };
    return groups;
}

const std::vector<EncyclopediaGroup>& ItemGroups() {
    static const std::vector<EncyclopediaGroup> groups = {
        {"Artifact",
         {Item("Orb of Dawn", "Doubles the mana of one charge.", "250,000"),
          Item("Crown of Ash", "Adds ten per cent to every attack.", "400,000")}},
        {"Scroll",
         {Item("Scroll of Haste", "One turn more for the next spell.", "20,000"),
          Item("Scroll of Sight", "Shows the army of another mage.", "12,000")}},
    };
    return groups;
}

const std::vector<EncyclopediaGroup>& HeroGroups() {
    static const std::vector<EncyclopediaGroup> groups = {
        {"Warrior",
         {Hero("Brom", "Captain of the guard", "Leads the attack", "1,000"),
          Hero("Cael", "Knight of the march", "Holds the line", "1,200")}},
        {"Mage",
         {Hero("Ilse", "Keeper of the tower", "Adds to spell power", "1,500"),
          Hero("Orrin", "Wandering seer", "Finds hidden mana", "1,100")}},
    };
    return groups;
}

const std::vector<EncyclopediaEntry>& Buildings() {
    // The Mana Well's upkeep puts two charges in one value, split by a run of five blanks that the
    // page shows as a line break.
    static const std::vector<EncyclopediaEntry> buildings = {
        Building("Farm", "Grows the food of your people.", "50", "1,000 Gold", "5 Gold"),
        Building("Barracks", "Houses and trains your troops.", "200", "2,500 Gold", "20 Gold"),
        Building("Guard Tower", "Watches over the land and its roads.", "25", "3,000 Gold",
                 "15 Gold"),
        Building("Mana Well", "Draws mana from deep under the land.", "0", "5,000 Gold",
                 "10 Gold     2 M.P."),
    };
    return buildings;
}

}  // namespace brannoc::demo
