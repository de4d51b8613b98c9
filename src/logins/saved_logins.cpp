#include "logins/saved_logins.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "logins/login_forms.h"
#include "text/failure.h"
#include "text/html_text.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::array<SavedLoginServer, 3> kServers = {{
    {"app", "AppMage", "AppPass", "Apprentice Mage Name to save: ", "Apprentice Password to save: ",
     "the Apprentice Server", "AppNeverRemember"},
    {"blitz", "BlitzMage", "BlitzPass",
     "Blitz Mage Name to save: ", "Blitz Password to save: ", "Blitz", "BlitzNeverRemember"},
    {"guild", "GuildMage", "GuildPass", "Guild Mage Name to save: ", "Guild Password to save: ",
     "the Guild Server", "GuildNeverRemember"},
}};

std::string Text(std::string_view view) {
    return std::string(view);
}

// Whether the address names one of the other servers' keys (exact letter case).
bool NamesAnotherServer(const std::string& address, const SavedLoginServer& server) {
    for (const SavedLoginServer& other : kServers) {
        if (other.key != server.key && Find(address, other.key) > 0) {
            return true;
        }
    }
    return false;
}

// Where one login server's forms may send what is typed into them.
struct ServerTarget {
    std::string_view key;
    std::string_view gameDomain;
    // A relative address goes where the page's own goes: to the server's host or not.
    bool relativeIsServer = false;
};

// Whether an address as written in the page leads to the server's host.
bool LeadsToServer(std::string_view written, const ServerTarget& target) {
    const std::optional<std::string> decoded = DecodeAttributeValue(written);
    if (!decoded) {
        return false;
    }
    // As a browser reads an address: tabs and line breaks dropped, "\\" taken for "/",
    // blanks and control characters trimmed from both ends.
    std::string address;
    for (const char c : *decoded) {
        if (c != '\t' && c != '\n' && c != '\r') {
            address.push_back(c == '\\' ? '/' : c);
        }
    }
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && blank(address.back())) {
        address.pop_back();
    }
    const auto first = std::find_if_not(address.begin(), address.end(), blank);
    address.erase(address.begin(), first);
    if (address.starts_with("//")) {
        return IsServerHostAddress("http:" + address, target.key, target.gameDomain);
    }
    const std::size_t colon = address.find(':');
    if (colon != std::string::npos && colon < address.find_first_of("/?#")) {
        return IsServerHostAddress(address, target.key, target.gameDomain);
    }
    return target.relativeIsServer;
}

// Whether the form, and every control in it that sends it somewhere of its own, posts to the
// server's host.
bool PostsToServer(const HtmlForm& form, const ServerTarget& target) {
    const HtmlAttribute* action = form.tag.Attribute("action");
    if (!LeadsToServer(action != nullptr ? action->value : std::string_view(), target)) {
        return false;
    }
    return std::ranges::all_of(form.formActions, [&target](std::string_view formAction) {
        return LeadsToServer(formAction, target);
    });
}

std::string InputType(const HtmlTag& input) {
    const HtmlAttribute* type = input.Attribute("type");
    if (type == nullptr) {
        return "text";
    }
    const std::optional<std::string> decoded = DecodeAttributeValue(type->value);
    return decoded ? ToLowerAscii(*decoded) : "?";
}

// A text box: no type, "text", or a type the browser does not know, which it shows as text.
bool IsTextInput(const HtmlTag& input) {
    static constexpr std::array<std::string_view, 21> kOtherTypes = {
        "hidden", "search", "tel",    "url",    "email", "password", "date",
        "month",  "week",   "time",   "number", "range", "color",    "checkbox",
        "radio",  "file",   "submit", "image",  "reset", "button",   "datetime-local"};
    const std::string type = InputType(input);
    return std::ranges::find(kOtherTypes, type) == kOtherTypes.end();
}

// The form's own inputs: one that names another form with a "form" attribute belongs there.
bool OwnInput(const HtmlTag& input) {
    return input.Attribute("form") == nullptr;
}

