#pragma once

#include <libsecret/secret.h>

namespace brannoc::app {

// The Secret Service schema of the saved passwords: one item per "application", "section" and
// "key", as ProtectedLoginStore keeps them. Apart from its own header so that only the code
// that talks to libsecret sees libsecret.
const SecretSchema& SavedLoginSchema();

}  // namespace brannoc::app
