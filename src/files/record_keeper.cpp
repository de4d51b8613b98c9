#include "files/record_keeper.h"

#include <filesystem>
#include <utility>

#include "files/path_text.h"
#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// The most names a Create record tries before its failure stands.
constexpr int kMostNumberedNames = 1000;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void WriteNow(const Record& record, const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    switch (record.mode) {
        case Record::Mode::Save:
            SaveTextFile(record.text, name, folder, folder);
            break;
        case Record::Mode::Append:
            AppendTextFile(record.text, name, folder, folder);
            break;
        case Record::Mode::Create:
            CreateTextFile(record.text, path);
            break;
    }
}

RecordProblem ProblemOf(const std::string& path, const std::error_code& cause,
                        const std::string& description) {
    return RecordProblem{FolderOf(path), RecordProblemReasonOf(cause), description,
                         cause ? cause.message() : description};
}

// A folder that is not the one the record was meant for: nothing was tried there.
RecordProblem RefusalProblem(const std::string& path, FolderRefusal refusal) {
    RecordProblem problem{FolderOf(path),
                          refusal == FolderRefusal::Link ? RecordProblemReason::Link
                                                         : RecordProblemReason::OtherDevice,
                          {},
                          {}};
    problem.systemText = RecordProblemWords(problem);
    problem.description = "Path/File access error: " + path + " (" + problem.systemText + ")";
    return problem;
}

// What stops one record: the reason and the system's own words ("the folder is read-only
// (Permission denied)").
std::string FailureWords(const RecordProblem& problem) {
    const std::string words = RecordProblemWords(problem);
    return words == problem.systemText ? words : words + " (" + problem.systemText + ")";
}

// One try at writing the record to path: what stopped it, and whether that was a file of the
// name already there (for Create).
struct Attempt {
    std::optional<RecordProblem> problem;
    bool nameTaken = false;
};

// Writes the record to path unless the guard refuses its folder. Anything but a refusal or a
// file system failure (memory running out) passes on.
Attempt TryWriteAt(FolderGuard& folders, const Record& record, const std::string& path) {
    const std::string folder = FolderOf(path);
    if (const std::optional<FolderRefusal> refusal = folders.Refusal(folder)) {
        return {RefusalProblem(path, *refusal)};
    }
    try {
        WriteNow(record, path);
        folders.Written(folder);
        return {};
    } catch (const Failure& failure) {
        const bool taken =
            record.mode == Record::Mode::Create && failure.cause() == std::errc::file_exists;
        if (taken && record.sameTextIsWritten && FileHoldsText(path, record.text)) {
            return {};  // this very record, written before
        }
        return {ProblemOf(path, failure.cause(), failure.description()), taken};
    } catch (const std::filesystem::filesystem_error& error) {
        return {ProblemOf(path, error.code(), error.what())};
    }
}

std::size_t SizeOf(const Record& record) {
    return record.path.size() + record.text.size();
}

// How many names the record may take.
int NameCount(const Record& record) {
    return record.mode == Record::Mode::Create && record.numberedPath ? kMostNumberedNames : 1;
}

std::string NumberedPath(const Record& record, int number) {
    return NameCount(record) > 1 ? record.numberedPath(number) : record.path;
}

}  // namespace

RecordProblemReason RecordProblemReasonOf(const std::error_code& cause) {
    if (cause == std::errc::read_only_file_system || cause == std::errc::permission_denied ||
        cause == std::errc::operation_not_permitted) {
        return RecordProblemReason::ReadOnly;
    }
    if (cause == std::errc::no_such_file_or_directory || cause == std::errc::not_a_directory) {
        return RecordProblemReason::Missing;
    }
    if (cause == std::errc::no_space_on_device || cause == std::errc::file_too_large) {
        return RecordProblemReason::NoSpace;
    }
#ifdef EDQUOT
    if (cause == std::error_code(EDQUOT, std::generic_category())) {
        return RecordProblemReason::NoSpace;
    }
#endif
    return RecordProblemReason::Other;
}

