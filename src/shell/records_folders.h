#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brannoc {

struct SessionState;

// The mage's folder name: the name as the game shows it, "(#", the number and ")". A name
// comes from a web page: path separators, "%", NUL and other control characters are written
// as "%XX", so that no name reaches outside the records tree and two names never share a
// folder. A name too long for the file system keeps its start and gets a hash of the whole.
std::string MageFolderName(std::string_view name, std::int32_t number);

// Creates the mage's folder tree, makes the mage current and points RecordsPath at its folder.
// Nothing in it fails: a mage whose identity can't be read never gets here.
void OpenMageRecords(SessionState& session, const std::string& name, std::int32_t number);

// Every field of CurrentMage back to its empty value; ReportedUnits is kept.
void ClearCurrentMage(SessionState& session);

}  // namespace brannoc
