// Saving a login the player typed, and forgetting a saved one.
#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "logins/saved_logins.h"
#include "text/failure.h"

namespace brannoc {
namespace {

const std::string kDomain = "quorvel-game.net";
const std::string kGuildLogin = "http://guild.quorvel-game.net/cgi-bin/login.pl";

// A secret store whose writes fail, as without a Secret Service.
class UnwritableSecretStore : public MemorySecretStore {
  public:
    // When fail is set, throws before delegating, so a failed write stores nothing; otherwise it
    // behaves as the memory store.
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override {
        if (fail) {
            throw Failure(FailureCode::PathFileAccess, "no Secret Service");
        }
        MemorySecretStore::Write(application, section, key, value);
    }
    // Removal fails the same way, which the forgetting test uses to show the name kept.
    void Remove(const std::string& application, const std::string& section,
                const std::string& key) override {
        if (fail) {
            throw Failure(FailureCode::PathFileAccess, "no Secret Service");
        }
        MemorySecretStore::Remove(application, section, key);
    }
    // Off at first; tests set it part-way through so that only later writes and removals fail.
    bool fail = false;
};

class RememberLogin : public ::testing::Test {
  protected:
    // Pairs the fixture's settings and secret store in the form the login functions take.
    LoginStores stores() { return {settings, secrets}; }
    // Dereferences the lookup result, relying on a "guild" entry.
    const SavedLoginServer& guild() { return *FindSavedLoginServer("guild"); }

    // Puts the page address, the form's action, the name and the password into the request
    // ServerToRemember judges; returns the server to offer, or nullptr.
    const SavedLoginServer* Offered(const std::string& page, const std::string& form,
                                    const std::string& name, const std::string& password) {
        return ServerToRemember(stores(), kDomain, {page, form, name, password});
    }

    MemorySettings settings;
    UnwritableSecretStore secrets;
    RecordingDialogs dialogs;
};

// An offer needs the page at a server's own login address, the form posting to that same host, a
// non-empty password and a login differing from the one saved.
TEST_F(RememberLogin, IsOfferedOnlyForANewLoginSentToTheServersOwnHost) {
    // The guild login is saved first, so a case with the same name and password is the saved login
    // and is not offered.
    brannoc::RememberLogin(stores(), guild(), "Dornwick", "old-pass");
    const struct {
        const char* what;
        std::string page;
        std::string form;
        std::string name;
        std::string password;
        const char* offered;  // the server's key, or nullptr
    } cases[] = {
        {"a new password", kGuildLogin, kGuildLogin, "Dornwick", "new-pass", "guild"},
        {"a new name", kGuildLogin, kGuildLogin, "Vessa", "old-pass", "guild"},
        {"the saved login", kGuildLogin, kGuildLogin, "Dornwick", "old-pass", nullptr},
        {"an empty password", kGuildLogin, kGuildLogin, "Dornwick", "", nullptr},
        {"another server's own page", "http://blitz.quorvel-game.net/cgi-bin/login.pl",
         "http://blitz.quorvel-game.net/cgi-bin/login.pl", "Vessa", "pass", "blitz"},
        {"a form sent to another host", kGuildLogin, "http://evil.test/login.pl", "Dornwick",
         "new-pass", nullptr},
        {"a form sent to another server", kGuildLogin,
         "http://app.quorvel-game.net/cgi-bin/login.pl", "Dornwick", "new-pass", nullptr},
        {"a page of another host", "http://evil.test/cgi-bin/login.pl", kGuildLogin, "Dornwick",
         "new-pass", nullptr},
        {"a game page that is no login page", "http://guild.quorvel-game.net/cgi-bin/build.cgi",
         kGuildLogin, "Dornwick", "new-pass", nullptr},
        {"the start page", "file:///home/player/servers.htm", kGuildLogin, "Dornwick", "new-pass",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SavedLoginServer* server = Offered(c.page, c.form, c.name, c.password);
        // Compares addresses of the keys, so the offered server must be the very entry
        // FindSavedLoginServer returns, not merely one with an equal key.
        EXPECT_EQ(server == nullptr ? nullptr : server->key.data(),
                  c.offered == nullptr ? nullptr : FindSavedLoginServer(c.offered)->key.data());
    }
}

TEST_F(RememberLogin, NeverIsKeptPerServer) {
    // NeverRemember stores "1" under the guild's own setting; the guild is no longer offered while
    // the app server still is.
    NeverRemember(settings, guild());
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildNeverRemember", ""), "1");
    EXPECT_EQ(Offered(kGuildLogin, kGuildLogin, "Dornwick", "pass"), nullptr);
    const std::string app = "http://app.quorvel-game.net/cgi-bin/login.pl";
    EXPECT_EQ(Offered(app, app, "Tamsin", "pass"), FindSavedLoginServer("app"));
}

TEST_F(RememberLogin, TheQuestionNamesTheMageAndTheServer) {
    // Each server's name enters the question with or without "the" and "Server", as the expected
    // texts show.
    EXPECT_EQ(RememberQuestion(guild(), "Dornwick"),
              "Remember the login of Dornwick for the Guild Server?");
    EXPECT_EQ(RememberQuestion(*FindSavedLoginServer("app"), "Tamsin"),
              "Remember the login of Tamsin for the Apprentice Server?");
    EXPECT_EQ(RememberQuestion(*FindSavedLoginServer("blitz"), "Vessa"),
              "Remember the login of Vessa for Blitz?");
}

TEST_F(RememberLogin, StoresThePasswordOnlyInTheProtectedStore) {
    // A plain password is left in settings beforehand; remembering must clear it.
    settings.Write("Quorvel", "Settings", "GuildPass", "plain-old");
    brannoc::RememberLogin(stores(), guild(), "Dornwick", "s3cret");
    EXPECT_EQ(ReadSavedName(stores(), guild()), "Dornwick");
    std::string kept;
    ASSERT_TRUE(secrets.Read("Quorvel", "Settings", "GuildPass", kept));
    EXPECT_EQ(kept, "s3cret");
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildPass", ""), "");

    // Without a protected store nothing is saved, not even the name.
    secrets.fail = true;
    // With secret writes failing, RememberLogin throws, and the name read back is still the
    // earlier one.
    EXPECT_THROW(brannoc::RememberLogin(stores(), guild(), "Vessa", "other"), Failure);
    EXPECT_EQ(ReadSavedName(stores(), guild()), "Dornwick");
}

TEST_F(RememberLogin, ForgettingClearsNameAndPasswordWhereverKept) {
    brannoc::RememberLogin(stores(), guild(), "Dornwick", "s3cret");
    // A plain copy is written after remembering, so forgetting must clear settings too.
    settings.Write("Quorvel", "Settings", "GuildPass", "plain-old");
    ForgetSavedLogin(stores(), dialogs, guild());
    EXPECT_EQ(ReadSavedName(stores(), guild()), "");
    EXPECT_EQ(ReadSavedPassword(stores(), guild()), "");
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildPass", ""), "");
    // A successful forget shows no message.
    EXPECT_TRUE(dialogs.messages.empty());

    brannoc::RememberLogin(stores(), guild(), "Dornwick", "s3cret");
    secrets.fail = true;
    // With removal failing, exactly one message is shown, joining a fixed sentence with the
    // failure's description, and the name stays saved.
    ForgetSavedLogin(stores(), dialogs, guild());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The saved login was not forgotten. no Secret Service");
    EXPECT_EQ(ReadSavedName(stores(), guild()), "Dornwick");
}

}  // namespace
}  // namespace brannoc
