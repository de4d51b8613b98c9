#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace brannoc {

// The page body at address as text, or an empty text when the page can't be had. The HTTP
// status is not looked at: an error page's body is returned like any other page.
std::string GetUrl(HttpClient& http, const std::string& address);

// The links of page that stand after the first occurrence of find (in any letter case) and
// before stop (exact case, also inside tags), as address and link text pairs: item 2k is an
// address as written in the page (without double quotes, with any further attributes of the
// tag), item 2k + 1 its text. A link whose address holds "index." is not listed, and neither
// is any link after it. A link without text, or without address, gives one item only.
std::vector<std::string> ListLinks(std::string_view page, std::string_view find,
                                   std::string_view stop);

// The item that ends a record of an encyclopedia text file.
inline constexpr std::string_view kRecordEnd = "END";

// An item as a record holds it: a text reading "END" is written "END " so that it can't end the
// record early; the readers, which compare with "END" exactly, read it as a text.
std::string EscapedItem(std::string_view item);

// One record of an encyclopedia text file: the title, each text item of page from the first
// visible occurrence of title up to stopText (each escaped as above), and "END", each as a
// quoted line.
std::string PageRecord(std::string_view page, std::string_view title, std::string_view stopText);

// Appends PageRecord(page, title, stopText) to the file of that name in folder (which ends
// with "/"), created when missing.
void AppendPageRecord(std::string_view page, std::string_view title, std::string_view stopText,
                      std::string_view fileName, std::string_view folder);

// A file name made from a link text of a downloaded page by the rules of the records folders'
// names (EncodeForFileName, PortableFileName): path separators, "%", control characters and
// the characters Windows refuses are written as "%XX", so that the file stays in its folder,
// and a name Windows keeps for a device ("CON.") gets its first character so written, so that
// the folder moves between systems. A name too long for the folder is kept whole, to fail.
std::string EncyclopediaFileName(std::string_view linkText, std::string_view suffix);

}  // namespace brannoc
