/*
 * Text helpers of the battle report analysis: percent texts, tooltip figures and positions behind
 * markers that must be present.
 */
#include "battle/battle_text.h"

#include <cstdio>

#include "text/number_conversion.h"

namespace brannoc {

std::string PercentForm(double ratio) {
    const double percent = RoundHalfEven(ratio * 100, 2);
    char buffer[512];
    // A tiny negative ratio rounds to -0, which compares equal to 0 and is printed as "0.00%"
    // rather than "-0.00%".
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent == 0 ? 0.0 : percent);
    return buffer;
}

std::string ExplainedFigure(std::string_view title, std::string_view text,
                            const std::string& quote) {
    std::string element = "<acronym title='";
    element.append(title);
    element += "' onMouseOver=" + quote + "this.style.color='#DDAA77'" + quote +
               " onMouseOut=" + quote + "this.style.color=''" + quote + ">";
    element.append(text);
    element += "</acronym>";
    return element;
}

// A found position of 10 with ")'s " gives 14.
Pos Behind(Pos found, std::string_view marker) {
    return Require(found, marker, "the battle report") + static_cast<Pos>(marker.size());
}

}  // namespace brannoc
