/*
 * Returns one CSS text, served for every page, that styles the classes the page templates use,
 * such as the frame, banner, main and footer cells, the panels with their label and stat cells,
 * the server cells and the bottom menu, plus the companion's general classes at the end.
 */
#include "demo/game_pages.h"

namespace brannoc::demo {

// One sheet for every page, also for the companion's own box on the main menu, whose classes
// (left, center, right, larger, bold, brighter, section, smaller, darker, small, linkToPage)
// the game defines here.
std::string StyleSheetCss() {
    // "td.magename" and "td.turns" need !important to beat the background set by "table.panel td".
    // "span.server" resets the 2px letter-spacing it inherits from the banner. The later
    // ".section" rule adds letter-spacing on top of the earlier "th.section, div.section" rule.
    return R"(body {
    margin: 0;
    padding: 12px;
    background: #14100b;
    color: #e6d6b0;
    font-family: Georgia, "Times New Roman", serif;
    font-size: 14px;
}
a { color: #f0c35a; text-decoration: none; }
a:hover { color: #ffe9a8; text-decoration: underline; }
table.frame {
    border: 2px solid #6b5230;
    background: #221a12;
}
td.banner {
    padding: 10px 16px;
    background: #3b2a16;
    border-bottom: 2px solid #6b5230;
    color: #ffdf8a;
    font-size: 24px;
    font-variant: small-caps;
    letter-spacing: 2px;
}
span.server { font-size: 16px; color: #c9b27a; margin-left: 12px; letter-spacing: 0; }
td.menu {
    padding: 10px 12px;
    background: #1b150e;
    border-right: 1px solid #4d3b22;
    line-height: 1.7;
}
div.menutitle, div.servername {
    color: #ffdf8a;
    font-weight: bold;
    border-bottom: 1px solid #4d3b22;
    margin-bottom: 6px;
}
td.main { padding: 12px 16px; }
td.footer {
    padding: 6px 16px;
    border-top: 1px solid #4d3b22;
    color: #8d7a55;
    font-size: 11px;
    text-align: center;
}
table.panel, table.actions, table.turns, table.login {
    background: #4d3b22;
    margin-bottom: 10px;
}
table.panel td, table.actions td, table.login td { background: #2a2016; }
table.panel th { background: #3b2a16; color: #d9c48e; font-weight: normal; text-align: left; }
table.panel th.section, div.section {
    background: #553c1c;
    color: #ffdf8a;
    font-weight: bold;
    font-size: 15px;
    text-align: left;
    padding: 4px 6px;
}
td.magename {
    background: #3b2a16 !important;
    color: #ffffff;
    font-size: 20px;
    font-weight: bold;
}
td.label { color: #c9b27a; white-space: nowrap; }
table.stats td.label { width: 40%; }

td.value, td.stat { color: #ffffff; font-weight: bold; white-space: nowrap; }
td.extra { color: #9fc7e8; }
td.chronicle { font-style: italic; }
td.turns { background: #31421f !important; color: #e9f5c8; font-weight: bold; text-align: center; }
td.when { color: #9a8761; white-space: nowrap; width: 20%; }
td.server { padding: 12px 16px; width: 33%; background: #1b150e; border: 1px solid #4d3b22; }
div.pagetitle { color: #ffffff; font-size: 20px; font-weight: bold; margin-bottom: 10px; }
div.general { background: #2a2016; border: 1px solid #4d3b22; padding: 8px; margin-bottom: 10px; }
div.bottommenu { text-align: center; padding: 6px; }
p.hint, p.welcome { color: #b7a47c; }
a.button {
    display: inline-block;
    padding: 4px 14px;
    background: #553c1c;
    border: 1px solid #8a6a3a;
    border-radius: 3px;
}
.left { text-align: left; }
.center { text-align: center; }
.right { text-align: right; }
.larger { font-size: larger; }
.bold { font-weight: bold; }
.brighter { color: #ffe9a8; }
.section { letter-spacing: 1px; }
.smaller { font-size: smaller; }
.darker { color: #a8946a; }
.small { font-size: small; }
a.linkToPage { color: #9fd08a; }
a.linkToPage:hover { color: #c8f0b5; }
)";
}

}  // namespace brannoc::demo
