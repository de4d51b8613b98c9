#pragma once

#include <string>
#include <string_view>

#include "logins/saved_logins.h"
#include "platform/login_offer_bar.h"

namespace brannoc {

struct SessionState;

// A typed login and its server: sent and waiting for the game's answer, or asked about by the
// bar. It is held in memory only, and its password is overwritten when it goes: answered,
// refused by the game, replaced by a newer one, or at the end.
class LoginOffer {
  public:
    LoginOffer(const SavedLoginServer& offeredFor, const TypedLogin& typed)
        : server(offeredFor), login(typed) {}
    ~LoginOffer();
    LoginOffer(const LoginOffer&) = delete;
    LoginOffer& operator=(const LoginOffer&) = delete;

    const SavedLoginServer& server;
    TypedLogin login;
};

// A login the player typed into a form was sent, from a game login page or from the start
// page. When it may become a server's saved login (ServerToRemember) and the secret store can
// be reached, it waits for the game's answer (OnPageAfterLogin) in place of one still waiting.
// Nothing is asked yet: a login the game refuses is never offered. Returns whether it waits.
bool OnLoginSent(SessionState& session, const TypedLogin& typed);

// What the page that followed a sent login made of it.
enum class SentLoginFate { NoneWaiting, Offered, Refused };

// The next page completed after a login was sent answers for it: the server's own main menu
// showing the typed mage means the game let the mage in, and the bar asks whether to remember
// the login (in place of an offer still unanswered). Any other page (the login page again, an
// error page, another host) drops the login, its password overwritten.
SentLoginFate OnPageAfterLogin(SessionState& session, const std::string& address,
                               std::string_view body);

// The player's answer to the bar. Remember saves the login (a message box says why when it
// can't be); Never marks the server so that its logins are offered no more; Not Now keeps
// nothing. The status line says what became of the login. Without an unanswered offer,
// nothing happens.
void AnswerLoginOffer(SessionState& session, LoginOfferAnswer answer);

}  // namespace brannoc
