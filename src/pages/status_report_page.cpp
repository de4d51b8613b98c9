#include "pages/status_report_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "encyclopedia/text_extraction.h"
#include "pages/power_breakdown.h"
#include "shell/session_state.h"
#include "support/failure.h"
#include "support/number_conversion.h"
#include "support/text_edit.h"
#include "support/text_search.h"

namespace brannoc {

namespace {

// Figures of the building table, by item index.
constexpr std::size_t kGeldBuildingsItem = 7;
constexpr std::size_t kBarriersItem = 19;

[[noreturn]] void Missing(const std::string& what) {
    throw Failure(FailureCode::InvalidArgument, "'" + what + "' not found in the status report");
}

Pos Require(Pos found, const std::string& what) {
    if (found == 0) {
        Missing(what);
    }
    return found;
}

// The figure after label, without line breaks and surrounding blanks.
std::string Figure(const std::string& page, const char* label, const char* terminator) {
    return StripBreaks(VisibleTextBetween(page, label, terminator));
}

void ReadFigures(SessionState& session, const std::string& page) {
    MageStatus& mage = session.CurrentMage;
    mage.Rank = ToInt16(Figure(page, "Rank", "P"));
    mage.Power = ToInt32(Figure(page, "Power", "L"));
    mage.Mana = ToSingle(Figure(page, "Magic Power", "/"));
    mage.Land = ToInt32(Figure(page, "Land", "F"));
    mage.Forts = ToInt16(Figure(page, "Fortress", "G"));
    mage.Geld = ToSingle(Figure(page, "Geld", "I"));
    mage.Items = ToInt32(Figure(page, "Item", "U"));
    session.ReportedUnits = ToInt32(Figure(page, "Units", "T"));
    mage.TurnsLeft = ToInt16(Figure(page, "Turns left", "S"));
    mage.SpellLevel = ToInt16(Figure(page, "Spell Level", "Population"));
    mage.Population = ToSingle(Figure(page, "Population", "/"));
}

void ReadBuildingTable(SessionState& session, const std::string& page) {
    const std::vector<std::string> buildings =
        ExtractTextItems(page, "Building Info.", "Spells Affecting");
    if (buildings.size() <= kBarriersItem) {
        throw Failure(FailureCode::SubscriptOutOfRange,
                      "Subscript out of range: the building table has " +
                          std::to_string(buildings.size()) + " items, not 20");
    }
    session.CurrentMage.Barriers = ToInt16(buildings[kBarriersItem]);
    session.CurrentMage.GeldBuildings = ToInt16(buildings[kGeldBuildingsItem]);
}

// Every unit linked to the encyclopedia between "Units Info." and "Hero Info.", with the
// count from the third cell after its name.
void ReadArmy(SessionState& session, const std::string& page) {
    const Pos units = Require(FindAnyCase(page, "Units Info."), "Units Info.");
    const Pos heroes = FindAnyCase(page, "Hero Info.", units);
    Pos link = FindAnyCase(page, "encyclopedia", units);
    std::vector<ArmyEntry>& army = session.CurrentMage.Army;
    std::size_t index = 0;
    while (link > 0 && link <= heroes) {
        const Pos nameStart = Require(Find(page, ">", link), "unit name") + 1;
        const Pos nameEnd = Require(Find(page, "<", nameStart), "end of unit name");
        army.resize(index + 1);
        army[index].UnitName = Between(page, nameStart, nameEnd);

        // A missing cell would send the next search back to the start of the page and read
        // the same unit for ever; it ends the reading instead.
        const std::string cell = "count cell of " + army[index].UnitName;
        const Pos first = Require(FindAnyCase(page, "<td", nameStart), cell);
        const Pos second = Require(FindAnyCase(page, "<td", first + 3), cell);
        const Pos third = Require(FindAnyCase(page, "<td", second + 3), cell);
        const Pos countStart = Require(Find(page, ">", third + 3), cell) + 1;
        const Pos countEnd = Require(Find(page, "<", countStart), cell);
        army[index].Count = ToInt32(Between(page, countStart, countEnd));

        link = FindAnyCase(page, "encyclopedia", countStart);
        ++index;
    }
    ArmyPowerTotal(session);
}

double ExpectedGeldIncome(const MageStatus& mage) {
    // The sum and product under the root are 16-bit figures.
    const std::int16_t scaled = CheckedInt16(10LL * CheckedInt16(mage.GeldBuildings + 10LL));
    const double underRoot = Divide(scaled, mage.Land);
    if (underRoot < 0) {
        ThrowInvalidArgument("square root of " + ShortestDecimal(underRoot));
    }
    return static_cast<double>(mage.Population) * std::sqrt(underRoot) + 1000;
}

void InsertBreakdown(SessionState& session, std::string& page) {
    const Pos general = Require(Find(page, "General Info."), "General Info.");
    const Pos firstBracket = Require(Find(page, ">", general), "General Info. >");
    const Pos secondBracket = Require(Find(page, ">", firstBracket + 1), "General Info. >>");
    const double income = ExpectedGeldIncome(session.CurrentMage);
    const std::string insertion = "<br /><br />" + PowerBreakdown(session, true) +
                                  "<br /><br />Expected Geld Income: " + FormatWhole(income);
    page = InsertText(page, insertion, secondBracket + 1);
}

}  // namespace

std::string VisibleTextBetween(std::string_view text, std::string_view label,
                               std::string_view terminator) {
    const Pos start = FindAnyCase(text, label);
    if (start == 0) {
        return "Error";
    }
    std::string result;
    bool inTag = false;
    bool collecting = false;
    bool resumeAfterTag = false;
    for (std::size_t i = static_cast<std::size_t>(start - 1); i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>') {
            inTag = false;
            if (resumeAfterTag) {
                collecting = true;
                resumeAfterTag = false;
            }
        } else if (c == '<') {
            inTag = true;
            if (collecting) {
                collecting = false;
                resumeAfterTag = true;
            }
        } else if (inTag) {
            continue;
        } else if (collecting) {
            if (text.substr(i).starts_with(terminator)) {
                break;
            }
            result.push_back(c);
        } else if (text.substr(i).starts_with(label)) {
            i = i + label.size() - 1;  // to the label's last character (wraps back for "")
            collecting = true;
        }
    }
    return result;
}

void GetReport(SessionState& session, std::string& pageText) {
    try {
        ReadFigures(session, pageText);
        ReadBuildingTable(session, pageText);
        ReadArmy(session, pageText);
        InsertBreakdown(session, pageText);
    } catch (...) {
        const FailureInfo failure = DescribeCurrentException();
        session.platform.dialogs.MessageBox(
            std::to_string(failure.number) + " - " + failure.description, "Error?!  Tell me!",
            MessageButtons::Ok, MessageIcon::Critical);
    }
}

}  // namespace brannoc