std::string RecordProblemWords(const RecordProblem& problem) {
    switch (problem.reason) {
        case RecordProblemReason::ReadOnly:
            return "the folder is read-only";
        case RecordProblemReason::Missing:
            return "the folder is missing";
        case RecordProblemReason::NoSpace:
            return "the disk is full";
        case RecordProblemReason::Link:
            return "the folder was replaced by a link";
        case RecordProblemReason::OtherDevice:
            return "the folder was replaced by one on another disk";
        case RecordProblemReason::Other:
            break;
    }
    return problem.systemText;
}

RecordFate RecordKeeper::Write(Record record) {
    const bool errorLog = record.errorLog;
    if (AnyKept(errorLog)) {
        Flush();  // the earlier records first, where they can be written by now
    }
    if (const Entry* first = FirstKept(errorLog)) {
        Keep(std::move(record), first->failure);
        return RecordFate::Kept;
    }
    const std::optional<RecordProblem> failure = TryWrite(record);
    if (!failure) {
        return RecordFate::Written;
    }
    const bool newProblem = !problem_;
    if (newProblem) {
        problem_ = *failure;
    }
    Keep(std::move(record), FailureWords(*failure));
    return newProblem ? RecordFate::KeptNewProblem : RecordFate::Kept;
}

bool RecordKeeper::Flush() {
    for (const bool errorLog : {false, true}) {
        for (auto entry = kept_.begin(); entry != kept_.end();) {
            if (entry->record.errorLog != errorLog) {
                ++entry;
                continue;
            }
            if (const std::optional<RecordProblem> failure = TryWrite(entry->record)) {
                entry->failure = FailureWords(*failure);
                break;
            }
            entry = Forget(entry);
        }
    }
    ForgetProblemIfClear();
    return kept_.empty();
}

std::optional<RecordProblem> RecordKeeper::TryWrite(Record& record) {
    if (record.mode == Record::Mode::Create) {
        return CreateUnderFreeName(record);
    }
    return TryWriteAt(folders_, record, record.path).problem;
}

// Writes the record under the first of its names that no file has. The kept records before it
// are written by now, and those after it take the names left when their turn comes: the names
// they were kept under only kept them apart. A record that can't be written keeps its name.
std::optional<RecordProblem> RecordKeeper::CreateUnderFreeName(Record& record) {
    const std::error_code taken = std::make_error_code(std::errc::file_exists);
    Attempt attempt{
        ProblemOf(record.path, taken,
                  "Path/File access error: " + record.path + " (" + taken.message() + ")"),
        true};
    for (int number = 1; number <= NameCount(record) && attempt.nameTaken; ++number) {
        std::string path = NumberedPath(record, number);
        attempt = TryWriteAt(folders_, record, path);
        if (!attempt.problem) {
            record.path = std::move(path);
        }
    }
    return attempt.problem;
}

void RecordKeeper::Keep(Record record, std::string failure) {
    if (record.mode == Record::Mode::Save) {
        ForgetEarlierSaves(record);
    } else if (record.mode == Record::Mode::Create) {
        if (KeptAlready(record)) {
            return;
        }
        TakeFreeName(record);
    }
    keptBytes_ += SizeOf(record);
    kept_.push_back({std::move(record), std::move(failure)});
    DropPageCopiesPastLimit();
}

// A record that counts its like as itself, kept already: one with the same first name and text.
bool RecordKeeper::KeptAlready(const Record& record) const {
    if (!record.sameTextIsWritten) {
        return false;
    }
    const std::string first = NumberedPath(record, 1);
    for (const Entry& entry : kept_) {
        const Record& earlier = entry.record;
        if (earlier.mode == Record::Mode::Create && earlier.sameTextIsWritten &&
            earlier.text == record.text && NumberedPath(earlier, 1) == first) {
            return true;
        }
    }
    return false;
}

// A Save replaces its whole file: an earlier Save of the file, kept in the same stream, would
// only be overwritten.
void RecordKeeper::ForgetEarlierSaves(const Record& record) {
    for (auto entry = kept_.begin(); entry != kept_.end();) {
        const Record& earlier = entry->record;
        if (earlier.mode == Record::Mode::Save && earlier.errorLog == record.errorLog &&
            earlier.path == record.path) {
            entry = Forget(entry);
        } else {
            ++entry;
        }
    }
}

