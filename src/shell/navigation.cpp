/*
 * Vets each address before the browser follows it: images pass at once, "prog:" pseudo-links run a
 * program command, the game's bare home address goes to the start page, and a host naming a server
 * key switches the profile. Only in page playback are page addresses turned into saved copies
 * under EveryPage in the records folder. Any exception ends in an error page, a log line and a
 * box. `working` holds the piece of address last worked on, so the report shows where handling
 * stopped.
 */
#include "shell/navigation.h"

#include <array>

#include "pages/power_breakdown.h"
#include "shell/contexts.h"
#include "shell/server_profiles.h"
#include "shell/session_state.h"
#include "files/error_log.h"
#include "text/failure.h"
#include "text/html_text.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr const char* kNotePrompt =
    "Enter a short reminder note.  HTML is parsed.  Lines won't wrap so use <br> tags.";

// An unknown command does nothing; the caller has set cancel already, so the browser stays where
// it is.
void RunProgramLink(SessionState& session, const std::string& command) {
    Dialogs& dialogs = session.platform.dialogs;
    if (command == "powerbreakdown") {
        ArmyContext context = ArmyContextOf(session);
        dialogs.MessageBox(PowerBreakdown(context, false), kProgramTitle, MessageButtons::Ok);
    } else if (command == "special") {
        dialogs.MessageBox("You hear that Grelda?  DIE!", kProgramTitle, MessageButtons::Ok);
    } else if (command == "note") {
        SettingsStore& settings = session.platform.settings;
        const std::string note = settings.Read(kSettingsApplication, session.ServerKey, "Note", "");
        const std::string answer = dialogs.InputBox(kNotePrompt, kProgramTitle, note);
        // Stored also when empty: cancelling the box clears the note.
        settings.Write(kSettingsApplication, session.ServerKey, "Note", answer);
        // Reloads the current server's main menu once the note is stored.
        session.platform.browser.Navigate(session.CgiBaseUrl + "mainmenu.cgi");
    }
}

// The last piece of an address: after the last "\" or "/", whichever comes later; a "/"
// right after the last "\" stays at the piece's start.
std::string LastAddressPiece(const std::string& address) {
    // FindLast gives 0 when the text is absent, so positions count from 1, as Mid's start does.
    // Example: "a\b/c" gives 2 and 4, so the piece is "c"; "a\/c" gives 2 and 3, so the piece is
    // "/c".
    const Pos backslash = FindLast(address, "\\");
    const Pos slash = FindLast(address, "/");
    if (backslash == 0 && slash == 0) {
        throw Failure(FailureCode::InvalidArgument, "No folder in the address");
    }
    if (slash == backslash + 1) {
        return Mid(address, slash);
    }
    return Mid(address, std::max(backslash, slash) + 1);
}

std::string EraseFirst(std::string text, char c) {
    if (const auto at = text.find(c); at != std::string::npos) {
        text.erase(at, 1);
    }
    return text;
}

void MapToSavedCopy(SessionState& session, const std::string& address, std::string& working,
                    bool& cancel) {
    // Only the first "?" and the first "#" are dropped, each as a single character; what follows
    // them stays in the piece.
    std::string piece = EraseFirst(EraseFirst(LastAddressPiece(address), '?'), '#');
    working = piece;
    const Pos dot = FindLast(piece, ".");
    if (dot == 0) {
        throw Failure(FailureCode::InvalidArgument, "No extension in the address");
    }
    const auto pieceLength = static_cast<Pos>(piece.size());
    // The compared text runs from the dot for pieceLength - dot characters, one short of the end.
    // So "status.htm" gives ".ht" and passes, while "status.cgi" gives ".cg" and becomes
    // "status.cgi.htm". The saved copy's own navigation comes through here again and therefore
    // passes.
    if (Mid(piece, dot, pieceLength - dot) != ".ht") {
        piece += ".htm";
        working = piece;
        cancel = true;
        session.platform.browser.Navigate(FileAddress(session.RecordsPath + "EveryPage/" + piece));
    }
}

void ReportNavigationFailure(SessionState& session, const std::string& address,
                             const std::string& working) {
    // Called from inside the catch handler, where the exception being handled can still be
    // described.
    const FailureInfo failure = DescribeCurrentException();
    const std::string stamp = ErrorStamp(session.platform.clock);
    SaveErrorCompanion(
        "<html><head><title>Brannoc navigation error</title></head><body>"
        "<h3>Navigation error</h3><p>" +
            EscapeHtml(stamp) + "</p><p>" + EscapeHtml(failure.description) + "</p><p>Address: " +
            EscapeHtml(address) + "</p><p>Piece: " + EscapeHtml(working) + "</p></body></html>",
        "Error.html", session.RecordsPath, &session.records);
    AppendErrorEntry(stamp + " BeforeNavagate " + failure.description + working + " " + address +
                         session.NewLine,
                     session.RecordsPath, &session.records);
    session.platform.dialogs.MessageBox(
        "Error:  The following files have Error info: Error.txt and Error.html.  Emailing them "
        "to " +
            session.settings.SupportAddress + " will help me try to correct the error.",
        failure.description, MessageButtons::Ok, MessageIcon::Critical);
}

}  // namespace

void BeforeNavigate2(SessionState& session, const std::string& address, bool& cancel) {
    // Compared case by case: "jpg", "JPG", "gif" and "GIF" pass, while a mixed case such as "Jpg"
    // goes on to the checks below.
    std::string working = Right(address, 3);
    try {
        if (working == "jpg" || working == "JPG" || working == "gif" || working == "GIF") {
            return;
        }
        if (address.starts_with("prog:")) {
            cancel = true;
            // Start 6 skips "prog:". There is no return here, so the checks below still run on the
            // same address.
            working = Mid(address, 6);
            RunProgramLink(session, working);
        }
        if (address == "http://www." + session.settings.GameDomain + "/") {
            cancel = true;
            session.platform.browser.Navigate(session.StartPageAddress());
        }
        // The first host found, in this order, wins; FindAnyCase above 0 means found.
        for (const char* key : {"guild", "blitz", "app"}) {
            if (FindAnyCase(address, std::string(key) + "." + session.settings.GameDomain) > 0) {
                if (key != session.ServerKey) {
                    SelectServer(session, key);
                }
                break;
            }
        }
        if (!session.playbackMode) {
            return;
        }
        MapToSavedCopy(session, address, working, cancel);
    } catch (...) {
        ReportNavigationFailure(session, address, working);
    }
}

}  // namespace brannoc