// The text box that follows the "Mage " label in the form, or nullptr.
const HtmlTag* NameInput(std::string_view page, const HtmlForm& form) {
    const std::size_t label = FindInTexts(page, form.texts, "Mage ", true);
    if (label == std::string_view::npos) {
        return nullptr;
    }
    for (const HtmlTag& input : form.inputs) {
        if (input.begin > label && OwnInput(input) && IsTextInput(input)) {
            return &input;
        }
    }
    return nullptr;
}

const HtmlTag* PasswordInput(const HtmlForm& form) {
    for (const HtmlTag& input : form.inputs) {
        if (OwnInput(input) && InputType(input) == "password") {
            return &input;
        }
    }
    return nullptr;
}

// One replacement in the page text, at byte offsets of the unchanged page.
struct PageEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

// The input's value attribute, whole and double-quoted: in place of its first one (the one a
// browser reads), or added when it has none.
PageEdit ValueEdit(const HtmlTag& input, std::string_view value) {
    const std::string attribute = "value=\"" + EscapeHtmlAttribute(value) + "\"";
    if (const HtmlAttribute* existing = input.Attribute("value")) {
        return {existing->begin, existing->end, attribute};
    }
    return {input.insertAt, input.insertAt, " " + attribute};
}

// One input to fill, as found in the page text.
struct PlannedFill {
    const HtmlTag* input = nullptr;
    InputFill fill;
};

// The login form of the server on the page, or nullptr: on the start page the first form
// after the server's marker, on a game login page the first that holds a login; either only
// when it posts to the server's host.
const HtmlForm* ServerForm(const LoginFillContext& context, std::string_view page,
                           const HtmlPage& scanned, const SavedLoginServer& server) {
    ServerTarget target{server.key, context.GameDomain, false};
    if (context.startPage) {
        const std::size_t marker =
            FindInTexts(page, scanned.texts, ServerMarker(server.key, context.GameDomain), false);
        if (marker == std::string_view::npos) {
            return nullptr;
        }
        const auto form = std::ranges::find_if(
            scanned.forms, [marker](const HtmlForm& f) { return f.tag.begin > marker; });
        return form != scanned.forms.end() && PostsToServer(*form, target) ? &*form : nullptr;
    }
    // A base element sends relative addresses where it says.
    target.relativeIsServer =
        !scanned.baseHref ||
        LeadsToServer(*scanned.baseHref, {server.key, context.GameDomain, true});
    for (const HtmlForm& form : scanned.forms) {
        const bool holdsLogin = NameInput(page, form) != nullptr || PasswordInput(form) != nullptr;
        if (holdsLogin && PostsToServer(form, target)) {
            return &form;
        }
    }
    return nullptr;
}

// One server's saved login for its form: the name into the text box after the label, the
// password into the password box.
void AddServerFills(LoginFillContext& context, std::string_view page, const HtmlForm& form,
                    const SavedLoginServer& server, std::vector<PlannedFill>& fills) {
    const std::string host = ToLowerAscii(Text(server.key) + "." + context.GameDomain);
    if (const HtmlTag* name = NameInput(page, form)) {
        fills.push_back(
            {name, {name->inputIndex, "text", host, ReadSavedName(context.stores, server)}});
    }
    if (const HtmlTag* password = PasswordInput(form)) {
        fills.push_back(
            {password,
             {password->inputIndex, "password", host, ReadSavedPassword(context.stores, server)}});
    }
}

