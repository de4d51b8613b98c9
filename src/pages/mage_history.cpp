#include "pages/mage_history.h"

#include <vector>

#include "pages/page_context.h"
#include "support/delimited_record.h"
#include "support/failure.h"
#include "support/number_conversion.h"
#include "support/text_file.h"

namespace brannoc {

namespace {

constexpr std::size_t kHistoryFields = 12;

// A number field of the history; an empty field reads as 0, as the classic reader took it.
double NumberField(const std::string& field) {
    return field.empty() ? 0 : ParseNumber(field);
}

void ReadRecord(const std::vector<std::string>& fields, HistoryBest& best) {
    if (fields.size() != kHistoryFields) {
        throw Failure(FailureCode::Malformed,
                      "a history record has " + std::to_string(fields.size()) + " fields, not 12");
    }
    ParseDateField(fields[0]);
    ParseTimeField(fields[1]);
    const std::int16_t rank = ToInt16(NumberField(fields[2]));
    const std::int32_t land = ToInt32(NumberField(fields[3]));
    const std::int32_t power = ToInt32(NumberField(fields[4]));
    const std::int16_t forts = ToInt16(NumberField(fields[5]));
    const float geld = ToSingle(NumberField(fields[6]));
    const float mana = ToSingle(NumberField(fields[7]));
    const float population = ToSingle(NumberField(fields[8]));
    ToInt32(NumberField(fields[9]));  // the units figure is read, not used
    const std::int16_t spellLevel = ToInt16(NumberField(fields[10]));
    const std::int32_t turnsUsed = ToInt32(NumberField(fields[11]));

    if (rank > 0 && rank < best.Rank) {
        best.Rank = rank;
    }
    const auto raise = [](auto& current, auto value) {
        if (value > current) {
            current = value;
        }
    };
    raise(best.Power, static_cast<long long>(power));
    raise(best.Land, static_cast<long long>(land));
    raise(best.Forts, static_cast<long long>(forts));
    raise(best.Geld, geld);
    raise(best.Mana, mana);
    raise(best.Population, population);
    raise(best.SpellLevel, static_cast<long long>(spellLevel));
    raise(best.TurnsUsed, static_cast<long long>(turnsUsed));
}

}  // namespace

void WriteHistory(PageContext& context) {
    const MageStatus& mage = context.CurrentMage;
    const LocalDateTime now = context.clock.ToLocal(context.clock.Now());
    DelimitedRecord history;
    history.Date(now)
        .Time(now)
        .Whole(mage.Rank)
        .Whole(mage.Land)
        .Whole(mage.Power)
        .Whole(mage.Forts)
        .Single(mage.Geld)
        .Single(mage.Mana)
        .Single(mage.Population)
        .Whole(context.ReportedUnits)
        .Whole(mage.SpellLevel)
        .Whole(mage.TurnsUsed);
    AppendTextFile(history.Line(), kHistoryFileName, "", context.RecordsPath);

    DelimitedRecord info;
    info.Text(mage.Name).Whole(mage.Number).Empty().Empty().Text(context.ServerKey).Empty();
    SaveTextFile(info.Line(), kInfoFileName, "", context.RecordsPath);
}

HistoryBest ReadHistoryBest(std::string_view historyText) {
    HistoryBest best;
    std::size_t start = 0;
    while (start < historyText.size()) {
        std::size_t end = historyText.find('\n', start);
        if (end == std::string_view::npos) {
            end = historyText.size();
        }
        std::string_view line = historyText.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            ReadRecord(SplitDelimitedRecord(line), best);
        }
        start = end + 1;
    }
    return best;
}

std::string HistoryStatsPage(const HistoryBest& best, const std::string& newLine) {
    std::string page =
        "<BODY BGCOLOR=#000000 LINK=#AA7744 VLINK=#AA7744 ALINK=#AA7744 TEXT=#886644>"
        "<CENTER><h2>History</h2>";
    const auto line = [&](const char* label, double value) {
        page += label + FormatWhole(value) + newLine + "<BR>";
    };
    line("Highest Rank: ", static_cast<double>(best.Rank));
    line("Highest Power: ", static_cast<double>(best.Power));
    line("Highest Land: ", static_cast<double>(best.Land));
    line("Highest Forts: ", static_cast<double>(best.Forts));
    line("Highest Geld: ", best.Geld);
    line("Highest Mana: ", best.Mana);
    line("Highest Population: ", best.Population);
    line("Spell Level: ", static_cast<double>(best.SpellLevel));
    line("Turns Used: ", static_cast<double>(best.TurnsUsed));
    page += "</BODY></HTML>";
    return page;
}

void ShowHistory(PageContext& context) {
    try {
        const std::string history = ReadTextFile(context.RecordsPath + kHistoryFileName);
        const HistoryBest best = ReadHistoryBest(history);
        SaveTextFile(HistoryStatsPage(best, context.NewLine), kHistoryStatsFileName, "",
                     context.RecordsPath);
        context.browser.Navigate(context.RecordsPath + kHistoryStatsFileName);
    } catch (...) {
        // No history yet, or one that can't be read: the button does nothing.
    }
}

}  // namespace brannoc
