#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brannoc {
namespace {

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kEllipsis = "\xE2\x80\xA6";
const std::string kEuro = "\xE2\x82\xAC";  // three bytes

// Names as a hostile page may write them, and the one line a notification or title shows.
TEST(VisibleText, ANameFromAPageBecomesOneLineOfPlainText) {
    const std::pair<std::string, std::string> cases[] = {
        // Names as the game writes them stay as they are.
        {"Dornwick", "Dornwick"},
        {"Old Bram", "Old Bram"},
        {"Bj\xC3\xB6rn", "Bj\xC3\xB6rn"},
        {"", ""},
        // Tags and what the browser would not show of them.
        {"<b>Karth</b>", "Karth"},
        {"<a href=\"http://evil.test/x\">Karth</a>", "Karth"},
        {"<img src=\"http://evil.test/p.png\" onerror=\"steal()\">Karth", "Karth"},
        {"<A HREF='x' title=\"a>b\">Karth</A>", "Karth"},
        {"<a title=a>Karth</a>", "Karth"},
        {"Kar<!-- <b>hidden</b> -->th", "Karth"},
        {"Karth<script>alert('<b>')</script>", "Karth"},
        {"<STYLE type=text/css>b{color:red}</STYLE>Karth", "Karth"},
        {"<scripts>Karth", "Karth"},
        {"Karth<img src=x", "Karth"},
        {"Karth<!-- never closed", "Karth"},
        {"a < b", "a < b"},
        // Entities are decoded once: what was written as text stays text.
        {"Tom &amp; Jo", "Tom & Jo"},
        {"&lt;b&gt;Karth&lt;/b&gt;", "<b>Karth</b>"},
        {"&#75;arth", "Karth"},
        {"&nbsp;Old&nbsp;&nbsp;Bram&nbsp;", "Old Bram"},
        // Line ends and other white space are one blank; control characters are dropped.
        {"Kar&#10;th", "Kar th"},
        {"Kar\r\nth\n", "Kar th"},
        {"  Old \t\t Bram  ", "Old Bram"},
        {"Kar\x01\x1B[31mth\x7F", "Kar[31mth"},
        {"Kar&#x202E;th", "Karth"},
        {"Kar\xC2\x85th", "Kar th"},
        // Bytes that are not UTF-8.
        {"Kar\xFFth", "Kar\xEF\xBF\xBDth"},
        {"Kar\xC3", "Kar\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // The length: at most 64 characters, counted as characters.
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(65, 'x'), std::string(63, 'x') + kEllipsis},
        {std::string(200, 'x'), std::string(63, 'x') + kEllipsis},
        {Repeated(kEuro, 64), Repeated(kEuro, 64)},
        // A cut in bytes at 64 would fall inside the 22nd euro sign.
        {Repeated(kEuro, 70), Repeated(kEuro, 63) + kEllipsis},
        {std::string(62, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9",
         std::string(62, 'x') + "\xC3\xA9" + kEllipsis},
        {std::string(62, 'x') + " yyyy", std::string(62, 'x') + kEllipsis},
        {"<b>" + std::string(64, 'x') + "</b>", std::string(64, 'x')},
        {Repeated("&amp;", 64), Repeated("&", 64)},
    };
    for (const auto& [html, text] : cases) {
        EXPECT_EQ(ShownName(html), text) << html;
    }
}

TEST(VisibleText, TakesTheLimitItIsGiven) {
    EXPECT_EQ(VisibleText("<i>Karth</i> the Bold", 5), "Kart" + kEllipsis);
    EXPECT_EQ(VisibleText("Karth", 5), "Karth");
    EXPECT_EQ(VisibleText("Karth", 1), kEllipsis);
    EXPECT_EQ(VisibleText("Karth", 0), "");
}

}  // namespace
}  // namespace brannoc
