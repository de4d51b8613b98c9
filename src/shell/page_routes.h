#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;
struct LoadedPage;

// Hands the page to the handler of its key: the first row of the routing table that takes the
// key; a key that matches no row leaves the text unchanged. Each handler sees the session
// through its own narrow context. A page whose feature is switched off keeps its text: a
// handler that also reads the mage's figures (main menu, status report, use-item page) reads
// them from a copy; the battle report is still analysed on a copy while its archive is on.
// Returns false for such a page: it is not to be written back, so that it stays as the game
// sent it. A failure of the handler, or a battle report's key without a plain number, passes
// to the caller.
bool RoutePage(SessionState& session, LoadedPage& page);

// The battle number of a "/viewbattle.cgi" key: the rest after the first "b=" (any case).
std::int32_t BattleNumberOf(const std::string& pageKey);

}  // namespace brannoc
