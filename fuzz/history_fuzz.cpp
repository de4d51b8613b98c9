// A "History.txt" of any content, as hand edits and older versions leave it: the reader
// refuses only with a Failure, and the best-figures page it leads to is always made.
#include "fuzz_session.h"
#include "pages/mage_history.h"
#include "files/delimited_record.h"
#include "text/failure.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        SplitDelimitedRecord(text);
    } catch (const Failure&) {
    }
    try {
        const HistoryBest best = ReadHistoryBest(text);
        fuzz::Check(!HistoryStatsPage(best, "\r\n").empty(), "an empty best-figures page");
    } catch (const Failure&) {
    }
    return 0;
}
