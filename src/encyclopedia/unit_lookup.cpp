#include "encyclopedia/unit_database.h"

#include <string_view>
#include <utility>

#include "text/failure.h"

namespace brannoc {

namespace {

// Equal texts, compared in place: names are short, and most differ in length or early on.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SingularUnitName(const std::string& name) {
    // Plurals the final-s rule gets wrong, then singulars that end in s themselves.
    static constexpr std::pair<std::string_view, std::string_view> kIrregular[] = {
        {"Pegasi", "Pegasus"},   {"Lizard Men", "Lizard Man"},
        {"Liches", "Lich"},      {"Knights Templar", "Knight Templar"},
        {"Pikemen", "Pikeman"},  {"Mercenaries", "Mercenary"},
        {"Succubi", "Succubus"},
    };
    static constexpr std::string_view kSingularWithS[] = {"Pegasus", "Succubus", "Creeping Vines"};
    const std::string_view given = name;
    for (const auto& [plural, singular] : kIrregular) {
        if (SameName(given, plural)) {
            return std::string(singular);
        }
    }
    for (const std::string_view singular : kSingularWithS) {
        if (SameName(given, singular)) {
            return name;
        }
    }
    if (name.empty()) {
        ThrowInvalidArgument("empty unit name");
    }
    if (name.back() == 's') {
        return name.substr(0, name.size() - 1);
    }
    return name;
}

namespace {

// The first record of the singular of name, or null once the " not found." box is shown (or
// not, as the state says). name becomes the singular. The record is read at once, before
// anything can change the array.
const UnitRecord* FindUnitRecord(const UnitTable& table, std::string& name) {
    name = SingularUnitName(name);
    // By index, with no reference kept: a load may be filling the array meanwhile.
    for (std::size_t i = 0; i < table.Units.size(); ++i) {
        if (SameName(table.Units[i].Name, name)) {
            return &table.Units[i];
        }
    }
    // name may belong to a list that a handler run from the modal box changes: it is not
    // touched after the box.
    const std::string singular = name;
    if (table.state == nullptr ||
        (!table.state->filesMissing && table.state->unknownNames.insert(singular).second)) {
        table.dialogs.MessageBox(singular + " not found.", "Plural name?", MessageButtons::Ok,
                                 MessageIcon::Question);
    }
    return nullptr;
}

}  // namespace

UnitRecord UnitByName(const UnitTable& table, std::string& name) {
    if (const UnitRecord* unit = FindUnitRecord(table, name)) {
        return *unit;
    }
    UnitRecord notFound;
    notFound.Name = UnitNotFoundName;
    return notFound;
}

std::int32_t UnitPowerRankByName(const UnitTable& table, std::string& name) {
    const UnitRecord* unit = FindUnitRecord(table, name);
    return unit != nullptr ? unit->PowerRank : UnitRecord{}.PowerRank;
}

}  // namespace brannoc
