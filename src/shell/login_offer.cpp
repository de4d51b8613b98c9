#include "shell/login_offer.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "shell/contexts.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// Overwritten through a volatile pointer: the writes to memory about to be freed stay.
void Wipe(std::string& secret) {
    volatile char* const bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) {
        bytes[i] = '\0';
    }
}

// The path of an http(s) address, without its query or fragment; empty for any other.
std::string_view PathOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        return {};
    }
    const std::size_t path = address.find_first_of("/?#", scheme + 3);
    if (path == std::string_view::npos || address[path] != '/') {
        return {};
    }
    return address.substr(path, address.find_first_of("?#", path) - path);
}

// A name as the browser writes it in the body's text.
std::string AsBodyText(std::string_view name) {
    std::string text;
    for (const char c : name) {
        switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            default:
                text += c;
        }
    }
    return text;
}

// Whether the page is the server's main menu naming the mage as the main menu does: the name
// after a ">" and before " (#".
bool LetsTheMageIn(const LoginOffer& sent, std::string_view gameDomain, const std::string& address,
                   std::string_view body) {
    return IsServerHostAddress(address, sent.server.key, gameDomain) &&
           PathOf(address) == "/cgi-bin/mainmenu.cgi" && !sent.login.name.empty() &&
           FindAnyCase(body, ">" + AsBodyText(sent.login.name) + " (#") > 0;
}

}  // namespace

LoginOffer::~LoginOffer() {
    Wipe(login.password);
}

bool OnLoginSent(SessionState& session, const TypedLogin& typed) {
    const SavedLoginServer* server =
        ServerToRemember(LoginStoresOf(session), session.settings.GameDomain, typed,
                         IsStartPageAddress(session, typed.pageAddress));
    if (server == nullptr || session.platform.secrets.UnreachableReason()) {
        return false;
    }
    // A newer login replaces the one waiting; the older password goes at once.
    session.sentLogin = std::make_unique<LoginOffer>(*server, typed);
    return true;
}

SentLoginFate OnPageAfterLogin(SessionState& session, const std::string& address,
                               std::string_view body) {
    std::unique_ptr<LoginOffer> sent = std::exchange(session.sentLogin, nullptr);
    if (!sent) {
        return SentLoginFate::NoneWaiting;
    }
    if (!LetsTheMageIn(*sent, session.settings.GameDomain, address, body)) {
        return SentLoginFate::Refused;
    }
    const std::string question = RememberQuestion(sent->server, sent->login.name);
    const std::string name = sent->login.name;
    // A newer login replaces the one asked about; the older password goes at once.
    session.pendingLoginOffer = std::move(sent);
    session.platform.loginOffer.Ask(question, name);
    return SentLoginFate::Offered;
}

void AnswerLoginOffer(SessionState& session, LoginOfferAnswer answer) {
    // Taken before anything runs: a login sent while a box is open is a new offer of its own.
    // Its password is not kept a moment longer than the answer needs it.
    const std::unique_ptr<LoginOffer> offer = std::exchange(session.pendingLoginOffer, nullptr);
    if (!offer) {
        return;
    }
    LoginFate fate = LoginFate::NotSaved;
    switch (answer) {
        case LoginOfferAnswer::Never:
            NeverRemember(session.platform.settings, offer->server);
            break;
        case LoginOfferAnswer::NotNow:
            break;
        case LoginOfferAnswer::Remember:
            try {
                RememberLogin(LoginStoresOf(session), offer->server, offer->login.name,
                              offer->login.password);
                fate = LoginFate::Saved;
            } catch (const std::exception& failure) {
                session.platform.dialogs.MessageBox(
                    std::string("The login was not saved. ") + failure.what(), kProgramTitle,
                    MessageButtons::Ok, MessageIcon::Exclamation);
            }
            break;
    }
    session.platform.window.SetStatus(LoginStatusLine(offer->server, offer->login.name, fate));
}

}  // namespace brannoc
