/*
 * Keeps saved passwords in the Secret Service through libsecret's synchronous calls, each item
 * found by the three attributes of SavedLoginSchema: application, section and key. Each call hands
 * back a GError and, for lookups, a secret string, and unique_ptr wrappers free both on every
 * path, the throwing one included. A GError from any call, or a store that reports failure,
 * becomes a Failure that asks the user to start a keyring.
 */
#include "app/protected_login_store.h"

#include <libsecret/secret.h>

#include <memory>

#include "app/saved_login_schema.h"
#include "text/failure.h"

namespace brannoc::app {

const SecretSchema& SavedLoginSchema() {
    // Built once, on first use, as a function-local static and then shared by every call.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "net.brannoc.SavedLogin";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"section", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The entry with a null name ends the attribute list, as libsecret expects.
        s.attributes[3] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

namespace {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct SecretFree {
    void operator()(gchar* secret) const { secret_password_free(secret); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

// error is null when a store fails without one; the message then says "unknown error".
[[noreturn]] void ThrowUnreachable(const ErrorPtr& error) {
    throw Failure(FailureCode::PathFileAccess,
                  std::string("The desktop's secret store (Secret Service) can't be reached (") +
                      (error && error->message != nullptr ? error->message : "unknown error") +
                      "). Start the desktop's keyring, such as GNOME Keyring or KWallet, and try "
                      "again. Brannoc keeps no password in a plain file.");
}

}  // namespace

bool ProtectedLoginStore::Read(const std::string& application, const std::string& section,
                               const std::string& key, std::string& value) {
    GError* raw = nullptr;
    // The name and value pairs must end with nullptr; the names match the schema's attributes.
    SecretPtr secret(secret_password_lookup_sync(&SavedLoginSchema(), nullptr, &raw, "application",
                                                 application.c_str(), "section", section.c_str(),
                                                 "key", key.c_str(), nullptr));
    // Wrapped before the check, so the error is freed even while ThrowUnreachable throws.
    const ErrorPtr error(raw);
    if (error) {
        ThrowUnreachable(error);
    }
    // No item and no error means nothing was saved under these names; value is left untouched.
    if (!secret) {
        return false;
    }
    // Copied into value before SecretPtr frees the secret at the end of the scope.
    value = secret.get();
    return true;
}

void ProtectedLoginStore::Write(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& value) {
    const std::string label = "Brannoc saved login: " + section + " " + key;
    GError* raw = nullptr;
    const gboolean stored =
        secret_password_store_sync(&SavedLoginSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   value.c_str(), nullptr, &raw, "application", application.c_str(),
                                   "section", section.c_str(), "key", key.c_str(), nullptr);
    const ErrorPtr error(raw);
    // A FALSE result without an error still throws, with "unknown error" in the message.
    if (error || stored == FALSE) {
        ThrowUnreachable(error);
    }
}

void ProtectedLoginStore::Remove(const std::string& application, const std::string& section,
                                 const std::string& key) {
    GError* raw = nullptr;
    // FALSE without an error only says that nothing matched: nothing is left either way.
    secret_password_clear_sync(&SavedLoginSchema(), nullptr, &raw, "application",
                               application.c_str(), "section", section.c_str(), "key", key.c_str(),
                               nullptr);
    const ErrorPtr error(raw);
    if (error) {
        ThrowUnreachable(error);
    }
}

}  // namespace brannoc::app
