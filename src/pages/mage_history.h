#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace brannoc {

struct HistoryRecordContext;
struct HistoryStatsContext;

inline constexpr const char* kHistoryFileName = "History.txt";
inline constexpr const char* kInfoFileName = "Info.txt";
inline constexpr const char* kHistoryStatsFileName = "HistoryStats.html";

// Leaving a mage: appends one record of CurrentMage's figures to "History.txt" in RecordsPath
// (the file only ever grows) and replaces "Info.txt" with the mage's name, number and server.
// With the session's keeper, what can't be written is kept; without one a failure passes to the
// caller.
void WriteHistory(HistoryRecordContext& context);

// The best figures of a "History.txt" text: the lowest ranking above 0 (99999 when none) and
// the largest of each other figure. Fails on a record that is not in the history format.
struct HistoryBest {
    long long Rank = 99999;
    long long Power = 0;
    long long Land = 0;
    long long Forts = 0;
    float Geld = 0;
    float Mana = 0;
    float Population = 0;
    long long SpellLevel = 0;
    long long TurnsUsed = 0;
};
HistoryBest ReadHistoryBest(std::string_view historyText);

// One of the best figures as the pages show it: its label and its value.
struct LabelledFigure {
    const char* Label;
    double Value;
};
// Every best figure, labelled, in the order both pages show them.
std::array<LabelledFigure, 9> LabelledBestFigures(const HistoryBest& best);

// One record of "History.txt": its date and time and the mage's figures.
struct HistoryRecord {
    LocalDateTime Moment;
    std::int16_t Rank = 0;
    std::int32_t Land = 0;
    std::int32_t Power = 0;
    std::int16_t Forts = 0;
    float Geld = 0;
    float Mana = 0;
    float Population = 0;
    std::int16_t SpellLevel = 0;
    std::int32_t TurnsUsed = 0;
};

// The records of a "History.txt" text in file order; blank lines are skipped. Fails on a
// record that is not in the history format.
std::vector<HistoryRecord> ReadHistoryRecords(std::string_view historyText);
HistoryBest BestOfHistory(const std::vector<HistoryRecord>& records);

// The page of best figures, as "HistoryStats.html" holds it (without the final line end).
std::string HistoryStatsPage(const HistoryBest& best, const std::string& newLine);

// What the history commands say of a mage whose "History.txt" does not exist yet: that, and
// when it will be written.
std::string NoHistoryYetText(const std::string& name);

// The History button: writes "HistoryStats.html" with the best figures of the current mage's
// "History.txt" next to it and shows it in the browser. When there is no history yet, or one
// that can't be read or shown, the status line says so and nothing is written or shown.
void ShowHistory(HistoryStatsContext& context);

}  // namespace brannoc
