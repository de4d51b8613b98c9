/*
 * Tests for GetUseItem and GetSellItem, which rewrite a game page string in place and return it.
 * GetUseItem stores the held-items figure in the session's CurrentMage, widens the item table and
 * its columns, and fills each row's share column with that row's count as a percentage of the
 * items held. GetSellItem adds a total value line after the item table. On failure both throw a
 * Failure carrying a FailureCode, and the tests check that the page is then left exactly as it
 * came in. Each expected page is built from the fixture file by swapping in only the changed text.
 */
#include "pages/item_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "common/page_fixture.h"
#include "text/failure.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

// Changes only the first occurrence, so calling it twice with the same text changes the first two
// occurrences. A failed ASSERT here ends only this helper, so the test goes on.
void Replace(std::string& page, const std::string& from, const std::string& to) {
    const auto at = page.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    page.replace(at, from.size(), to);
}

// Runs the handler, expecting a failure of that code and the page unchanged.
template <typename Handler>
void ExpectFailure(Handler handler, std::string page, FailureCode code) {
    // The copy is taken before the handler runs, so any change made to the page before a throw
    // shows up at the end.
    const std::string before = page;
    try {
        handler(page);
        // Reached only when the handler returns without throwing.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), code) << failure.what();
    }
    // Checked on both paths, so a handler that returns normally must also leave the page
    // untouched.
    EXPECT_EQ(page, before);
}

class UseItemPageTest : public ::testing::Test {
  protected:
    UseItemPageTest() { page = testing::Fixture("pages/fixtures/useitem.html"); }
    testing::PageFixture t;
    std::string page;
};

TEST_F(UseItemPageTest, ReadsTheItemsWidensTheTableAndShowsEachShare) {
    // Set to a value the page does not hold, so the later check shows the figure was read from the
    // page.
    t.session.CurrentMage.Items = 99;
    const std::string returned = GetUseItem(t.context, page);
    EXPECT_EQ(returned, page);
    EXPECT_EQ(t.session.CurrentMage.Items, 8);

    // Find yields 0 when the text is absent, so a nonzero result means it was found.
    EXPECT_NE(Find(page, "<table class=items width=550>"), 0);
    EXPECT_EQ(Find(page, "width=250"), 0);
    EXPECT_EQ(Find(page, "width=180"), 0);
    // With 8 items held, counts 1, 3 and 4 become 1/8 = 12.5%, 3/8 = 37.5% and 4/8 = 50%.
    for (const char* row :
         {"<td>1</td><td>12.5% of items</td>", "<td>3</td><td>37.5% of items</td>",
          "<td>4</td><td>50% of items</td>"}) {
        EXPECT_NE(Find(page, row), 0) << row;
    }
    std::string expected = testing::Fixture("pages/fixtures/useitem.html");
    // The table goes from 420 to 550, and both 250 columns and the 180 column go to 300.
    Replace(expected, "width=420", "width=550");
    Replace(expected, "width=250", "width=300");
    Replace(expected, "width=250", "width=300");
    Replace(expected, "width=180", "width=300");
    Replace(expected, "<td>1</td><td>-</td>", "<td>1</td><td>12.5% of items</td>");
    Replace(expected, "<td>3</td><td>-</td>", "<td>3</td><td>37.5% of items</td>");
    Replace(expected, "<td>4</td><td>-</td>", "<td>4</td><td>50% of items</td>");
    EXPECT_EQ(page, expected);  // nothing else changed
}

// A width's whole value is replaced, however long and however quoted; a "width" without a
// value is left as it is.
TEST_F(UseItemPageTest, WidthsOfAnyLengthAndQuotingAreReplacedWhole) {
    // The table's width attribute and the first row width are each given before and after the
    // handler runs.
    struct Case {
        const char* table;
        const char* tableAfter;
        const char* row;
        const char* rowAfter;
    };
    // The last case has a bare "width" and a CSS width inside a style attribute; neither counts as
    // a width value, so both stay as they are.
    const Case cases[] = {
        {"width=42>", "width=550>", "width=5>", "width=300>"},
        {"width=\"420\">", "width=\"550\">", "width='2500'>", "width='300'>"},
        {"WIDTH = 4200 >", "WIDTH = 550 >", "width=\"250\" class=d>", "width=\"300\" class=d>"},
        {"width>", "width>", "style='width:250'>", "style='width:250'>"},
    };
    const std::string original = page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Each case starts again from the unchanged fixture.
        page = original;
        Replace(page, "width=420>", c.table);
        Replace(page, "width=250>", c.row);
        GetUseItem(t.context, page);
        std::string expected = original;
        Replace(expected, "width=420>", c.tableAfter);
        Replace(expected, "width=250>", c.rowAfter);
        // The first "width=250>" was already swapped for the case's row text, so this call reaches
        // the second one.
        Replace(expected, "width=250>", "width=300>");
        Replace(expected, "width=180>", "width=300>");
        Replace(expected, "<td>1</td><td>-</td>", "<td>1</td><td>12.5% of items</td>");
        Replace(expected, "<td>3</td><td>-</td>", "<td>3</td><td>37.5% of items</td>");
        Replace(expected, "<td>4</td><td>-</td>", "<td>4</td><td>50% of items</td>");
        EXPECT_EQ(page, expected);
    }
}

