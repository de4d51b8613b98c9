#include "shell/start_page.h"

#include <string_view>

namespace brannoc {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

std::string StartPageHtml(const std::string& templateText, const std::string& gameDomain) {
    std::string page = templateText;
    // The login filler finds each server's form by its key, ".", and the domain's first label.
    ReplaceAll(page, "@GAME_DOMAIN_FIRST_LABEL@", gameDomain.substr(0, gameDomain.find('.')));
    ReplaceAll(page, "@GAME_DOMAIN@", gameDomain);
    return page;
}

}  // namespace brannoc
