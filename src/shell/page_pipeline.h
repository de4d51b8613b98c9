#pragma once

#include <string>

namespace brannoc {

struct SessionState;

// The browser finished loading a top-level document at address. Reads the body (possibly
// later, when the browser answers), routes the page to its handler, writes it back and keeps
// a copy in the mage's "EveryPage" folder. Never throws: failures go to the error log.
void DocumentComplete(SessionState& session, const std::string& address);

// The browser's status text (the hovered link) changed.
void StatusTextChange(SessionState& session, const std::string& text);

// Whether address names the local start page, as a path or as its file:// address.
bool IsStartPageAddress(const SessionState& session, const std::string& address);

}  // namespace brannoc
