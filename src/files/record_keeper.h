#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files/folder_guard.h"

namespace brannoc {

// Why records could not be written: what a player can do something about. Link and
// OtherDevice: the folder is not where the records were meant to go (see FolderGuard), so
// nothing is written there.
enum class RecordProblemReason { ReadOnly, Missing, NoSpace, Link, OtherDevice, Other };

// The reason a system error stands for.
RecordProblemReason RecordProblemReasonOf(const std::error_code& cause);

// The first record that could not be written since everything kept was last written.
struct RecordProblem {
    std::string folder;  // the folder of the file, ending with "/"
    RecordProblemReason reason = RecordProblemReason::Other;
    std::string description;  // the file layer's failure, as the error log words it
    std::string systemText;   // the system's own words for the error ("Input/output error")
};

// "the folder is read-only", "the folder is missing", "the disk is full", "the folder was
// replaced by a link", "the folder was replaced by one on another disk", or the system's words.
std::string RecordProblemWords(const RecordProblem& problem);

// One file write of the records folder: the file is replaced by the text (Save, as
// SaveTextFile does), the text is added to it as one line (Append, as AppendTextFile does), or
// the text is a file of its own that never replaces one (Create, as CreateTextFile does): when
// the name is taken, by a file or by a record still kept, the next name of numberedPath is
// taken. All add CR LF.
struct Record {
    enum class Mode { Save, Append, Create };
    std::string path;
    std::string text;
    Mode mode = Mode::Save;
    // The error log is a stream of its own: an entry that says a record could not be written
    // must not wait behind that record.
    bool errorLog = false;
    // A copy of a game page ("EveryPage"): the first records dropped when too much is kept.
    bool pageCopy = false;
    // For Create: the path to take as the number-th choice (1 is path itself, then 2, 3...)
    // when path is taken.
    std::function<std::string(int number)> numberedPath{};
    // For Create: a file under one of its names that holds the very text counts as this record
    // written already (a page that completes twice), and so does a record kept before it with
    // the same first name and text.
    bool sameTextIsWritten = false;
};

// What became of a record handed to Write.
enum class RecordFate {
    Written,
    Kept,            // kept behind earlier kept records, or failing again while they wait
    KeptNewProblem,  // this record's failure began a problem: Problem() tells it
};

// Writes the records of a session, and keeps in memory those that can't be written yet, so
// that a records folder that is read-only, missing or full for a while loses nothing. Within
// each stream (the error log, everything else) records reach their files in the order given:
// an archived report before its catalog line, the appends to one file one after another.
// What is kept stays bounded: a kept Save replaces the earlier kept Saves of its file in its
// stream (the file ends the same), and past the limit of kept bytes the oldest page copies are
// dropped; nothing else is. Records are written only into the folders they were meant for
// (see FolderGuard): a folder that became a link, or lies on another disk than when first
// written, is refused like one that can't be written.
class RecordKeeper {
  public:
    static constexpr std::size_t kKeptBytesLimit = 64 * 1024 * 1024;

    explicit RecordKeeper(std::size_t keptBytesLimit = kKeptBytesLimit)
        : keptBytesLimit_(keptBytesLimit) {}
    void SetKeptBytesLimit(std::size_t bytes) { keptBytesLimit_ = bytes; }
    // The data folder, up to which the folders of records are checked for links.
    void SetDataFolder(std::string dataFolder) { folders_.SetDataFolder(std::move(dataFolder)); }
    // The folder as it is now is where its records go (a mage's folders as they are opened).
    void RememberFolder(const std::string& folder) { folders_.Remember(folder); }

    // Writes the record now, unless earlier records of its stream are still kept or it can't
    // be written: then it is kept. Throws only when memory runs out.
    RecordFate Write(Record record);

    // Writes the kept records of each stream in order, stopping at the first that still fails.
    // True when nothing is kept any more.
    bool Flush();

    bool HasKept() const { return !kept_.empty(); }
    std::size_t KeptCount() const { return kept_.size(); }
    // The bytes kept: the texts and paths of the kept records.
    std::size_t KeptBytes() const { return keptBytes_; }
    // The paths of the kept records in the order they will be written (one per record).
    std::vector<std::string> KeptPaths() const;
    // The kept records with the words for what stops each: its own last failure, or that of
    // the record it waits behind ("the folder is read-only (Permission denied)").
    struct KeptRecord {
        std::string path;
        std::string failure;
    };
    std::vector<KeptRecord> Kept() const;
    // The kept lines to be added to path, each followed by CR LF, in order.
    std::string KeptAppendsTo(const std::string& path) const;
    // Forgets every kept record: the player chose to go on without them.
    void DropKept();

    // The problem that began the present keeping; empty while nothing is kept.
    const std::optional<RecordProblem>& Problem() const { return problem_; }
    // The problem, the first time it is asked for: a problem is told once.
    std::optional<RecordProblem> TakeProblemToTell();
    // True once after a problem that was told is over (everything kept was written or dropped).
    bool TakeProblemSolved();
    // True once per problem, the first time asked after page copies were dropped for the limit.
    bool TakeDroppingToTell();

  private:
    struct Entry {
        Record record;
        std::string failure;
    };
    bool AnyKept(bool errorLog) const;
    const Entry* FirstKept(bool errorLog) const;
    void ForgetProblemIfClear();
    void Keep(Record record, std::string failure);
    void ForgetEarlierSaves(const Record& record);
    bool KeptAlready(const Record& record) const;
    void DropPageCopiesPastLimit();
    std::deque<Entry>::iterator Forget(std::deque<Entry>::iterator entry);
    // Whether a kept record is to be written to path.
    bool PathHeld(const std::string& path) const;
    void TakeFreeName(Record& record) const;
    // Writes the record; what stopped it, if anything.
    std::optional<RecordProblem> TryWrite(Record& record);
    std::optional<RecordProblem> CreateUnderFreeName(Record& record);

    std::deque<Entry> kept_;
    std::size_t keptBytes_ = 0;
    std::size_t keptBytesLimit_;
    FolderGuard folders_;
    std::optional<RecordProblem> problem_;
    bool told_ = false;
    bool solved_ = false;
    bool dropped_ = false;
    bool droppingTold_ = false;
};

// Writes a record through keeper, or, without one, at once: a failure then passes to the
// caller as a Failure.
RecordFate WriteRecord(RecordKeeper* keeper, Record record);

}  // namespace brannoc
