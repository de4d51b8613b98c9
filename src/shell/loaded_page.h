#pragma once

#include <cstdint>
#include <string>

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
    // The body as the browser held it: what is kept of a page that received saved logins.
    std::string body;
    // CssHeader and the body, changed in place by the login filling and the handler.
    std::string text;
    bool loginsFilled = false;
};

}  // namespace brannoc