void RecordKeeper::DropPageCopiesPastLimit() {
    for (auto entry = kept_.begin(); keptBytes_ > keptBytesLimit_ && entry != kept_.end();) {
        if (entry->record.pageCopy) {
            entry = Forget(entry);
            dropped_ = true;
        } else {
            ++entry;
        }
    }
}

std::deque<RecordKeeper::Entry>::iterator RecordKeeper::Forget(std::deque<Entry>::iterator entry) {
    keptBytes_ -= SizeOf(entry->record);
    return kept_.erase(entry);
}

bool RecordKeeper::PathHeld(const std::string& path) const {
    for (const Entry& entry : kept_) {
        if (entry.record.path == path) {
            return true;
        }
    }
    return false;
}

// A kept Create record takes its name now, so that the next one of the same name takes another.
void RecordKeeper::TakeFreeName(Record& record) const {
    for (int number = 1; number <= NameCount(record); ++number) {
        std::string path = NumberedPath(record, number);
        std::error_code ignored;
        if (!PathHeld(path) && !std::filesystem::exists(NativePath(path), ignored)) {
            record.path = std::move(path);
            return;
        }
    }
}

std::vector<std::string> RecordKeeper::KeptPaths() const {
    std::vector<std::string> paths;
    paths.reserve(kept_.size());
    for (const Entry& entry : kept_) {
        paths.push_back(entry.record.path);
    }
    return paths;
}

std::vector<RecordKeeper::KeptRecord> RecordKeeper::Kept() const {
    std::vector<KeptRecord> records;
    std::string lastFailure[2];  // per stream: what stops the record waited behind
    for (const Entry& entry : kept_) {
        std::string& stream = lastFailure[entry.record.errorLog ? 1 : 0];
        if (!entry.failure.empty()) {
            stream = entry.failure;
        }
        records.push_back({entry.record.path, stream});
    }
    return records;
}

std::string RecordKeeper::KeptAppendsTo(const std::string& path) const {
    std::string text;
    for (const Entry& entry : kept_) {
        if (entry.record.mode == Record::Mode::Append && entry.record.path == path) {
            text.append(entry.record.text).append(kNewLine);
        }
    }
    return text;
}

void RecordKeeper::DropKept() {
    kept_.clear();
    keptBytes_ = 0;
    ForgetProblemIfClear();
}

std::optional<RecordProblem> RecordKeeper::TakeProblemToTell() {
    if (!problem_ || told_) {
        return std::nullopt;
    }
    told_ = true;
    solved_ = false;
    return problem_;
}

bool RecordKeeper::TakeProblemSolved() {
    return std::exchange(solved_, false);
}

bool RecordKeeper::TakeDroppingToTell() {
    if (!dropped_ || droppingTold_) {
        return false;
    }
    droppingTold_ = true;
    return true;
}

bool RecordKeeper::AnyKept(bool errorLog) const {
    return FirstKept(errorLog) != nullptr;
}

const RecordKeeper::Entry* RecordKeeper::FirstKept(bool errorLog) const {
    for (const Entry& entry : kept_) {
        if (entry.record.errorLog == errorLog) {
            return &entry;
        }
    }
    return nullptr;
}

void RecordKeeper::ForgetProblemIfClear() {
    if (!kept_.empty() || !problem_) {
        return;
    }
    problem_.reset();
    dropped_ = false;
    droppingTold_ = false;
    if (told_) {
        told_ = false;
        solved_ = true;
    }
}

RecordFate WriteRecord(RecordKeeper* keeper, Record record) {
    if (keeper != nullptr) {
        return keeper->Write(std::move(record));
    }
    for (int number = 1;; ++number) {
        try {
            WriteNow(record, NumberedPath(record, number));
            return RecordFate::Written;
        } catch (const Failure& failure) {
            if (failure.cause() != std::errc::file_exists || number >= NameCount(record)) {
                throw;
            }
            if (record.sameTextIsWritten &&
                FileHoldsText(NumberedPath(record, number), record.text)) {
                return RecordFate::Written;
            }
        }
    }
}

}  // namespace brannoc