// The inputs that take the saved logins, in the order of the servers.
std::vector<PlannedFill> PlanFills(LoginFillContext& context, const std::string& pageText,
                                   const HtmlPage& scanned, const std::string& address) {
    std::vector<PlannedFill> fills;
    std::vector<const HtmlForm*> filled;
    for (const SavedLoginServer& server : kServers) {
        // A game login page is filled only on the server's own host; the start page is local.
        if (!context.startPage && (NamesAnotherServer(address, server) ||
                                   !IsServerHostAddress(address, server.key, context.GameDomain))) {
            continue;
        }
        const HtmlForm* form = ServerForm(context, pageText, scanned, server);
        // One form never takes two servers' logins (nor its edits overlap).
        if (form != nullptr && std::ranges::find(filled, form) == filled.end()) {
            filled.push_back(form);
            AddServerFills(context, pageText, *form, server, fills);
        } else if (form == nullptr && !context.startPage) {
            // Worded as ThrowInvalidArgument words it, so that the error log reads the same.
            Failure failure(FailureCode::InvalidArgument,
                            "Invalid procedure call or argument (no login form of the " +
                                std::string(server.key) + " server on the page)");
            throw failure.SetMissing("the login form of the " + std::string(server.key) +
                                     " server not found");
        }
    }
    return fills;
}

}  // namespace

const std::array<SavedLoginServer, 3>& SavedLoginServers() {
    return kServers;
}

const SavedLoginServer* FindSavedLoginServer(std::string_view key) {
    for (const SavedLoginServer& server : kServers) {
        if (server.key == key) {
            return &server;
        }
    }
    return nullptr;
}

std::string ReadSavedName(LoginStores stores, const SavedLoginServer& server) {
    return stores.settings.Read(kSettingsApplication, kLoginSection, Text(server.nameKey), "");
}

std::string ReadSavedPassword(LoginStores stores, const SavedLoginServer& server) {
    const std::string key = Text(server.passwordKey);
    std::string password;
    bool reachable = true;
    try {
        if (stores.secrets.Read(kSettingsApplication, kLoginSection, key, password)) {
            return password;
        }
    } catch (...) {
        reachable = false;
    }
    password = stores.settings.Read(kSettingsApplication, kLoginSection, key, "");
    if (password.empty() || !reachable) {
        return password;
    }
    try {
        stores.secrets.Write(kSettingsApplication, kLoginSection, key, password);
    } catch (...) {
        // Left where an older installation put it: moving it nowhere would lose it.
        return password;
    }
    stores.settings.Write(kSettingsApplication, kLoginSection, key, "");
    return password;
}

