/*
 * Builds the demo encyclopedia's HTML pages on request from the page name alone, and keeps no
 * state between calls. EncyclopediaPageHtml picks a section by the name's prefix. For units,
 * spells, items and heroes it hands off to TwoLevelPage, which serves an index, group pages and
 * entry pages. For buildings it hands off to BuildingPage, which serves an index and entry pages
 * only. Both rebuild each candidate name with IndexName, GroupName and EntryName and compare it
 * with the request, so the names linked from index and group pages come from the same functions
 * that answer them. Each Section constant holds the wording and layout switches that IndexPage,
 * GroupPage and EntryPage read.
 */
#include "demo/encyclopedia_pages.h"

#include <array>
#include <vector>

#include "demo/encyclopedia_data.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

struct Section {
    std::string_view kind;          // "unit": pages "en_unit.html", "en_unit_plain.html", ...
    std::string_view indexHeading;  // "Units"
    std::string_view groupHeading;  // "UNITS", after the group's name in capitals
    bool subtitle;                  // the entry's first text stands under its name
    std::string_view related;       // the line after the entry's figures
    bool backLinkLast;              // the group's list ends with a link back to the index
};

// An empty related text, as for items, heroes and buildings, makes EntryPage leave that paragraph
// out.
constexpr Section kUnits{"unit", "Units", "UNITS", true, "Related spell: none", false};
constexpr Section kSpells{"spell", "Spells", "SPELLS", false, "Related Unit: none", false};
constexpr Section kItems{"item", "Items", "ITEMS", false, "", false};
constexpr Section kHeroes{"hero", "Heroes", "HEROES", true, "", true};
// Buildings have no group pages, so this groupHeading is never read; BuildingPage names entries
// with an empty group instead.
constexpr Section kBuildings{"building", "Buildings", "", false, "", false};

// ASCII letters are lower-cased and digits kept; every other byte becomes '_', spaces and
// punctuation included. For example, "Knight Templar" becomes "knight_templar". Where two names
// give the same slug, the lookup loops return the first one found.
std::string Slug(std::string_view name) {
    std::string slug;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') {
            slug.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug.push_back(c);
        } else {
            slug.push_back('_');
        }
    }
    return slug;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string IndexName(const Section& section) {
    return "en_" + std::string(section.kind) + ".html";
}

std::string GroupName(const Section& section, const EncyclopediaGroup& group) {
    return "en_" + std::string(section.kind) + "_" + Slug(group.name) + ".html";
}

// An empty group leaves out the group part, which is how building entries are named. For example,
// section unit, group "Fire" and entry "Red Drake" give "en_unit_fire_red_drake.html".
std::string EntryName(const Section& section, std::string_view group, std::string_view entry) {
    std::string name = "en_" + std::string(section.kind) + "_";
    if (!group.empty()) {
        name += Slug(group) + "_";
    }
    return name + Slug(entry) + ".html";
}

std::string LinkRow(const std::string& address, std::string_view text) {
    return "<TR><TD><A HREF=" + address + ">" + std::string(text) + "</A></TD></TR>\n";
}

// Texts go into the page as they stand: the encyclopedia's texts hold no markup, and the
// commands store entities as written. Five blanks are a line break.
std::string PageText(std::string_view text) {
    std::string html;
    for (std::size_t i = 0; i < text.size();) {
        // Blanks are taken five at a time from the left: ten blanks give two breaks, and seven
        // give one break followed by two blanks.
        if (text.substr(i, 5) == "     ") {
            html += "<br>";
            i += 5;
        } else {
            html.push_back(text[i++]);
        }
    }
    return html;
}

// The footer names the index pages literally, and these must match IndexName for each Section's
// kind, so renaming a kind means changing both.
std::string Footer(std::string_view gameDomain) {
    return "<p class=nav><A HREF=en_unit.html>units</A> | <A HREF=en_spell.html>spells</A> | "
           "<A HREF=en_item.html>items</A> | <A HREF=en_hero.html>heroes</A> | "
           "<A HREF=en_building.html>buildings</A> | <A HREF=http://guild." +
           std::string(gameDomain) + "/cgi-bin/mainmenu.cgi>main menu</A></p>\n" +
           std::string(kPageEnd);
}

std::string Start(std::string_view gameDomain) {
    return PageStart("Encyclopedia", gameDomain);
}

// The caller builds the rows, so one layout serves grouped sections, whose rows link to group
// pages, and buildings, whose rows link straight to entries. The COLSPAN row always follows the
// rows, even when there are none.
std::string IndexPage(const Section& section, const std::vector<std::string>& rows,
                      std::string_view gameDomain) {
    std::string html = Start(gameDomain) + "<h2>" + std::string(section.indexHeading) +
                       "</h2>\n<TABLE border=1>\n";
    for (const std::string& row : rows) {
        html += row;
    }
    html += "<TR><TD COLSPAN=2>The demo's " + std::string(section.indexHeading) +
            " of the realms</TD></TR>\n</TABLE>\n";
    return html + Footer(gameDomain);
}

