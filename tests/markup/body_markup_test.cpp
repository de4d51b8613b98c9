// The browser's own body markup in the classic form, and writes that only insert.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "markup/body_insertions.h"
#include "markup/body_markup.h"
#include "markup/classic_html.h"

namespace brannoc {
namespace {

// One conversion from the engine's serialized body to the classic form, with the element count
// ClassicFromNative should report.
struct ConversionCase {
    const char* name;
    const char* native;   // as the engine's innerHTML gives it
    const char* classic;  // as the handlers read it
    // Elements counted in the body; as one case shows, template contents are not counted.
    long elements;
};

// A value keeps its double quotes when it is empty or holds a blank, tab, quote, =, backtick, < or
// >; &lt; and &gt; in values turn back into bare brackets, while &amp;lt; stays and lets the value
// go bare. Script, style and comment text passes through untouched, and the script case counts 4
// elements: two scripts, a style and a p.
const ConversionCase kConversions[] = {
    {"plain values lose their quotes",
     "<table width=\"100%\" class=\"tdTwo\"><tbody><tr><td align=\"center\">x</td></tr></tbody>"
     "</table>",
     "<table width=100% class=tdTwo><tbody><tr><td align=center>x</td></tr></tbody></table>", 4},
    {"values with blanks, quotes, =, backtick, < or > keep them",
     "<a title=\"two words\" t2=\"say &quot;hi&quot;\" alt=\"it's\" q=\"a=b\" b=\"x`y\" "
     "t=\"<b>\" n=\"x\ty\">q</a>",
     "<a title=\"two words\" t2=\"say &quot;hi&quot;\" alt=\"it's\" q=\"a=b\" b=\"x`y\" "
     "t=\"<b>\" n=\"x\ty\">q</a>",
     1},
    {"a quote without a blank is quoted",
     "<a t=\"a&quot;b\" u=\"&quot;\" v=\"x&quot;\">q</a>",
     "<a t=\"a&quot;b\" u=\"&quot;\" v=\"x&quot;\">q</a>", 1},
    {"angle brackets escaped by newer engines read as before",
     "<a t=\"&lt;b&gt;\" u=\"&amp;lt;\">q</a>", "<a t=\"<b>\" u=&amp;lt;>q</a>", 1},
    {"empty values", "<input type=\"checkbox\" checked=\"\" value=\"\">",
     "<input type=checkbox checked=\"\" value=\"\">", 1},
    {"entities in values and text",
     "<a href=\"x.cgi?a=1&amp;b=2\" title=\"a&nbsp;b\">a &amp; b &lt; c&nbsp;\xC2\xA9</a>",
     "<a href=\"x.cgi?a=1&amp;b=2\" title=a&nbsp;b>a &amp; b &lt; c&nbsp;\xC2\xA9</a>", 1},
    {"script and style text stands as it is, tags and all",
     "<script>if (a<b) x = '<p class=\"q\">';</script><style>td > b { color: red }</style>"
     "<script><!--\nvar a = '</scrip';\n//--></script><p class=\"after\">x</p>",
     "<script>if (a<b) x = '<p class=\"q\">';</script><style>td > b { color: red }</style>"
     "<script><!--\nvar a = '</scrip';\n//--></script><p class=after>x</p>",
     4},
    {"comments stand as they are", "<!-- turn \"12\" --><p id=\"a\">x<!--<b c=\"d\">--></p>",
     "<!-- turn \"12\" --><p id=a>x<!--<b c=\"d\">--></p>", 1},
    {"template contents are converted but not counted",
     "<template><p class=\"a\">x</p></template><p class=\"b\">y</p>",
     "<template><p class=a>x</p></template><p class=b>y</p>", 2},
    {"SVG keeps its names", "<svg viewBox=\"0 0 10 10\"><circle r=\"5\"></circle></svg>",
     "<svg viewBox=\"0 0 10 10\"><circle r=5></circle></svg>", 2},
    {"odd names written as they stand", "<p a\"b=\"1\" data-x=\"2\">x</p>",
     "<p a\"b=1 data-x=2>x</p>", 1},
    {"empty body", "", "", 0},
};

// An empty optional means refusal, so a value here means the native markup had the shape the
// converter accepts.
TEST(ClassicFromNative, WritesAttributeValuesBareWhereTheyCanBe) {
    for (const ConversionCase& c : kConversions) {
        const std::optional<ClassicBody> body = ClassicFromNative(c.native);
        ASSERT_TRUE(body.has_value()) << c.name;
        EXPECT_EQ(body->text, c.classic) << c.name;
        EXPECT_EQ(body->elementCount, c.elements) << c.name;
    }
}

// Each input is not well-formed serializer output in one way, and yields an empty optional rather
// than a partial conversion.
TEST(ClassicFromNative, RefusesMarkupOfAnotherShape) {
    const char* const shapes[] = {
        "</p>",                  // closes nothing
        "<p>x",                  // never closed
        "<br></br>",             // a void element with an end tag: not HTML's
        "<p><b>x</p></b>",       // crossed
        "<?pi data>",            // processing instruction
        "<p =a=\"1\">x</p>",     // a name starting with "="
        "<p class=\"x>",         // a value that does not end
        "<!-- open",             // a comment that does not end
        "<script>never closed",  // raw text without its end tag
        "<p class>x</p>",        // a value-less attribute: no serializer writes one
    };
    for (const char* shape : shapes) {
        EXPECT_FALSE(ClassicFromNative(shape).has_value()) << shape;
    }
}

// UTF-16 units of the text between two points of the markup, as the page counts them.
long UnitsOf(std::string_view markup) {
    // Counts one unit per entity, whatever it stands for, and per UTF-8 sequence by its lead byte:
    // below 0x80 one byte, from 0xF0 four bytes and two units, from 0xE0 three bytes, otherwise
    // two. For example C3 A9 F0 9F 98 80 gives 1 + 2 = 3 units. The view must start on a character
    // boundary, since a continuation byte is taken as a two-byte lead.
    long units = 0;
    for (std::size_t at = 0; at < markup.size();) {
        if (markup[at] == '&') {
            // Jumps past the entity's semicolon; every & in the text must have one after it, as
            // the serialized markup does.
            at = markup.find(';', at) + 1;
            ++units;
            continue;
        }
        const auto byte = static_cast<unsigned char>(markup[at]);
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

// Where in the markup read an insertion lands, found the way the page script finds it: its
// anchor element by number, then text and comments walked over.
std::size_t OffsetOf(const std::string& read, const BodyInsertion& insertion) {
    // First finds the anchor, numbered in document order by the scanner, and starts at the end of
    // its start tag, or at the end of its matching end tag when afterAnchor is set and the element
    // is not void. Then it walks text and comment tokens, taking off units until insertion.units
    // reaches zero, and returns the byte offset there.
    MarkupScanner scanner(read);
    MarkupToken token;
    std::size_t at = 0;
    // A negative anchor means the body's start, offset 0, with no element to find.
    bool found = insertion.anchorElement < 0;
    int depth = 0;
    while (!found && scanner.Next(token)) {
        if (token.kind == MarkupToken::Kind::StartTag && token.element == insertion.anchorElement) {
            EXPECT_EQ(token.name, insertion.anchorName);
            at = token.end;
            // A non-void element with afterAnchor keeps the scan going to its end tag; that tag is
            // matched by element number, so nesting needs no depth count.
            found = !insertion.afterAnchor || token.isVoid;
            depth = 1;
        } else if (depth > 0 && token.kind == MarkupToken::Kind::EndTag &&
                   token.element == insertion.anchorElement) {
            at = token.end;
            found = true;
        }
    }
    EXPECT_TRUE(found);
    long left = insertion.units;
    // A second scanner over the remaining markup, so the token offsets below are relative to at.
    MarkupScanner rest(std::string_view(read).substr(at));
    while (left > 0 && rest.Next(token)) {
        const std::string_view markup =
            std::string_view(read).substr(at + token.begin, token.end - token.begin);
        if (token.kind == MarkupToken::Kind::Comment) {
            // A comment counts its seven marker characters, "<!--" and "-->", plus the units of
            // its body: "<!--c-->" is 7 + 1 = 8.
            left -= 7 + UnitsOf(markup.substr(4, markup.size() - 7));
            // An insertion must not fall inside a comment.
            EXPECT_GE(left, 0);
            continue;
        }
        // Only text and comments may lie between the anchor and the insertion point; any tag here
        // means the plan chose the wrong anchor.
        EXPECT_EQ(token.kind, MarkupToken::Kind::Text);
        std::size_t cut = 0;
        while (left > 0 && cut < markup.size()) {
            // Steps one character at a time: an entity runs to its semicolon, anything else takes
            // the following 10xxxxxx continuation bytes, so a cut never splits a character.
            std::size_t next = cut + 1;
            while (next < markup.size() &&
                   (markup[cut] == '&' ? markup[next - 1] != ';' : (markup[next] & 0xC0) == 0x80)) {
                ++next;
            }
            left -= UnitsOf(markup.substr(cut, next - cut));
            cut = next;
        }
        // Reaching zero inside this token puts the insertion at this byte, which can also be the
        // token's very end.
        if (left == 0) {
            return at + token.begin + cut;
        }
    }
    // Units left over mean the text ran out before the count did. With zero units the loop never
    // runs, and the place is the anchor's end itself.
    EXPECT_EQ(left, 0);
    return at;
}

// The markup read with each piece where the plan places it.
std::string Apply(const std::string& read, const BodyInsertionPlan& plan) {
    // Inserts from the last piece back to the first, so the offsets, all measured in the unchanged
    // read, still hold for the earlier pieces.
    std::string out = read;
    for (auto it = plan.insertions.rbegin(); it != plan.insertions.rend(); ++it) {
        const std::size_t offset = OffsetOf(read, *it);
        // Each offset is found again on its own, the way the page finds it, and must equal the
        // plan's stored offset.
        EXPECT_EQ(offset, it->offset);
        out.insert(offset, it->fragment);
    }
    return out;
}

// The first differing byte lies inside "<table class=", which both tables share, so the piece
// moves back to the end of the p (anchor 0, after it, 0 units). elementCount 5 counts p, table,
// tbody, tr and td of read.
TEST(PlanBodyInsertions, PlacesABoxBetweenElements) {
    const std::string read = "<p>a</p><table class=x><tbody><tr><td>1</td></tr></tbody></table>";
    const std::string box = "<table class=box><tbody><tr><td>Edit Note:</td></tr></tbody></table>";
    const std::string written = "<p>a</p>" + box + read.substr(8);
    const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions(read, written);
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->insertions.size(), 1u);
    const BodyInsertion& insertion = plan->insertions[0];
    // The first difference is inside "<table class=": the piece moves left to the tag.
    EXPECT_EQ(insertion.anchorElement, 0);
    EXPECT_TRUE(insertion.afterAnchor);
    EXPECT_EQ(insertion.anchorName, "p");
    EXPECT_EQ(insertion.units, 0);
    EXPECT_EQ(insertion.fragment, box);
    EXPECT_EQ(plan->elementCount, 5);
    EXPECT_EQ(Apply(read, *plan), written);
}

struct PlaceCase {
    const char* name;
    const char* read;
    const char* written;
    // -1 for the start of the body.
    long anchor;
    // True: counting starts at the anchor's end tag, or at the tag itself when it is void.
    bool after;
    const char* anchorName;
    // UTF-16 units of text and comments between that point and the piece.
    long units;
    const char* fragment;
};

// In the first case "12 " is three units into the td, and "a &amp; b&nbsp;" counts as 6. The cell
// case anchors on the tr, element 2 after table and tbody. In the template case the template is
// element 0 and the later p is 1, since the inner p is not counted.
const PlaceCase kPlaces[] = {
    {"inside text, counted in characters", "<td>12 units</td>", "<td>12 <b>(3.5)</b> units</td>", 0,
     false, "td", 3, "<b>(3.5)</b> "},
    {"entities count as one character", "<td>a &amp; b&nbsp;c</td>",
     "<td>a &amp; b&nbsp;<i>x</i>c</td>", 0, false, "td", 6, "<i>x</i>"},
    {"characters outside the BMP count twice", "<p>\xC3\xA9\xF0\x9F\x98\x80x</p>",
     "<p>\xC3\xA9\xF0\x9F\x98\x80<br>x</p>", 0, false, "p", 3, "<br>"},
    {"comments count with their markers", "<p><!--c-->ab</p>", "<p><!--c-->a<br>b</p>", 0, false,
     "p", 9, "<br>"},
    {"a cell moved to its own tag", "<table><tbody><tr><td>y</td></tr></tbody></table>",
     "<table><tbody><tr><td>x</td><td>y</td></tr></tbody></table>", 2, false, "tr", 0,
     "<td>x</td>"},
    {"after a void element", "<p>a<br>b</p>", "<p>a<br><i>n</i>b</p>", 1, true, "br", 0,
     "<i>n</i>"},
    {"at the end of the body", "<p>a</p>text", "<p>a</p>text<div>end</div>", 0, true, "p", 4,
     "<div>end</div>"},
    {"into an empty body", "", "<p>x</p>", -1, false, "", 0, "<p>x</p>"},
    {"after nested elements", "<div><p><b>x</b></p></div><p>y</p>",
     "<div><p><b>x</b></p></div><hr><p>y</p>", 0, true, "div", 0, "<hr>"},
    {"after a template, counted without its contents", "<template><p>a</p></template><p>b</p>",
     "<template><p>a</p></template><p>b<i>c</i></p>", 1, false, "p", 1, "<i>c</i>"},
};

TEST(PlanBodyInsertions, NamesEachPlaceByAnElementAndCharactersAfterIt) {
    for (const PlaceCase& c : kPlaces) {
        const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions(c.read, c.written);
        ASSERT_TRUE(plan.has_value()) << c.name;
        ASSERT_EQ(plan->insertions.size(), 1u) << c.name;
        const BodyInsertion& insertion = plan->insertions[0];
        EXPECT_EQ(insertion.anchorElement, c.anchor) << c.name;
        EXPECT_EQ(insertion.afterAnchor, c.after) << c.name;
        EXPECT_EQ(insertion.anchorName, c.anchorName) << c.name;
        EXPECT_EQ(insertion.units, c.units) << c.name;
        EXPECT_EQ(insertion.fragment, c.fragment) << c.name;
        EXPECT_EQ(Apply(c.read, *plan), c.written) << c.name;
    }
}

// 300 rows of two cells; each written row gets a grey percentage just before its second cell
// closes.
TEST(PlanBodyInsertions, ManyInsertionsInDocumentOrder) {
    std::string read;
    std::string written;
    for (int i = 0; i < 300; ++i) {
        const std::string row = "<tr><td>Unit " + std::to_string(i) + "</td><td>" +
                                std::to_string(i * 7) + "</td></tr>";
        read += row;
        // row.size() - 10 cuts the ten characters of "</td></tr>" off the row's end.
        written += row.substr(0, row.size() - 10) + " <font color=gray>(" + std::to_string(i % 10) +
                   "%)</font></td></tr>";
    }
    read = "<table><tbody>" + read + "</tbody></table>";
    written = "<table><tbody>" + written + "</tbody></table>";
    const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions(read, written);
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->insertions.size(), 300u);
    // Each goes at the end of the row's second cell: the cell is its anchor, past its figure.
    EXPECT_EQ(plan->insertions[1].anchorElement, 2 + 3 * 1 + 2);
    EXPECT_FALSE(plan->insertions[1].afterAnchor);
    EXPECT_EQ(plan->insertions[1].units, 1);
    EXPECT_EQ(Apply(read, *plan), written);
}

// Pieces need not be in the engine's serialized shape: upper case, single quotes, a bare < in text
// and a self-closing BR are all carried into the plan byte for byte.
TEST(PlanBodyInsertions, PiecesAsPeopleWriteThemAreInsertedToo) {
    // The game's own markup: upper case, values in either quote, a bare "<" in text, a
    // style sheet header before the page, which the page's parser makes a LINK of.
    const std::string read = "<p>menu</p><table class=x><tbody><tr><td>1</td></tr></tbody></table>";
    const std::string header =
        "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www.example.org/images/mainmenu.css\">"
        "</HEAD>";
    const std::string box =
        "<TABLE class='left' width='100%'>\n<tr><TD colspan=2 nowrap>a < b &amp; c<BR/></td>"
        "</TR></table>";
    // read.substr(11) skips "<p>menu</p>", so the box goes between the p and the table.
    const std::string written = header + "<p>menu</p>" + box + read.substr(11);
    const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions(read, written);
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->insertions.size(), 2u);
    // The header comes before everything else, so it has no anchor element.
    EXPECT_EQ(plan->insertions[0].anchorElement, -1);
    EXPECT_EQ(plan->insertions[0].fragment, header);
    EXPECT_EQ(plan->insertions[1].fragment, box);
    EXPECT_EQ(Apply(read, *plan), written);
}

// A change that is not made only of added pieces, a piece that leaves elements unbalanced, or a
// read that is itself not well formed, each give no plan, so the body is written whole.
TEST(PlanBodyInsertions, AnythingButPlaceableInsertionsIsWrittenWhole) {
    const struct {
        const char* name;
        const char* read;
        const char* written;
    } cases[] = {
        {"a changed value", "<p class=a>x</p>", "<p class=b>x</p>"},
        {"a value added to a tag", "<input name=x>", "<input name=x value=y>"},
        {"deleted text", "<p>abc</p>", "<p>ac</p>"},
        {"replaced text", "<p>12 units</p>", "<p>13 units</p>"},
        {"inside a script", "<script>var a = 1;</script>", "<script>var a = 12;</script>"},
        {"inside a comment", "<!-- a --><p>x</p>", "<!-- ab --><p>x</p>"},
        {"inside an entity", "<p>&amp;</p>", "<p>&ampx;</p>"},
        {"an element left open", "<p>a</p>", "<p>a</p><b>bold"},
        {"a piece closing what it did not open", "<div><p>a</p></div>",
         "<div><p>a</p></div></div><div>"},
        {"a whole new page", "<p>menu</p>", "<table><tr><td>other</td></tr></table>"},
        {"markup read in another shape", "<p>a", "<p>ab"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PlanBodyInsertions(c.read, c.written).has_value()) << c.name;
    }
}

// Identical markup gives a plan with no insertions, which is different from a refusal.
TEST(PlanBodyInsertions, TheSameMarkupNeedsNoInsertion) {
    const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions("<p>x</p>", "<p>x</p>");
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->insertions.empty());
}

}  // namespace
}  // namespace brannoc
