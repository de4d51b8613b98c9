#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brannoc {

struct SessionState;

// The mage's folder name: the name as the game shows it, "(#", the number and ")". Path
// separators in a name coming from a web page are written as "%2F" and "%5C" so that no name
// can reach outside the records tree.
std::string MageFolderName(std::string_view name, std::int32_t number);

// Creates the mage's folder tree, makes the mage current and points RecordsPath at its folder.
// A number that does not fit 16 bits fails after RecordsPath and the name were set.
void OpenMageRecords(SessionState& session, const std::string& name, std::int32_t number);

// Every field of CurrentMage back to its empty value; ReportedUnits is kept.
void ClearCurrentMage(SessionState& session);

}  // namespace brannoc