// The heading is the group name in capitals plus the section's groupHeading, e.g. "FIRE UNITS".
// With backLinkLast, set only for heroes, a last table row links back to the index under a fixed
// caption.
std::string GroupPage(const Section& section, const EncyclopediaGroup& group,
                      std::string_view gameDomain) {
    std::string html = Start(gameDomain) + "<h2>" + Upper(group.name) + " " +
                       std::string(section.groupHeading) + "</h2>\n<TABLE border=1>\n";
    for (const EncyclopediaEntry& entry : group.entries) {
        html += LinkRow(EntryName(section, group.name, entry.name), entry.name);
    }
    if (section.backLinkLast) {
        html += LinkRow(IndexName(section), "All heroes");
    }
    html += "</TABLE>\n<p>Return to <A HREF=" + IndexName(section) + ">the index</A></p>\n";
    return html + Footer(gameDomain);
}

// With subtitle set and at least one text, texts[0] becomes an italic line and the table starts at
// texts[1]; otherwise every text goes into the table. The texts are then paired two per row. With
// a subtitle and five texts, the rows hold texts 1–2 and 3–4; with four texts, the last row holds
// texts[3] alone.
std::string EntryPage(const Section& section, const EncyclopediaEntry& entry,
                      std::string_view gameDomain) {
    std::string html = Start(gameDomain) + "<h2>" + entry.name + "</h2>\n";
    std::size_t next = 0;
    if (section.subtitle && !entry.texts.empty()) {
        html += "<p><i>" + PageText(entry.texts[0]) + "</i></p>\n";
        next = 1;
    }
    html += "<TABLE border=1>\n";
    while (next < entry.texts.size()) {
        html += "<TR><TD>" + PageText(entry.texts[next]) + "</TD>";
        if (next + 1 < entry.texts.size()) {
            html += "<TD>" + PageText(entry.texts[next + 1]) + "</TD>";
        }
        html += "</TR>\n";
        next += 2;
    }
    html += "</TABLE>\n";
    if (!section.related.empty()) {
        html += "<p>" + std::string(section.related) + "</p>\n";
    }
    html += "<p>Return to <A HREF=" + IndexName(section) + ">the index</A></p>\n";
    return html + Footer(gameDomain);
}

// The index name is checked first, then, group by group, the group page name followed by its entry
// names. The first name equal to page wins, and nullopt means none matched.
std::optional<std::string> TwoLevelPage(const Section& section,
                                        const std::vector<EncyclopediaGroup>& groups,
                                        std::string_view page, std::string_view gameDomain) {
    if (page == IndexName(section)) {
        std::vector<std::string> rows;
        for (const EncyclopediaGroup& group : groups) {
            rows.push_back(LinkRow(GroupName(section, group), group.name));
        }
        return IndexPage(section, rows, gameDomain);
    }
    for (const EncyclopediaGroup& group : groups) {
        if (page == GroupName(section, group)) {
            return GroupPage(section, group, gameDomain);
        }
        for (const EncyclopediaEntry& entry : group.entries) {
            if (page == EntryName(section, group.name, entry.name)) {
                return EntryPage(section, entry, gameDomain);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> BuildingPage(std::string_view page, std::string_view gameDomain) {
    if (page == IndexName(kBuildings)) {
        std::vector<std::string> rows;
        for (const EncyclopediaEntry& building : Buildings()) {
            rows.push_back(LinkRow(EntryName(kBuildings, "", building.name), building.name));
        }
        return IndexPage(kBuildings, rows, gameDomain);
    }
    for (const EncyclopediaEntry& building : Buildings()) {
        if (page == EntryName(kBuildings, "", building.name)) {
            return EntryPage(kBuildings, building, gameDomain);
        }
    }
    return std::nullopt;
}

}  // namespace

// Buildings need only the bare prefix. The other sections need their prefix followed by '.' or
// '_', so "en_units.html" does not reach the unit section.
std::optional<std::string> EncyclopediaPageHtml(std::string_view page,
                                                std::string_view gameDomain) {
    if (page.starts_with("en_building")) {
        return BuildingPage(page, gameDomain);
    }
    const std::array<std::pair<const Section*, const std::vector<EncyclopediaGroup>*>, 4> sections =
        {{{&kUnits, &UnitGroups()},
          {&kSpells, &SpellGroups()},
          {&kItems, &ItemGroups()},
          {&kHeroes, &HeroGroups()}}};
    for (const auto& [section, groups] : sections) {
        const std::string prefix = "en_" + std::string(section->kind);
        if (page.starts_with(prefix + ".") || page.starts_with(prefix + "_")) {
            return TwoLevelPage(*section, *groups, page, gameDomain);
        }
    }
    return std::nullopt;
}

}  // namespace brannoc::demo
