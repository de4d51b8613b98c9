#pragma once

#include <string>
#include <string_view>

namespace brannoc {

struct StatusReportContext;

// The status report page: reads the mage's figures, building table and army into CurrentMage,
// recomputes the army's power and writes the power breakdown and the expected geld income under
// "General Info.". A failure shows the "Error?!  Tell me!" box, leaves the page unchanged and
// says in context.missing what the reading missed; figures read before it keep their new values.
void GetReport(StatusReportContext& context, std::string& pageText);

}  // namespace brannoc
