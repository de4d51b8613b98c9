#include "encyclopedia/encyclopedia_tables.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "encyclopedia/encyclopedia_file_reader.h"
#include "text/failure.h"

namespace brannoc {

namespace {

constexpr std::array<std::string_view, 8> kSpellLabels = {
    "Description", "Magic Specialty", "Rank",          "Type",
    "Cast M.p.",   "Cast turn",       "Research Cost", "Upkeep"};
constexpr std::array<std::string_view, 4> kBuildingLabels = {"Description", "Max Population",
                                                             "Build Cost", "Upkeep Cost"};

constexpr const char* kMissingSpellFileText =
    "When you are fully logged in please Update Spells Files from the Encyclopedia.\r\n"
    "It will take a moment, but you only need to do it once.";
constexpr const char* kMissingBuildingFileText =
    "The building file was not written. When you are fully logged in please run Get Buildings "
    "again.";

// The missing file, told apart from other failures of a load by its own box.
struct MissingTableFile : Failure {
    explicit MissingTableFile(const std::string& name)
        : Failure(FailureCode::FileNotFound, name + " Not Found"), fileName(name) {}
    std::string fileName;
};

// The state of a table load, which runs on from one file to the next.
template <typename Row, std::size_t LabelCount>
class TableReader {
  public:
    TableReader(const TableLoadContext<Row>& load,
                const std::array<std::string_view, LabelCount>& labels, bool skipRepeats)
        : load_(load), labels_(labels), skipRepeats_(skipRepeats) {}

    void ReadFile(const std::string& fileName) {
        EncyclopediaFileReader reader = [&] {
            try {
                return EncyclopediaFileReader::Open(load_.ProgramFolder + fileName);
            } catch (const Failure& failure) {
                if (failure.code() == FailureCode::FileNotFound) {
                    throw MissingTableFile(fileName);
                }
                throw;
            }
        }();
        reader.ReadItem();  // the empty first line
        while (!reader.AtEnd()) {
            Take(reader.ReadItem());
            load_.events.ProcessPendingEvents();
        }
    }

  private:
    void Take(const std::string& item) {
        if (!inRecord_) {
            // Rows are counted as far as memory goes.
            load_.rows.emplace_back();
            current_ = load_.rows.size() - 1;
            inRecord_ = true;
        }
        for (std::size_t label = 0; label < labels_.size(); ++label) {
            if (item == labels_[label]) {
                cell_ = label + 1;
                return;
            }
        }
        if (item == "END") {
            inRecord_ = false;
            cell_ = 0;
            return;
        }
        // A handler run from the event pump may have started the table again meanwhile.
        if (load_.rows.size() <= current_) {
            load_.rows.resize(current_ + 1);
        }
        std::string& cell = load_.rows[current_][cell_];
        if (skipRepeats_ && cell == item) {
            return;
        }
        AppendTrimmed(cell, item);
    }

    // cell becomes cell + "   " + item without blanks at either end. Built in place: a file
    // whose items all fall into one cell would otherwise be copied again for every item.
    static void AppendTrimmed(std::string& cell, std::string_view item) {
        if (cell.empty()) {
            const std::size_t first = item.find_first_not_of(' ');
            if (first != std::string_view::npos) {
                cell.assign(item.substr(first, item.find_last_not_of(' ') - first + 1));
            }
            return;
        }
        // A cell is kept trimmed, so only the new end can hold blanks.
        cell.append("   ").append(item);
        cell.erase(cell.find_last_not_of(' ') + 1);
    }

    const TableLoadContext<Row>& load_;
    const std::array<std::string_view, LabelCount>& labels_;
    bool skipRepeats_;
    bool inRecord_ = false;
    std::size_t current_ = 0;
    std::size_t cell_ = 0;
};

// The number alone says nothing of which file or what to do: the text says both.
void ShowFailure(Dialogs& dialogs, const std::string& path, const char* command) {
    const FailureInfo failure = DescribeCurrentException();
    dialogs.MessageBox(failure.description + "\r\n\r\nThe file " + path +
                           " could not be read. Download it again with \"" + command + "\".",
                       std::to_string(failure.number), MessageButtons::Ok,
                       MessageIcon::Exclamation);
}

void ShowMissing(Dialogs& dialogs, const std::string& fileName, const char* text) {
    dialogs.MessageBox(text, fileName + " Not Found", MessageButtons::Ok, MessageIcon::Exclamation);
}

}  // namespace

void LoadSpells(const TableLoadContext<SpellRow>& load) {
    load.rows.clear();
    TableReader<SpellRow, kSpellLabels.size()> reader(load, kSpellLabels, false);
    const char* reading = SpellFileNames[0];
    try {
        for (const char* fileName : SpellFileNames) {
            reading = fileName;
            reader.ReadFile(fileName);
        }
    } catch (const MissingTableFile& missing) {
        ShowMissing(load.dialogs, missing.fileName, kMissingSpellFileText);
    } catch (...) {
        ShowFailure(load.dialogs, load.ProgramFolder + reading, "Get Spells");
    }
}

void LoadBuildings(const TableLoadContext<BuildingRow>& load) {
    load.rows.clear();
    TableReader<BuildingRow, kBuildingLabels.size()> reader(load, kBuildingLabels, true);
    try {
        reader.ReadFile(BuildingFileName);
    } catch (const MissingTableFile& missing) {
        ShowMissing(load.dialogs, missing.fileName, kMissingBuildingFileText);
    } catch (...) {
        ShowFailure(load.dialogs, load.ProgramFolder + BuildingFileName, "Get Buildings");
    }
}

}  // namespace brannoc
