/*
 * Wires the session's hooks, runs the start-up steps and closes the session's records at exit.
 * StartUp runs each step through one wrapper that catches any exception, so a failing step never
 * stops the next and only the last failure reaches the closing box. ShutDown writes the closing
 * records first, then flushes what RecordKeeper still keeps, asking the player only when questions
 * are allowed.
 */
#include "shell/startup.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "files/path_text.h"
#include "logins/saved_logins.h"
#include "pages/mage_history.h"
#include "shell/contexts.h"
#include "shell/kept_records.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/unit_files.h"
#include "text/failure.h"

namespace brannoc {

void BindSessionHooks(SessionState& session) {
    // The lambdas capture nothing and build their context from the state passed at each call, so
    // they see the session as it is then; LeaveCurrentMage calls WriteHistory only while a mage is
    // named.
    session.hooks.PlanLoginFill = [](SessionState& state, const std::string& pageText,
                                     const std::string& address) {
        LoginFillContext context = LoginFillContextOf(state, IsStartPageAddress(state, address));
        return PlanLoginFill(context, pageText, address);
    };
    session.hooks.WriteHistory = [](SessionState& state) {
        HistoryRecordContext context = HistoryRecordContextOf(state);
        WriteHistory(context);
    };
}

namespace {

bool IsPathOrFileAccessError(int number) {
    return number == static_cast<int>(FailureCode::PathFileAccess) ||
           number == static_cast<int>(FailureCode::PathNotFound);
}

}  // namespace

void StartUp(SessionState& session) {
    std::optional<FailureInfo> lastFailure;
    // A later failure overwrites an earlier one, so with two failing steps only the second is
    // reported.
    const auto step = [&](auto&& action) {
        try {
            action();
        } catch (...) {
            lastFailure = DescribeCurrentException();
        }
    };

    step([&] {
        session.NewLine = "\r\n";
        session.Quote = "\"";
    });
    step([&] {
        const std::string guildHost = "http://guild." + session.settings.GameDomain;
        session.CgiBaseUrl = guildHost + "/cgi-bin/";
        session.EncyclopediaBaseUrl = guildHost + "/encyclopedia/";
    });
    step([&] {
        session.RecordsPath = session.RecordsRoot();
        // Errors before the first mage is known go to the root's "Error.txt".
        std::filesystem::create_directories(NativePath(session.RecordsPath));
    });
    // Built after the step that sets Quote, whose value it embeds.
    step([&] {
        session.CssHeader = "<HEAD><LINK REL=" + session.Quote + "stylesheet" + session.Quote +
                            " HREF=" + session.Quote + "http://www." + session.settings.GameDomain +
                            "/images/mainmenu.css" + session.Quote + "></HEAD>";
    });
    step([&] { session.platform.browser.Navigate(session.StartPageAddress()); });
    step([&] { LoadUnitsAtStartUp(session); });

    // The description is the box text and the failure number its title; a path or file access
    // failure is left unshown.
    if (lastFailure && !IsPathOrFileAccessError(lastFailure->number)) {
        session.platform.dialogs.MessageBox(lastFailure->description,
                                            std::to_string(lastFailure->number), MessageButtons::Ok,
                                            MessageIcon::Critical);
    }
}

void ShutDown(SessionState& session, EndQuestions questions) {
    WriteClosingRecords(session);
    if (questions == EndQuestions::None) {
        // With no questions allowed, one Flush is the last try: each record it still couldn't
        // write goes to standard error, then all are dropped.
        if (session.records.HasKept() && !session.records.Flush()) {
            for (const RecordKeeper::KeptRecord& kept : session.records.Kept()) {
                std::fprintf(stderr, "brannoc: not written at the end: %s (%s)\n",
                             kept.path.c_str(), kept.failure.c_str());
            }
            session.records.DropKept();
        }
        return;
    }
    // Records still kept are lost with the program: the player says whether to try again.
    while (session.records.HasKept()) {
        // Any answer but Retry drops the kept records; Retry flushes again, and the loop ends once
        // nothing is kept.
        if (session.platform.dialogs.MessageBox(KeptRecordsQuestion(session), kProgramTitle,
                                                MessageButtons::RetryDiscard,
                                                MessageIcon::Exclamation) != MessageResult::Retry) {
            session.records.DropKept();
            break;
        }
        session.records.Flush();
    }
}

}  // namespace brannoc
