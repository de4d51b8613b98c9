#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;

// "Server: guild     Mage: Dornwick(#347)     Turns Full: Tomorrow 03:20 PM     <records>";
// before a page has named the mage "Server: guild     Mage: none yet     <records>".
std::string StatusLineText(SessionState& session);
// Minutes until the stored turns are full: (MaxTurns - TurnsLeft) x MinutesPerTurn, 0 or less
// when they are full. Throws a Failure when a step leaves the 16-bit range.
std::int16_t MinutesToTurnsFull(const SessionState& session);
// When the stored turns will be full, or "Data Missing-Load Status Page".
std::string TurnsFullForecast(SessionState& session);
// The window's title: "Brannoc", and once a page named the mage
// "Brannoc - Dornwick (#347), Guild Server".
std::string WindowTitle(const SessionState& session);
// Shows StatusLineText in lblProgStatus.
void RefreshProgStatus(SessionState& session);

}  // namespace brannoc
