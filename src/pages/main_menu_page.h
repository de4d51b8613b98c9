#pragma once

#include <string>

namespace brannoc {

struct MainMenuContext;

// The main menu page: identifies the mage, reads its figures into CurrentMage and inserts the
// box with the chronicle, power breakdown and note links. Deals with its own failures.
void GetMain(MainMenuContext& context, std::string& pageText);

}  // namespace brannoc
