#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brannoc::demo {

// One entry of the demo's encyclopedia: its name and the texts its page shows, in order.
// Runs of five blanks inside a text stand for line breaks on the page.
struct EncyclopediaEntry {
    std::string name;
    std::vector<std::string> texts;
};

struct EncyclopediaGroup {
    std::string name;
    std::vector<EncyclopediaEntry> entries;
};

// The demo's six unit files ("Ascendant" and its text, ...), built into the program.
const std::vector<std::pair<std::string_view, std::string_view>>& DemoUnitFiles();

// The records of an encyclopedia text file: name, texts, up to each "END".
std::vector<EncyclopediaEntry> RecordsOfTextFile(std::string_view text);

const std::vector<EncyclopediaGroup>& UnitGroups();
const std::vector<EncyclopediaGroup>& SpellGroups();
const std::vector<EncyclopediaGroup>& ItemGroups();
const std::vector<EncyclopediaGroup>& HeroGroups();
const std::vector<EncyclopediaEntry>& Buildings();

}  // namespace brannoc::demo
