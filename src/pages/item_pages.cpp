/*
 * Rewrites the item-use and item-sale pages as text. Positions are 1-based and 0 means not found,
 * and each search runs on from the last landmark, so the landmarks must appear in the order
 * sought. GetUseItem reads the item total, then walks the item rows and fills each share cell from
 * that total. GetSellItem sums count times price over the sale rows and appends the sum under the
 * table. Both edit a copy and write it back to the caller's text only at the end.
 */
#include "pages/item_pages.h"

#include <algorithm>
#include <string_view>

#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

Pos OnUsePage(Pos found, std::string_view what) {
    return Require(found, what, "the item page");
}
Pos OnSalePage(Pos found, std::string_view what) {
    return Require(found, what, "the sale page");
}

// Replaces the whole value of the width attribute at widthAt, whatever its length: width=55,
// width="500" and width = '5500' all end up holding value, in their own quotes. A "width" that
// is no attribute with a value leaves the page as it is.
void SetWidth(std::string& page, Pos widthAt, std::string_view value) {
    constexpr std::string_view kBlanks = " \t\r\n";
    // widthAt is the 1-based position of "width", so widthAt - 1 is its index and + 5 steps past
    // the word; blanks may sit before "=" and after it.
    std::size_t at = static_cast<std::size_t>(widthAt - 1) + 5;
    at = page.find_first_not_of(kBlanks, at);
    if (at == std::string::npos || page[at] != '=') {
        return;
    }
    std::size_t start = page.find_first_not_of(kBlanks, at + 1);
    if (start == std::string::npos) {
        return;
    }
    std::size_t end = 0;
    // A quoted value ends at the matching quote and start moves past the opening one, so the
    // quotes stay; an unquoted one ends at a blank, ">" or the page's end (min turns npos into
    // size). Example: width=55> becomes width=300>.
    if (page[start] == '"' || page[start] == '\'') {
        end = page.find(page[start], start + 1);
        if (end == std::string::npos) {
            return;
        }
        ++start;
    } else {
        end = std::min(page.find_first_of(" \t\r\n>", start), page.size());
    }
    page.replace(start, end - start, value);
}

// The text from just after the ">" found from `from` up to the next "<", with its bounds.
struct Cell {
    Pos start = 0;
    Pos end = 0;
    std::string text;
};
// check is OnUsePage or OnSalePage, so a missing ">" or "<" fails with that page's name; start is
// the first character after ">", end the position of "<".
Cell CellAfter(const std::string& page, Pos from, std::string_view what,
               Pos (*check)(Pos, std::string_view)) {
    Cell cell;
    cell.start = check(Find(page, ">", from), what) + 1;
    cell.end = check(Find(page, "<", cell.start), what);
    cell.text = Between(page, cell.start, cell.end);
    return cell;
}

}  // namespace

std::string GetUseItem(ItemContext& context, std::string& pageText) {
    std::string page = pageText;
    const Pos geld = OnUsePage(FindAnyCase(page, "GELD"), "GELD");
    Pos pos = OnUsePage(FindAnyCase(page, "ITEM", geld), "ITEM");
    for (int i = 0; i < 3; ++i) {
        // The item total starts after the third ">" following ITEM and runs to the next "<".
        pos = OnUsePage(Find(page, ">", pos), "ITEM >") + 1;
    }
    const Pos itemsEnd = OnUsePage(Find(page, "<", pos), "ITEM <");
    context.CurrentMage.Items = ToInt16(Between(page, pos, itemsEnd));

    const Pos sell = OnUsePage(FindAnyCase(page, "Sell Item", pos), "Sell Item");
    // The first "width" after "Sell Item" is taken as the table's; tableWidth + 6 starts the next
    // search past that word.
    const Pos tableWidth = OnUsePage(FindAnyCase(page, "width", sell), "table width");
    SetWidth(page, tableWidth, "550");
    Pos search = OnUsePage(FindAnyCase(page, "Description", tableWidth + 6), "Description");

    do {
        const Pos rowWidth = OnUsePage(FindAnyCase(page, "width", search), "row width");
        SetWidth(page, rowWidth, "300");
        search = rowWidth + 6;

        search = OnUsePage(FindAnyCase(page, "encyclopedia", search), "encyclopedia") + 12;
        for (int i = 0; i < 3; ++i) {
            search = OnUsePage(Find(page, ">", search), "item cells") + 1;
        }
        const Cell count = CellAfter(page, search, "item count", OnUsePage);
        const std::int16_t itemCount = ToInt16(count.text);

        const Pos nextCell = OnUsePage(Find(page, ">", count.start), "share cell") + 1;
        const Cell shareCell = CellAfter(page, nextCell, "share cell", OnUsePage);
        // Example: 5 of 40 items gives 12.5, rounded half to even at one decimal, and the cell
        // reads "12.5% of items".
        const double percent = RoundHalfEven(Divide(itemCount, context.CurrentMage.Items) * 100, 1);
        page = RemoveText(page, shareCell.start, shareCell.end - shareCell.start);
        InsertTextInPlace(page, ShortestDecimal(percent) + "% of items", shareCell.start);
        // Searching on from the start of the new text keeps the loop past this row; it ends when
        // no further encyclopedia link follows.
        search = shareCell.start;
    } while (FindAnyCase(page, "encyclopedia", search) > 0);

    pageText = std::move(page);
    return pageText;
}

std::string GetSellItem(std::string& pageText) {
    std::string page = pageText;
    // Item rows are only sought after "Min Price"; each row starts at an encyclopedia link, whose
    // name cell is read only to find where the count cell begins.
    Pos search = OnSalePage(FindAnyCase(page, "Min Price"), "Min Price");
    double total = 0;
    Pos rowEnd = 0;
    while (true) {
        const Pos link = FindAnyCase(page, "encyclopedia", search);
        if (link == 0) {
            break;
        }
        const Cell name = CellAfter(page, link, "item name", OnSalePage);

        const Pos countCell = OnSalePage(FindAnyCase(page, "<td", name.end), "count cell");
        const Cell count = CellAfter(page, countCell, "count", OnSalePage);
        const std::int32_t a = ToInt32(count.text);

        const Pos priceCell = OnSalePage(FindAnyCase(page, "<td", count.end), "price cell");
        const Cell price = CellAfter(page, priceCell, "price", OnSalePage);
        const std::int32_t b = ToInt32(price.text);
        rowEnd = price.end;
        search = price.start;

        // The product is formed in 64 bits and passed through CheckedInt32 before it is added;
        // example: 3 at 1200 and 2 at 500 total 4600.
        total += CheckedInt32(static_cast<long long>(a) * b);
    }
    if (rowEnd == 0) {
        throw Failure(FailureCode::InvalidArgument,
                      "no item row after 'Min Price' on the sale page");
    }
    const Pos tableEnd = OnSalePage(FindAnyCase(page, "</table>", rowEnd), "</table>");
    // + 8 is the length of "</table>", so the total lands right after the table.
    InsertTextInPlace(page, "<br><br>Total Value: " + FormatWhole(total), tableEnd + 8);

    pageText = std::move(page);
    return pageText;
}

}  // namespace brannoc
