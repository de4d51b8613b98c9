// The cost and ability texts of a unit and its name's plural: a Failure is the only refusal.
#include "encyclopedia/unit_database.h"
#include "fuzz_session.h"
#include "text/failure.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ParseUnitCosts(text);
    } catch (const Failure&) {
    }
    try {
        ParseUnitAbilities(text);
    } catch (const Failure&) {
    }
    try {
        const std::string singular = SingularUnitName(text);
        fuzz::Check(singular.size() <= text.size() + 8, "a singular longer than its plural");
    } catch (const Failure&) {
    }
    return 0;
}
