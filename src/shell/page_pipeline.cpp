#include "shell/page_pipeline.h"

#include <optional>
#include <set>
#include <utility>

#include "shell/navigation.h"
#include "shell/page_routes.h"
#include "shell/session_state.h"
#include "shell/status_line.h"
#include "files/error_log.h"
#include "text/failure.h"
#include "files/file_address.h"
#include "files/text_file.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

void LogPageFailure(SessionState& session, const std::string& pageKey, const std::string& address) {
    const FailureInfo failure = DescribeCurrentException();
    AppendErrorEntry(ErrorStamp(session.platform.clock) + " DocumentComplete " +
                         failure.description + pageKey + " " + address + session.NewLine,
                     session.RecordsPath);
}

bool IsLoginPage(const SessionState& session, const std::string& address) {
    return IsStartPageAddress(session, address) || Right(address, 8) == "login.pl";
}

// Saves the copy of a game page in the mage's "EveryPage" folder; a copy that can't be
// written is passed over.
void SavePageCopy(SessionState& session, const std::string& pageKey, const std::string& text) {
    try {
        SaveTextFile(text, Mid(pageKey, 2) + ".htm", session.RecordsPath + "EveryPage/",
                     session.RecordsPath);
    } catch (...) {
    }
}

// The body is the browser's own copy: writing the page back must not change it.
void ProcessPage(SessionState& session, const std::string& address, const std::string& body) {
    // Each page names each unknown unit once; a page handled from inside a box of this one
    // keeps its own list.
    std::set<std::string> namedMissing;
    std::set<std::string>* const outerNamedMissing =
        std::exchange(session.UnitsNamedMissing, &namedMissing);
    struct Restore {
        SessionState& session;
        std::set<std::string>* outer;
        ~Restore() { session.UnitsNamedMissing = outer; }
    } restore{session, outerNamedMissing};
    std::string pageKey;
    try {
        std::string pageText;
        // Room for what the handlers insert, so that a long page is not moved again.
        pageText.reserve(session.CssHeader.size() + body.size() + 4096);
        pageText.append(session.CssHeader).append(body);

        const bool filled = IsLoginPage(session, address) && session.handlers.FillLoginForms;
        if (filled) {
            pageText = session.handlers.FillLoginForms(session, pageText, address);
            session.platform.browser.WriteBody(pageText);
            // Kept so that nothing shown or saved from this page holds the filled values.
            session.UnfilledBodyText = body;
        }

        if (FindAnyCase(address, session.CgiBaseUrl) == 0) {
            return;
        }
        if (FindAnyCase(pageText, "Your entry is expired") > 0 ||
            Find(pageText, "The page cannot be displayed") > 0) {
            return;
        }

        pageKey = Mid(address, static_cast<Pos>(session.CgiBaseUrl.size()));
        if (Find(pageKey, "/", 2) > 0) {
            return;
        }
        if (const Pos mark = Find(pageKey, "?"); mark > 0) {
            pageKey.erase(static_cast<std::size_t>(mark - 1), 1);
        }
        if (const Pos hash = Find(pageKey, "#"); hash > 0) {
            pageKey.erase(static_cast<std::size_t>(hash - 1), 1);
        }

        session.platform.window.SetStatus(address);
        RoutePage(session, pageKey, pageText);
        session.platform.browser.WriteBody(pageText);

        SavePageCopy(session, pageKey, filled ? session.CssHeader + body : pageText);

        RefreshProgStatus(session);
    } catch (...) {
        LogPageFailure(session, pageKey, address);
    }
}

}  // namespace

bool IsStartPageAddress(const SessionState& session, const std::string& address) {
    // The browser reports a folder holding "#", "%" or "?" as "%23", "%25" or "%3F".
    const std::optional<std::string> path = LocalPathOfAddress(address);
    return path && *path == session.StartPageAddress();
}

void DocumentComplete(SessionState& session, const std::string& address) {
    try {
        RefreshProgStatus(session);
    } catch (...) {
        LogPageFailure(session, "", address);
        return;
    }
    session.UnfilledBodyText.reset();
    session.platform.browser.ReadBody(
        [&session, address](std::string body) { ProcessPage(session, address, body); });
}

void StatusTextChange(SessionState& session, const std::string& text) {
    session.platform.window.SetStatus(text);
}

}  // namespace brannoc
