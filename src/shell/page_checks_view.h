#pragma once

#include <string>

#include "platform/services.h"
#include "shell/page_checks.h"

namespace brannoc {

struct SessionState;

inline constexpr const char* kPageChecksPageName = "PageChecks.html";
inline constexpr const char* kPageChecksReportName = "PageChecksReport.txt";

// The checks as a page of the data folder: per feature whether it works, when it last worked,
// and its last failure with the page, what the reading missed and a link to the kept copy.
// Everything a game page supplied (addresses, what was missed) is text. No script.
std::string PageChecksPage(const PageChecks& checks, const Clock& clock);

// The checks as a plain text for a bug report: the program's version, the game domain, per
// feature the same as the page, then the kept copy of each failing page (copies never hold a
// filled-in login). copiesFolder is where the copies lie, ending with "/".
std::string PageChecksReport(const PageChecks& checks, const Clock& clock,
                             const std::string& gameDomain, const std::string& copiesFolder);

// "Page Checks": writes the page into the data folder and shows it.
void PageChecksCommand(SessionState& session);

// "Save Page Checks Report": writes the report into the data folder as one file, says where in
// a box and opens the folder. The path of the file.
std::string SavePageChecksReportCommand(SessionState& session);

}  // namespace brannoc
