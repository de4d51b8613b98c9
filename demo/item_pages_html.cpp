// The pages for using and selling items, laid out the way the companion reads them.
#include <string>

#include "demo/game_frame.h"
#include "demo/game_pages.h"
#include "demo/page_template.h"

namespace brannoc::demo {

namespace {

// Each row: the description cell with its width (the companion widens it), the item linked to
// the encyclopedia, the count, and the share cell that the companion fills.
std::string UseRows(const DemoMage& mage, std::string_view gameDomain) {
    std::string rows;
    int index = 0;
    for (const DemoItem& item : mage.itemList) {
        rows += Fill(
            "<tr><td width=200>@DESCRIPTION@</td><td><a href=@LINK@>@NAME@</a></td>"
            "<td class=stat align=right>@COUNT@</td><td class=stat align=right>&mdash;</td>"
            "<td><form method=post action=useitem.cgi><input type=hidden name=use value=@INDEX@>"
            "<input type=submit value=Use></form></td></tr>\n",
            {{"DESCRIPTION", EscapeHtml(item.description)},
             {"LINK", EncyclopediaLink(mage, gameDomain, "item", item.name)},
             {"NAME", EscapeHtml(item.name)},
             {"COUNT", Grouped(item.count)},
             {"INDEX", std::to_string(++index)}});
    }
    return rows;
}

std::string SaleRows(const DemoMage& mage, std::string_view gameDomain) {
    std::string rows;
    int index = 0;
    for (const DemoItem& item : mage.itemList) {
        rows += Fill(
            "<tr><td><a href=@LINK@>@NAME@</a></td><td class=stat align=right>@COUNT@</td>"
            "<td class=stat align=right>@PRICE@</td>"
            "<td><input type=text name=sell@INDEX@ size=4 value=\"\"></td></tr>\n",
            {{"LINK", EncyclopediaLink(mage, gameDomain, "item", item.name)},
             {"NAME", EscapeHtml(item.name)},
             {"COUNT", Grouped(item.count)},
             {"PRICE", Grouped(item.minPrice)},
             {"INDEX", std::to_string(++index)}});
    }
    return rows;
}

}  // namespace

// The geld and item figures come first (the item figure three ">" after its label), then the
// link to the sale page and the item table, whose width the companion sets.
std::string UseItemHtml(const DemoMage& mage, std::string_view gameDomain) {
    const std::string content = Fill(R"(<div class=pagetitle>Use Item</div>
<table class="panel stats" width=300 cellspacing=1 cellpadding=4>
<tr><td class=label><b>GELD</b></td><td class=value>@GELD@</td></tr>
<tr><td class=label><b>ITEM</b></td><td class=value>@ITEMS@</td></tr>
</table>
<p><a href=sellitem.cgi>Sell Item</a> | <a href=mainmenu.cgi>Back to the Main Menu</a></p>
<table class=panel width=480 cellspacing=1 cellpadding=4>
<tr><th>Description</th><th>Item</th><th>Count</th><th>Share</th><th>&nbsp;</th></tr>
@ROWS@</table>
)",
                                     {{"GELD", Grouped(mage.geld)},
                                      {"ITEMS", Grouped(mage.items)},
                                      {"ROWS", UseRows(mage, gameDomain)}});
    return ServerPage("Use Item", gameDomain, mage, content);
}

std::string SellItemHtml(const DemoMage& mage, std::string_view gameDomain) {
    const std::string content = Fill(R"(<div class=pagetitle>Sell Item</div>
<p>Put items up for sale to the other mages; none sells below its price.</p>
<form method=post action=sellitem.cgi>
<table class=panel width=480 cellspacing=1 cellpadding=4>
<tr><th>Item</th><th>Count</th><th>Min Price</th><th>Sell</th></tr>
@ROWS@</table>
<p><input type=submit value="Put up for Sale"></p>
</form>
<p><a href=useitem.cgi>Use Item</a> | <a href=mainmenu.cgi>Back to the Main Menu</a></p>
)",
                                     {{"ROWS", SaleRows(mage, gameDomain)}});
    return ServerPage("Sell Item", gameDomain, mage, content);
}

}  // namespace brannoc::demo
