/*
 * Turns the state of the session's RecordKeeper into words for the window's records bar, the error
 * log and the closing question. TellRecordsProblem shows at most one change per call: dropped page
 * copies first, then a new problem, then a solved one. FlushKeptRecords writes what is kept before
 * telling, and WriteClosingRecords writes the history and flushes at closing.
 */
#include "shell/kept_records.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/error_log.h"
#include "pages/mage_history.h"
#include "shell/session_state.h"

namespace brannoc {

namespace {

// Names the question lists before "and N more".
constexpr std::size_t kNamesListed = 8;

// Both names are matched with a leading "/", so only a file of exactly that name counts, not one
// whose name merely ends in it.
bool IsHistoryRecord(std::string_view path) {
    return path.ends_with(std::string("/") + kHistoryFileName) ||
           path.ends_with(std::string("/") + kInfoFileName);
}

// A kept file as the player finds it: below the records tree when it is there.
std::string ShownName(const SessionState& session, const std::string& path) {
    const std::string root = session.RecordsRoot();
    // A path outside the records root is shown whole.
    return path.starts_with(root) ? path.substr(root.size()) : path;
}

}  // namespace

std::string RecordsProblemText(const RecordProblem& problem) {
    return "Brannoc can't write its records to " + problem.folder + ": " +
           RecordProblemWords(problem) +
           ". They are kept and will be written when the folder can be written again.";
}

std::string PageCopiesDroppedText(std::size_t keptBytes) {
    constexpr std::size_t kMegabyte = 1024 * 1024;
    // The size is rounded to the nearest megabyte, with a floor of 1. For example, 1677722 bytes
    // gives (1677722 + 524288) / 1048576 = 2, and 102400 bytes gives 0, which is raised to 1.
    const std::size_t megabytes = std::max<std::size_t>(1, (keptBytes + kMegabyte / 2) / kMegabyte);
    return "Page copies are no longer kept while the records folder can't be written: " +
           std::to_string(megabytes) + " MB of records are waiting.";
}

void TellRecordsProblem(SessionState& session) {
    WindowView& window = session.platform.window;
    RecordKeeper& records = session.records;
    // This is called on every pass, before the branches; when the dropping branch runs, the bar
    // shows records.Problem() rather than this value.
    const std::optional<RecordProblem> problem = records.TakeProblemToTell();
    if (records.TakeDroppingToTell()) {
        // Said once: in the log, and as the bar's second line until the problem is over.
        const std::string dropped = PageCopiesDroppedText(records.KeptBytes());
        AppendErrorEntry(ErrorStamp(session.platform.clock) + " " + dropped + session.NewLine,
                         session.RecordsPath, &records);
        // The second line appears only while a problem is current; without one, the dropped line
        // goes to the log alone.
        if (records.Problem()) {
            window.ShowRecordsProblem(RecordsProblemText(*records.Problem()) + "\n" + dropped);
        }
    } else if (problem) {
        window.ShowRecordsProblem(RecordsProblemText(*problem));
    } else if (records.TakeProblemSolved()) {
        window.HideRecordsProblem();
    }
}

void FlushKeptRecords(SessionState& session) {
    session.records.Flush();
    TellRecordsProblem(session);
}

void WriteClosingRecords(SessionState& session) {
    try {
        // No history is written without a current mage name or without a WriteHistory hook.
        if (!session.CurrentMage.Name.empty() && session.hooks.WriteHistory) {
            session.hooks.WriteHistory(session);
        }
    } catch (...) {
        // Closing is never refused, whatever the history writer met.
    }
    // Flush still runs when the history writer threw, because the catch above takes every
    // exception.
    session.records.Flush();
}

std::string KeptRecordsQuestion(const SessionState& session) {
    std::vector<std::string> paths = session.records.KeptPaths();
    // The history record first: it is written only when a mage is left.
    std::stable_partition(paths.begin(), paths.end(), IsHistoryRecord);
    const std::optional<RecordProblem>& problem = session.records.Problem();
    std::string text = "Brannoc could not write " + std::to_string(paths.size()) +
                       (paths.size() == 1 ? " record" : " records");
    if (problem) {
        text += " to " + problem->folder + ": " + RecordProblemWords(*problem);
    }
    text += ".\r\n";
    // At most kNamesListed names are listed; with 11 kept paths, the first 8 are named and the
    // text ends "and 3 more".
    for (std::size_t i = 0; i < paths.size() && i < kNamesListed; ++i) {
        text += "\r\n" + ShownName(session, paths[i]);
    }
    if (paths.size() > kNamesListed) {
        text += "\r\nand " + std::to_string(paths.size() - kNamesListed) + " more";
    }
    return text +
           "\r\n\r\nRetry writes them again (once the folder can be written); Discard closes "
           "Brannoc without them.";
}

}  // namespace brannoc
