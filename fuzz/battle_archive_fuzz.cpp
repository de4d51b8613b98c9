// Stored reports of an attack on the mage being played, with any invader name, any sentences
// and any battle number, each viewed twice: a defence is archived once and catalogued only
// when its file exists, "Battles.csv" is valid RFC 4180 with the same number of fields on every
// row and only figures in its figure columns, and nothing is written outside the data folder.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_archive.h"
#include "battle/battle_export.h"
#include "battle/battle_report.h"
#include "files/text_file.h"
#include "fuzz_session.h"
#include "shell/contexts.h"
#include "shell/records_folders.h"
#include "text/failure.h"
#include "text/number_conversion.h"

using namespace brannoc;

namespace {

namespace fs = std::filesystem;

// Every row of Battles.csv, the header too, must have this many fields. CheckExport reads columns
// 5, 7, 8 and 9, so the count has to stay above 9.
constexpr std::size_t kCsvFields = 11;

// The invader name and the sentences go in raw, so fuzz input can break the markup. The invader is
// #211, and the defender is fixed as Dornwick (#347), the mage whose records the test opens.
std::string Report(const std::string& invader, const std::string& sentences) {
    const std::string header =
        "<tr><th>Unit</th><th>Count</th><th>Attack</th><th>Counter</th><th>Hit points</th>"
        "</tr>\n";
    const std::string row =
        "<tr><td class=battleUnit>Pikemen</td><td class=tdOne><tt>900</tt></td><td "
        "class=tdTwo>3</td><td class=tdOne>4</td><td class=tdTwo>6</td></tr>\n";
    return "<center><table><tr><td>Invader </td><td>" + invader +
           " (#211)</td></tr></table>\n<table>" + header + row +
           "</table>\n<table><tr><td>Defender </td><td>Dornwick (#347)</td></tr></table>\n"
           "<table>" +
           header + row + "</table>\n<p><span>The Armies Engage</span></p>\n" + sentences +
           "\n<p><b>Assault Note</b></p><p><b>Assault Result</b></p>\n"
           "<p>Dornwick (#347)'s 25 Pikemen are slain in it.</p>\n<img src=x.gif></center>";
}

// The rows of an RFC 4180 text (CR LF between rows, and maybe after the last), or nothing
// when it is not one.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string text) {
    // Dropping one final CR LF keeps a closing row end from adding an empty row. Text ending in
    // two CR LFs still keeps a last row with one empty field, which fails the field-count check.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    }
    // The parse starts with one empty row, and each field read is pushed onto the last row, so an
    // empty text gives one row with one empty field.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    std::size_t i = 0;
    while (true) {
        // In a quoted field, a doubled quote stands for one quote, so "a""b" reads as a"b. If the
        // text ends before the closing quote, the parse fails.
        if (i < text.size() && text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            // An unquoted field stops at a comma or CR; a bare quote or LF inside it fails the
            // parse.
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n') {
                    return std::nullopt;
                }
                field += text[i++];
            }
        }
        rows.back().push_back(field);
        field.clear();
        if (i == text.size()) {
            return rows;
        }
        // After a field, only a comma, CR LF or the end may follow. So "ab"c fails here, because c
        // follows the closing quote.
        if (text[i] == ',') {
            ++i;
        } else if (text.compare(i, 2, "\r\n") == 0) {
            i += 2;
            rows.emplace_back();
        } else {
            return std::nullopt;
        }
    }
}

// This accepts an optional minus and then digits, and with decimals also one '.' followed by
// digits. At least one character must follow the sign: "-12" passes, "12.5" passes only with
// decimals, and "", "-" and "1e3" fail.
bool IsFigure(const std::string& text, bool decimals) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    if (decimals && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
        }
    }
    return i > digits && i == text.size();
}

// The export's count must equal the number of stored reports, and the CSV must hold one header row
// plus one row per report.
void CheckExport(const std::string& recordsPath, std::size_t reports) {
    fuzz::Check(ExportBattleArchive(recordsPath) == reports, "the export lost a report");
    const auto rows = ParseCsv(ReadTextFile(recordsPath + kBattleExportFileName));
    fuzz::Check(rows.has_value(), "Battles.csv is no RFC 4180 text");
    fuzz::Check(rows->size() == reports + 1, "Battles.csv has a row too many or too few");
    for (const auto& row : *rows) {
        fuzz::Check(row.size() == kCsvFields, "a row of Battles.csv with another field count");
    }
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const auto& row = (*rows)[r];
        // Columns 5, 7 and 8 may hold only whole figures and column 9 may hold decimals; any of
        // them may be empty.
        for (const std::size_t column : {5u, 7u, 8u}) {
            fuzz::Check(row[column].empty() || IsFigure(row[column], false),
                        "no whole figure in a figure column: " + row[column]);
        }
        fuzz::Check(row[9].empty() || IsFigure(row[9], true),
                    "no figure in the percent column: " + row[9]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> pieces = fuzz::Pieces(data, size, 3);
    // The pieces are the invader name, the sentences and the battle number text; battle stays 57
    // when the third piece does not convert.
    std::int32_t battle = 57;
    try {
        battle = ToInt32(pieces[2]);
    } catch (const Failure&) {
    }
    fuzz::FuzzSession t;
    t.session.ServerKey = "guild";
    // Opens the records of Dornwick #347 on the "guild" server, which is the defender written into
    // Report.
    OpenMageRecords(t.session, "Dornwick", 347);
    const std::string records = t.session.RecordsPath;
    const std::string original = Report(pieces[0], pieces[1]);
    // The mage numbers as the analysis reads them: a name may hold markers of its own.
    BattleSides sides;
    // The sides are read from a copy of the page because ReadBattleSide takes the page by
    // reference. A Failure leaves the sides as far as they were read.
    try {
        std::string page = original;
        ReadBattleSide(BattleContextOf(t.session), page, sides, kInvader);
        ReadBattleSide(BattleContextOf(t.session), page, sides, kDefender);
    } catch (const Failure&) {
    }
    bool analysed = false;
    // Each of the two views analyses a fresh copy, so the second view tests that the same battle
    // is not archived twice. analysed becomes true if either view gets through.
    for (int view = 0; view < 2; ++view) {
        std::string page = original;
        try {
            AnalyzeBattleReport(BattleContextOf(t.session), page, battle);
            analysed = true;
        } catch (const Failure&) {
        } catch (...) {
            fuzz::Check(false, "an exception other than a Failure left the analysis");
        }
    }
    const bool mine = sides[kInvader].Mage.Number == 347;
    // It counts as a defence only when #347 is the defender and not the invader as well.
    const bool aDefence = analysed && !mine && sides[kDefender].Mage.Number == 347;
    const auto defence = std::distance(fs::directory_iterator(records + "Defense"), {});
    const bool catalogued = BattleCatalogContains(records, battle, t.session.records);
    fuzz::Check(defence == (aDefence ? 1 : 0), "a defence not archived exactly once");
    fuzz::Check(catalogued == (defence == 1), "a catalog entry without its archive file");
    // A catalog with more than one line end holds more than one entry.
    if (fs::exists(records + kBattleCatalogName)) {
        const std::string catalog = ReadTextFile(records + kBattleCatalogName);
        fuzz::Check(std::count(catalog.begin(), catalog.end(), '\n') <= 1,
                    "a defence catalogued twice");
    }
    const auto offense = std::distance(fs::directory_iterator(records + "Offense"), {});
    // The export must cover both the defence files and the offence files.
    CheckExport(records, static_cast<std::size_t>(defence + offense));
    fuzz::CheckNothingOutsideTheDataFolder();
    return 0;
}
