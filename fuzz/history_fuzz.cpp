// A "History.txt" of any content, as hand edits and older versions leave it: the reader
// refuses only with a Failure, and the best-figures page and the chart it leads to are always
// made. Figures of any value are written and read back the same, with the chart drawn over
// them.
#include <cmath>
#include <filesystem>
#include <string>

#include "files/delimited_record.h"
#include "files/text_file.h"
#include "fuzz_session.h"
#include "pages/history_chart.h"
#include "pages/mage_history.h"
#include "shell/contexts.h"
#include "shell/records_folders.h"
#include "text/failure.h"
#include "text/number_conversion.h"

using namespace brannoc;

namespace {

// Converts one piece with the given reader. A Failure gives a value-initialized result of the
// reader's type, which is 0 for these figures, so an unreadable piece still leaves the mage a
// figure to write.
template <typename Convert>
auto FigureOr0(const std::string& text, Convert convert) -> decltype(convert(text)) {
    try {
        return convert(text);
    } catch (const Failure&) {
        return {};
    }
}

// A float written with seven significant digits comes back within half a unit of the last.
bool CloseEnough(float read, float written) {
    // The tolerance scales with the written value: for 1234567 the read value may differ by up to
    // about 1.23, while a written 0 must read back as exactly 0.
    return std::fabs(static_cast<double>(read) - static_cast<double>(written)) <=
           std::fabs(static_cast<double>(written)) * 1e-6;
}

// Each reader runs in its own try, so a Failure from one still lets the next see the text; any
// other exception is not caught and ends the run.
void ReadRawText(const std::string& text) {
    try {
        SplitDelimitedRecord(text);
    } catch (const Failure&) {
    }
    try {
        const HistoryBest best = ReadHistoryBest(text);
        fuzz::Check(!HistoryStatsPage(best, "\r\n").empty(), "an empty best-figures page");
    } catch (const Failure&) {
    }
    try {
        const auto records = ReadHistoryRecords(text);
        fuzz::Check(!HistoryChartPage("Tom &amp; <Jo>", records).empty(), "an empty chart");
    } catch (const Failure&) {
    }
}

// Expects nine pieces, one per figure in the order set below, on a fresh session whose records are
// opened for server "guild".
void WriteAndReadBack(const std::vector<std::string>& figures) {
    fuzz::FuzzSession t;
    t.session.ServerKey = "guild";
    OpenMageRecords(t.session, "Dornwick", 347);
    MageStatus& mage = t.session.CurrentMage;
    const auto int16 = [](const std::string& s) { return ToInt16(s); };
    const auto int32 = [](const std::string& s) { return ToInt32(s); };
    const auto single = [](const std::string& s) { return ToSingle(s); };
    mage.Rank = FigureOr0(figures[0], int16);
    mage.Land = FigureOr0(figures[1], int32);
    mage.Power = FigureOr0(figures[2], int32);
    mage.Forts = FigureOr0(figures[3], int16);
    mage.Geld = FigureOr0(figures[4], single);
    mage.Mana = FigureOr0(figures[5], single);
    mage.Population = FigureOr0(figures[6], single);
    mage.SpellLevel = FigureOr0(figures[7], int16);
    mage.TurnsUsed = FigureOr0(figures[8], int32);
    HistoryRecordContext context = HistoryRecordContextOf(t.session);
    // The same figures are written twice, so the file must hold exactly two records and the reader
    // must tell them apart.
    WriteHistory(context);
    WriteHistory(context);

    const std::string text = ReadTextFile(t.session.RecordsPath + kHistoryFileName);
    const std::vector<HistoryRecord> records = ReadHistoryRecords(text);
    fuzz::Check(records.size() == 2, "two records written, not two read");
    for (const HistoryRecord& r : records) {
        fuzz::Check(r.Rank == mage.Rank && r.Land == mage.Land && r.Power == mage.Power &&
                        r.Forts == mage.Forts && r.SpellLevel == mage.SpellLevel &&
                        r.TurnsUsed == mage.TurnsUsed,
                    "a whole figure that does not read back: " + text);
        fuzz::Check(CloseEnough(r.Geld, mage.Geld) && CloseEnough(r.Mana, mage.Mana) &&
                        CloseEnough(r.Population, mage.Population),
                    "a 32-bit figure that does not read back: " + text);
    }
    const HistoryBest best = ReadHistoryBest(text);
    // A negative written power is allowed to give a best of 0 instead of itself.
    fuzz::Check(best.Power == mage.Power || (mage.Power < 0 && best.Power == 0),
                "the best power is not the one written");
    fuzz::Check(!HistoryChartPage(mage.Name, records).empty(), "an empty chart");
    fuzz::CheckNothingOutsideTheDataFolder();
}

}  // namespace

// Each input is used twice: whole as a file's raw text, then split at NUL bytes into the nine
// figure texts, with the missing ones empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadRawText(std::string(reinterpret_cast<const char*>(data), size));
    WriteAndReadBack(fuzz::Pieces(data, size, 9));
    return 0;
}
