/*
 * Writes and reads a mage's history. WriteHistory appends one twelve-field record to "History.txt"
 * and replaces "Info.txt", and ReadHistoryRecords parses those records back in the same field
 * order. BestOfHistory folds the records into the best of each figure, which LabelledBestFigures
 * labels and HistoryStatsPage lays out as HTML. ShowHistory chains reading, saving
 * "HistoryStats.html" and navigating to it, and stops with a status message at the first failure.
 */
#include "pages/mage_history.h"

#include <vector>

#include "files/delimited_record.h"
#include "files/record_keeper.h"
#include "files/text_file.h"
#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"

namespace brannoc {

namespace {

// Date, time, rank, land, power, forts, geld, mana, population, units, spell level and turns used,
// in the order WriteHistory writes them.
constexpr std::size_t kHistoryFields = 12;

// A number field of the history; an empty field reads as 0, as the classic reader took it.
double NumberField(const std::string& field) {
    return field.empty() ? 0 : ParseNumber(field);
}

HistoryRecord ReadRecord(const std::vector<std::string>& fields) {
    // Any other count fails the whole read, not just this record.
    if (fields.size() != kHistoryFields) {
        throw Failure(FailureCode::Malformed,
                      "a history record has " + std::to_string(fields.size()) + " fields, not 12");
    }
    HistoryRecord record;
    const LocalDateTime date = ParseDateField(fields[0]);
    const LocalDateTime time = ParseTimeField(fields[1]);
    // The date field supplies the day, and the time field only its hour, minute and second.
    record.Moment = date;
    record.Moment.hour = time.hour;
    record.Moment.minute = time.minute;
    record.Moment.second = time.second;
    record.Rank = ToInt16(NumberField(fields[2]));
    record.Land = ToInt32(NumberField(fields[3]));
    record.Power = ToInt32(NumberField(fields[4]));
    record.Forts = ToInt16(NumberField(fields[5]));
    record.Geld = ToSingle(NumberField(fields[6]));
    record.Mana = ToSingle(NumberField(fields[7]));
    record.Population = ToSingle(NumberField(fields[8]));
    ToInt32(NumberField(fields[9]));  // the units figure is read, not used
    record.SpellLevel = ToInt16(NumberField(fields[10]));
    record.TurnsUsed = ToInt32(NumberField(fields[11]));
    return record;
}

void KeepBest(const HistoryRecord& record, HistoryBest& best) {
    // A rank of 0 means no ranking and is passed over; a lower rank is better, so the start value
    // 99999 gives way to the first real one.
    if (record.Rank > 0 && record.Rank < best.Rank) {
        best.Rank = record.Rank;
    }
    // One generic lambda serves the long long and float fields alike; the casts widen each whole
    // figure to long long first.
    const auto raise = [](auto& current, auto value) {
        if (value > current) {
            current = value;
        }
    };
    raise(best.Power, static_cast<long long>(record.Power));
    raise(best.Land, static_cast<long long>(record.Land));
    raise(best.Forts, static_cast<long long>(record.Forts));
    raise(best.Geld, record.Geld);
    raise(best.Mana, record.Mana);
    raise(best.Population, record.Population);
    raise(best.SpellLevel, static_cast<long long>(record.SpellLevel));
    raise(best.TurnsUsed, static_cast<long long>(record.TurnsUsed));
}

// "The history of Dornwick", or "The history" before any mage is known.
std::string HistoryOf(const std::string& name) {
    return name.empty() ? "The history" : "The history of " + name;
}

// Why the History button shows nothing: no history yet, or one that can't be read.
std::string UnreadableHistoryText(const std::string& name, const Failure& failure) {
    // Only a missing file counts as no history yet; any other failure is shown with its
    // description.
    if (failure.code() != FailureCode::FileNotFound) {
        return HistoryOf(name) + " can't be read: " + failure.description();
    }
    return NoHistoryYetText(name);
}

}  // namespace

std::string NoHistoryYetText(const std::string& name) {
    if (name.empty()) {
        return "No history to show: no mage is known yet.";
    }
    return name +
           " has no history yet: its first record is written when you leave the mage "
           "(another server, or closing Brannoc).";
}

void WriteHistory(HistoryRecordContext& context) {
    const MageStatus& mage = context.CurrentMage;
    const LocalDateTime now = context.clock.ToLocal(context.clock.Now());
    // Twelve fields in the order ReadRecord expects; ReportedUnits fills the units field, which
    // the reader skips.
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
    // Through the keeper, a folder that can't be written now gets both later, in this order.
    WriteRecord(context.records, {JoinFilePath(kHistoryFileName, "", context.RecordsPath),
                                  history.Line(), Record::Mode::Append});

    DelimitedRecord info;
    // Six fields: name, number, two blanks, the server key and a blank; Save replaces the file
    // rather than adding to it.
    info.Text(mage.Name).Whole(mage.Number).Empty().Empty().Text(context.ServerKey).Empty();
    WriteRecord(context.records, {JoinFilePath(kInfoFileName, "", context.RecordsPath), info.Line(),
                                  Record::Mode::Save});
}

std::vector<HistoryRecord> ReadHistoryRecords(std::string_view historyText) {
    std::vector<HistoryRecord> records;
    std::size_t start = 0;
    // Lines end at "\n", with an optional "\r" before it, so both line ends read alike, and a last
    // line without a line end is still read. Example: three lines, the middle one blank, yield two
    // records.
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
            // A malformed line throws out of the loop, so no records are returned at all.
            records.push_back(ReadRecord(SplitDelimitedRecord(line)));
        }
        start = end + 1;
    }
    return records;
}

