#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brannoc {

// The bundled start page with the game domain filled in: "@GAME_DOMAIN@" becomes the domain,
// "@GAME_DOMAIN_FIRST_LABEL@" the domain up to its first ".".
std::string StartPageHtml(const std::string& templateText, const std::string& gameDomain);

// A short fingerprint of a start page's text, kept beside the page Brannoc wrote so that a
// later run can tell its own page from one the player edited.
std::string StartPageStamp(std::string_view html);

// What becomes of the start page in the data folder.
struct StartPagePlan {
    bool writePage = false;  // html goes to the data folder's "servers.htm"
    std::string html;        // the page made from the template for the game domain
    std::string stamp;       // to keep when the page is written, or stays Brannoc's own
    bool keepStamp = false;  // stamp must be kept (it differs from the one given)
};

// Brannoc's own page follows what it is made from (the template and the game domain): it is
// written when there is none, and made anew when the page there is still the one Brannoc
// wrote last (its stamp matches lastStamp) or is the template filled in for some game domain. A
// page the player edited stays as it is.
StartPagePlan PlanStartPage(const std::string& templateText, const std::string& gameDomain,
                            const std::optional<std::string>& onDisk, std::string_view lastStamp);

}  // namespace brannoc
