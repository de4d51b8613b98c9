#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;
struct LoadedPage;

// Hands the page to the handler of its key, top to bottom through the routing table. A row
// whose handler is not bound, and a key that matches no row, leave the text unchanged.
// A page whose feature is switched off keeps its text: a handler that also reads the mage's
// figures (main menu, status report, use-item page) reads them from a copy; the battle report
// is still analysed on a copy while its archive is on. Returns false for such a page: it is
// not to be written back, so that it stays as the game sent it.
bool RoutePage(SessionState& session, LoadedPage& page);

// The battle number of a "/viewbattle.cgi" key: the rest after the first "b=" (any case).
std::int32_t BattleNumberOf(const std::string& pageKey);

}  // namespace brannoc
