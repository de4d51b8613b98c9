#include "logins/saved_logins.h"

#include "text/html_text.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr std::array<SavedLoginServer, 3> kServers = {{
    {"app", "AppMage", "AppPass",
     "Apprentice Mage Name to save: ", "Apprentice Password to save: "},
    {"blitz", "BlitzMage", "BlitzPass", "Blitz Mage Name to save: ", "Blitz Password to save: "},
    {"guild", "GuildMage", "GuildPass", "Guild Mage Name to save: ", "Guild Password to save: "},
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

// Fills one server's saved values into the form found from its marker.
void FillServerBlock(LoginFillContext& context, std::string& page, const SavedLoginServer& server) {
    const Pos start = Find(page, ServerMarker(server.key, context.GameDomain)) + 1;
    const Pos mage = FindAnyCase(page, "Mage ", start);
    const Pos input = FindAnyCase(page, "<input", mage);
    const Pos close = Find(page, ">", input);
    // Attribute text: a quote or a bracket in a saved value can't end the attribute.
    const std::string name = EscapeHtml(ReadSavedName(context.stores, server));
    InsertTextInPlace(page, " value=" + context.Quote + name + context.Quote, close);

    const Pos password = FindAnyCase(page, "password", close);
    const Pos value = FindAnyCase(page, "value=", password);
    if (value > 0) {
        InsertTextInPlace(page, EscapeHtml(ReadSavedPassword(context.stores, server)), value + 7);
    }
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

void SaveLogin(LoginStores stores, Dialogs& dialogs, const SavedLoginServer& server) {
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
        return;
    }
    // A password that an older installation kept in the clear does not outlive the new one.
    if (!stores.settings.Read(kSettingsApplication, kLoginSection, key, "").empty()) {
        stores.settings.Write(kSettingsApplication, kLoginSection, key, "");
    }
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

std::string FillLoginForms(LoginFillContext& context, const std::string& pageText,
                           const std::string& address) {
    std::string page = pageText;
    for (const SavedLoginServer& server : kServers) {
        if (NamesAnotherServer(address, server)) {
            continue;
        }
        // A login page elsewhere must not receive any saved password.
        if (!context.startPage && !IsServerHostAddress(address, server.key, context.GameDomain)) {
            continue;
        }
        FillServerBlock(context, page, server);
    }
    return page;
}

}  // namespace brannoc
