#include "pages/unit_links.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "encyclopedia/encyclopedia_pages.h"
#include "encyclopedia/unit_database.h"
#include "text/failure.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::string_view kLinkStart = "<sup><a href=\"";

// The record of a name as the page writes it, or null: a quiet lookup, as a link is no reason
// for a box.
const UnitRecord* KnownUnit(const std::vector<UnitRecord>& units, const std::string& name) {
    std::string singular;
    try {
        singular = SingularUnitName(name);
    } catch (const Failure&) {
        return nullptr;  // an empty name
    }
    const auto found = std::ranges::find(units, singular, &UnitRecord::Name);
    return found == units.end() ? nullptr : &*found;
}

std::string LinkTo(const UnitRecord& unit) {
    // The address holds the name only as letters, digits and "_XX"; the title no page text.
    return std::string(kLinkStart) + UnitRowAddress(unit.Name) +
           "\" title=\"This unit in Brannoc's table of units\">&#9432;</a></sup>";
}

// Where each named unit's link goes, and the link.
using Insertions = std::vector<std::pair<std::size_t, std::string>>;

void Add(Insertions& insertions, const std::string& page, std::size_t at, const UnitRecord* unit) {
    if (unit != nullptr && std::string_view(page).substr(at, kLinkStart.size()) != kLinkStart) {
        insertions.emplace_back(at, LinkTo(*unit));
    }
}

// Names linked to the game's encyclopedia: <a ...encyclopedia...>Name</a>.
void FindEncyclopediaNames(const std::string& page, const std::string& lower,
                           const std::vector<UnitRecord>& units, Insertions& insertions) {
    for (std::size_t at = lower.find("encyclopedia"); at != std::string::npos;
         at = lower.find("encyclopedia", at + 1)) {
        const std::size_t tag = lower.rfind('<', at);
        const std::size_t tagEnd = lower.find('>', at);
        if (tag == std::string::npos || tagEnd == std::string::npos ||
            lower.compare(tag, 3, "<a ") != 0 || lower.find('>', tag) != tagEnd) {
            continue;
        }
        const std::size_t nameEnd = lower.find('<', tagEnd);
        if (nameEnd == std::string::npos || lower.compare(nameEnd, 4, "</a>") != 0) {
            continue;
        }
        const std::string name = page.substr(tagEnd + 1, nameEnd - tagEnd - 1);
        Add(insertions, page, nameEnd + 4, KnownUnit(units, name));
        at = nameEnd;
    }
}

// The units of a battle report's tables: <td class=battleUnit>Name</td>.
void FindBattleUnits(const std::string& page, const std::string& lower,
                     const std::vector<UnitRecord>& units, Insertions& insertions) {
    for (std::size_t at = lower.find("battleunit"); at != std::string::npos;
         at = lower.find("battleunit", at + 1)) {
        const std::size_t tag = lower.rfind('<', at);
        const std::size_t tagEnd = lower.find('>', at);
        if (tag == std::string::npos || tagEnd == std::string::npos ||
            lower.compare(tag, 4, "<td ") != 0 || lower.find('>', tag) != tagEnd) {
            continue;
        }
        const std::size_t nameEnd = lower.find('<', tagEnd);
        if (nameEnd == std::string::npos) {
            break;
        }
        Add(insertions, page, nameEnd,
            KnownUnit(units, page.substr(tagEnd + 1, nameEnd - tagEnd - 1)));
    }
}

}  // namespace

bool LinkUnitNames(std::string& page, const std::vector<UnitRecord>& units) {
    const std::string lower = ToLowerAscii(page);
    Insertions insertions;
    FindEncyclopediaNames(page, lower, units, insertions);
    FindBattleUnits(page, lower, units, insertions);
    if (insertions.empty()) {
        return false;
    }
    // From the end, so that each position still holds.
    std::ranges::sort(insertions, std::greater<>{});
    std::string linked = page;
    for (const auto& [at, link] : insertions) {
        linked.insert(at, link);
    }
    page = std::move(linked);
    return true;
}

}  // namespace brannoc
