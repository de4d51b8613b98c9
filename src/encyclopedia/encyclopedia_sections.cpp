/*
 * Sets up the five downloads of encyclopedia sections, one per kind. Each names its command
 * caption, the index page it starts from and the text markers that bound the group list, entry
 * list and entry page. Units, spells, items and heroes use two levels and write files named by
 * their suffix. Buildings are read in one level into the single file that the building loader
 * opens.
 */
#include <cctype>
#include <string>

#include "encyclopedia/download_section.h"

namespace brannoc {

namespace {

// Changes only a to z, so other bytes and the current locale never alter the text.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        c = UpperAscii(c);
    }
    return upper;
}

// For example, a group text of "weapons" gives "Weapons Item".
std::string ItemListFind(const std::string& groupText) {
    std::string find = groupText;
    if (!find.empty()) {
        find.front() = UpperAscii(find.front());
    }
    return find + " Item";
}

}  // namespace

SectionSettings UnitSection() {
    SectionSettings settings;
    settings.caption = "Get Units";
    settings.indexPage = "en_unit.html";
    settings.groupFind = "Units";
    settings.groupStop = "COLSPAN";
    settings.fileSuffix = "Unit.txt";
    settings.entryListFind = UpperCase;
    settings.entryListStop = "Return to";
    settings.pageStop = "Related spell";
    return settings;
}

SectionSettings SpellSection() {
    SectionSettings settings;
    settings.caption = "Get Spells";
    settings.indexPage = "en_spell.html";
    settings.groupFind = "Spells";
    settings.groupStop = "/TABLE";
    settings.fileSuffix = "Spells.txt";
    settings.entryListFind = UpperCase;
    settings.entryListStop = "/TABLE";
    settings.pageStop = "Related Unit";
    return settings;
}

SectionSettings ItemSection() {
    SectionSettings settings;
    settings.caption = "Get Items";
    settings.indexPage = "en_item.html";
    settings.groupFind = "Items";
    settings.groupStop = "/TABLE";
    // The same suffix the items page reads back.
    settings.fileSuffix = "Items.txt";
    settings.entryListFind = ItemListFind;
    settings.entryListStop = "/TABLE";
    settings.pageStop = "Return to";
    return settings;
}

SectionSettings HeroSection() {
    SectionSettings settings;
    settings.caption = "Get Heros";
    settings.indexPage = "en_hero.html";
    settings.groupFind = "Heroes";
    settings.groupStop = "COLSPAN";
    // The same suffix the heroes page reads back.
    settings.fileSuffix = "Heros.txt";
    settings.entryListFind = UpperCase;
    settings.entryListStop = "/TABLE";
    // Heroes alone set this; the other sections keep the SectionSettings default.
    settings.leaveOutLastEntry = true;
    settings.pageStop = "Return";
    return settings;
}

SectionSettings BuildingSection() {
    SectionSettings settings;
    settings.caption = "Get Buildings";
    settings.indexPage = "en_building.html";
    settings.groupFind = "Building";
    settings.groupStop = "/TABLE";
    // One level: the entries are written to fileName rather than to a file per group with a
    // suffix.
    settings.twoLevel = false;
    settings.fileName = "Buildings.txt";
    settings.pageStop = "Return";
    return settings;
}

}  // namespace brannoc
