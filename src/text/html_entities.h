#pragma once

#include <string>
#include <string_view>

namespace brannoc {

// The text that HTML shows for html's entities: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;",
// "&nbsp;" and the numeric forms ("&#38;", "&#x26;") become their characters (UTF-8); any
// other "&" stays as it is. Tags are left alone: "<b>" is text once decoded. Names that the
// game writes into its pages are read this way, so that they are escaped once where written.
std::string DecodeEntities(std::string_view html);

}  // namespace brannoc
