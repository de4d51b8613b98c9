/*
 * Annotates the hero page text. For each " (Xp: " mark it reads the hero's level and experience,
 * inserts a forecast line after the Skills heading, and appends the yield of a TRADING or VALOR
 * skill after its level figure. Positions are 1-based, and 0 means not found. The work is done on
 * a copy that replaces pageText only when at least one hero was seen.
 */
#include "pages/hero_page.h"

#include <functional>

#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::string_view kExperienceMark = " (Xp: ";

Pos OnHeroPage(Pos found, std::string_view what) {
    return Require(found, what, "the hero page");
}

// Experience from level 1 to the next level: 1000 x (1 + 2 + ... + level).
std::int32_t ExperienceForNextLevel(std::int16_t level) {
    if (level <= 0) {
        return 0;
    }
    // Level 3 needs 500 x 3 x 4 = 6000.
    return CheckedInt32(500LL * level * (level + 1));
}

std::string Forecast(const HeroContext& context, std::int16_t level, std::int32_t missing,
                     std::int16_t rate) {
    const double turns = Divide(missing, rate);
    // 1440 minutes a day over the minutes per turn gives the turns per day. Example: 6000 missing
    // at a rate of 100 is 60 turns; at 30 minutes a turn, 48 turns make a day, so 1.25 days, shown
    // to one decimal.
    const double days = Divide(turns, Divide(1440, context.MinutesPerTurn));
    return "Level " + std::to_string(level + 1) + " in Exp: " + std::to_string(missing) +
           " Turns:" + ShortestDecimal(RoundHalfEven(turns)) +
           " Days:" + ShortestDecimal(RoundHalfEven(days, 1)) + "<BR>";
}

// The skill's level, from `offset` characters after the skill's name up to the next "<".
// The bonus goes right after the whole figure, so that a level of two digits stays whole.
void AddSkillBonus(std::string& page, Pos skillAt, Pos offset, std::string_view skill,
                   const std::function<std::string(std::int16_t)>& bonus) {
    // offset counts from the first letter of the skill's name.
    const Pos figureStart = skillAt + offset;
    const Pos figureEnd = OnHeroPage(Find(page, "<", figureStart), std::string(skill) + " level");
    const std::int16_t level = ToInt16(Between(page, figureStart, figureEnd));
    InsertTextInPlace(page, bonus(level), figureEnd);
}

}  // namespace

std::string GetHero(HeroContext& context, std::string& pageText) {
    // Built on a copy: a hero that fails leaves the page as the game sent it.
    std::string page = pageText;
    bool anyHero = false;
    Pos search = 1;
    while (true) {
        const Pos mark = FindAnyCase(page, kExperienceMark, search);
        if (mark == 0) {
            break;
        }
        anyHero = true;
        search = mark;
        // The level is the text between the last ">" before the mark and the mark itself.
        const std::int16_t level = ToInt16(Between(page, FindLast(page, ">", mark) + 1, mark));
        const Pos experienceStart = mark + static_cast<Pos>(kExperienceMark.size());
        const Pos experienceEnd = OnHeroPage(FindAnyCase(page, ")", experienceStart), "Xp )");
        const std::int32_t experience = ToInt32(Between(page, experienceStart, experienceEnd));
        const std::int32_t needed = ExperienceForNextLevel(level);

        search = OnHeroPage(FindAnyCase(page, "Attribute", search), "Attribute");
        std::int16_t rate = context.HeroXpPerTurn;
        // "NOBATTLE" within 100 characters after "Attribute" raises the rate by half, so 200
        // becomes 300.
        if (FindAnyCase(Mid(page, search, 100), "NOBATTLE") > 0) {
            rate = ToInt16(context.HeroXpPerTurn * 1.5);
        }
        const Pos skills = OnHeroPage(FindAnyCase(page, "Skills", search), "Skills");
        const Pos first = OnHeroPage(Find(page, ">", skills), "Skills >");
        // The forecast goes right after the second ">" that follows "Skills".
        const Pos insertAt = OnHeroPage(Find(page, ">", first + 1), "Skills >>") + 1;

        const std::int32_t missing = CheckedInt32(static_cast<long long>(needed) - experience);
        const std::string forecast = Forecast(context, level, missing, rate);
        InsertTextInPlace(page, forecast, insertAt);
        // search moves past the inserted line, so later finds never meet the forecast text.
        search = insertAt + static_cast<Pos>(forecast.size());

        const Pos nameAt = OnHeroPage(FindAnyCase(page, "Name", search), "Name after the hero");
        const std::string skillText = Between(page, search, nameAt);
        if (const Pos trading = FindAnyCase(skillText, "TRADING"); trading > 0) {
            // search + trading - 1 turns the 1-based place in skillText into a place in page. Only
            // one skill is annotated, and TRADING goes ahead of VALOR.
            AddSkillBonus(page, search + trading - 1, 14, "TRADING", [](std::int16_t v) {
                return " - " + std::to_string(v * 5000LL) + " Geld Per Turn ";
            });
        } else if (const Pos valor = FindAnyCase(skillText, "VALOR"); valor > 0) {
            AddSkillBonus(page, search + valor - 1, 12, "VALOR", [](std::int16_t v) {
                return " - " + std::to_string(v + 3) + "% AP increase";
            });
        }
        if (FindAnyCase(page, "Name", search) == 0) {
            break;
        }
    }
    if (!anyHero) {
        return {};
    }
    // pageText takes the changed copy, and a copy of it is also returned.
    pageText = std::move(page);
    return pageText;
}

}  // namespace brannoc
