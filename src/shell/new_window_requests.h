#pragma once

#include <string>

namespace brannoc {

struct SessionState;

// Where a page's request for a new window (a target=_blank link, window.open(), "Open link in
// new window") goes.
enum class NewWindowPlace {
    // The game's own hosts: the page opens in the one browser window, through the page
    // handling like any other page, and Back returns to the page that asked.
    ThisWindow,
    // Any other web address the player clicked: the desktop's browser.
    Desktop,
    // Nothing is opened: an empty window, an address that is no web address, or another host
    // that a page asked for without the player's click.
    Nowhere,
};

NewWindowPlace PlaceOfNewWindow(const std::string& address, const std::string& gameDomain,
                                bool playerAsked);

// Opens what a page asked to open in a new window where PlaceOfNewWindow says, and tells in the
// status line what became of it; nothing is dropped without a word. playerAsked: the request
// came from the player's click or key, not from a script on its own.
void OpenNewWindow(SessionState& session, const std::string& address, bool playerAsked);

}  // namespace brannoc
