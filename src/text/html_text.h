#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

// The text with "&", "<", ">" and the double quote written as entities, fit for element and
// quoted attribute text.
std::string EscapeHtml(std::string_view text);
// EscapeHtml with the apostrophe too: attribute text that no quote can end, in either quoting.
std::string EscapeHtmlAttribute(std::string_view text);

// Every CR, LF and tab removed, then leading and trailing blanks (the blank only).
std::string StripBreaks(std::string_view text);
// The length of StripBreaks(text), without writing it.
std::size_t StrippedLength(std::string_view text);

// The text outside tags that follows label up to terminator. The scan starts at the first
// occurrence of label in any letter case; from there label must occur in its exact case
// outside a tag, and terminator in its exact case. "Error" when label does not occur at all.
std::string VisibleTextBetween(std::string_view text, std::string_view label,
                               std::string_view terminator);

// The visible text of an HTML page after the first visible occurrence of title, up to the
// stop text, as a list of items: one per stretch of text between two tags, cleaned with
// StripBreaks, never empty and never just "&nbsp;". The inline tags <i>, <b>, <u> (and their
// closing forms) stay inside an item and <br> becomes five blanks, all in exact lower case
// only. A double quote becomes an apostrophe. Text after the last tag is not returned.
// An empty page gives the single item "Error". An item longer than 32,767 characters fails
// with an overflow; items are counted as far as memory goes.
std::vector<std::string> ExtractTextItems(std::string_view page, std::string_view title,
                                          std::string_view stopText);

// ExtractTextItems(page, title, stopText) cut to its first keep items (all of them when it
// has fewer), failing wherever it fails, for a reader that needs no more: the rest of the
// page is read only as far as it could still fail.
std::vector<std::string> ExtractFirstTextItems(std::string_view page, std::string_view title,
                                               std::string_view stopText, std::size_t keep);

}  // namespace brannoc
