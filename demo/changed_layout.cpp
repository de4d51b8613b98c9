#include "demo/changed_layout.h"

#include <array>

namespace brannoc::demo {

namespace {

struct Rename {
    std::string_view path;
    std::string_view label;
    std::string_view renamed;
};

// Only labels of features that fail quietly (the page as the game sent it, a line in the error
// log): the main menu and the status report answer a failure with a box.
constexpr std::array<Rename, 3> kRenames = {{
    {"/cgi-bin/swords.cgi", "<th>Your Bid</th>", "<th>Your Offer</th>"},
    {"/cgi-bin/spawning.cgi", "<th>Your Bid</th>", "<th>Your Offer</th>"},
    {"/cgi-bin/hero.cgi", "<td class=label>Skills</td>", "<td class=label>Talents</td>"},
}};

}  // namespace

std::string WithChangedLayout(std::string_view path, std::string body) {
    for (const Rename& rename : kRenames) {
        if (rename.path != path) {
            continue;
        }
        for (std::size_t at = body.find(rename.label); at != std::string::npos;
             at = body.find(rename.label, at + rename.renamed.size())) {
            body.replace(at, rename.label.size(), rename.renamed);
        }
    }
    return body;
}

}  // namespace brannoc::demo
