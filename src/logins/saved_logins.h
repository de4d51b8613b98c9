#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"

namespace brannoc {

// One server's saved login: where its name and password are kept, and how the save command
// asks for them.
struct SavedLoginServer {
    std::string_view key;  // "app", "blitz", "guild"
    std::string_view nameKey;
    std::string_view passwordKey;
    std::string_view namePrompt;
    std::string_view passwordPrompt;
    std::string_view serverName;  // as a question names it: "the Guild Server"
    std::string_view neverKey;    // set when the player wants no offer to remember its login
};

// The servers in the order their blocks run: app, blitz, guild.
const std::array<SavedLoginServer, 3>& SavedLoginServers();
// The server of a key (exact letter case), or nullptr.
const SavedLoginServer* FindSavedLoginServer(std::string_view key);

inline constexpr const char* kLoginSection = "Settings";

// The stores the saved logins live in.
struct LoginStores {
    SettingsStore& settings;
    SecretStore& secrets;
};

// The saved name, empty when none is saved.
std::string ReadSavedName(LoginStores stores, const SavedLoginServer& server);

// The saved password from the protected store. One that only older installations kept, in the
// plain settings, is moved into the protected store and its plain value overwritten with an
// empty text; when the protected store can't take it, it is used from where it is and left
// there, so nothing is lost. Empty when none is saved.
std::string ReadSavedPassword(LoginStores stores, const SavedLoginServer& server);

// The save command of one server: asks for the name, then (masked) for the password. The name
// goes to the settings, the password only to the protected store; when that store can't keep
// it, the user is told and no password is stored anywhere. Returns whether it was saved.
bool SaveLogin(LoginStores stores, Dialogs& dialogs, const SavedLoginServer& server);

// Forgets the server's saved login: its name, and its password wherever it is kept, the
// protected store's item removed. When the protected store can't be reached, the user is told
// and nothing is forgotten. Returns whether it was forgotten.
bool ForgetSavedLogin(LoginStores stores, Dialogs& dialogs, const SavedLoginServer& server);

// A login that the player typed into a form and sent.
struct TypedLogin {
    std::string pageAddress;  // of the page that holds the form
    std::string formAddress;  // where the form is sent
    std::string name;
    std::string password;
};

// The server whose saved login the typed one may become, or nullptr: a game login page served
// by the server's own host (or, fromStartPage, Brannoc's start page, whatever its address),
// sending its form to that host, with a password that is not empty, a name or password other
// than the saved ones, and no "never" said for the server.
const SavedLoginServer* ServerToRemember(LoginStores stores, std::string_view gameDomain,
                                         const TypedLogin& typed, bool fromStartPage = false);

// "Remember the login of NAME for the Guild Server?"
std::string RememberQuestion(const SavedLoginServer& server, std::string_view name);

// What became of a server's login, as the status line says it.
enum class LoginFate { Saved, Forgotten, NotSaved };

// "Login of Dornwick for the Guild Server saved in the desktop's keyring", "... forgotten and
// removed from the desktop's keyring", "... not saved"; "Login for ..." without a name.
std::string LoginStatusLine(const SavedLoginServer& server, std::string_view name, LoginFate fate);

// Saves a typed login: the password into the protected store, then the name. Fails, saving
// nothing, when the protected store can't take the password.
void RememberLogin(LoginStores stores, const SavedLoginServer& server, const std::string& name,
                   const std::string& password);

// The player's "never for this server", kept in the settings.
void NeverRemember(SettingsStore& settings, const SavedLoginServer& server);
bool NeverRemembers(SettingsStore& settings, const SavedLoginServer& server);

// The text by which a page shows which server a login form belongs to: the key, ".", and the
// game domain up to its first ".".
std::string ServerMarker(std::string_view key, std::string_view gameDomain);

// Whether address is an http(s) address whose host (with its port, if any) is exactly
// key + "." + gameDomain, in any letter case.
bool IsServerHostAddress(std::string_view address, std::string_view key,
                         std::string_view gameDomain);

struct LoginFillContext {
    LoginStores stores;
    const std::string& GameDomain;
    const std::string& Quote;
    // The page is the local start page, which holds the forms of all three servers. Any other
    // page is a game login page, filled only with the login of the server whose host serves it.
    bool startPage = false;
};

// The page text with the saved names and passwords filled into the login forms that belong to
// their servers, found as elements: the name as the value of the text box that follows the
// "Mage " label, the password as the value of the password box, each a whole double-quoted
// attribute in place of the input's own value attribute or added to it. Nothing else changes.
// A form belongs to a server when it posts to the server's host and, on the start page, is the
// first form after the server's marker; on a game login page the page itself must come from
// the host, and its address must name no other server's key. Fails when a game login page
// holds no login form of its server.
std::string FillLoginForms(LoginFillContext& context, const std::string& pageText,
                           const std::string& address);

// The same filling as a plan for the browser, which sets the values as properties where no
// page text, copy or style sheet sees them: each input that FillLoginForms gives a value, with
// where it stands among the page's inputs, its type ("text" for the name, "password"), the
// host its form posts to and the value. The page text itself is left as it is. Fails as
// FillLoginForms does.
std::vector<InputFill> PlanLoginFill(LoginFillContext& context, const std::string& pageText,
                                     const std::string& address);

}  // namespace brannoc
