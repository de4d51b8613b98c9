#pragma once

#include <string>

namespace brannoc {

struct RecruitingContext;

// The recruiting pages ("/swords.cgi", "/spawning.cgi"): after each offered unit's bid box, a
// note with the stack's net power in brackets and a tooltip with its upkeep per turn, its net
// power per unit of cost and the share of the army it would make. Changes the page in place
// and returns it; a failure passes to the caller and leaves the page unchanged.
std::string GetRecruiting(RecruitingContext& context, std::string& pageText);

}  // namespace brannoc
