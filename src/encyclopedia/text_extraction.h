#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

// The visible text of an HTML page after the first visible occurrence of title, up to the
// stop text, as a list of items: one per stretch of text between two tags, cleaned with
// StripBreaks, never empty and never just "&nbsp;". The inline tags <i>, <b>, <u> (and their
// closing forms) stay inside an item and <br> becomes five blanks, all in exact lower case
// only. A double quote becomes an apostrophe. Text after the last tag is not returned.
// An empty page gives the single item "Error". An item longer than 32,767 characters or more
// than 32,768 items fail with an overflow.
std::vector<std::string> ExtractTextItems(std::string_view page, std::string_view title,
                                          std::string_view stopText);

}  // namespace brannoc