TEST_F(UseItemPageTest, NoItemsHeldIsAFailureAfterTheFigureIsRead) {
    // A held-items figure of 0 makes the share division fail, but the test expects Items to be set
    // to 0 first: the figure is stored before any share is computed.
    Replace(page, "<td>8</td>", "<td>0</td>");
    t.session.CurrentMage.Items = 5;
    ExpectFailure([&](std::string& p) { GetUseItem(t.context, p); }, page,
                  FailureCode::DivisionByZero);
    EXPECT_EQ(t.session.CurrentMage.Items, 0);
}

TEST_F(UseItemPageTest, FailuresLeaveThePageButKeepTheItemsFigure) {
    const std::string original = page;
    struct Case {
        const char* name;
        std::string from, to;
        FailureCode code;
    };
    const Case cases[] = {
        {"no sale link", "Sell Item", "Sell", FailureCode::InvalidArgument},
        {"no item table heading", "<th>Description</th>", "<th>About</th>",
         FailureCode::InvalidArgument},
        {"a count that is no number", "<td>3</td>", "<td>three</td>", FailureCode::TypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = original;
        Replace(page, c.from, c.to);
        // Every case keeps the held-items cell, and at the end Items is 8 even though these pages
        // fail.
        ExpectFailure([&](std::string& p) { GetUseItem(t.context, p); }, page, c.code);
    }
    EXPECT_EQ(t.session.CurrentMage.Items, 8);
}

TEST_F(UseItemPageTest, AnItemsFigureBeyond16BitsIsAFailure) {
    // 40,000 is past 32,767, the largest signed 16-bit value.
    Replace(page, "<td>8</td>", "<td>40,000</td>");
    ExpectFailure([&](std::string& p) { GetUseItem(t.context, p); }, page, FailureCode::Overflow);
}

TEST(SellItemPage, AddsTheTotalValueUnderTheTable) {
    std::string page = testing::Fixture("pages/fixtures/sellitem.html");
    const std::string returned = GetSellItem(page);
    EXPECT_EQ(returned, page);
    std::string expected = testing::Fixture("pages/fixtures/sellitem.html");
    // The total goes right after the first "</table>", after two line breaks, and the rest of the
    // page stays the same.
    Replace(expected, "</table>", "</table><br><br>Total Value: 3,250");
    EXPECT_EQ(page, expected);
}

TEST(SellItemPage, FailuresLeaveThePageAsTheGameSentIt) {
    const std::string original = testing::Fixture("pages/fixtures/sellitem.html");
    struct Case {
        const char* name;
        std::string from, to;
        FailureCode code;
    };
    const Case cases[] = {
        {"no Min Price", "Min Price", "Price", FailureCode::InvalidArgument},
        {"a product beyond 32 bits", "<td>2</td><td>1,500</td>", "<td>2,000,000</td><td>1,500</td>",
         FailureCode::Overflow},
        {"a price that is no number", "<td>250</td>", "<td>n/a</td>", FailureCode::TypeMismatch},
        {"no table end", "</table>", "", FailureCode::InvalidArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string page = original;
        Replace(page, c.from, c.to);
        ExpectFailure([](std::string& p) { GetSellItem(p); }, page, c.code);
    }
}

TEST(SellItemPage, APageWithoutItemRowsIsAFailure) {
    std::string page = testing::Fixture("pages/fixtures/sellitem.html");
    const auto first = page.find("<tr><td><a");
    const auto end = page.find("</table>");
    // Removes every item row, from the first linked row up to the end of the table.
    page.erase(first, end - first);
    ExpectFailure([](std::string& p) { GetSellItem(p); }, page, FailureCode::InvalidArgument);

    // Rows that come before "Min Price" are not item rows either.
    page = testing::Fixture("pages/fixtures/sellitem.html");
    // Moving "Min Price" into text after the table means that no row follows it, so no row counts
    // as an item row.
    Replace(page, "<th>Min Price</th>", "<th>Price</th>");
    Replace(page, "</form>", "<p>Min Price: the least a buyer pays.</p></form>");
    ExpectFailure([](std::string& p) { GetSellItem(p); }, page, FailureCode::InvalidArgument);
}

}  // namespace
}  // namespace brannoc
