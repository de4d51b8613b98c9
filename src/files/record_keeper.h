#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace brannoc {

// Why records could not be written: what a player can do something about.
enum class RecordProblemReason { ReadOnly, Missing, NoSpace, Other };

// The reason a system error stands for.
RecordProblemReason RecordProblemReasonOf(const std::error_code& cause);

// The first record that could not be written since everything kept was last written.
struct RecordProblem {
    std::string folder;  // the folder of the file, ending with "/"
    RecordProblemReason reason = RecordProblemReason::Other;
    std::string description;  // the file layer's failure, as the error log words it
    std::string systemText;   // the system's own words for the error ("Input/output error")
};

// "the folder is read-only", "the folder is missing", "the disk is full", or the system's words.
std::string RecordProblemWords(const RecordProblem& problem);

// One file write of the records folder: the file is replaced by the text (as SaveTextFile
// does) or the text is added to it as one line (as AppendTextFile does); both add CR LF.
struct Record {
    enum class Mode { Save, Append };
    std::string path;
    std::string text;
    Mode mode = Mode::Save;
    // The error log is a stream of its own: an entry that says a record could not be written
    // must not wait behind that record.
    bool errorLog = false;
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
class RecordKeeper {
  public:
    // Writes the record now, unless earlier records of its stream are still kept or it can't
    // be written: then it is kept. Throws only when memory runs out.
    RecordFate Write(Record record);

    // Writes the kept records of each stream in order, stopping at the first that still fails.
    // True when nothing is kept any more.
    bool Flush();

    bool HasKept() const { return !kept_.empty(); }
    std::size_t KeptCount() const { return kept_.size(); }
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

  private:
    struct Entry {
        Record record;
        std::string failure;
    };
    bool AnyKept(bool errorLog) const;
    const Entry* FirstKept(bool errorLog) const;
    void ForgetProblemIfClear();

    std::deque<Entry> kept_;
    std::optional<RecordProblem> problem_;
    bool told_ = false;
    bool solved_ = false;
};

// Writes a record through keeper, or, without one, at once: a failure then passes to the
// caller as a Failure.
RecordFate WriteRecord(RecordKeeper* keeper, Record record);

}  // namespace brannoc
