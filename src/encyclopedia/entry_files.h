#pragma once

#include <string>
#include <vector>

namespace brannoc {

// One record of an item or hero file as the download writes it: the entry's title, then its
// texts up to the "END" that closes it.
struct EntryRecord {
    std::string group;  // the file's name without its suffix: "Artifact" of "ArtifactItems.txt"
    std::string title;
    std::vector<std::string> texts;
};

// The names of the files in folder (which ends with "/") that end with suffix ("Items.txt"),
// in byte order: the files one section's download wrote, one per group.
std::vector<std::string> SectionFileNames(const std::string& folder, const std::string& suffix);

// Every record of those files, file by file. Each file starts with an empty line, as the
// download writes it; a file that ends inside a record keeps the texts read. Fails as
// EncyclopediaFileReader does for a missing or unreadable file.
std::vector<EntryRecord> ReadEntryRecords(const std::string& folder, const std::string& suffix);

}  // namespace brannoc
