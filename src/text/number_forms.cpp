#include "text/number_forms.h"

#include <cmath>
#include <cstdio>

#include "text/failure.h"

namespace brannoc {

namespace {

std::string Printed(const char* format, double value) {
    if (!std::isfinite(value)) {
        ThrowOverflow();
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "-0.00" and the like: a value that rounds to zero carries no sign.
void DropSignOfZero(std::string& text) {
    if (text.starts_with('-') && text.find_first_of("123456789") == std::string::npos) {
        text.erase(0, 1);
    }
}

}  // namespace

std::string FormatPercent(double fraction) {
    std::string text = Printed("%.2f", fraction * 100);
    DropSignOfZero(text);
    return text + "%";
}

std::string FormatCostRatio(double value) {
    std::string text = Printed("%.4f", value);
    DropSignOfZero(text);
    while (text.back() == '0') {
        text.pop_back();  // the point itself stays
    }
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.compare(digits, 2, "0.") == 0) {
        text.erase(digits, 1);
    }
    return text;
}

std::string FormatSingle(float value) {
    if (value == 0) {
        return "0";
    }
    // %G switches to the exponent form exactly where seven significant digits no longer
    // reach: from 1E+07 up and below 1E-04.
    return Printed("%.7G", static_cast<double>(value));
}

}  // namespace brannoc
