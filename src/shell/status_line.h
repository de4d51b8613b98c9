#pragma once

#include <string>

namespace brannoc {

struct SessionState;

// "Server: guild     Mage: Dornwick(#347)     Turns Full: Tomorrow 03:20 PM     <records>"
std::string StatusLineText(SessionState& session);
// When the stored turns will be full, or "Data Missing-Load Status Page".
std::string TurnsFullForecast(SessionState& session);
// The window's title: "Brannoc", and once a page named the mage
// "Brannoc - Dornwick (#347), Guild Server".
std::string WindowTitle(const SessionState& session);
// Shows StatusLineText in lblProgStatus.
void RefreshProgStatus(SessionState& session);

}  // namespace brannoc
