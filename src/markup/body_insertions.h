#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brannoc {

// A piece of markup to insert into a page's body in place, so that the rest of the page (its
// typed form values, its scripts' listeners) stays as it is.
struct BodyInsertion {
    // Where: at the start of the anchor element's content, or right after the anchor element,
    // then past `units` UTF-16 units of text (a comment counts as its "<!--", data and "-->").
    long anchorElement = -1;  // in document order, as getElementsByTagName("*"); -1: the body
    bool afterAnchor = false;
    std::string anchorName;  // the anchor's tag name, checked against the page
    long units = 0;
    std::string fragment;    // the markup to parse there
    std::size_t offset = 0;  // where it goes in the markup read
};

struct BodyInsertionPlan {
    std::vector<BodyInsertion> insertions;  // in document order
    long elementCount = 0;                  // of the body as read
};

// How the markup to write differs from the markup read, when it differs only by insertions
// that can be placed exactly: pieces of markup whose tags all close again, between tags or
// inside text, never inside a tag, a comment or the text of a script or style. Nothing when
// the body has to be written whole.
std::optional<BodyInsertionPlan> PlanBodyInsertions(std::string_view read,
                                                    std::string_view written);

}  // namespace brannoc