// An empty history gives the defaults: Rank 99999 and every other figure 0.
HistoryBest BestOfHistory(const std::vector<HistoryRecord>& records) {
    HistoryBest best;
    for (const HistoryRecord& record : records) {
        KeepBest(record, best);
    }
    return best;
}

HistoryBest ReadHistoryBest(std::string_view historyText) {
    return BestOfHistory(ReadHistoryRecords(historyText));
}

std::array<LabelledFigure, 9> LabelledBestFigures(const HistoryBest& best) {
    return {{
        {"Highest Rank", static_cast<double>(best.Rank)},
        {"Highest Power", static_cast<double>(best.Power)},
        {"Highest Land", static_cast<double>(best.Land)},
        {"Highest Forts", static_cast<double>(best.Forts)},
        {"Highest Geld", best.Geld},
        {"Highest Mana", best.Mana},
        {"Highest Population", best.Population},
        {"Spell Level", static_cast<double>(best.SpellLevel)},
        {"Turns Used", static_cast<double>(best.TurnsUsed)},
    }};
}

std::string HistoryStatsPage(const HistoryBest& best, const std::string& newLine) {
    std::string page =
        "<BODY BGCOLOR=#000000 LINK=#AA7744 VLINK=#AA7744 ALINK=#AA7744 TEXT=#886644>"
        "<CENTER><h2>History</h2>";
    // newLine goes before each <BR>, so the saved file holds one figure per line.
    for (const auto& [label, value] : LabelledBestFigures(best)) {
        page += std::string(label) + ": " + FormatWhole(value) + newLine + "<BR>";
    }
    page += "</BODY></HTML>";
    return page;
}

void ShowHistory(HistoryStatsContext& context) {
    const std::string& name = context.CurrentMage.Name;
    HistoryBest best;
    // Reading and saving are tried apart so each failure gets its own status text; FileNotFound
    // becomes the no-history-yet text.
    try {
        best = ReadHistoryBest(ReadTextFile(context.RecordsPath + kHistoryFileName));
    } catch (const Failure& failure) {
        context.window.SetStatus(UnreadableHistoryText(name, failure));
        return;
    }
    try {
        SaveTextFile(HistoryStatsPage(best, context.NewLine), kHistoryStatsFileName, "",
                     context.RecordsPath);
    } catch (const Failure& failure) {
        context.window.SetStatus(HistoryOf(name) + " can't be shown: " + failure.description());
        return;
    }
    // The browser is sent to the page only once it has been saved.
    context.browser.Navigate(context.RecordsPath + kHistoryStatsFileName);
}

}  // namespace brannoc
