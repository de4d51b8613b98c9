#pragma once

#include <string>
#include <string_view>

#include "text/text_search.h"

namespace brannoc {

// The ratio times 100 with two decimals (ties to even) and a percent sign: 0.375 gives
// "37.50%".
std::string PercentForm(double ratio);

// An explanatory figure: the title shows as a tooltip and the text turns #DDAA77 under the
// mouse. quote is the session's double-quote character.
std::string ExplainedFigure(std::string_view title, std::string_view text,
                            const std::string& quote);

// The position behind a marker that a report must hold where it is looked for. A report
// without it fails here instead of reading on from the start of the page.
Pos Behind(Pos found, std::string_view marker);

}  // namespace brannoc
