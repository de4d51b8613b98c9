/*
 * Reads the item and hero files of one download section. It lists the matching files in a folder,
 * then splits each file into records: a title opens a record and an "END" closes it. Each record's
 * group is named after its file.
 */
#include "encyclopedia/entry_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "encyclopedia/encyclopedia_file_reader.h"
#include "files/path_text.h"

namespace brannoc {

std::vector<std::string> SectionFileNames(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code error;
    // An error opening or stepping through the folder ends the walk without throwing, keeping the
    // names found so far.
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = PathText(entry->path().filename());
        // A walk in progress keeps its files as ".part" beside the old ones.
        if (name.size() > suffix.size() && name.ends_with(suffix) &&
            entry->is_regular_file(error)) {
            names.push_back(std::move(name));
        }
    }
    // Byte order makes the records' order independent of the order the folder lists its files.
    std::ranges::sort(names);
    return names;
}

std::vector<EntryRecord> ReadEntryRecords(const std::string& folder, const std::string& suffix) {
    std::vector<EntryRecord> records;
    for (const std::string& fileName : SectionFileNames(folder, suffix)) {
        const std::string group = fileName.substr(0, fileName.size() - suffix.size());
        EncyclopediaFileReader reader = EncyclopediaFileReader::Open(folder + fileName);
        if (!reader.AtEnd()) {
            reader.ReadItemView();  // the empty first line
        }
        bool inRecord = false;
        while (!reader.AtEnd()) {
            std::string item = reader.ReadItem();
            // Outside a record, the next item is always taken as a new title.
            if (!inRecord) {
                records.push_back({group, std::move(item), {}});
                inRecord = true;
            } else if (item == "END") {
                inRecord = false;
            } else {
                records.back().texts.push_back(std::move(item));
            }
        }
    }
    return records;
}

}  // namespace brannoc
