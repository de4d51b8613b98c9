/*
 * Builds and reads the comma-separated record lines of the records files. Each DelimitedRecord
 * call appends one field to the line, so calls chain in field order and Line() gives the result.
 * SplitDelimitedRecord cuts a line back into field texts. ParseDateField and ParseTimeField check
 * their field through ThreeParts and throw a malformed Failure that quotes the text.
 */
#include "files/delimited_record.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "text/failure.h"
#include "text/number_forms.h"

namespace brannoc {

namespace {

[[noreturn]] void Malformed(std::string_view what, std::string_view text) {
    throw Failure(FailureCode::Malformed, std::string(what) + ": " + std::string(text));
}

// "#a<sep>b<sep>c#" into three numbers within their ranges.
std::array<int, 3> ThreeParts(std::string_view field, char separator,
                              const std::array<std::pair<int, int>, 3>& ranges,
                              std::string_view what) {
    // Seven characters is the shortest form, as "#1-1-1#": two marks, two separators and three
    // one-digit numbers.
    if (field.size() < 7 || field.front() != '#' || field.back() != '#') {
        Malformed(what, field);
    }
    std::string_view rest = field.substr(1, field.size() - 2);
    std::array<int, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two parts end at the next separator and the last runs to the end, so a third
        // separator stays inside it and fails the digit check.
        const std::size_t end = i < 2 ? rest.find(separator) : rest.size();
        if (end == std::string_view::npos || end == 0) {
            Malformed(what, field);
        }
        const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + end, parts[i]);
        // The number must fill its whole part, so a stop before the part's end, as in "1a", fails,
        // and so does any value outside the part's range.
        if (ec != std::errc() || ptr != rest.data() + end || parts[i] < ranges[i].first ||
            parts[i] > ranges[i].second) {
            Malformed(what, field);
        }
        rest.remove_prefix(i < 2 ? end + 1 : end);
    }
    return parts;
}

}  // namespace

void DelimitedRecord::Next() {
    // A comma goes before every field but the first.
    if (!first_) {
        line_.push_back(',');
    }
    first_ = false;
}

DelimitedRecord& DelimitedRecord::Text(std::string_view text) {
    Next();
    line_.append("\"").append(text).append("\"");
    return *this;
}

DelimitedRecord& DelimitedRecord::Whole(long long value) {
    Next();
    line_.append(std::to_string(value));
    return *this;
}

DelimitedRecord& DelimitedRecord::Single(float value) {
    Next();
    line_.append(FormatSingle(value));
    return *this;
}

DelimitedRecord& DelimitedRecord::Date(const LocalDateTime& moment) {
    Next();
    char buffer[32];
    // The year is padded to four digits and the month and day to two: 2026, 3, 7 gives
    // "#2026-03-07#", which ParseDateField reads back.
    std::snprintf(buffer, sizeof buffer, "#%04d-%02d-%02d#", moment.year, moment.month, moment.day);
    line_.append(buffer);
    return *this;
}

DelimitedRecord& DelimitedRecord::Time(const LocalDateTime& moment) {
    Next();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%02d:%02d:%02d#", moment.hour, moment.minute,
                  moment.second);
    line_.append(buffer);
    return *this;
}

// An empty field is just its separator: Text("a"), Empty(), Whole(5) gives "\"a\",,5".
DelimitedRecord& DelimitedRecord::Empty() {
    Next();
    return *this;
}

// Each pass reads one field from i and leaves i on the comma after it or at the line's end. Only
// reaching the end returns, so an empty line gives one empty field and a trailing comma gives an
// empty last field.
std::vector<std::string> SplitDelimitedRecord(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            // A quoted field ends at the very next quote.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                Malformed("unclosed quote", line);
            }
            field = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && line[i] != ',') {
                Malformed("text after a quoted field", line);
            }
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            field = line.substr(i, comma - i);
            i = comma;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) {
            return fields;
        }
        ++i;  // past the ","
    }
}

LocalDateTime ParseDateField(std::string_view field) {
    const auto [year, month, day] =
        ThreeParts(field, '-', {{{1, 9999}, {1, 12}, {1, 31}}}, "not a date");
    LocalDateTime moment;
    moment.year = year;
    moment.month = month;
    moment.day = day;
    return moment;
}

LocalDateTime ParseTimeField(std::string_view field) {
    const auto [hour, minute, second] =
        ThreeParts(field, ':', {{{0, 23}, {0, 59}, {0, 59}}}, "not a time");
    LocalDateTime moment;
    moment.hour = hour;
    moment.minute = minute;
    moment.second = second;
    return moment;
}

}  // namespace brannoc
