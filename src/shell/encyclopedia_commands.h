#pragma once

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

// "outputencyc": the loaded units as "Encyc.htm" in the program's folder.
void OutputEncyclopediaTable(SessionState& session);

}  // namespace brannoc
