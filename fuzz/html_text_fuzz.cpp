// The HTML text readers over any page, label and stop text: a Failure is their only way to
// refuse, and their items keep the promised shape.
#include "fuzz_session.h"
#include "text/failure.h"
#include "text/html_text.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, 3);
    try {
        VisibleTextBetween(pieces[0], pieces[1], pieces[2]);
    } catch (const Failure&) {
    }
    try {
        for (const std::string& item : ExtractTextItems(pieces[0], pieces[1], pieces[2])) {
            fuzz::Check(!item.empty() && item != "&nbsp;", "an empty item");
            fuzz::Check(item.size() <= 32767, "an item over 32,767 characters");
        }
    } catch (const Failure&) {
    }
    StripBreaks(pieces[0]);
    const std::string escaped = EscapeHtml(pieces[0]);
    fuzz::Check(escaped.find_first_of("<>\"") == std::string::npos, "markup left unescaped");
    return 0;
}
