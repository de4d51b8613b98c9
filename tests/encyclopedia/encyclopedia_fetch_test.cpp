/*
 * Checks the encyclopedia fetch helpers against fixed inputs: ListLinks on HTML snippets, GetUrl
 * on an in-memory HTTP client, PageRecord and AppendPageRecord on the quoted record format, and
 * EncyclopediaFileName on the characters it escapes. ListLinks returns one flat list in which each
 * link gives its address and then its text, while a link whose text holds a tag or image gives its
 * address alone. The record helpers write a quoted title, the items read from the page and a
 * closing "END", each line ended by CRLF.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "encyclopedia/encyclopedia_fetch.h"
#include "headless/headless_platform.h"
#include "text/failure.h"

namespace brannoc {
namespace {

using Links = std::vector<std::string>;

TEST(ListLinks, FindsTheLinksBetweenTheFindAndStopTexts) {
    // One ListLinks call: the find text starts the listed region, the stop text ends it, and what
    // names the case in a failure message.
    struct Case {
        const char* what;
        std::string page;
        const char* find;
        const char* stop;
        Links expected;
    };
    // In the first case "PLAIN" matches the heading "plain units" despite the case difference, so
    // x.html before it is skipped, and "/TABLE" is found inside "</TABLE>", so after.html is left
    // out.
    const std::vector<Case> cases = {
        {"plain pairs, find in any case, stop inside a closing tag",
         "<A HREF=x.html>Before</A><H2>plain units</H2><TABLE><TR><TD>"
         "<A HREF=en_pike.html>Pikeman</A></TD><TD><a href=\"en_arch.html\">Archer</a></TD>"
         "</TR></TABLE><A HREF=after.html>After</A>",
         "PLAIN",
         "/TABLE",
         {"en_pike.html", "Pikeman", "en_arch.html", "Archer"}},
        {"no find text gives nothing", "<A HREF=a.html>A</A>", "Units", "COLSPAN", {}},
        {"the stop text is case-sensitive",
         "Units <A HREF=a.html>A</A> colspan <A HREF=b.html>B</A>"
         " COLSPAN <A HREF=c.html>C</A>",
         "Units",
         "COLSPAN",
         {"a.html", "A", "b.html", "B"}},
        {"an index link ends the list in effect",
         "Units <A HREF=a.html>A</A><A HREF=en_index.html>Back</A><A HREF=b.html>B</A> END",
         "Units",
         "END",
         {"a.html", "A"}},
        {"attributes after the address stay in it",
         "Units <A HREF=\"a.html\" target=\"_blank\">A</A>",
         "Units",
         "/TABLE",
         {"a.html target=_blank", "A"}},
        {"an image link gives only its address",
         "Units <A HREF=pic.html><IMG SRC=x.gif></A><A HREF=b.html>B</A>",
         "Units",
         "/TABLE",
         {"pic.html", "b.html", "B"}},
        {"line breaks and blanks around texts go",
         "Units <A HREF=\r\n a.html >\r\n\tFire Imp \r\n</A>",
         "Units",
         "/TABLE",
         {"a.html", "Fire Imp"}},
        {"a link start without an equals sign ends the scan",
         "Units <A HREF",
         "Units",
         "/TABLE",
         {}},
        {"a tag inside a link's text ends the link: only its address is listed",
         "Units <A HREF=a.html><b>Big</b> Ogre</A><A HREF=b.html>B</A>",
         "Units",
         "/TABLE",
         {"a.html", "b.html", "B"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListLinks(c.page, c.find, c.stop), c.expected) << c.what;
    }
}

// Links are counted as far as memory goes, past what 16 bits hold.
TEST(ListLinks, AListPastSixteenBitsIsReadWhole) {
    std::string page = "Units ";
    // 16385 links give 32770 entries, already past 32767, the largest signed 16-bit value; the
    // last link brings the total to 32772, at indexes 32770 and 32771. The page holds no "/TABLE",
    // so the scan runs to its end.
    for (int i = 0; i < 16385; ++i) {
        page += "<A HREF=u.html>U</A>";
    }
    page += "<A HREF=last.html>Last</A>";
    const std::vector<std::string> links = ListLinks(page, "Units", "/TABLE");
    ASSERT_EQ(links.size(), 32772u);
    EXPECT_EQ(links[32770], "last.html");
    EXPECT_EQ(links[32771], "Last");
}

TEST(GetUrl, APageThatCannotBeHadIsEmpty) {
    // The client serves only the pages put in its map; for any other address GetUrl returns an
    // empty string.
    MemoryHttpClient http;
    http.pages["http://x/a.html"] = "<p>a</p>";
    EXPECT_EQ(GetUrl(http, "http://x/a.html"), "<p>a</p>");
    EXPECT_EQ(GetUrl(http, "http://x/missing.html"), "");
}

// The text between the title's heading and the stop text "Related spell" becomes one item, the
// <br> turning into the run of blanks between "Magic" and "Speciality"; the stop text itself is
// left out.
TEST(PageRecord, HoldsTheTitleTheItemsAndEnd) {
    EXPECT_EQ(PageRecord("<h2>Angel</h2><td>Magic<br>Speciality</td><td>Related spell</td>",
                         "Angel", "Related spell"),
              "\"Angel\"\r\n\"Magic     Speciality\"\r\n\"END\"\r\n");
    // An empty page, as a page that could not be had, gives the "Error" item.
    EXPECT_EQ(PageRecord("", "Angel", "Related spell"), "\"Angel\"\r\n\"Error\"\r\n\"END\"\r\n");
    // A page without the title gives the title and "END" only.
    EXPECT_EQ(PageRecord("<p>Not found</p>", "Angel", "Related spell"), "\"Angel\"\r\n\"END\"\r\n");
}

TEST(AppendPageRecord, AppendsToTheFileAndCreatesIt) {
    testing::TempFolder folder;
    // The first call creates ImpUnit.txt and drops the "x" ahead of the title; the path is
    // folder.path() joined straight to the name, so the folder path carries its own separator.
    AppendPageRecord("<b>x</b><i>Imp</i><p>Small</p>", "Imp", "Related spell", "ImpUnit.txt",
                     folder.path());
    // The empty page's "Error" record is appended after the first record instead of replacing it.
    AppendPageRecord("", "Ogre", "Related spell", "ImpUnit.txt", folder.path());
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "ImpUnit.txt"),
              "\"Imp\"\r\n\"Small\"\r\n\"END\"\r\n\"Ogre\"\r\n\"Error\"\r\n\"END\"\r\n");
}

TEST(EncyclopediaFileName, KeepsTheFileInItsFolder) {
    // "/" and "\" are percent-escaped so the name holds no path separator, while the dots of ".."
    // stay because the suffix follows them.
    EXPECT_EQ(EncyclopediaFileName("Plain", "Unit.txt"), "PlainUnit.txt");
    EXPECT_EQ(EncyclopediaFileName("../../etc/x", "Unit.txt"), "..%2F..%2Fetc%2FxUnit.txt");
    EXPECT_EQ(EncyclopediaFileName("..\\up", "Heros.txt"), "..%5CupHeros.txt");
    EXPECT_EQ(EncyclopediaFileName("..", "Unit.txt"), "..Unit.txt");
    // The length 3 keeps the NUL inside the string; built from the literal alone it would end
    // after "a".
    EXPECT_EQ(EncyclopediaFileName(std::string("a\0b", 3), "Unit.txt"), "a%00bUnit.txt");
}

// The names the records folders get on every system: none that Windows refuses or keeps for a
// device, and the game's own group names as they are.
TEST(EncyclopediaFileName, IsPortableAsTheRecordsFoldersNames) {
    // Device names such as CON, AUX and LPT9, even with a dot, a blank or other letter case after
    // them, get their first letter escaped; characters Windows refuses, tabs and trailing dots are
    // escaped, and "%" itself is escaped so that a literal "%" is told apart from an escape. Inner
    // blanks, as in "Fire Magic", stay.
    const struct {
        const char* text;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"Ascendant", "Unit.txt", "AscendantUnit.txt"},
        {"Fire Magic", "Spells.txt", "Fire MagicSpells.txt"},
        {"CON.", "Unit.txt", "%43ON.Unit.txt"},
        {"aux .old", "Heros.txt", "%61ux .oldHeros.txt"},
        {"Lpt9", "", "%4Cpt9"},
        {"nul", "Items.txt", "nulItems.txt"},  // "nulItems" names no device
        {"x:y", "Unit.txt", "x%3AyUnit.txt"},
        {"a<b>c|d?e*f\"g", "Unit.txt", "a%3Cb%3Ec%7Cd%3Fe%2Af%22gUnit.txt"},
        {"100%", "Unit.txt", "100%25Unit.txt"},
        {"tab\there", "Unit.txt", "tab%09hereUnit.txt"},
        {"dots...", "", "dots%2E%2E%2E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncyclopediaFileName(c.text, c.suffix), c.name) << c.text;
    }
}

}  // namespace
}  // namespace brannoc
