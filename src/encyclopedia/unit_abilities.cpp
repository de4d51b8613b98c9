#include "encyclopedia/unit_database.h"

#include <string_view>
#include <utility>

#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// Ability texts are measured with 16-bit positions.
constexpr Pos kMaxPosition = 32767;

Pos Position16(Pos found) {
    if (found > kMaxPosition) {
        ThrowOverflow("ability text position " + std::to_string(found));
    }
    return found;
}

// The keywords are written in capitals, so an exact search of the text in capitals finds
// them in any letter case, at the same positions, with one folding of the text for all of them.
Pos FindKeyword(std::string_view upperText, std::string_view keyword) {
    return Position16(Find(upperText, keyword));
}

// The words after keyword up to the next run of three blanks; empty when keyword is absent.
// upperText is text in capitals.
std::string WordsAfter(std::string_view text, std::string_view upperText,
                       std::string_view keyword) {
    const Pos at = FindKeyword(upperText, keyword);
    if (at == 0) {
        return {};
    }
    const Pos from = at + static_cast<Pos>(keyword.size());
    const Pos stop = Position16(Find(text, "   ", from));
    return Between(text, from, stop);
}

}  // namespace

UnitAbilities ParseUnitAbilities(std::string_view text) {
    // The extra blanks end the last ability's words like the runs between abilities do.
    const std::string padded = std::string(text) + "   ";
    const std::string upper = ToUpperAscii(padded);
    UnitAbilities abilities;
    abilities.AttDefAgainst = WordsAfter(padded, upper, "ATTDEF AGAINST ");
    abilities.Bursting = WordsAfter(padded, upper, "BURSTING ");
    if (const Pos at = FindKeyword(upper, "RECRUIT SPEED "); at > 0) {
        const Pos from = at + 14;
        const Pos percent = Position16(Find(padded, "%", from));
        if (percent == 0) {
            throw Failure(
                FailureCode::Malformed,
                "Malformed abilities: 'RECRUIT SPEED' without '%' in '" + std::string(text) + "'");
        }
        abilities.RecruitSpeed = ToInt16(Between(padded, from, percent));
    }
    abilities.WeaknessToAttackType = WordsAfter(padded, upper, "WEAKNESS TO ATTACKTYPE ");

    // A flag is on wherever its keyword occurs, also inside other words.
    static constexpr std::pair<std::string_view, bool UnitAbilities::*> kFlags[] = {
        {"ADDITIONAL STRIKE", &UnitAbilities::AdditionalStrike},
        {"BEAUTY", &UnitAbilities::Beauty},
        {"CHARM", &UnitAbilities::Charm},
        {"CLUMSINESS", &UnitAbilities::Clumsiness},
        {"ENDURANCE", &UnitAbilities::Endurance},
        {"FEAR", &UnitAbilities::Fear},
        {"FLYING", &UnitAbilities::Flying},
        {"HEALING", &UnitAbilities::Healing},
        {"LARGE SHIELD", &UnitAbilities::LargeShield},
        {"MARKSMANSHIP", &UnitAbilities::Marksmanship},
        {"MAGIC", &UnitAbilities::Magic},
        {"PARALYZE", &UnitAbilities::Paralyze},
        {"PIKE", &UnitAbilities::Pike},
        {"PSYCHIC", &UnitAbilities::Psychic},
        {"RANGED", &UnitAbilities::Ranged},
        {"REGENERATION", &UnitAbilities::Regeneration},
        {"SCALES", &UnitAbilities::Scales},
        {"SIEGE", &UnitAbilities::Siege},
        {"STEAL LIFE", &UnitAbilities::StealLife},
        {"SWIFT", &UnitAbilities::Swift},
    };
    for (const auto& [keyword, flag] : kFlags) {
        abilities.*flag = FindKeyword(upper, keyword) > 0;
    }
    return abilities;
}

}  // namespace brannoc
