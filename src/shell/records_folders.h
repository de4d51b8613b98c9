#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brannoc {

struct SessionState;

// The mage's folder name: the name as the game shows it, "(#", the number and ")". A name
// comes from a web page: path separators, "%", NUL and other control characters, and the
// characters Windows refuses, are written as "%XX", so that no name reaches outside the
// records tree, two names never share a folder and the tree moves between systems; a name
// Windows keeps for a device gets its first character so written. A name too long for the
// file system keeps its start and gets a hash of the whole.
std::string MageFolderName(std::string_view name, std::int32_t number);

// The folder name of a mage whose plain folder name is held by a case twin: a name that
// differs only in letter case, which a file system that folds case would take for the same.
std::string CaseMarkedMageFolderName(std::string_view name, std::int32_t number);

// The folder name of earlier versions, which wrote the characters Windows refuses as they are.
std::string LegacyMageFolderName(std::string_view name, std::int32_t number);

// The mage's folder in serverFolder (which ends with a separator): the folder the mage
// already has, by the current rule, as a case twin or by the earlier rule, so that no mage
// loses records on an update; else the plain name, or the case-marked one when a case twin
// holds a folder there. Names compare exactly as stored, whatever the file system folds.
std::string FindMageFolder(const std::string& serverFolder, std::string_view name,
                           std::int32_t number);

// Creates the mage's folder tree, makes the mage current and points RecordsPath at its folder.
// Nothing in it fails: a mage whose identity can't be read never gets here.
void OpenMageRecords(SessionState& session, const std::string& name, std::int32_t number);

// Every field of CurrentMage back to its empty value; ReportedUnits is kept.
void ClearCurrentMage(SessionState& session);

}  // namespace brannoc
