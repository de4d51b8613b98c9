#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace brannoc {

// One record of the delimited text format of the records files: fields separated by ",",
// texts between double quotes, whole numbers in decimal digits, 32-bit floats with at most
// seven significant digits, dates as #yyyy-mm-dd#, times as #hh:mm:ss#, an empty field as
// nothing. The line end is not part of the record.
class DelimitedRecord {
  public:
    DelimitedRecord& Text(std::string_view text);
    DelimitedRecord& Whole(long long value);
    DelimitedRecord& Single(float value);
    DelimitedRecord& Date(const LocalDateTime& moment);
    DelimitedRecord& Time(const LocalDateTime& moment);
    DelimitedRecord& Empty();

    const std::string& Line() const { return line_; }

  private:
    void Next();
    std::string line_;
    bool first_ = true;
};

// The fields of one record line, in order. A text loses its quotes; a date or time keeps its
// "#" marks. An unclosed quote or anything between a closing quote and the next "," fails as
// malformed.
std::vector<std::string> SplitDelimitedRecord(std::string_view line);

// A date field "#yyyy-mm-dd#" or a time field "#hh:mm:ss#", checked; anything else fails as
// malformed. Only the fields of the form are set.
LocalDateTime ParseDateField(std::string_view field);
LocalDateTime ParseTimeField(std::string_view field);

}  // namespace brannoc
