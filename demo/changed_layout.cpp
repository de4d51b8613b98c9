#include "demo/changed_layout.h"

#include <array>

namespace brannoc::demo {

namespace {

struct Rename {
    std::string_view path;
    std::string_view label;
    std::string_view renamed;
};

// "Forts" still starts with the letter that ends the figure before it, so that only the
// renamed label is missed.
constexpr std::array<Rename, 2> kRenames = {{
    {"/cgi-bin/report.cgi", "<td class=label>Fortress</td>", "<td class=label>Forts</td>"},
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
