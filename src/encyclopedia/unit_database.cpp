#include "encyclopedia/unit_database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encyclopedia/encyclopedia_file_reader.h"
#include "text/failure.h"
#include "text/number_conversion.h"

namespace brannoc {

using namespace std::string_view_literals;

namespace {

// The record index is a 16-bit counter: indexes 0 to 32,767.
constexpr int kMaxUnitIndex = 32767;

constexpr const char* kMissingFileText =
    "When you are fully logged in please Update Unit Files from the Encyclopedia.\r\n"
    "It will take a moment, but you only need to do it once.";

constexpr const char* kDownloadQuestion = "Download the encyclopedia now?";

// The missing file, told apart from other failures of a load by its own box.
struct MissingUnitFile : Failure {
    explicit MissingUnitFile(const std::string& name)
        : Failure(FailureCode::FileNotFound, name + " Not Found"), fileName(name) {}
    std::string fileName;
};

// The record at index, created when something has shrunk the array meanwhile (a second load
// started from a handler of the event pump). Never kept across the pump.
UnitRecord& RecordAt(std::vector<UnitRecord>& units, int index) {
    const auto at = static_cast<std::size_t>(index);
    if (units.size() <= at) {
        units.resize(at + 1);
    }
    return units[at];
}

// Stores value under label into the record at index. Returns false for "END", which ends the
// record. Labels are compared exactly; any other item stores nothing.
bool StoreLabelValue(std::vector<UnitRecord>& units, int index, std::string_view label,
                     std::string_view value) {
    if (label == "END"sv) {
        return false;
    }
    if (label.empty() || (label.back() != ':')) {
        return true;  // every label ends in a colon: most items are rejected here
    }
    UnitRecord& unit = RecordAt(units, index);
    if (label == "Magic Speciality:"sv) {
        unit.MagicSpeciality.assign(value);
    } else if (label == "Race:"sv) {
        unit.Race.assign(value);
    } else if (label == "Power Rank:"sv) {
        unit.PowerRank = ToInt32(value);
    } else if (label == "Attack Power:"sv) {
        unit.AttackPower = ToInt32(value);
    } else if (label == "Extra Attack Power:"sv) {
        unit.ExtraAttackPower = ToInt32(value);
    } else if (label == "Attack Type:"sv) {
        unit.AttackType.assign(value);
    } else if (label == "Extra Attack Type:"sv) {
        unit.ExtraAttackType.assign(value);
    } else if (label == "Attack Initiative:"sv) {
        unit.AttackInitiative = ToInt16(value);
    } else if (label == "Extra Attack Initiative:"sv) {
        unit.ExtraAttackInitiative = ToInt16(value);
    } else if (label == "Counter Attack:"sv) {
        unit.CounterAttack = ToInt32(value);
    } else if (label == "Hitpoints:"sv) {
        unit.Hitpoints = ToInt32(value);
    } else if (label == "Recruit Costs:"sv) {
        unit.RecruitCosts = ParseUnitCosts(value);
    } else if (label == "Upkeep Costs:"sv) {
        unit.UpkeepCosts = ParseUnitCosts(value);
    } else if (label == "Abilities:"sv) {
        unit.Abilities = ParseUnitAbilities(value);
    }
    // "Attribute:", "Spell Resistance:", "Attack Resistance:" and the rest are not kept.
    return true;
}

// Reads one unit file into the database, going on from the record counter.
void ReadUnitFile(const UnitLoadContext& load, const std::string& fileName, int& counter) {
    EncyclopediaFileReader reader = [&] {
        try {
            return EncyclopediaFileReader::Open(load.ProgramFolder + fileName);
        } catch (const Failure& failure) {
            if (failure.code() == FailureCode::FileNotFound) {
                throw MissingUnitFile(fileName);
            }
            throw;
        }
    }();

    // Items are views into the reader's text: only the stored values are copied.
    reader.ReadItemView();  // the empty first line
    std::string_view item = reader.ReadItemView();
    bool inRecord = false;
    while (!reader.AtEnd()) {
        if (!inRecord) {
            // The item is a unit's name, the one after it its subtitle.
            if (counter >= kMaxUnitIndex) {
                throw Failure(FailureCode::TooManyRecords,
                              "Too many units: more than 32,768 records in the unit files");
            }
            ++counter;
            // The first record reuses the empty record 0; the array never holds more than
            // the records read so far.
            const auto index = static_cast<std::size_t>(counter);
            const bool reused = load.Units.size() > index;
            load.Units.resize(index + 1);
            if (reused) {
                load.Units.back() = UnitRecord{};  // a record stood there: it starts afresh
            }
            load.Units.back().Name.assign(item);
            item = reader.ReadItemView();
            RecordAt(load.Units, counter).Subtitle.assign(item);
            inRecord = true;
        }
        // Two consecutive items, taken as label and value; the window moves by one item.
        const std::string_view label = item;
        item = reader.ReadItemView();
        if (item == "-"sv) {
            item = "0"sv;
        }
        inRecord = StoreLabelValue(load.Units, counter, label, item);
        load.events.ProcessPendingEvents();
    }
}

}  // namespace

bool LoadUnits(const UnitLoadContext& load) {
    load.Units.assign(1, UnitRecord{});
    int counter = -1;
    const MessageButtons buttons = load.offerDownload ? MessageButtons::YesNo : MessageButtons::Ok;
    std::string text;
    std::string title;
    const char* reading = nullptr;
    // Told at the end only: pages handled while the files are read keep the state they had.
    const auto tellState = [&load](bool missing) {
        if (load.state != nullptr) {
            load.state->filesMissing = missing;
        }
    };
    try {
        for (const char* fileName : UnitFileNames) {
            reading = fileName;
            ReadUnitFile(load, fileName, counter);
        }
        tellState(false);
        return false;
    } catch (const MissingUnitFile& missing) {
        tellState(true);
        if (!load.tellMissing) {
            return false;
        }
        text = kMissingFileText;
        title = missing.fileName + " Not Found";
    } catch (...) {
        tellState(false);  // some units were read: the rest are named as unknown
        const FailureInfo failure = DescribeCurrentException();
        // The number alone says nothing of which file or what to do.
        text = failure.description + "\r\n\r\nThe unit file " + load.ProgramFolder + reading +
               " could not be read. Download the unit files again with \"Get Units\".";
        title = std::to_string(failure.number);
    }
    if (load.offerDownload) {
        text += "\r\n\r\n";
        text += kDownloadQuestion;
    }
    return load.dialogs.MessageBox(text, title, buttons, MessageIcon::Exclamation) ==
           MessageResult::Yes;
}

}  // namespace brannoc
