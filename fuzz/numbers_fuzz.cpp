// Figures as pages write them: a Failure is the only refusal, and a converted figure fits its
// field and reads back the same from each of its written forms.
#include <cmath>
#include <string>

#include "fuzz_session.h"
#include "text/failure.h"
#include "text/number_conversion.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const double value = ParseNumber(text);
        fuzz::Check(std::isfinite(value), "a number that is not finite");
        FormatWhole(value);
        const std::string shortest = ShortestDecimal(value);
        fuzz::Check(!shortest.empty(), "an empty decimal text");
        RoundHalfEven(value, static_cast<int>(size % 8));
    } catch (const Failure&) {
    }
    for (auto convert : {+[](const std::string& s) { return double(ToInt16(s)); },
                         +[](const std::string& s) { return double(ToInt32(s)); }}) {
        double whole = 0;
        try {
            whole = convert(text);
        } catch (const Failure&) {
            continue;
        }
        // A whole figure reads back the same from each form the program writes it in.
        for (const std::string& written :
             {std::to_string(static_cast<long long>(whole)), FormatWhole(whole),
              ShortestDecimal(whole), " " + FormatWhole(whole) + " "}) {
            fuzz::Check(convert(written) == whole, "a whole figure that does not read back: " +
                                                       text + " written as " + written);
        }
    }
    try {
        fuzz::Check(std::isfinite(ToSingle(text)), "a 32-bit figure that is not finite");
    } catch (const Failure&) {
    }
    return 0;
}
