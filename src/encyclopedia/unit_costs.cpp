#include "encyclopedia/unit_database.h"

#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// Cost texts are measured with 16-bit positions.
constexpr std::size_t kMaxCostTextLength = 32767;

// The amount in characters from..to-1, which must not run backwards.
float AmountBetween(std::string_view text, Pos from, Pos to, const char* keyword) {
    if (to < from) {
        throw Failure(FailureCode::Malformed, std::string("Malformed cost text: '") + keyword +
                                                  "' stands inside another amount in '" +
                                                  std::string(text) + "'");
    }
    return ToSingle(Between(text, from, to));
}

}  // namespace

UnitCosts ParseUnitCosts(std::string_view text) {
    UnitCosts costs;
    if (text.empty() || text == "0" || text == "-") {
        return costs;
    }
    if (text.size() > kMaxCostTextLength) {
        ThrowOverflow("cost text of " + std::to_string(text.size()) + " characters");
    }
    // The keywords in any letter case: exact searches in the text in capitals, which keeps
    // every position, with one folding for the three.
    const std::string upper = ToUpperAscii(text);
    Pos start = 1;
    if (const Pos gold = Find(upper, "GOLD"); gold > 0) {
        costs.Gold = AmountBetween(text, 1, gold, "Gold");
        start = gold + 4;
    }
    if (const Pos mana = Find(upper, "M.P."); mana > 0) {
        costs.Mana = AmountBetween(text, start, mana, "M.P.");
        start = mana + 4;
    }
    if (const Pos population = Find(upper, "POPULATION"); population > 0) {
        costs.Population = AmountBetween(text, start, population, "Population");
    }
    return costs;
}

}  // namespace brannoc
