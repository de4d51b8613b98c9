#pragma once

#include <string>

#include "files/record_keeper.h"

namespace brannoc {

struct SessionState;

// The bar's words for a problem: the folder, the reason, and that nothing is lost.
std::string RecordsProblemText(const RecordProblem& problem);

// The line the bar and the error log add once page copies are dropped: how much is kept.
std::string PageCopiesDroppedText(std::size_t keptBytes);

// After a page: raises the window's records bar when a problem began (once per problem), or
// lowers it when everything kept has been written. Once page copies are dropped for the limit
// of kept bytes, the bar gets a second line that says so, and the error log the same line.
void TellRecordsProblem(SessionState& session);

// Writes what the session keeps, then tells the window as above (the bar's "Try Again").
void FlushKeptRecords(SessionState& session);

// Closing: the current mage's history is recorded and everything kept is written where it can
// be. Never fails.
void WriteClosingRecords(SessionState& session);

// The closing question about the records still kept: how many, the folder and the reason, and
// their names, the history record first.
std::string KeptRecordsQuestion(const SessionState& session);

}  // namespace brannoc
