#pragma once

#include <string>
#include <string_view>

namespace brannoc {

struct StatusReportContext;

// The status report page: reads the mage's figures, building table and army into CurrentMage,
// recomputes the army's power and writes the power breakdown and the expected geld income under
// "General Info.". A failure shows the "Error?!  Tell me!" box and leaves the page unchanged;
// figures read before it keep their new values.
void GetReport(StatusReportContext& context, std::string& pageText);

}  // namespace brannoc
