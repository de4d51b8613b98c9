/*
 * Turns loaded records into the EncyclopediaTable shapes the page writer takes. Units get fixed
 * columns built from their fields, number cells that sort as figures, a comparable table and an
 * anchor per first-seen name. Spell and building rows become one text cell per loaded cell. Item
 * and hero records get one column per distinct "label:" text found across all the records.
 */
#include "encyclopedia/encyclopedia_tables_of.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

#include "encyclopedia/unit_table_export.h"
#include "text/html_entities.h"

namespace brannoc {

namespace {

// A text of the files as the game's page showed it.
EncyclopediaCell Text(std::string_view text) {
    // No sort key, so the page sorts the cell by its decoded text.
    return {DecodeEntities(text), {}};
}

// The sort key is the shown text itself, so the page sorts the cell as a number.
EncyclopediaCell Figure(const std::string& number) {
    return {number, number};
}

EncyclopediaCell Whole(std::int64_t number) {
    return Figure(std::to_string(number));
}

EncyclopediaCell Amount(float number) {
    return Figure(GeneralNumber(number));
}

std::string AbilitiesText(const UnitAbilities& a) {
    // Named in this fixed order, so the text lists the abilities the same way for every unit.
    const std::array<std::pair<const char*, bool>, 20> flags = {{
        {"Additional strike", a.AdditionalStrike},
        {"Beauty", a.Beauty},
        {"Charm", a.Charm},
        {"Clumsiness", a.Clumsiness},
        {"Endurance", a.Endurance},
        {"Fear", a.Fear},
        {"Flying", a.Flying},
        {"Healing", a.Healing},
        {"Large shield", a.LargeShield},
        {"Marksmanship", a.Marksmanship},
        {"Magic", a.Magic},
        {"Paralyze", a.Paralyze},
        {"Pike", a.Pike},
        {"Psychic", a.Psychic},
        {"Ranged", a.Ranged},
        {"Regeneration", a.Regeneration},
        {"Scales", a.Scales},
        {"Siege", a.Siege},
        {"Steal life", a.StealLife},
        {"Swift", a.Swift},
    }};
    std::string text;
    const auto add = [&text](const std::string& part) {
        // For example, Flying and Swift set give "Flying, Swift".
        text += (text.empty() ? "" : ", ") + part;
    };
    for (const auto& [name, on] : flags) {
        if (on) {
            add(name);
        }
    }
    if (!a.AttDefAgainst.empty()) {
        add("Att/def against " + a.AttDefAgainst);
    }
    if (!a.WeaknessToAttackType.empty()) {
        add("Weakness to " + a.WeaknessToAttackType);
    }
    if (!a.Bursting.empty()) {
        add("Bursting " + a.Bursting);
    }
    if (a.RecruitSpeed != 0) {
        // For example, 10 gives "Recruit speed 10%".
        add("Recruit speed " + std::to_string(a.RecruitSpeed) + "%");
    }
    return text;
}

// The 24 cells must keep the order of UnitsTable's headings and figures; an added field needs a
// heading and a figures entry at the same place.
std::vector<EncyclopediaCell> UnitRow(const UnitRecord& u) {
    return {Text(u.Name),
            Text(u.Subtitle),
            Text(u.MagicSpeciality),
            Text(u.Race),
            Whole(u.PowerRank),
            Figure(UnitQuotient(u.PowerRank, u.RecruitCosts.Gold)),
            Figure(UnitQuotient(u.PowerRank, u.UpkeepCosts.Gold)),
            Figure(UnitQuotient(u.AttackPower, u.RecruitCosts.Gold)),
            Figure(UnitQuotient(u.Hitpoints, u.RecruitCosts.Gold)),
            Whole(u.AttackPower),
            Text(u.AttackType),
            Whole(u.AttackInitiative),
            Whole(u.CounterAttack),
            Whole(u.ExtraAttackPower),
            Text(u.ExtraAttackType),
            Whole(u.ExtraAttackInitiative),
            Whole(u.Hitpoints),
            Amount(u.RecruitCosts.Gold),
            Amount(u.RecruitCosts.Mana),
            Amount(u.RecruitCosts.Population),
            Amount(u.UpkeepCosts.Gold),
            Amount(u.UpkeepCosts.Mana),
            Amount(u.UpkeepCosts.Population),
            Text(AbilitiesText(u.Abilities))};
}

// Texts of the loaders' rows, a column per cell.
template <typename Row>
EncyclopediaTable RowsTable(std::string kind, std::vector<std::string> headings,
                            std::vector<bool> figures, const std::vector<Row>& rows) {
    // The figures passed by the callers here are empty, so no column is marked as figures; each
    // row has as many cells as the loaded row holds.
    EncyclopediaTable table;
    table.kind = std::move(kind);
    table.headings = std::move(headings);
    table.figures = std::move(figures);
    for (const Row& row : rows) {
        std::vector<EncyclopediaCell> cells;
        for (const std::string& text : row) {
            cells.push_back(Text(text));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

bool IsLabel(const std::string& text) {
    // A lone ":" is not a label; "Cost:" is.
    return text.size() > 1 && text.back() == ':';
}

}  // namespace

EncyclopediaTable UnitsTable(const std::vector<UnitRecord>& units) {
    EncyclopediaTable table;
    table.kind = "Units";
    table.headings = {"Name",
                      "Subtitle",
                      "Magic",
                      "Race",
                      "Net power",
                      "NP per geld",
                      "NP per upkeep",
                      "Attack per geld",
                      "HP per geld",
                      "Attack",
                      "Attack type",
                      "Initiative",
                      "Counter",
                      "Extra attack",
                      "Extra type",
                      "Extra initiative",
                      "Hit points",
                      "Geld",
                      "Mana",
                      "Population",
                      "Upkeep geld",
                      "Upkeep mana",
                      "Upkeep population",
                      "Abilities"};
    table.figures = {false, false, false, false, true, true, true, true, true, true, false, true,
                     true,  true,  false, true,  true, true, true, true, true, true, true,  false};
    table.comparable = true;
    // Holds the names seen so far, so only a name's first row gets an anchor and no two rows share
    // an id.
    std::set<std::string> named;
    for (const UnitRecord& unit : units) {
        table.rows.push_back(UnitRow(unit));
        // A lookup finds a name's first record: its row is the one a link names.
        table.anchors.push_back(named.insert(unit.Name).second
                                    ? EntryAnchor(kUnitAnchorPrefix, unit.Name)
                                    : std::string());
    }
    return table;
}

EncyclopediaTable SpellsTable(const std::vector<SpellRow>& spells) {
    return RowsTable("Spells",
                     {"Name", "Description", "Magic specialty", "Rank", "Type", "Cast M.p.",
                      "Cast turn", "Research cost", "Upkeep"},
                     {}, spells);
}

EncyclopediaTable BuildingsTable(const std::vector<BuildingRow>& buildings) {
    return RowsTable("Buildings",
                     {"Name", "Description", "Max population", "Build cost", "Upkeep cost"}, {},
                     buildings);
}

// For example, texts {"Fine blade", "Cost:", "20"} give the columns Name, Group, Description and
// Cost, with "Fine blade" under Description and "20" under Cost.
EncyclopediaTable EntriesTable(const std::string& kind, const std::vector<EntryRecord>& records) {
    std::vector<std::string> labels;
    for (const EntryRecord& record : records) {
        // Stops before the last text: a label with nothing after it has no value and gets no
        // column.
        for (std::size_t i = 0; i + 1 < record.texts.size(); ++i) {
            if (IsLabel(record.texts[i]) &&
                std::ranges::find(labels, record.texts[i]) == labels.end()) {
                labels.push_back(record.texts[i]);
            }
        }
    }
    EncyclopediaTable table;
    table.kind = kind;
    table.headings = {"Name", "Group", "Description"};
    for (const std::string& label : labels) {
        // The heading drops the trailing ":" and decodes entities.
        table.headings.push_back(DecodeEntities(label.substr(0, label.size() - 1)));
    }
    for (const EntryRecord& record : records) {
        // Each row gets one cell per column, so rows missing a label still line up.
        std::vector<std::string> cells(3 + labels.size());
        cells[0] = record.title;
        cells[1] = record.group;
        for (std::size_t i = 0; i < record.texts.size(); ++i) {
            const std::string& text = record.texts[i];
            std::size_t column = 2;
            if (IsLabel(text) && i + 1 < record.texts.size()) {
                // The first pass collected every label that has a following text, so find always
                // succeeds here and the column is in range.
                column =
                    3 + static_cast<std::size_t>(std::ranges::find(labels, text) - labels.begin());
                ++i;
            }
            std::string& cell = cells[column];
            // A label repeated in one record, or several loose texts, are joined with three blanks
            // in one cell.
            cell += (cell.empty() ? "" : "   ") + record.texts[i];
        }
        table.rows.push_back({});
        for (const std::string& cell : cells) {
            table.rows.back().push_back(Text(cell));
        }
    }
    return table;
}

}  // namespace brannoc
