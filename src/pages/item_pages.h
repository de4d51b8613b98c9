#pragma once

#include <string>

namespace brannoc {

struct ItemContext;

// The page for using items ("/useitem.cgi"): reads the number of items held into
// CurrentMage.Items, widens the item table and puts each item's share of all items into the
// cell after its count ("12.5% of items"). Changes the page in place and returns it; a
// failure passes to the caller and leaves the page unchanged (Items keeps the figure read).
std::string GetUseItem(ItemContext& context, std::string& pageText);

// The page for selling items ("/sellitem.cgi"): adds "Total Value: " with the sum over the
// item rows of count times minimum price under the item table. Changes the page in place and
// returns it; a failure passes to the caller and leaves the page unchanged.
std::string GetSellItem(std::string& pageText);

}  // namespace brannoc
