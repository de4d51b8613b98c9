#pragma once

#include <string>

namespace brannoc {

// The player's answer to the offer to remember a typed login.
enum class LoginOfferAnswer { Remember, NotNow, Never };

// The bar that offers to remember a typed login, as desktop browsers do: a question and three
// buttons (Remember, Not Now, Never for This Server), never a modal box. The answer comes
// later, from the player, and goes to the core's AnswerLoginOffer. Never throws.
class LoginOfferBar {
  public:
    virtual ~LoginOfferBar() = default;
    // Shows the question, in place of one still shown, as plain text: markup in it is shown as
    // written. name is the typed mage's name as the question holds it, which the bar may
    // shorten to keep the question and its buttons in view.
    virtual void Ask(const std::string& question, const std::string& name) = 0;
};

}  // namespace brannoc
