#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;
struct LoadedPage;

// Hands the page to the handler of its key, top to bottom through the routing table. A row
// whose handler is not bound, and a key that matches no row, leave the text unchanged.
void RoutePage(SessionState& session, LoadedPage& page);

// The battle number of a "/viewbattle.cgi" key: the rest after the first "b=" (any case).
std::int32_t BattleNumberOf(const std::string& pageKey);

}  // namespace brannoc
