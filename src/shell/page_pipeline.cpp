#include "shell/page_pipeline.h"

#include <optional>
#include <utility>

#include "files/error_log.h"
#include "files/file_address.h"
#include "files/text_file.h"
#include "shell/encyclopedia_links.h"
#include "shell/kept_records.h"
#include "shell/loaded_page.h"
#include "shell/login_offer.h"
#include "shell/navigation.h"
#include "shell/notifications.h"
#include "shell/page_checks.h"
#include "shell/page_routes.h"
#include "shell/session_state.h"
#include "shell/status_line.h"
#include "shell/unit_files.h"
#include "text/failure.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

void LogPageFailure(SessionState& session, const std::string& pageKey, const std::string& address) {
    const FailureInfo failure = DescribeCurrentException();
    AppendErrorEntry(ErrorStamp(session.platform.clock) + " DocumentComplete " +
                         failure.description + pageKey + " " + address + session.NewLine,
                     session.RecordsPath, &session.records);
}

bool IsLoginPage(const SessionState& session, const std::string& address) {
    return IsStartPageAddress(session, address) || Right(address, 8) == "login.pl";
}

// Saves the copy of a game page in the mage's "EveryPage" folder. A copy that can't be written
// now is kept until it can; the first that can't is logged.
void SavePageCopy(SessionState& session, const LoadedPage& page) {
    // Saved passwords never reach a file: the page text never holds them.
    Record copy{JoinFilePath(Mid(page.pageKey, 2) + ".htm", session.RecordsPath + "EveryPage/",
                             session.RecordsPath),
                page.text};
    copy.pageCopy = true;
    // Before a mage is known there is no "EveryPage" folder to copy into: nothing to say.
    if (session.RecordsPath == session.RecordsRoot()) {
        try {
            WriteRecord(nullptr, std::move(copy));
        } catch (...) {
            // Not kept either: it would wait for a folder that only a mage's page makes.
        }
        return;
    }
    if (session.records.Write(std::move(copy)) == RecordFate::KeptNewProblem) {
        AppendErrorEntry(ErrorStamp(session.platform.clock) + " could not write the page copy: " +
                             session.records.Problem()->description + " " + page.address +
                             session.NewLine,
                         session.RecordsPath, &session.records);
    }
}

// The page written back; the saved logins of a login page go after it, as properties that
// no page text, copy or style sheet holds.
void WritePage(SessionState& session, const LoadedPage& page) {
    session.platform.browser.WriteBody(page.text);
    if (!page.loginFill.empty()) {
        session.platform.browser.FillInputs(page.loginFill);
    }
}

void FillLogins(SessionState& session, LoadedPage& page) {
    if (session.settings.features.LoginFilling && IsLoginPage(session, page.address) &&
        session.hooks.PlanLoginFill) {
        const char* const pageName =
            IsStartPageAddress(session, page.address) ? "Start page" : "Login page";
        try {
            page.loginFill = session.hooks.PlanLoginFill(session, page.text, page.address);
        } catch (...) {
            PageFeatureFailed(session, PageFeature::LoginFilling, page, pageName,
                              DescribeCurrentException().missing);
            throw;
        }
        PageFeatureWorked(session, PageFeature::LoginFilling, page, pageName);
        page.loginsFilled = true;
    }
}

// The key of a game page under CgiBaseUrl ("/mainmenu.cgi"), or nothing for any other page.
std::optional<std::string> GamePageKey(const SessionState& session, const LoadedPage& page) {
    if (FindAnyCase(page.address, session.CgiBaseUrl) == 0) {
        return std::nullopt;
    }
    if (FindAnyCase(page.text, "Your entry is expired") > 0 ||
        Find(page.text, "The page cannot be displayed") > 0) {
        return std::nullopt;
    }
    std::string pageKey = Mid(page.address, static_cast<Pos>(session.CgiBaseUrl.size()));
    if (Find(pageKey, "/", 2) > 0) {
        return std::nullopt;
    }
    if (const Pos mark = Find(pageKey, "?"); mark > 0) {
        pageKey.erase(static_cast<std::size_t>(mark - 1), 1);
    }
    if (const Pos hash = Find(pageKey, "#"); hash > 0) {
        pageKey.erase(static_cast<std::size_t>(hash - 1), 1);
    }
    return pageKey;
}

// The body is the browser's own copy: writing the page back must not change it.
void ProcessPage(SessionState& session, LoadedPage page) {
    try {
        // Room for what the handlers insert, so that a long page is not moved again.
        page.text.reserve(session.CssHeader.size() + page.body.size() + 4096);
        page.text.append(session.CssHeader).append(page.body);
        FillLogins(session, page);

        std::optional<std::string> pageKey = GamePageKey(session, page);
        if (!pageKey) {
            if (page.loginsFilled) {
                WritePage(session, page);
            }
            return;
        }
        page.pageKey = std::move(*pageKey);
        session.platform.window.SetStatus(page.address);
        // A page whose feature is off stays in the browser as the game sent it.
        const bool routed = RoutePage(session, page);
        // The links are a step of their own: with them switched off the page is as before.
        const bool linked = LinkUnitsOnPage(session, page);
        if (routed || linked || page.loginsFilled) {
            WritePage(session, page);
        }
        if (session.settings.features.PageCopies) {
            SavePageCopy(session, page);
        }
        RefreshProgStatus(session);
        // Only once the page is handled: a mage it names is known before its figures are.
        UpdateTurnsFullNotification(session);
    } catch (...) {
        LogPageFailure(session, page.pageKey, page.address);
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
    session.platform.browser.ReadBody([&session, address](std::string body) {
        // The game's answer to a login sent from the page before.
        OnPageAfterLogin(session, address, body);
        LoadedPage page;
        page.address = address;
        page.body = std::move(body);
        // Records kept from earlier pages go before this page's own.
        session.records.Flush();
        ProcessPage(session, std::move(page));
        TellRecordsProblem(session);
        TellUnitFiles(session);
    });
}

void StatusTextChange(SessionState& session, const std::string& text) {
    session.platform.window.SetStatus(text);
}

}  // namespace brannoc
