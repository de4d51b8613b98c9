#include "text/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "text/failure.h"

namespace brannoc {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void NotANumber(std::string_view text) {
    std::string shown(text.substr(0, 40));
    if (text.size() > 40) {
        shown += "...";
    }
    ThrowTypeMismatch("'" + shown + "' is not a number");
}

double RequireFinite(double value) {
    if (!std::isfinite(value)) {
        ThrowOverflow();
    }
    return value;
}

// Whether a plain number that is out of the double's range is so by being too small: its first
// significant digit lies before the smallest exponent. "plain" is
// "[sign]digits[.digits][e[sign]digits]".
bool IsUnderflow(std::string_view plain) {
    const std::size_t e = plain.find('e');
    const std::string_view mantissa = plain.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < plain.size() && plain[i] == '-';
        if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) {
            ++i;
        }
        for (; i < plain.size(); ++i) {
            // Saturates: any exponent past a million is as good as infinite here.
            exponent = std::min(exponent * 10 + (plain[i] - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    // The decimal order of the first significant digit: 2 in "123.4", -3 in "0.0012".
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    const long long order = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    return exponent + order < 0;
}

// A sign and up to fifteen digits with an optional decimal point, the commonest figures: the
// digits make a whole number that a double holds exactly, and one division by an exact power
// of ten rounds to the nearest double as the general conversion does. False for anything else.
bool PlainDecimal(std::string_view body, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !body.empty() && body.front() == '-';
    std::size_t i = (negative || (!body.empty() && body.front() == '+')) ? 1 : 0;
    long long digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (IsDigit(c)) {
            if (++count > 15) {
                return false;
            }
            digits = digits * 10 + (c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0) {
        return false;
    }
    // Whole numbers, most of them, need no division.
    const double magnitude = decimals == 0 ? static_cast<double>(digits)
                                           : static_cast<double>(digits) /
                                                 kPowersOfTen[static_cast<std::size_t>(decimals)];
    // "-0" is the negative zero that the general conversion gives too.
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double ParseNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    const std::string_view body = text.substr(begin, end - begin);
    if (double plainValue = 0; PlainDecimal(body, plainValue)) {
        return plainValue;
    }
    // Rebuild a plain C number from the accepted form: sign, digits with separators between
    // them, an optional fraction and exponent.
    std::string plain;
    plain.reserve(body.size());
    std::size_t i = 0;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
        plain.push_back(body[i]);
        ++i;
    }
    bool digits = false;
    while (i < body.size() && (IsDigit(body[i]) || (body[i] == ',' && digits))) {
        if (body[i] != ',') {
            plain.push_back(body[i]);
            digits = true;
        }
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        plain.push_back('.');
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            plain.push_back(body[i]);
            digits = true;
            ++i;
        }
    }
    if (!digits) {
        NotANumber(text);
    }
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            plain.push_back(body[i]);
            ++i;
        }
        bool exponentDigits = false;
        while (i < body.size() && IsDigit(body[i])) {
            plain.push_back(body[i]);
            exponentDigits = true;
            ++i;
        }
        if (!exponentDigits) {
            NotANumber(text);
        }
    }
    if (i != body.size()) {
        NotANumber(text);
    }
    double value = 0;
    const char* first = plain.data();
    if (*first == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (!IsUnderflow(plain)) {
            ThrowOverflow();
        }
        // Too small to tell from zero: it is zero, as any figure that rounds to it.
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != plain.data() + plain.size()) {
        NotANumber(text);
    }
    return RequireFinite(value);
}

std::int16_t ToInt16(std::string_view text) {
    return ToInt16(ParseNumber(text));
}
std::int32_t ToInt32(std::string_view text) {
    return ToInt32(ParseNumber(text));
}
float ToSingle(std::string_view text) {
    return ToSingle(ParseNumber(text));
}

double RoundHalfEven(double value, int decimals) {
    RequireFinite(value);
    if (decimals == 0) {
        return std::nearbyint(value);  // the default rounding mode rounds ties to even
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) {
        return value;  // too large to carry decimals at all
    }
    return std::nearbyint(scaled) / scale;
}

std::int16_t ToInt16(double value) {
    const double rounded = RoundHalfEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        ThrowOverflow();
    }
    return static_cast<std::int16_t>(rounded);
}

std::int32_t ToInt32(double value) {
    const double rounded = RoundHalfEven(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        ThrowOverflow();
    }
    return static_cast<std::int32_t>(rounded);
}

float ToSingle(double value) {
    RequireFinite(value);
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        ThrowOverflow();
    }
    return static_cast<float>(value);
}

std::int16_t CheckedInt16(long long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        ThrowOverflow();
    }
    return static_cast<std::int16_t>(value);
}

std::int32_t CheckedInt32(long long value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        ThrowOverflow();
    }
    return static_cast<std::int32_t>(value);
}

double Divide(double numerator, double denominator) {
    if (denominator == 0) {
        if (numerator == 0 || std::isnan(numerator)) {
            ThrowOverflow("0 / 0");
        }
        throw Failure(FailureCode::DivisionByZero, "Division by zero");
    }
    return RequireFinite(numerator / denominator);
}

std::string FormatWhole(double value) {
    RequireFinite(value);
    // printf rounds the exact binary value to two decimals, ties to even.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string twoDecimals(buffer);
    bool negative = false;
    if (!twoDecimals.empty() && twoDecimals.front() == '-') {
        negative = twoDecimals != "-0.00";
        twoDecimals.erase(0, 1);
    }
    const std::string digits = twoDecimals.substr(0, twoDecimals.size() - 3);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[i]);
    }
    return negative ? "-" + grouped : grouped;
}

std::string ShortestDecimal(double value) {
    RequireFinite(value);
    if (value == 0) {
        return "0";
    }
    char buffer[512];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        ThrowOverflow();
    }
    return std::string(buffer, ptr);
}

}  // namespace brannoc