bool SaveLogin(LoginStores stores, Dialogs& dialogs, const SavedLoginServer& server) {
    const std::string name = dialogs.InputBox(Text(server.namePrompt), kProgramTitle, "", false);
    stores.settings.Write(kSettingsApplication, kLoginSection, Text(server.nameKey), name);

    const std::string key = Text(server.passwordKey);
    const std::string password =
        dialogs.InputBox(Text(server.passwordPrompt), kProgramTitle, "", true);
    try {
        stores.secrets.Write(kSettingsApplication, kLoginSection, key, password);
    } catch (const std::exception& failure) {
        dialogs.MessageBox(std::string("The password was not saved. ") + failure.what(),
                           kProgramTitle, MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    // A password that an older installation kept in the clear does not outlive the new one.
    if (!stores.settings.Read(kSettingsApplication, kLoginSection, key, "").empty()) {
        stores.settings.Write(kSettingsApplication, kLoginSection, key, "");
    }
    return true;
}

bool ForgetSavedLogin(LoginStores stores, Dialogs& dialogs, const SavedLoginServer& server) {
    const std::string key = Text(server.passwordKey);
    try {
        // The item goes: an empty one left behind would still be a saved login to the keyring.
        stores.secrets.Remove(kSettingsApplication, kLoginSection, key);
    } catch (const std::exception& failure) {
        dialogs.MessageBox(std::string("The saved login was not forgotten. ") + failure.what(),
                           kProgramTitle, MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    stores.settings.Write(kSettingsApplication, kLoginSection, Text(server.nameKey), "");
    if (!stores.settings.Read(kSettingsApplication, kLoginSection, key, "").empty()) {
        stores.settings.Write(kSettingsApplication, kLoginSection, key, "");
    }
    return true;
}

const SavedLoginServer* ServerToRemember(LoginStores stores, std::string_view gameDomain,
                                         const TypedLogin& typed, bool fromStartPage) {
    if (typed.password.empty() || (!fromStartPage && !typed.pageAddress.ends_with("login.pl"))) {
        return nullptr;
    }
    for (const SavedLoginServer& server : kServers) {
        if ((!fromStartPage && !IsServerHostAddress(typed.pageAddress, server.key, gameDomain)) ||
            !IsServerHostAddress(typed.formAddress, server.key, gameDomain)) {
            continue;
        }
        const bool known = ReadSavedName(stores, server) == typed.name &&
                           ReadSavedPassword(stores, server) == typed.password;
        return known || NeverRemembers(stores.settings, server) ? nullptr : &server;
    }
    return nullptr;
}

std::string RememberQuestion(const SavedLoginServer& server, std::string_view name) {
    return "Remember the login of " + Text(name) + " for " + Text(server.serverName) + "?";
}

std::string LoginStatusLine(const SavedLoginServer& server, std::string_view name, LoginFate fate) {
    const std::string login = (name.empty() ? std::string("Login") : "Login of " + Text(name)) +
                              " for " + Text(server.serverName);
    switch (fate) {
        case LoginFate::Saved:
            return login + " saved in the desktop's keyring";
        case LoginFate::Forgotten:
            return login + " forgotten and removed from the desktop's keyring";
        case LoginFate::NotSaved:
            break;
    }
    return login + " not saved";
}

void RememberLogin(LoginStores stores, const SavedLoginServer& server, const std::string& name,
                   const std::string& password) {
    const std::string key = Text(server.passwordKey);
    stores.secrets.Write(kSettingsApplication, kLoginSection, key, password);
    stores.settings.Write(kSettingsApplication, kLoginSection, Text(server.nameKey), name);
    if (!stores.settings.Read(kSettingsApplication, kLoginSection, key, "").empty()) {
        stores.settings.Write(kSettingsApplication, kLoginSection, key, "");
    }
}

void NeverRemember(SettingsStore& settings, const SavedLoginServer& server) {
    settings.Write(kSettingsApplication, kLoginSection, Text(server.neverKey), "1");
}

bool NeverRemembers(SettingsStore& settings, const SavedLoginServer& server) {
    return settings.Read(kSettingsApplication, kLoginSection, Text(server.neverKey), "") == "1";
}

std::string ServerMarker(std::string_view key, std::string_view gameDomain) {
    return Text(key) + "." + Text(gameDomain.substr(0, gameDomain.find('.')));
}

bool IsServerHostAddress(std::string_view address, std::string_view key,
                         std::string_view gameDomain) {
    const std::string lower = ToLowerAscii(address);
    std::string_view rest = lower;
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (rest.starts_with(scheme)) {
            rest.remove_prefix(scheme.size());
            std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
            // User information before an "@" is not the host.
            if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
                authority.remove_prefix(at + 1);
            }
            return authority == ToLowerAscii(Text(key) + "." + Text(gameDomain));
        }
    }
    return false;
}

std::vector<InputFill> PlanLoginFill(LoginFillContext& context, const std::string& pageText,
                                     const std::string& address) {
    const HtmlPage scanned = ScanHtmlPage(pageText);
    std::vector<InputFill> fills;
    for (PlannedFill& planned : PlanFills(context, pageText, scanned, address)) {
        fills.push_back(std::move(planned.fill));
    }
    return fills;
}

std::string FillLoginForms(LoginFillContext& context, const std::string& pageText,
                           const std::string& address) {
    const HtmlPage scanned = ScanHtmlPage(pageText);
    std::vector<PageEdit> edits;
    for (const PlannedFill& planned : PlanFills(context, pageText, scanned, address)) {
        edits.push_back(ValueEdit(*planned.input, planned.fill.value));
    }
    // From the end back, so that every edit's offsets still hold.
    std::ranges::sort(edits,
                      [](const PageEdit& a, const PageEdit& b) { return a.begin > b.begin; });
    std::string page = pageText;
    for (const PageEdit& edit : edits) {
        page.replace(edit.begin, edit.end - edit.begin, edit.text);
    }
    return page;
}

}  // namespace brannoc
