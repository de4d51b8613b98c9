// The engine's body markup in the classic form, and the plan of a write that inserts a piece
// into it: whatever the markup, the classic form reads again as itself, and a plan puts back
// exactly the markup written.
#include "fuzz_session.h"
#include "markup/body_insertions.h"
#include "markup/body_markup.h"
#include "markup/classic_html.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, 3);
    std::string read = pieces[0];
    if (const std::optional<ClassicBody> classic = ClassicFromNative(pieces[0])) {
        const std::optional<ClassicBody> again = ClassicFromNative(classic->text);
        fuzz::Check(again.has_value() && again->text == classic->text &&
                        again->elementCount == classic->elementCount,
                    "the classic form does not read as itself");
        read = classic->text;
    }
    std::size_t at = 0;
    for (const char c : pieces[2]) {
        at = at * 31 + static_cast<unsigned char>(c);
    }
    at %= read.size() + 1;
    const std::string written = read.substr(0, at) + pieces[1] + read.substr(at);
    const std::optional<BodyInsertionPlan> plan = PlanBodyInsertions(read, written);
    if (!plan) {
        return 0;
    }
    std::string rebuilt;
    std::size_t copied = 0;
    for (const BodyInsertion& insertion : plan->insertions) {
        fuzz::Check(insertion.offset >= copied && insertion.offset <= read.size(),
                    "insertions out of order");
        rebuilt.append(read, copied, insertion.offset - copied).append(insertion.fragment);
        copied = insertion.offset;
        MarkupScanner scanner(insertion.fragment, MarkupScanner::Form::Lenient);
        MarkupToken token;
        while (scanner.Next(token)) {
        }
        fuzz::Check(scanner.Balanced(), "a piece that leaves an element open");
    }
    rebuilt.append(read, copied);
    fuzz::Check(rebuilt == written, "the plan does not make the markup written");
    return 0;
}
