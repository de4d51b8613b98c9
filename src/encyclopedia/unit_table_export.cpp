#include "encyclopedia/unit_table_export.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "files/text_file.h"
#include "text/html_entities.h"
#include "text/html_text.h"

namespace brannoc {

namespace {

// A unit file's text as the page shows it: what the encyclopedia page wrote as an entity
// stays one, and anything else that HTML would read as markup (a hand-edited "<script>") is
// written as text.
std::string AsHtml(const std::string& text) {
    return EscapeHtml(DecodeEntities(text));
}

void AddCell(std::string& html, const std::string& content) {
    html += "<td>";
    html += content;
    html += "</td>";
}

}  // namespace

std::string UnitQuotient(std::int32_t figure, float divisor) {
    if (divisor == 0) {
        return {};
    }
    return GeneralNumber(static_cast<double>(figure) / static_cast<double>(divisor));
}

std::string GeneralNumber(double value) {
    if (value == 0) {
        return "0";  // also for -0
    }
    if (!std::isfinite(value)) {
        return {};
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
    }
    return text;
}

std::string UnitTableHtml(const std::vector<UnitRecord>& units) {
    std::string html = "<html><body><table border=1>";
    for (std::size_t index = 0; index < units.size(); ++index) {
        const UnitRecord& unit = units[index];
        html += "<tr>";
        AddCell(html, std::to_string(index));
        AddCell(html, AsHtml(unit.Name));
        AddCell(html, UnitQuotient(unit.PowerRank, unit.UpkeepCosts.Mana) + " P/M");
        AddCell(html, UnitQuotient(unit.PowerRank, unit.UpkeepCosts.Gold) + " P/G");
        AddCell(html, AsHtml(unit.AttackType));
        AddCell(html, std::to_string(unit.PowerRank));
        html += "</tr>";
    }
    html += "</body></html>";
    return html;
}

void ExportUnitTable(const std::vector<UnitRecord>& units, const std::string& folder) {
    try {
        SaveTextFile(UnitTableHtml(units), UnitTableFileName, folder, folder);
    } catch (...) {
        // The export tells nobody about a file it could not write.
    }
}

}  // namespace brannoc
