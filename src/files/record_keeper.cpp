#include "files/record_keeper.h"

#include <filesystem>
#include <utility>

#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void WriteNow(const Record& record) {
    const std::string folder = FolderOf(record.path);
    const std::string name = record.path.substr(folder.size());
    if (record.mode == Record::Mode::Save) {
        SaveTextFile(record.text, name, folder, folder);
    } else {
        AppendTextFile(record.text, name, folder, folder);
    }
}

// A write that failed: the system's error and the file layer's description of it.
struct WriteFailure {
    std::error_code cause;
    std::string description;
};

// Writes the record; the failure when the file system refused it. Anything else (memory
// running out) passes on.
std::optional<WriteFailure> TryWrite(const Record& record) {
    try {
        WriteNow(record);
        return std::nullopt;
    } catch (const Failure& failure) {
        return WriteFailure{failure.cause(), failure.description()};
    } catch (const std::filesystem::filesystem_error& error) {
        return WriteFailure{error.code(), error.what()};
    }
}

RecordProblem ProblemOf(const std::string& path, const WriteFailure& failure) {
    return RecordProblem{FolderOf(path), RecordProblemReasonOf(failure.cause), failure.description,
                         failure.cause ? failure.cause.message() : failure.description};
}

// What stops one record: the reason and the system's own words ("the folder is read-only
// (Permission denied)").
std::string FailureWords(const std::string& path, const WriteFailure& failure) {
    const RecordProblem problem = ProblemOf(path, failure);
    const std::string words = RecordProblemWords(problem);
    return words == problem.systemText ? words : words + " (" + problem.systemText + ")";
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
        kept_.push_back({std::move(record), first->failure});
        return RecordFate::Kept;
    }
    const std::optional<WriteFailure> failure = TryWrite(record);
    if (!failure) {
        return RecordFate::Written;
    }
    const bool newProblem = !problem_;
    if (newProblem) {
        problem_ = ProblemOf(record.path, *failure);
    }
    const std::string words = FailureWords(record.path, *failure);
    kept_.push_back({std::move(record), words});
    return newProblem ? RecordFate::KeptNewProblem : RecordFate::Kept;
}

bool RecordKeeper::Flush() {
    for (const bool errorLog : {false, true}) {
        for (auto entry = kept_.begin(); entry != kept_.end();) {
            if (entry->record.errorLog != errorLog) {
                ++entry;
                continue;
            }
            if (const std::optional<WriteFailure> failure = TryWrite(entry->record)) {
                entry->failure = FailureWords(entry->record.path, *failure);
                break;
            }
            entry = kept_.erase(entry);
        }
    }
    ForgetProblemIfClear();
    return kept_.empty();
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
    if (told_) {
        told_ = false;
        solved_ = true;
    }
}

RecordFate WriteRecord(RecordKeeper* keeper, Record record) {
    if (keeper != nullptr) {
        return keeper->Write(std::move(record));
    }
    WriteNow(record);
    return RecordFate::Written;
}

}  // namespace brannoc
