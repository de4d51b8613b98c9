#pragma once

namespace brannoc {

struct SessionState;
struct LoadedPage;

// After the page's handler: with the unit links switched on and the unit files read, the units
// named on a recruiting page, the status report (beside the power breakdown) or a battle
// report link to their rows on the units page, which is written first when it is missing.
// Returns whether the page changed; with the switch off the page is left as it is.
bool LinkUnitsOnPage(SessionState& session, LoadedPage& page);

}  // namespace brannoc
