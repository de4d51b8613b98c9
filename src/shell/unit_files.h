#pragma once

#include <optional>
#include <vector>

#include "encyclopedia/unit_database.h"
#include "model/unit_record.h"
#include "platform/unit_files_bar.h"

namespace brannoc {

struct SessionState;

// The settings key (program's section) that tells the start-up's offer to download the unit
// files was made once, and the files were still missing after it.
inline constexpr const char* kUnitDownloadOfferedKey = "UnitDownloadOffered";

// The command that the bar's button runs.
inline constexpr const char* kGetUnitsCommand = "mnuGetUnits";

// What the unit files bar says for this state: the files missing, or the names that were named
// as unknown and that units still lacks (as plain text, shortened); nothing when all is well.
std::optional<UnitFilesNotice> UnitFilesNoticeOf(const UnitFilesState& state,
                                                 const std::vector<UnitRecord>& units);

// Shows, changes or hides the bar as the unit files' state asks. A notice already shown is not
// shown again.
void TellUnitFiles(SessionState& session);

// The start-up's load of the unit files. When a file is missing, the first start asks once
// whether to download them now; once asked, later starts ask no more and the bar stands in.
void LoadUnitsAtStartUp(SessionState& session);

}  // namespace brannoc
