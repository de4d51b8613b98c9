#include "battle/battle_report.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_archive.h"
#include "battle/battle_losses.h"
#include "battle/battle_summary.h"
#include "battle/battle_text.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

struct SideMarkers {
    std::string_view header;
    bool headerAnyCase;
    std::string_view tableEnd;  // searched in any case; the table ends behind it
};

constexpr SideMarkers kMarkers[2] = {
    {"Invader ", true, "Defender "},
    {"Defender ", false, "Engage<"},
};

// The percentages of army tables. They are written in one go once the tables are read, so a
// table of thousands of rows costs one copy of the page rather than one per cell, and kept as
// figures until then, the text made as it is written. The texts hold only blanks, brackets,
// digits, signs and "%", none of which is part of any marker the rows are read by, so every
// search finds the same place it would find in the changed page.
class RowPercentages {
  public:
    void Add(Pos before, std::int64_t percent) { pending_.push_back({before, percent}); }

    // Where the last text goes; 0 when there is none.
    Pos Last() const { return pending_.empty() ? 0 : pending_.back().before; }

    std::size_t Count() const { return pending_.size(); }
    // Forgets all but the first count.
    void KeepFirst(std::size_t count) { pending_.resize(count); }

    // room: bytes kept free behind the page for what is inserted afterwards, so that a large
    // page is not moved once more for a line.
    void WriteInto(std::string& html, std::size_t room = 0) const {
        if (pending_.empty()) {
            return;
        }
        TextBuffer buffer;
        std::size_t added = 0;
        for (const Percentage& percentage : pending_) {
            added += Text(percentage.percent, buffer).size();
        }
        std::string changed;
        changed.reserve(html.size() + added + room);
        std::size_t copied = 0;
        for (const Percentage& percentage : pending_) {
            const auto at = static_cast<std::size_t>(percentage.before - 1);
            changed.append(html, copied, at - copied);
            changed.append(Text(percentage.percent, buffer));
            copied = at;
        }
        changed.append(html, copied, std::string::npos);
        html.swap(changed);
    }

  private:
    struct Percentage {
        Pos before;
        std::int64_t percent;
    };

    // " (", the 20 characters a 64-bit figure may take, "%)".
    using TextBuffer = std::array<char, 24>;

    // " (150%)", written into buffer.
    static std::string_view Text(std::int64_t percent, TextBuffer& buffer) {
        buffer[0] = ' ';
        buffer[1] = '(';
        char* const end =
            std::to_chars(buffer.data() + 2, buffer.data() + buffer.size() - 2, percent).ptr;
        end[0] = '%';
        end[1] = ')';
        return {buffer.data(), static_cast<std::size_t>(end + 2 - buffer.data())};
    }

    std::vector<Percentage> pending_;  // in page order
};

// Room for the allies' and losses' figures and the summary written after the rows.
constexpr std::size_t kAnnotationRoom = 32 * 1024;

std::int32_t CountOf(const std::string& text) {
    try {
        return ToInt32(text);
    } catch (const Failure& failure) {
        if (failure.code() == FailureCode::TypeMismatch) {
            return 0;  // a count that is not a number is read as none
        }
        throw;
    }
}

Pos Next(const std::string& html, std::string_view marker, Pos from) {
    return Require(Find(html, marker, from), marker, "the battle report");
}

struct StatCell {
    std::string_view marker;
    std::int32_t BattleStack::*field;
    std::int32_t UnitRecord::*base;
    bool onlyAgainstPositiveBase;
};

constexpr StatCell kStatCells[3] = {
    {"tdTwo>", &BattleStack::Attack, &UnitRecord::AttackPower, false},
    {"tdOne>", &BattleStack::CounterAttack, &UnitRecord::CounterAttack, true},
    {"tdTwo>", &BattleStack::HitPoints, &UnitRecord::Hitpoints, false},
};

