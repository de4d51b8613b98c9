#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

// One cell of an encyclopedia page: its text as shown (plain text, escaped by the page) and,
// for a figure, the number to sort by.
struct EncyclopediaCell {
    std::string text;
    // A number as JavaScript reads it (the text itself when it is the same); empty: sorted by
    // the text.
    std::string sortKey;
};

// One page's table: the headings, one row per entry, and a fragment name per row.
struct EncyclopediaTable {
    std::string kind;  // "Units": the page's title and heading
    std::vector<std::string> headings;
    // Per heading: the column holds figures, sorted as numbers.
    std::vector<bool> figures;
    std::vector<std::vector<EncyclopediaCell>> rows;
    // Per row: the id that a link's "#" names (see EntryAnchor); empty for none.
    std::vector<std::string> anchors;
    // Rows may be picked and compared side by side.
    bool comparable = false;
    // Not empty: the files are missing, and this says which command downloads them.
    std::string missingText;
};

// The id of an entry's row: prefix, "-" and the name with every byte but ASCII letters and
// digits written as "_XX", so that it is a plain id and address fragment whatever the files
// hold, and two names never share one.
std::string EntryAnchor(std::string_view prefix, std::string_view name);

// The table as a page of the data folder: a box filters the rows by any cell, a click on a
// heading sorts by its column, the first rows are laid out at once and the rest when needed, and
// a comparable table's picked rows (two or three) are shown side by side with the differing
// lines marked. A row named by the address's "#" is shown and marked. Every text is written
// as text; the page's one script is EncyclopediaScript() and nothing is loaded from elsewhere.
std::string EncyclopediaPage(const EncyclopediaTable& table);

// The text of the page's script, exactly as the page holds it: the window lets it run by its
// hash.
std::string_view EncyclopediaScript();

}  // namespace brannoc
