#pragma once

#include "encyclopedia/encyclopedia_pages.h"

namespace brannoc {

struct SessionState;

// "Get Units": the unit files from the encyclopedia, then the unit database again.
void GetUnits(SessionState& session);
// "Get Spells" and "Get Buildings": their files, then their tables.
void GetSpells(SessionState& session);
void GetBuildings(SessionState& session);
// "Get Items" and "Get Heros": their files only.
void GetItems(SessionState& session);
void GetHeros(SessionState& session);

// "Encyclopedia: Units" and the other kinds: the kind's page written afresh from its files and
// shown; without the files it says which command downloads them.
void ShowEncyclopediaPage(SessionState& session, EncyclopediaKind kind);
// Whether the kind's files are in the data folder: the command is enabled.
bool EncyclopediaFilesThere(const SessionState& session, EncyclopediaKind kind);

// "outputencyc": the loaded units as "Encyc.htm" in the program's folder.
void OutputEncyclopediaTable(SessionState& session);

}  // namespace brannoc
