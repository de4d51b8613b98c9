#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/record_keeper.h"

namespace brannoc::testing {

// Makes a folder refuse new files for this process until Restore or the end of the object. The
// folder is made read-only where that stops writes; where it does not (root ignores a folder's
// mode), the folder is moved aside and a regular file takes its place, so that writes fail as
// they do below a folder that has gone.
class UnwritableFolder {
  public:
    explicit UnwritableFolder(std::filesystem::path folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    void Restore();
    // The reason a write into the folder now fails with.
    RecordProblemReason reason() const { return reason_; }
    // The words the reason is given in ("the folder is read-only").
    const char* words() const;

  private:
    std::filesystem::path folder_;
    std::filesystem::path aside_;
    RecordProblemReason reason_ = RecordProblemReason::ReadOnly;
    bool restored_ = false;
};

// A mage's records folder with its "EveryPage", "Offense" and "Defense", all unwritable until
// Restore or the end of the object.
class UnwritableRecords {
  public:
    explicit UnwritableRecords(const std::string& recordsPath);
    ~UnwritableRecords() { Restore(); }
    UnwritableRecords(const UnwritableRecords&) = delete;
    UnwritableRecords& operator=(const UnwritableRecords&) = delete;

    void Restore();
    const UnwritableFolder& folder() const { return *folders_.back(); }

  private:
    std::vector<std::unique_ptr<UnwritableFolder>> folders_;
};

}  // namespace brannoc::testing
