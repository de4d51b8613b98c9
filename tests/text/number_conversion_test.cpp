/*
 * Tests the number conversions. ToInt32 and ToInt16 read text with blanks, line breaks and
 * thousands separators, and round halves to even. ParseNumber must give the same double as strtod.
 * Values out of range fail with Overflow, while text that is not a number fails with TypeMismatch.
 * RoundHalfEven to a number of decimals, Divide's two failure codes, FormatWhole's cut of the
 * two-decimal form and ShortestDecimal are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/failure.h"
#include "text/number_conversion.h"

namespace brannoc {
namespace {

struct WholeCase {
    const char* text;
    long long expected;
};

// Halves go to the even whole number: 0.5 gives 0, 1.5 and 2.5 give 2, 3.5 gives 4, and -2.5 gives
// -2. 2.51 is above the half and gives 3.
TEST(NumberConversion, WholeNumbersFromText) {
    const WholeCase cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\r\n 1,234\t", 1234},
        {"-1,234,567", -1234567},
        {"+7", 7},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"-2.5", -2},
        {"3.5", 4},
        {"2.51", 3},
        {"1e3", 1000},
        {".5", 0},
        {"32767", 32767},
        {"-32768", -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt32(c.text), c.expected) << c.text;
    }
    // ToInt16 takes the full 16-bit range, commas included, and 32767.4 rounds down into it.
    EXPECT_EQ(ToInt16("32,767"), 32767);
    EXPECT_EQ(ToInt16("32767.4"), 32767);
}

TEST(NumberConversion, NumbersOfEveryLengthAreTheNearestDouble) {
    // Plain numbers of up to fifteen digits take a quicker road than longer ones, separators
    // and exponents: both must give the double the C library gives, sign of zero included.
    const char* texts[] = {"0",
                           "-0",
                           "+0",
                           "007",
                           "-12",
                           "+12",
                           " 42 ",
                           "999999999999999",
                           "-999999999999999",
                           "9999999999999999",
                           "12345678901234567",
                           "-98765432109876543210",
                           "1.6",
                           "-0.0",
                           "0.1",
                           "5.",
                           "-.5",
                           ".5",
                           "2.675",
                           "3.14159265358979",
                           "0.000000000000001",
                           "-123456789.012345",
                           "1234567890.1234567",
                           "0.0000000000000001",
                           "1.5e3"};
    for (const char* text : texts) {
        // strtod is the reference. signbit is compared as well, because EXPECT_EQ counts -0.0
        // equal to 0.0.
        const double expected = std::strtod(text, nullptr);
        const double parsed = ParseNumber(text);
        EXPECT_EQ(parsed, expected) << text;
        EXPECT_EQ(std::signbit(parsed), std::signbit(expected)) << text;
    }
    // Text that strtod would read only in part, such as "12a" or "1-2", must fail as a whole here.
    for (const char* text :
         {"1-2", "+", "-", "12a", "1 2", "--1", "+-1", ".", "-.", "1..2", "1.2.3", "1.-2"}) {
        EXPECT_THROW(ParseNumber(text), Failure) << text;
    }
}

TEST(NumberConversion, TextThatIsNotANumberIsATypeMismatch) {
    // Empty text, blanks, a leading comma, a dangling exponent and trailing letters all fail with
    // TypeMismatch, not Overflow.
    for (const char* text :
         {"", "   ", "abc", "12abc", "1 2", ",5", "Error", "-", "1e", "--1", "12/34"}) {
        try {
            ToInt32(text);
            FAIL() << "'" << text << "' converted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), FailureCode::TypeMismatch) << text;
        }
    }
}

TEST(NumberConversion, ValuesOutsideTheFieldOverflowInsteadOfWrapping) {
    // 32767.5 rounds half to even to 32768, one past the 16-bit maximum, so it overflows instead
    // of wrapping.
    const char* tooBigFor16[] = {"32768", "-32769", "32767.5", "40,000"};
    for (const char* text : tooBigFor16) {
        try {
            ToInt16(text);
            FAIL() << text;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), FailureCode::Overflow) << text;
        }
    }
    EXPECT_EQ(ToInt16("-32768.5"), -32768);  // ties to even stay in range
    EXPECT_EQ(ToInt32("2,147,483,647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(ToInt32("2147483648"), Failure);
    EXPECT_THROW(ToInt32("-2147483649"), Failure);
    // 1e39 is beyond the float range, so ToSingle fails rather than giving infinity.
    EXPECT_THROW(ToSingle("1e39"), Failure);
    EXPECT_THROW(ToInt32("1e400"), Failure);
    EXPECT_THROW(CheckedInt16(32768), Failure);
    EXPECT_EQ(CheckedInt16(-32768), -32768);
}

TEST(NumberConversion, FiguresTooSmallToTellFromZeroAreZero) {
    // A fraction with 400 zeros, and exponents far below the double range, all read as zero rather
    // than failing.
    const std::string tinyFraction = "0." + std::string(400, '0') + "1";
    for (const std::string& text :
         {std::string("1e-400"), std::string("-1e-400"), tinyFraction, std::string("123e-99999"),
          std::string("0.5e-99999999999999999999"), "1" + std::string(400, '0') + "e-800"}) {
        EXPECT_EQ(ToInt32(text), 0) << text;
        EXPECT_EQ(ToInt16(text), 0) << text;
        EXPECT_EQ(ToSingle(text), 0.0f) << text;
    }
    // Large ones still overflow, whatever their spelling.
    for (const std::string& text :
         {std::string("1e400"), "1" + std::string(400, '0'), std::string("0.001e99999"),
          std::string("1e99999999999999999999")}) {
        // Large values still fail whatever their spelling: 400 zeros or 0.001e99999 exceed the
        // double range.
        EXPECT_THROW(ParseNumber(text), Failure) << text;
    }
}

TEST(NumberConversion, FloatsKeepTheirFraction) {
    EXPECT_FLOAT_EQ(ToSingle("123,456.75"), 123456.75f);
    EXPECT_FLOAT_EQ(ToSingle(" -0.25 "), -0.25f);
}

// The even digit wins at the given decimal: 0.25 to one decimal gives 0.2, while -11.278 gives
// -11.3.
TEST(NumberConversion, RoundingToDecimalsGoesToTheEvenDigit) {
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.5), 0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.5), 2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(-11.278, 1), -11.3);
    EXPECT_DOUBLE_EQ(RoundHalfEven(23.232, 1), 23.2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.25, 1), 0.2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.5, 2), 2.5);
}

// A nonzero number divided by zero fails with DivisionByZero, but zero divided by zero fails with
// Overflow.
TEST(NumberConversion, DivideFailsTheClassicWay) {
    EXPECT_DOUBLE_EQ(Divide(1, 4), 0.25);
    try {
        Divide(5, 0);
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::DivisionByZero);
    }
    try {
        Divide(0, 0);
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::Overflow);
    }
}

// Example: 999.996 is 1,000.00 at two decimals and prints 1,000, while 999.994 is 999.99 and cuts
// to 999. -0.5 prints "-0", but -0.001, zero at two decimals, prints "0".
TEST(FormatWhole, CutsTheTwoDecimalFormTowardZero) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {0.5, "0"},
        {12.999, "13"},
        {1234.5, "1,234"},
        {999.996, "1,000"},
        {999.994, "999"},
        {-28195, "-28,195"},
        {-0.5, "-0"},
        {-0.001, "0"},
        {1234567, "1,234,567"},
        {6000, "6,000"},
        {100, "100"},
        {2147483647.0, "2,147,483,647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatWhole(c.value), c.expected) << c.value;
    }
}

// Trailing zeros are dropped, and a negative zero prints as "0".
TEST(ShortestDecimal, WritesRoundedSharesWithoutTrailingZeros) {
    EXPECT_EQ(ShortestDecimal(48), "48");
    EXPECT_EQ(ShortestDecimal(23.2), "23.2");
    EXPECT_EQ(ShortestDecimal(0.1), "0.1");
    EXPECT_EQ(ShortestDecimal(-11.3), "-11.3");
    EXPECT_EQ(ShortestDecimal(-0.0), "0");
}

}  // namespace
}  // namespace brannoc
