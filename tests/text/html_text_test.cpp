/*
 * Tests ExtractTextItems and ExtractFirstTextItems, which read the visible text of an HTML page
 * from a title text up to a stop text and split it into items at tags. Fixed cases each pin one
 * scanning rule, and a size test pins the 32767-character item limit and its Overflow failure. A
 * character-by-character reference scanner is compared with the extraction on thousands of random
 * pages built from markup pieces. ExtractFirstTextItems is checked to return a prefix of the full
 * list, and to fail exactly when the full list fails, with the same Overflow message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/failure.h"
#include "text/html_text.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

using Items = std::vector<std::string>;

// Gives count spaces, used to spell the five blanks a <br> adds inside an item.
std::string Blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Only an empty page yields the single item "Error". A page of blanks, or one whose title never
// appears in visible text, yields no items, because nothing is gathered before the title is found.
TEST(ExtractTextItems, EmptyPageAndMissingTitle) {
    EXPECT_EQ(ExtractTextItems("", "Angel", "Related spell"), Items{"Error"});
    EXPECT_EQ(ExtractTextItems("     ", "Angel", "Related spell"), Items{});
    EXPECT_EQ(ExtractTextItems("<p>Lich</p><p>Race:</p>", "Angel", "Related spell"), Items{});
}

// One table row: a label printed when the row fails, the page, the title and stop texts, and the
// items expected.
struct ExtractionCase {
    const char* name;
    std::string page;
    const char* title;
    const char* stop;
    Items items;
};

TEST(ExtractTextItems, VisibleTextBetweenTitleAndStopText) {
    // Worked example from the first row: <br> adds five blanks to the cell, so it reads "Magic",
    // five blanks, then "Speciality". The '<' of </td> closes that item, and the stop text
    // "Related spell" in the next cell ends the scan before that cell can become an item.
    const ExtractionCase cases[] = {
        {"line break joins a cell",
         "<h1>Angel</h1><table><tr><td>Magic<br>Speciality</td><td>Related spell</td></tr>",
         "Angel",
         "Related spell",
         {"Magic" + Blanks(5) + "Speciality"}},
        {"items between tags, in page order",
         "<td>Angel</td><td>Race:</td><td> Angel </td><td>Power Rank:</td><td>1,200</td><p>x",
         "Angel",
         "Related spell",
         {"Race:", "Angel", "Power Rank:", "1,200"}},
        {"double quote becomes an apostrophe, entities stay",
         "<p>Angel<p>the \"holy\" one &amp; more<p>",
         "Angel",
         "Related",
         {"the 'holy' one &amp; more"}},
        {"a lone &nbsp; is no item, two are",
         "<p>Angel<td>&nbsp;</td><td>&nbsp;&nbsp;</td><td> &nbsp; </td><p>",
         "Angel",
         "Stop",
         {"&nbsp;&nbsp;"}},
        {"title inside an attribute is not found",
         "<img alt=Angel src=a.gif><td>Race:</td><td>Holy</td>",
         "Angel",
         "Stop",
         {}},
        {"title broken by a tag is not found",
         "<p>An<b>gel</b></p><td>Race:</td>",
         "Angel",
         "Stop",
         {}},
        {"stop text in its case and in lower case ends the scan",
         "<p>Top<p>one<p>Return to index<p>two<p>",
         "Top",
         "Return to",
         {"one"}},
        {"lower-case stop text",
         "<p>Top<p>one<p>return to index<p>two<p>",
         "Top",
         "Return to",
         {"one"}},
        {"upper-case stop text does not stop",
         "<p>Top<p>one<p>RETURN TO index<p>two<p>",
         "Top",
         "Return to",
         {"one", "RETURN TO index", "two"}},
        {"stop text inside a tag does not stop",
         "<p>Top<p>one<a title='Return to'>two</a><p>",
         "Top",
         "Return to",
         {"one", "two"}},
        {"stop text drops the text before it", "<p>Top<p>one Return to<p>", "Top", "Return to", {}},
        {"text after the last tag is dropped", "<p>Top<p>one<p>two", "Top", "Stop", {"one"}},
        {"inline tags stay inside the item, in exact lower case only",
         "<p>Top<p>a <b>bold</b> <i>it</i> <u>u</u> word<p>A <B>B</B> C<p>x<br />y<p>",
         "Top",
         "Stop",
         {"a bold it u word", "A", "B", "C", "x", "y"}},
        {"an inline tag with attributes ends the item, its closing tag does not",
         "<p>Top<p>a <b class=x>b</b> c<p>",
         "Top",
         "Stop",
         {"a", "b c"}},
        {"line break before a tag adds nothing", "<p>Top<p>one<br></p><p>", "Top", "Stop", {"one"}},
        {"CR, LF and tabs vanish without a blank",
         "<p>Top<p>Hit\r\npoints\t:\r\n  <p>",
         "Top",
         "Stop",
         {"Hitpoints:"}},
        {"text right after the title belongs to the first item",
         "<p>Top Ten Mages<p>x<p>",
         "Top",
         "Stop",
         {"Ten Mages", "x"}},
        {"stray closing brackets are dropped", "<p>Top<p>a > b<p>", "Top", "Stop", {"a  b"}},
        {"title counts only from its first visible occurrence",
         "<a href=Top>Top</a><p>one<p>Top<p>two<p>",
         "Top",
         "Stop",
         {"one", "Top", "two"}},
    };
    // The name in the message tells which row's rule broke.
    for (const ExtractionCase& c : cases) {
        EXPECT_EQ(ExtractTextItems(c.page, c.title, c.stop), c.items) << c.name;
    }
}

TEST(ExtractTextItems, LongItemsOverflowAndManyItemsAreReadWhole) {
    // The longest item that extracts whole. The page built next with one more x fails with
    // Overflow.
    const std::string longest = "<p>Top<p>" + std::string(32767, 'x') + "<p>";
    EXPECT_EQ(ExtractTextItems(longest, "Top", "Stop").at(0).size(), 32767u);
    // Blanks around an item are not counted.
    EXPECT_NO_THROW(
        ExtractTextItems("<p>Top<p>  " + std::string(32767, 'x') + "  <p>", "Top", "Stop"));

    const std::string tooLong = "<p>Top<p>" + std::string(32768, 'x') + "<p>";
    // Builds 32768 items of "i", each opened by <p>. The final <p> is needed because text after
    // the last tag is dropped.
    std::string most = "<p>Top";
    for (int i = 0; i < 32768; ++i) {
        most += "<p>i";
    }
    most += "<p>";
    EXPECT_EQ(ExtractTextItems(most, "Top", "Stop").size(), 32768u);
    // Items are counted past 16 bits, as far as memory goes.
    const std::vector<std::string> more = ExtractTextItems(most + "last<p>", "Top", "Stop");
    ASSERT_EQ(more.size(), 32769u);
    EXPECT_EQ(more.back(), "last");
    // The failure must be a Failure with code Overflow. Any other exception escapes and fails the
    // test.
    try {
        ExtractTextItems(tooLong, "Top", "Stop");
        FAIL() << "no failure for a page of " << tooLong.size();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::Overflow);
    }
}

// The scanning rules one character at a time, exactly as they read; the extraction must give
// the same items on any page.
Items ReferenceExtraction(const std::string& page, const std::string& title,
                          const std::string& stop) {
    // An empty page is checked before the scan and gives the single item "Error" rather than an
    // empty list.
    if (page.empty()) {
        return {"Error"};
    }
    Items items;
    std::string accumulator;
    bool inTag = false;
    bool titleFound = false;
    const std::string lowerStop = ToLowerAscii(stop);
    // p is one-based: the character at p is page[p - 1], and HasAt is asked at the same p.
    Pos p = 1;
    const auto length = static_cast<Pos>(page.size());
    while (p <= length) {
        const char c = page[static_cast<std::size_t>(p - 1)];
        // A '>' ends a tag even when none was open, and it is never copied. This is why stray
        // closing brackets vanish from items.
        if (c == '>') {
            inTag = false;
            ++p;
        } else if (HasAt(page, p, "<i>") || HasAt(page, p, "<b>") || HasAt(page, p, "<u>")) {
            p += 3;
        } else if (HasAt(page, p, "</i>") || HasAt(page, p, "</b>") || HasAt(page, p, "</u>")) {
            p += 4;
        } else if (HasAt(page, p, "<br>")) {
            accumulator += "     ";
            p += 4;
        } else if (c == '<') {
            const std::string item = StripBreaks(accumulator);
            if (!item.empty() && item != "&nbsp;") {
                items.push_back(item);
            }
            accumulator.clear();
            inTag = true;
            ++p;
        } else if (inTag) {
            ++p;
        } else if (titleFound) {
            // The stop text matches in its own case or all lower case, and only outside tags. The
            // scan ends at once, so text gathered since the last tag is dropped: "one Return to"
            // gives no item.
            if (HasAt(page, p, stop) || HasAt(page, p, lowerStop)) {
                break;
            }
            // CR, LF and tabs are kept here and removed later by StripBreaks when the item closes.
            accumulator.push_back(c == '"' ? '\'' : c);
            ++p;
        } else {
            // After the jump, p stands on the title's last character, and the ++p below steps past
            // it. For example, "Top" found at p = 4 gives p = 6, then 7, so text right after the
            // title starts the first item.
            if (HasAt(page, p, title)) {
                p += static_cast<Pos>(title.size()) - 1;
                titleFound = true;
            }
            ++p;
        }
    }
    // Text still in the accumulator at the end of the page is not returned.
    return items;
}

// A random page of markup pieces, with the title and stop text to read it by.
struct RandomPage {
    std::string page;
    std::string title;
    std::string stop;
};

// Joins 0 to 39 random pieces, so empty pages that give "Error" also occur. The pieces leave tags
// broken, wrongly cased or unclosed, and split the markers across tags.
RandomPage MakeRandomPage(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "<",    ">",  "<p>",    "</p>", "<i>",  "</b>", "<br>", "<br />", "<B>",  "<td class=x>",
        "Top",  "To", "p",      "stop", "Stop", "STOP", "st",   "\"",     " ",    "   ",
        "\r\n", "\t", "&nbsp;", "word", "a",    "<u",   "</",   ">>",     "Top<", "<b"};
    // The pairs include an empty title, an empty stop, and texts that span a tag edge or hold '>'
    // or a quote. The two scanners must agree on how markers meet markup.
    static const std::vector<std::pair<std::string, std::string>> markers = {
        {"Top", "stop"}, {"", "stop"},  {"Top", ""},    {"<p>", "stop"},
        {"Top", ">x"},   {"p>T", "o<"}, {"Top", "\"st"}};
    RandomPage made;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
        made.page += pieces[random() % pieces.size()];
    }
    const auto& [title, stop] = markers[random() % markers.size()];
    made.title = title;
    made.stop = stop;
    return made;
}

TEST(ExtractTextItems, MatchesTheCharacterByCharacterRulesOnRandomPages) {
    std::mt19937 random(20261215);
    // The fixed seed makes any failing page reproducible, and the message prints the page, title
    // and stop.
    for (int round = 0; round < 4000; ++round) {
        const auto [page, title, stop] = MakeRandomPage(random);
        ASSERT_EQ(ExtractTextItems(page, title, stop), ReferenceExtraction(page, title, stop))
            << "page [" << page << "] title [" << title << "] stop [" << stop << "]";
    }
}

// For each random page, keeping 0, 1, 3 or all items must give exactly the first keep items of the
// full list.
TEST(ExtractFirstTextItems, TheFirstItemsOfTheWholeList) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 4000; ++round) {
        const auto [page, title, stop] = MakeRandomPage(random);
        const Items all = ExtractTextItems(page, title, stop);
        for (const std::size_t keep :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, all.size()}) {
            ASSERT_EQ(ExtractFirstTextItems(page, title, stop, keep),
                      Items(all.begin(),
                            all.begin() + static_cast<std::ptrdiff_t>(std::min(keep, all.size()))))
                << "page [" << page << "] keep " << keep;
        }
    }
    // An empty page gives "Error" here as well.
    EXPECT_EQ(ExtractFirstTextItems("", "Top", "Stop", 2), Items{"Error"});
}

// The failure of the whole list, or "" when it has none.
std::string FailureOfAllItems(const std::string& page) {
    // Returns the message of the full extraction's failure. Any failure code other than Overflow
    // is reported as a test failure before its message is returned.
    try {
        ExtractTextItems(page, "Top", "Stop");
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::Overflow);
        return failure.what();
    }
    return "";
}

TEST(ExtractFirstTextItems, ItemsPastTheKeptOnesFailAsInTheWholeList) {
    // head makes "first" the one kept item. Each case puts its hard content after it, so only
    // items past the kept one can fail.
    const std::string head = "<p>Top<p>first<p>second";
    std::string tooMany = head;
    for (int i = 0; i < 32767; ++i) {
        tooMany += "<p>i";
    }
    tooMany += "<p>";
    std::string inlineTags;  // never an item boundary: counted with the text around them
    for (int i = 0; i < 10000; ++i) {
        inlineTags += "<b>x</b>";
    }
    const auto lineBreaks = [](int count) {
        std::string breaks;
        for (int i = 0; i < count; ++i) {
            breaks += "<br>";
        }
        return breaks;
    };
    const auto repeated = [](const std::string& piece, int count) {
        std::string pieces;
        for (int i = 0; i < count; ++i) {
            pieces += piece;
        }
        return pieces;
    };
    // The cases sit on both sides of the limits: item counts near 32767, items of 32767 or 32768
    // characters, and runs of line breaks.
    const std::pair<const char*, std::string> cases[] = {
        {"many tags without text", head + repeated("<td></td><td> \r\n</td>", 20000) + "<p>"},
        {"too many between tags", head + repeated("<td>i</td>", 32767) + "<p>"},
        {"just not too many", head + repeated("<td>i</td>", 32766) + "<p>"},
        {"too many quotes", head + repeated("<td>\"</td>", 32767) + "<p>"},
        {"breaks and blanks around a long item",
         head + "<p> \r\n" + std::string(32767, 'x') + "\t <p>\r\n&nbsp; <p>"},
        {"too long", head + "<p>" + std::string(32768, 'x') + "<p>"},
        {"too many", tooMany},
        {"long through inline tags", head + "<p>" + inlineTags + "<p>"},
        // Each <br> gives five characters for four bytes.
        {"longest of line breaks", head + "<p>x" + lineBreaks(6553) + "x<p>"},
        {"too long of line breaks", head + "<p>x" + lineBreaks(6554) + "x<p>"},
        {"too long after many short items",
         head + tooMany.substr(head.size(), 4000) + "<p>" + std::string(32768, 'x') + "<p>"},
    };
    // Whether ExtractFirstTextItems returns or throws, the outcome must match the full list. A
    // return needs the full list to succeed, and a throw needs the same Overflow message.
    for (const auto& [name, page] : cases) {
        const std::string expected = FailureOfAllItems(page);
        try {
            EXPECT_EQ(ExtractFirstTextItems(page, "Top", "Stop", 1), Items{"first"}) << name;
            EXPECT_EQ(expected, "") << name;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), FailureCode::Overflow) << name;
            EXPECT_EQ(std::string(failure.what()), expected) << name;
        }
    }
    // "x", then 6553 breaks of five blanks each, then "x" makes 2 + 32765 = 32767 characters, the
    // longest allowed. With 6554 breaks the item reaches 32772 characters and overflows.
    EXPECT_EQ(FailureOfAllItems(head + "<p>x" + lineBreaks(6553) + "x<p>"), "");
    EXPECT_NE(FailureOfAllItems(head + "<p>x" + lineBreaks(6554) + "x<p>"), "");
}

}  // namespace
}  // namespace brannoc
