/*
 * Makes a folder unwritable by clearing its write bits and proving it with a probe file. Where a
 * new file can still be made, it moves the folder aside and puts a file at its path. Restore
 * undoes whichever was done, once. UnwritableRecords applies this to a mage's subfolders and then
 * its records folder, and undoes it in reverse.
 */
#include "common/unwritable_folder.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace brannoc::testing {

namespace fs = std::filesystem;

namespace {

// Whether a new file can be made in folder, whatever its mode says.
bool CanCreateIn(const fs::path& folder) {
    // Actually creating a file is the test, because the mode bits alone do not say whether this
    // process is refused.
    const fs::path probe = folder / ".brannoc-write-probe";
    const bool created = static_cast<bool>(std::ofstream(probe));
    std::error_code ignored;
    fs::remove(probe, ignored);
    return created;
}

}  // namespace

UnwritableFolder::UnwritableFolder(fs::path folder) : folder_(std::move(folder)) {
    // A path ending in "/" has no filename, so "a/b/" becomes "a/b" and the permissions and rename
    // act on the folder itself.
    if (!folder_.has_filename()) {
        folder_ = folder_.parent_path();
    }
    fs::permissions(folder_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (!CanCreateIn(folder_)) {
        return;
    }
    // The owner's write bit comes back, so that the moved folder is writable again once it is
    // renamed back.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    aside_ = folder_;
    aside_ += ".aside";
    fs::rename(folder_, aside_);
    std::ofstream(folder_) << "a file where the folder was";
    reason_ = RecordProblemReason::Missing;
    // Even a file in the folder's place did not stop the write, so no way is left to make it
    // unwritable.
    if (CanCreateIn(folder_)) {
        throw std::runtime_error("cannot make " + folder_.string() + " unwritable");
    }
}

UnwritableFolder::~UnwritableFolder() {
    try {
        Restore();
    } catch (...) {
        // The temporary folder goes with its test all the same.
    }
}

void UnwritableFolder::Restore() {
    // A second call, such as the destructor's after an explicit Restore, does nothing.
    if (std::exchange(restored_, true)) {
        return;
    }
    if (aside_.empty()) {
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
        return;
    }
    fs::remove(folder_);
    fs::rename(aside_, folder_);
}

const char* UnwritableFolder::words() const {
    return reason_ == RecordProblemReason::ReadOnly ? "the folder is read-only"
                                                    : "the folder is missing";
}

UnwritableRecords::UnwritableRecords(const std::string& recordsPath) {
    // The subfolders first: a folder moved aside takes them with it.
    for (const char* sub : {"EveryPage", "Offense", "Defense", ""}) {
        folders_.push_back(std::make_unique<UnwritableFolder>(fs::path(recordsPath) / sub));
    }
}

void UnwritableRecords::Restore() {
    while (!folders_.empty()) {
        // Back to front: the records folder returns first, so the subfolders it carried are at
        // their paths when they are restored.
        folders_.back()->Restore();
        folders_.pop_back();
    }
}

}  // namespace brannoc::testing
