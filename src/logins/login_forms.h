#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

// The forms of a page read as a browser's parser reads them, as far as filling a login needs:
// tags with their attributes, and the text outside tags, comments and raw text elements
// (scripts, styles, text areas...), so that nothing written there passes for a form or a label.
// Offsets are byte offsets (from 0) into the scanned text, which must outlive the scan.

struct HtmlAttribute {
    std::string name;        // in lower case
    std::string_view value;  // as written, without its quotes, character references kept
    std::size_t begin = 0;   // the whole attribute: its name, "=", the value and its quotes
    std::size_t end = 0;
};

struct HtmlTag {
    std::string name;  // in lower case
    std::size_t begin = 0;
    std::size_t end = 0;
    // Where a new attribute can go: before the closing ">" or a self-closing "/".
    std::size_t insertAt = 0;
    // For an input: how many inputs come before it in the page, inside forms or not, which is
    // where a browser that parses the page finds it among the document's input elements.
    std::size_t inputIndex = 0;
    std::vector<HtmlAttribute> attributes;

    // The first attribute of that name: a browser ignores its repeats.
    const HtmlAttribute* Attribute(std::string_view attributeName) const;
};

// A stretch of page text between two tags.
struct HtmlText {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct HtmlForm {
    HtmlTag tag;
    std::size_t end = 0;  // past its end tag, or the end of the page
    std::vector<HtmlTag> inputs;
    std::vector<HtmlText> texts;
    // The "formaction" of every control in it: each sends the form somewhere of its own.
    std::vector<std::string_view> formActions;
};

struct HtmlPage {
    std::vector<HtmlForm> forms;
    std::vector<HtmlText> texts;
    std::optional<std::string_view> baseHref;  // of the first base element that has one
};

HtmlPage ScanHtmlPage(std::string_view page);

// The offset of the first occurrence of what inside one of the texts, at or after from;
// npos when there is none. anyCase ignores the letter case of ASCII letters.
std::size_t FindInTexts(std::string_view page, const std::vector<HtmlText>& texts,
                        std::string_view what, bool anyCase, std::size_t from = 0);

// An attribute value with its character references replaced; nullopt when it holds one that
// this reader does not know, since that one could stand for anything.
std::optional<std::string> DecodeAttributeValue(std::string_view value);

}  // namespace brannoc
