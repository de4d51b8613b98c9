#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brannoc {

// The system's number conversion for figures read from text: surrounding blanks are ignored,
// a leading sign and "," thousands separators are accepted, a fraction and an exponent are
// allowed. Whole-number fields take the nearest whole number with ties to even. Text that is
// not a number fails with a type mismatch; a value outside the field fails with an overflow.
double ParseNumber(std::string_view text);
std::int16_t ToInt16(std::string_view text);
std::int32_t ToInt32(std::string_view text);
float ToSingle(std::string_view text);

// Conversions of computed values, with the same rounding and range rules.
double RoundHalfEven(double value, int decimals = 0);
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);
float ToSingle(double value);

// 16- and 32-bit signed arithmetic that fails with an overflow instead of wrapping.
std::int16_t CheckedInt16(long long value);
std::int32_t CheckedInt32(long long value);

// Division that fails like the classic runtime: 0 / 0 and a non-finite result are overflows,
// any other value divided by 0 is a division by zero.
double Divide(double numerator, double denominator);

// The number as a whole-number text with thousands grouping: written with two decimals
// (ties to even) and grouped, then the point and decimals cut off. 1234.5 gives "1,234",
// 999.996 gives "1,000".
std::string FormatWhole(double value);

// The shortest decimal text of an already rounded number: "48", "23.2", "-11.3".
std::string ShortestDecimal(double value);

}  // namespace brannoc
