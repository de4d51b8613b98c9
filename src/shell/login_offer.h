#pragma once

#include "logins/saved_logins.h"
#include "platform/login_offer_bar.h"

namespace brannoc {

struct SessionState;

// A typed login that the bar asks about, and its server. It is held in memory only, and its
// password is overwritten when it goes: answered, replaced by a newer one, or at the end.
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

// A login the player typed into a form was sent. When it may become a server's saved login
// (ServerToRemember) and the secret store can be reached, the bar asks whether to remember it,
// and the offer replaces the one still unanswered. Returns whether the bar now asks.
bool OnLoginSent(SessionState& session, const TypedLogin& typed);

// The player's answer to the bar. Remember saves the login (a message box says why when it
// can't be); Never marks the server so that its logins are offered no more; Not Now keeps
// nothing. Without an unanswered offer, nothing happens.
void AnswerLoginOffer(SessionState& session, LoginOfferAnswer answer);

}  // namespace brannoc
