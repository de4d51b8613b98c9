#pragma once

#include <string>

namespace brannoc {

// Number texts shown in pages and written to records. Rounding ties go to the even digit of
// the exact binary value; "." is the decimal point everywhere.

// The fraction as a percentage with exactly two decimals and a "%" sign, without thousands
// separators: 0.125 gives "12.50%".
std::string FormatPercent(double fraction);

// At most four decimals, no thousands separators, no digit before the point when the whole
// part is 0 and the point always present: 3 gives "3.", 0.5 gives ".5", 12.34567 gives
// "12.3457".
std::string FormatCostRatio(double value);

// A 32-bit float with at most seven significant digits, in exponent form when it needs more
// digits before the point or lies below 0.0001: 12345678 gives "1.234568E+07", 0.5 gives
// "0.5", 45300 gives "45300".
std::string FormatSingle(float value);

}  // namespace brannoc
