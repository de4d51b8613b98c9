#pragma once

#include <string>
#include <string_view>

namespace brannoc {

struct SessionState;

// The text outside tags that follows label up to terminator. The scan starts at the first
// occurrence of label in any letter case; from there label must occur in its exact case
// outside a tag, and terminator in its exact case. "Error" when label does not occur at all.
std::string VisibleTextBetween(std::string_view text, std::string_view label,
                               std::string_view terminator);

// The status report page: reads the mage's figures, building table and army into CurrentMage,
// recomputes the army's power and writes the power breakdown and the expected geld income under
// "General Info.". A failure shows the "Error?!  Tell me!" box and leaves the page unchanged;
// figures read before it keep their new values.
void GetReport(SessionState& session, std::string& pageText);

}  // namespace brannoc
