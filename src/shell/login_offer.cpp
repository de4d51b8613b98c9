#include "shell/login_offer.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "shell/contexts.h"
#include "shell/session_state.h"

namespace brannoc {

namespace {

// Overwritten through a volatile pointer: the writes to memory about to be freed stay.
void Wipe(std::string& secret) {
    volatile char* const bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) {
        bytes[i] = '\0';
    }
}

}  // namespace

LoginOffer::~LoginOffer() {
    Wipe(login.password);
}

bool OnLoginSent(SessionState& session, const TypedLogin& typed) {
    const SavedLoginServer* server =
        ServerToRemember(LoginStoresOf(session), session.settings.GameDomain, typed);
    if (server == nullptr || session.platform.secrets.UnreachableReason()) {
        return false;
    }
    // A newer login replaces the one asked about; the older password goes at once.
    session.pendingLoginOffer = std::make_unique<LoginOffer>(*server, typed);
    session.platform.loginOffer.Ask(RememberQuestion(*server, typed.name));
    return true;
}

void AnswerLoginOffer(SessionState& session, LoginOfferAnswer answer) {
    // Taken before anything runs: a login sent while a box is open is a new offer of its own.
    // Its password is not kept a moment longer than the answer needs it.
    const std::unique_ptr<LoginOffer> offer = std::exchange(session.pendingLoginOffer, nullptr);
    if (!offer) {
        return;
    }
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
            } catch (const std::exception& failure) {
                session.platform.dialogs.MessageBox(
                    std::string("The login was not saved. ") + failure.what(), kProgramTitle,
                    MessageButtons::Ok, MessageIcon::Exclamation);
            }
            break;
    }
}

}  // namespace brannoc
