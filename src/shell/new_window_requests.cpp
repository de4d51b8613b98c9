/*
 * Decides where a page's new-window request goes and carries it out. Game hosts open in the one
 * browser, web addresses the player clicked go to the desktop browser, and everything else is
 * refused. Each case ends in a status line, with long addresses cut to 160 bytes.
 */
#include "shell/new_window_requests.h"

#include <string_view>

#include "shell/game_host.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

namespace {

bool IsWebAddress(const std::string& address) {
    // The scheme is the text before the first ":", lower-cased in ASCII. With no ":", substr takes
    // the whole address, hence the npos test: a bare "http" is no web address.
    std::string scheme = address.substr(0, address.find(':'));
    for (char& c : scheme) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

// The address as the status line shows it: a page's address may be of any length.
std::string Shown(const std::string& address) {
    constexpr std::size_t kLongest = 160;
    if (address.size() <= kLongest) {
        return address;
    }
    std::size_t end = kLongest;
    // Backs up over UTF-8 continuation bytes (10xxxxxx) so that the cut falls at a character's
    // start. address[end] is the first byte dropped, and a continuation byte there means its
    // character began earlier.
    while (end > 0 && (static_cast<unsigned char>(address[end]) & 0xC0) == 0x80) {
        --end;
    }
    return address.substr(0, end) + "...";
}

void OpenOnDesktop(SessionState& session, const std::string& address) {
    // Only Failure is caught here; other exceptions reach the caller.
    try {
        session.platform.shell.OpenExternalAddress(address);
        session.platform.window.SetStatus("Opened in your browser: " + Shown(address));
    } catch (const Failure& failure) {
        // The player still gets the page: the address is there to paste.
        session.platform.shell.CopyToClipboard(address);
        session.platform.window.SetStatus("Your browser could not open " + Shown(address) + " (" +
                                          failure.description() +
                                          "); the address is on the clipboard.");
    }
}

}  // namespace

NewWindowPlace PlaceOfNewWindow(const std::string& address, const std::string& gameDomain,
                                bool playerAsked) {
    // Game hosts are decided before playerAsked is looked at, so a script may open a game page in
    // this window.
    if (IsGameAddress(address, gameDomain)) {
        return NewWindowPlace::ThisWindow;
    }
    return IsWebAddress(address) && playerAsked ? NewWindowPlace::Desktop : NewWindowPlace::Nowhere;
}

void OpenNewWindow(SessionState& session, const std::string& address, bool playerAsked) {
    WindowView& window = session.platform.window;
    switch (PlaceOfNewWindow(address, session.settings.GameDomain, playerAsked)) {
        case NewWindowPlace::ThisWindow:
            session.platform.browser.Navigate(address);
            window.SetStatus("The page asked for a new window; opened here (Back returns): " +
                             Shown(address));
            return;
        case NewWindowPlace::Desktop:
            OpenOnDesktop(session, address);
            return;
        case NewWindowPlace::Nowhere:
            break;
    }
    // For Nowhere, the status line says which of its three cases it was.
    if (address.empty() || address == "about:blank") {
        window.SetStatus("A page asked for an empty new window; there was nothing to open.");
    } else if (IsWebAddress(address)) {
        window.SetStatus("A page tried to open " + Shown(address) +
                         " in your browser without your click; it was not opened.");
    } else {
        window.SetStatus("A page asked for a new window on " + Shown(address) +
                         ", which is no web address; it was not opened.");
    }
}

}  // namespace brannoc