// Reads the row whose "battleUnit" is at p. p ends at the start of the hit points value.
void ReadRow(const BattleContext& context, const std::string& html, BattleSide& side,
             std::size_t row, Pos& p, RowPercentages& percentages) {
    side.Stacks.resize(row + 1);
    BattleStack& stack = side.Stacks[row];

    p = Behind(Find(html, ">", p), ">");
    Pos q = Next(html, "<", p);
    stack.Name = Between(html, p, q);

    p = Behind(Find(html, "One>", q), "One>") + 4;
    q = Next(html, "<", p);
    stack.Count = CountOf(Between(html, p, q));

    // Once per row: an unknown unit's box comes once, however many figures it spoils.
    const UnitRecord unit = UnitByName(context.units, stack.Name);
    for (const StatCell& cell : kStatCells) {
        p = Behind(FindAnyCase(html, cell.marker, q), cell.marker);
        q = Next(html, "<", p);
        const std::int32_t value = ToInt32(Between(html, p, q));
        stack.*cell.field = value;
        const std::int32_t base = unit.*cell.base;
        // Against a 0 (a unit missing from the unit files) there is no share: the figure is
        // left out and the rest of the report still shown.
        if (base == 0 || (cell.onlyAgainstPositiveBase && base < 0)) {
            continue;
        }
        // A stat may be any 32-bit figure and its base as small as 1: the share can pass 32
        // bits, never 64.
        const auto percent = static_cast<std::int64_t>(RoundHalfEven(Divide(value, base) * 100));
        if (percent != 100) {
            percentages.Add(q, percent);
        }
    }
}

// Reads the side's mage and rows from html, which stays as it is; the rows' percentages go to
// percentages.
bool ReadSide(const BattleContext& context, const std::string& html, BattleSides& sides,
              std::size_t index, RowPercentages& percentages) {
    const SideMarkers& markers = kMarkers[index];
    BattleSide& side = sides[index];

    Pos p = markers.headerAnyCase ? FindAnyCase(html, markers.header) : Find(html, markers.header);
    if (p == 0) {
        if (index == kInvader) {
            return false;
        }
        Require(p, markers.header, "the battle report");
    }
    p = Behind(Find(html, ">", p), ">");
    p = Behind(Find(html, ">", p), ">");
    Pos q = Find(html, " (#", p);
    side.Mage.Name = Between(html, p, q);
    q += 3;
    p = Find(html, ")", q);
    side.Mage.Number = ToInt32(Between(html, q, p));
    if (side.Mage.Number == context.CurrentMage.Number) {
        side.Mage = context.CurrentMage;
    }

    // The end is where the table ends before any percentage is written: the rows are read,
    // and the percentages placed, in the page as it was.
    const Pos end =
        FindAnyCase(html, markers.tableEnd, p) + static_cast<Pos>(markers.tableEnd.size());
    p = FindAnyCase(html, "Hit point", p);
    p = FindAnyCase(html, "battleUnit", p);
    // Rows are counted as far as memory goes: a report of a hundred thousand rows is read whole.
    std::size_t row = 0;
    while (p != 0 && p <= end) {
        ReadRow(context, html, side, row, p, percentages);
        p = FindAnyCase(html, "battleUnit", p);
        ++row;
    }
    return true;
}

// Reads the defender and writes both sides' percentages, which hold the invader's. Every
// search of the defender starts at its header or behind it: when the invader's percentages
// all go before the header, the defender reads the same texts without them, its own follow
// in page order, and the page is copied once for both sides. Otherwise the invader's are
// written first, for the defender to read among them.
void ReadDefender(const BattleContext& context, std::string& html, BattleSides& sides,
                  RowPercentages& percentages) {
    const Pos header = Find(html, kMarkers[kDefender].header);
    if (header == 0 || header <= percentages.Last()) {
        percentages.WriteInto(html);
        ReadBattleSide(context, html, sides, kDefender);
        return;
    }
    const std::size_t invader = percentages.Count();
    try {
        ReadSide(context, html, sides, kDefender, percentages);
    } catch (...) {
        // The page as reading the sides one after the other leaves it.
        percentages.KeepFirst(invader);
        percentages.WriteInto(html);
        throw;
    }
    percentages.WriteInto(html, kAnnotationRoom);
}

}  // namespace

bool ReadBattleSide(const BattleContext& context, std::string& html, BattleSides& sides,
                    std::size_t index) {
    RowPercentages percentages;
    if (!ReadSide(context, html, sides, index, percentages)) {
        return false;
    }
    percentages.WriteInto(html);
    return true;
}

std::string& AnalyzeBattleReport(const BattleContext& context, std::string& html,
                                 std::int32_t battle) {
    BattleSides sides;
    RowPercentages percentages;
    if (!ReadSide(context, html, sides, kInvader, percentages)) {
        return html;
    }
    ReadDefender(context, html, sides, percentages);
    const Pos behindAllies = AnnotateAllies(context, html, sides);
    const Pos summaryFrom = AnnotateLosses(context, html, sides, behindAllies);
    InsertBattleSummary(context, html, sides, summaryFrom);
    if (context.archive) {
        ArchiveBattleReport(context, html, battle, sides);
    }
    return html;
}

}  // namespace brannoc
