#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/browser.h"

namespace brannoc {

// One loaded page on its way from the browser's DocumentComplete through the login filling and
// its handler to the one write back into the browser and the copy in the records.
struct LoadedPage {
    std::string address;
    // The part of the address that selects the handler; empty for a page no handler takes.
    std::string pageKey;
    // The number of the battle a stored battle report's key names ("/viewbattle.cgi?b=12");
    // 0 for the report of a battle just fought and for any other page.
    std::int32_t battle = 0;
    // The body as the browser held it.
    std::string body;
    // CssHeader and the body, changed in place by the handler. Saved logins never go into it.
    std::string text;
    // A login page: the saved logins that the browser fills in after the page is written.
    bool loginsFilled = false;
    std::vector<InputFill> loginFill;
};

}  // namespace brannoc
