/*
 * Checks the fixed text forms of numbers and the comma-delimited records made of them. Each Format
 * function is checked against a table of values and texts; DelimitedRecord takes one field per
 * chained call and Line joins them, while the split and parse functions read such fields back and
 * throw Failure on malformed input.
 */
#include "text/number_forms.h"

#include <gtest/gtest.h>

#include "files/delimited_record.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// The value is times 100, rounded to two decimals: 0.923077 gives 92.3077, shown 92.31; a tiny
// negative shows as 0.00, with no minus sign.
TEST(NumberForms, PercentHasExactlyTwoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {0.25, "25.00%"},     {0.125, "12.50%"}, {1, "100.00%"},      {0, "0.00%"},
        {0.923077, "92.31%"}, {2.5, "250.00%"},  {-0.00001, "0.00%"}, {12.3456789, "1234.57%"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatPercent(value), text) << value;
    }
}

// The point is always there even with no digits around it: 0 gives ".", 0.5 loses its leading
// zero. Four decimals at most: 0.00005 gives .0001 but 0.00004 gives nothing after the point, and
// 1.40625 gives 1.4062.
TEST(NumberForms, CostRatioAlwaysHasItsPointAndAtMostFourDecimals) {
    const std::pair<double, const char*> cases[] = {
        {3, "3."},     {0.5, ".5"},           {12.34567, "12.3457"}, {2.5, "2.5"},
        {0, "."},      {1234567, "1234567."}, {0.00004, "."},        {0.00005, ".0001"},
        {-0.5, "-.5"}, {-2, "-2."},           {1.40625, "1.4062"},   {0.123449, ".1234"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatCostRatio(value), text) << value;
    }
}

// 12345678 has eight digits, so it rounds to 1.234568E+07, while 1234567 fits and stays plain;
// trailing zeros go, as 1E+07 shows.
TEST(NumberForms, SinglesHaveSevenSignificantDigitsAtMost) {
    const std::pair<float, const char*> cases[] = {
        {12345678.0f, "1.234568E+07"},
        {1234567.0f, "1234567"},
        {45300.0f, "45300"},
        {0.5f, "0.5"},
        {48250.5f, "48250.5"},
        {0.0f, "0"},
        {-3.25f, "-3.25"},
        {10000000.0f, "1E+07"},
        {0.00001f, "1E-05"},
        {2345678.0f, "2345678"},
        {1.1f, "1.1"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatSingle(value), text) << value;
    }
}

TEST(DelimitedRecord, WritesEachKindOfField) {
    LocalDateTime moment;
    moment.year = 2007;
    moment.month = 3;
    moment.day = 4;
    moment.hour = 9;
    moment.minute = 5;
    moment.second = 7;
    DelimitedRecord record;
    // Dates and times are wrapped in #, text in double quotes, numbers are bare, and Empty leaves
    // nothing between commas, so the last Empty ends the line with a comma.
    record.Date(moment)
        .Time(moment)
        .Text("Dornwick")
        .Whole(-77)
        .Empty()
        .Single(12345678.0f)
        .Empty();
    EXPECT_EQ(record.Line(), "#2007-03-04#,#09:05:07#,\"Dornwick\",-77,,1.234568E+07,");
}

TEST(DelimitedRecord, SplitsWhatItWrites) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SplitDelimitedRecord("\"Dornwick\",77,,,\"app\","),
              (Fields{"Dornwick", "77", "", "", "app", ""}));
    EXPECT_EQ(SplitDelimitedRecord("\"a, b\",1"), (Fields{"a, b", "1"}));
    // An empty line is one empty field, just as a trailing comma adds an empty last field.
    EXPECT_EQ(SplitDelimitedRecord(""), (Fields{""}));
    // An unclosed quote, or anything after a closing quote before the comma, throws.
    EXPECT_THROW(SplitDelimitedRecord("\"open,1"), Failure);
    EXPECT_THROW(SplitDelimitedRecord("\"a\"b,1"), Failure);
}

TEST(DelimitedRecord, DatesAndTimesAreChecked) {
    const LocalDateTime date = ParseDateField("#2007-03-14#");
    EXPECT_EQ(date.year, 2007);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 14);
    const LocalDateTime time = ParseTimeField("#13:45:10#");
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 45);
    EXPECT_EQ(time.second, 10);
    // Missing #s, out-of-range parts (month 13, hour 24, minute 60), too few or too many parts, or
    // a date given as a time or the reverse, each throws.
    for (const char* bad :
         {"2007-03-14", "#2007-13-14#", "#2007-03#", "#2007-03-14-1#", "#x-1-1#", "#13:45:10#"}) {
        EXPECT_THROW(ParseDateField(bad), Failure) << bad;
    }
    for (const char* bad : {"#24:00:00#", "#13:60:00#", "#13:45#", "13:45:10", "#2007-03-14#"}) {
        EXPECT_THROW(ParseTimeField(bad), Failure) << bad;
    }
}

}  // namespace
}  // namespace brannoc
