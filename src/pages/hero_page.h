#pragma once

#include <string>

namespace brannoc {

struct HeroContext;

// The hero page ("/hero.cgi"): each hero gets a forecast line of the next level, the
// experience still missing and the turns and days that takes at the server's rate; a TRADING
// skill gets the geld it yields per turn, a VALOR skill its attack power increase. Changes
// the page in place and returns it, or returns an empty text when the page holds no hero at
// all. A failure passes to the caller.
std::string GetHero(HeroContext& context, std::string& pageText);

}  // namespace brannoc
