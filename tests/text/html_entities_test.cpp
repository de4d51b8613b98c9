/*
 * Checks DecodeEntities against named, decimal and hex references, which decode to UTF-8, and
 * against text that names no entity, which stays as written.
 */
#include "text/html_entities.h"

#include <gtest/gtest.h>

#include <string>

namespace brannoc {
namespace {

TEST(DecodeEntities, GivesTheTextThatHtmlShows) {
    const std::pair<std::string, std::string> cases[] = {
        {"Tom &amp; Jo", "Tom & Jo"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&apos;", "<b> \"x\" 'y'"},
        {"&#38;&#x26;&#X26;", "&&&"},
        {"&#233;t&#xE9;", "\xC3\xA9t\xC3\xA9"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a&nbsp;b",
         "a\xC2\xA0"
         "b"},
        // What names no entity stays as written.
        {"R&D &copy; &amp &#; &#x; &#0; &#xD800; &#x110000; &",
         "R&D &copy; &amp &#; &#x; &#0; "
         "&#xD800; &#x110000; &"},
        {"&amp;amp;", "&amp;"},
        {"<script>", "<script>"},
        {"", ""},
    };
    // Decoding is done only once: &amp;amp; gives &amp;, not &.
    for (const auto& [html, text] : cases) {
        EXPECT_EQ(DecodeEntities(html), text) << html;
    }
}

}  // namespace
}  // namespace brannoc
