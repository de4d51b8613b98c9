/*
 * Tests the saved-login code: filling login forms on the start page and on game login pages with
 * each server's saved name and password, reading a saved password, and saving a login through
 * dialogs. The fixture keeps names in a MemorySettings and passwords in a secret store that a test
 * can make throw on reads, writes or both. stores() hands both to the code under test as a
 * LoginStores, and the tests then read the code's writes back from settings and secrets directly.
 * Fill wraps a page, its address and the start-page flag in a LoginFillContext with the fixed
 * domain and quote, and returns what FillLoginForms makes of the page.
 */
#include "logins/saved_logins.h"

#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// The game domain given to the fill context; each server's host is one label under it, as
// LoginAction builds them.
const std::string kDomain = "quorvel-game.net";
// The quote handed to the fill context; the expected forms wrap every filled value in this same
// double quote.
const std::string kQuote = "\"";

// A secret store that can't be reached, for reading, writing or both.
class UnreachableSecretStore : public MemorySecretStore {
  public:
    // When failReads is set this throws the Failure a missing Secret Service would give, so tests
    // can reach the code's fallback paths; otherwise it reads the in-memory values.
    bool Read(const std::string& application, const std::string& section, const std::string& key,
              std::string& value) override {
        if (failReads) {
            throw Failure(FailureCode::PathFileAccess, "no Secret Service");
        }
        return MemorySecretStore::Read(application, section, key, value);
    }
    // Its failure text is checked word for word in the test where saving without a secret store
    // shows a message.
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override {
        if (failWrites) {
            throw Failure(FailureCode::PathFileAccess, "no Secret Service is running");
        }
        MemorySecretStore::Write(application, section, key, value);
    }
    // Both flags start off, so the store behaves as a plain MemorySecretStore until a test sets
    // one.
    bool failReads = false;
    bool failWrites = false;
};

// One login form in the shape of the start page's, after its server's marker, posting to
// action (none: to the page's own address).
std::string Form(const std::string& marker, const std::string& action = "") {
    // The marker goes in a div just before the form; on the start page it is what ties a form to
    // its server, as the marker tests show.
    const std::string actionAttribute = action.empty() ? "" : " action=\"" + action + "\"";
    // The name input has no value attribute and the password input has an empty one; Filled gives
    // both a value, so filling adds one attribute and replaces the other.
    return "<div>" + marker + "</div><form" + actionAttribute + "><table><tr><td>Mage Name</td>" +
           "<td><input name=mage size=18></td></tr><tr><td>Password</td><td><input " +
           "type=password name=password value=\"\"></td></tr></table></form>";
}

// What a form looks like once filled with name and password (already escaped).
std::string Filled(const std::string& marker, const std::string& name, const std::string& password,
                   const std::string& action = "") {
    const std::string actionAttribute = action.empty() ? "" : " action=\"" + action + "\"";
    // Matches Form's text byte for byte apart from the two values, because the tests compare whole
    // pages with EXPECT_EQ.
    return "<div>" + marker + "</div><form" + actionAttribute + "><table><tr><td>Mage Name</td>" +
           "<td><input name=mage size=18 value=\"" + name + "\"></td></tr><tr><td>Password</td>" +
           "<td><input type=password name=password value=\"" + password +
           "\"></td></tr></table></form>";
}

std::string LoginAction(const std::string& key) {
    return "http://" + key + ".quorvel-game.net/cgi-bin/login.pl";
}

// Three forms in app, blitz, guild order, each after a marker of the key.quorvel-game shape and
// posting to its own server's host.
const std::string kStartPage = "<h1>Servers</h1>" + Form("app.quorvel-game", LoginAction("app")) +
                               Form("blitz.quorvel-game", LoginAction("blitz")) +
                               Form("guild.quorvel-game", LoginAction("guild"));

class SavedLogins : public ::testing::Test {
  protected:
    // Built anew for each call from the fixture's two stores, so every call sees the values
    // written so far.
    LoginStores stores() { return {settings, secrets}; }

    // Writes the name to the plain settings and the password straight into the secret store, under
    // keys such as "GuildMage" and "GuildPass", the key names the code under test reads.
    void Save(const std::string& server, const std::string& name, const std::string& password) {
        settings.Write("Quorvel", "Settings", server + "Mage", name);
        secrets.Write("Quorvel", "Settings", server + "Pass", password);
    }

    // startPage selects the rule: on the start page each form is matched by its marker, on a game
    // page by the host in address.
    std::string Fill(const std::string& page, const std::string& address, bool startPage) {
        LoginFillContext context{stores(), kDomain, kQuote, startPage};
        return FillLoginForms(context, page, address);
    }

    MemorySettings settings;
    UnreachableSecretStore secrets;
    // Answers prompts from a queued list and records each prompt and message, for the SaveLogin
    // tests.
    RecordingDialogs dialogs;
};

// Each form must get only the login of the server its marker names, not the first saved one or
// another server's.
TEST_F(SavedLogins, TheStartPageGetsEachServersLoginInItsOwnForm) {
    Save("App", "Apprentia", "a-pass");
    Save("Blitz", "Blitzer", "b-pass");
    Save("Guild", "Dornwick", "g-pass");
    // A local file path as address: on the start page the address plays no part in which forms are
    // filled.
    EXPECT_EQ(Fill(kStartPage, "/home/player/Brannoc/servers.htm", true),
              "<h1>Servers</h1>" +
                  Filled("app.quorvel-game", "Apprentia", "a-pass", LoginAction("app")) +
                  Filled("blitz.quorvel-game", "Blitzer", "b-pass", LoginAction("blitz")) +
                  Filled("guild.quorvel-game", "Dornwick", "g-pass", LoginAction("guild")));
}

// A game login page gets only the login of the server whose own host serves it.
TEST_F(SavedLogins, AGameLoginPageGetsOnlyItsOwnServersLogin) {
    Save("App", "Apprentia", "a-pass");
    Save("Blitz", "Blitzer", "b-pass");
    Save("Guild", "Dornwick", "g-pass");
    const std::string page = Form("");  // the game's own page names no marker
    // Each case fills the same marker-less page, so only the address decides what is filled.
    const struct {
        const char* address;
        const char* name;  // nullptr: nothing filled
        const char* password;
    } cases[] = {
        {"http://blitz.quorvel-game.net/cgi-bin/login.pl", "Blitzer", "b-pass"},
        {"http://guild.quorvel-game.net/cgi-bin/login.pl", "Dornwick", "g-pass"},
        {"https://GUILD.Quorvel-Game.net/cgi-bin/login.pl", "Dornwick", "g-pass"},
        {"http://app.quorvel-game.net/cgi-bin/login.pl", "Apprentia", "a-pass"},
        // the other servers' keys anywhere in the address skip a block
        {"http://guild.quorvel-game.net/cgi-bin/login.pl?from=blitz", nullptr, nullptr},
        // hosts that are not the server's own get nothing
        {"http://guild.example.org/cgi-bin/login.pl", nullptr, nullptr},
        {"http://evil.test/login.pl", nullptr, nullptr},
        {"http://evil.test/guild.quorvel-game.net/login.pl", nullptr, nullptr},
        {"http://guild.quorvel-game.net.evil.test/cgi-bin/login.pl", nullptr, nullptr},
        {"http://guild.quorvel-game.net@evil.test/cgi-bin/login.pl", nullptr, nullptr},
        {"http://guild.quorvel-game.net:8080/cgi-bin/login.pl", nullptr, nullptr},
        {"file:///tmp/guild.quorvel-game.net/login.pl", nullptr, nullptr},
    };
    // The host must be exactly key.quorvel-game.net, in any letter case, over http or https and
    // with no port, and no other server's key may appear anywhere in the address; for example the
    // "?from=blitz" address is refused although its host is guild's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // An address that matches no server gives back the page unchanged rather than throwing.
        EXPECT_EQ(Fill(page, c.address, false),
                  c.name == nullptr ? page : Filled("", c.name, c.password));
    }
}

// The domain may carry a port, as a local demo server does; the port must then match too. The
// marker keeps "localhost:8123" whole, while for quorvel-game.net it is "app.quorvel-game",
// without the ".net".
TEST_F(SavedLogins, TheHostRuleTakesTheDemoPortAsPartOfTheDomain) {
    EXPECT_TRUE(IsServerHostAddress("http://guild.localhost:8123/cgi-bin/login.pl", "guild",
                                    "localhost:8123"));
    EXPECT_FALSE(IsServerHostAddress("http://guild.localhost:9999/cgi-bin/login.pl", "guild",
                                     "localhost:8123"));
    EXPECT_EQ(ServerMarker("guild", "localhost:8123"), "guild.localhost:8123");
    EXPECT_EQ(ServerMarker("app", "quorvel-game.net"), "app.quorvel-game");
}

// The server keys in an address are a rule of game login pages: the start page's own
// address, in a folder such as "happy" or "guildhall", does not hold back any server's form.
TEST_F(SavedLogins, AStartPageInAFolderNamedLikeAServerFillsEveryServer) {
    Save("App", "Apprentia", "a-pass");
    Save("Blitz", "Blitzer", "b-pass");
    Save("Guild", "Dornwick", "g-pass");
    // "happy" holds the key app, and "guildmaster" and "blitz" hold guild and blitz, yet all three
    // forms are filled, because key matching in the address applies only when startPage is false.
    for (const char* address :
         {"/home/happy/Brannoc/servers.htm", "/home/guildmaster/blitz/Brannoc/servers.htm"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Fill(kStartPage, address, true),
                  "<h1>Servers</h1>" +
                      Filled("app.quorvel-game", "Apprentia", "a-pass", LoginAction("app")) +
                      Filled("blitz.quorvel-game", "Blitzer", "b-pass", LoginAction("blitz")) +
                      Filled("guild.quorvel-game", "Dornwick", "g-pass", LoginAction("guild")));
    }
}

// The guild form follows the marker "elsewhere", so it stays as it is although guild has a saved
// login and the form posts to guild's host; the folder "guild" in the address has no effect
// either.
TEST_F(SavedLogins, AServerWithoutItsMarkerOnTheStartPageFillsNothing) {
    Save("Guild", "Dornwick", "g-pass");
    // The app form, though first on the page, gets only its own (empty) values.
    EXPECT_EQ(
        Fill(Form("app.quorvel-game", LoginAction("app")) + Form("elsewhere", LoginAction("guild")),
             "/data/guild/servers.htm", true),
        Filled("app.quorvel-game", "", "", LoginAction("app")) +
            Form("elsewhere", LoginAction("guild")));
}

// With nothing saved for app both inputs still get value="", so the filled form has the same shape
// whether or not a login exists.
TEST_F(SavedLogins, EmptySavedValuesStillGiveTheNameAnEmptyValue) {
    EXPECT_EQ(Fill(Form(""), "http://app.quorvel-game.net/cgi-bin/login.pl", false),
              Filled("", "", ""));
}

// The pages lack, in turn, a mage input, any input after the label, the end of the input tag, a
// password input, and an action on the server's own host; each makes filling throw Failure instead
// of returning the page.
TEST_F(SavedLogins, AGameLoginPageWithoutALoginFormOfItsServerFails) {
    const std::string address = "http://app.quorvel-game.net/cgi-bin/login.pl";
    for (const std::string& page : {
             std::string("<form><input name=user><input type=checkbox></form>"),
             std::string("<td>Mage Name</td><td>no input here</td>"),
             std::string("<td>Mage Name</td><td><input name=mage"),
             std::string("<td>Mage Name</td><td><input name=mage></td>"),
             std::string("<form action=\"http://evil.test/\">Mage <input name=mage></form>"),
         }) {
        SCOPED_TRACE(page);
        EXPECT_THROW(Fill(page, address, false), Failure);
    }
}

// Quotes, angle brackets and ampersands become entities, so a saved value cannot end the value
// attribute early or add markup: " becomes &quot;, < becomes &lt; and & becomes &amp;.
TEST_F(SavedLogins, SavedValuesAreEscapedAsAttributeText) {
    Save("App", "Dorn\"wick <b>&", "p\"><script>x</script>&");
    EXPECT_EQ(Fill(Form(""), "http://app.quorvel-game.net/cgi-bin/login.pl", false),
              Filled("", "Dorn&quot;wick &lt;b&gt;&amp;",
                     "p&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;"));
}

// A password found only in the plain settings is returned, written to the secret store and left as
// an empty GuildPass; the "?" default shows the key now reads as empty rather than missing, and
// the second read finds the moved value.
TEST_F(SavedLogins, APasswordOnlyInThePlainSettingsIsMovedIntoTheProtectedStore) {
    // Looked up by key; app, blitz and guild are the keys these tests use.
    const SavedLoginServer& guild = *FindSavedLoginServer("guild");
    settings.Write("Quorvel", "Settings", "GuildPass", "old-secret");

    EXPECT_EQ(ReadSavedPassword(stores(), guild), "old-secret");
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildPass", "?"), "");
    std::string kept;
    ASSERT_TRUE(secrets.Read("Quorvel", "Settings", "GuildPass", kept));
    EXPECT_EQ(kept, "old-secret");
    EXPECT_EQ(ReadSavedPassword(stores(), guild), "old-secret");

    // The protected store wins over a plain value.
    settings.Write("Quorvel", "Settings", "AppPass", "plain");
    secrets.Write("Quorvel", "Settings", "AppPass", "protected");
    EXPECT_EQ(ReadSavedPassword(stores(), *FindSavedLoginServer("app")), "protected");

    // Nothing anywhere reads as empty and writes nothing.
    EXPECT_EQ(ReadSavedPassword(stores(), *FindSavedLoginServer("blitz")), "");
    EXPECT_FALSE(secrets.Read("Quorvel", "Settings", "BlitzPass", kept));
    // The map is checked directly because Read with an empty default could not tell a missing key
    // from an empty one.
    EXPECT_EQ(settings.values.count({"Quorvel", "Settings", "BlitzPass"}), 0u);
}

// When the secret store cannot take the password, it is still returned and stays in the plain
// settings, so it is not lost.
TEST_F(SavedLogins, APlainPasswordThatCantBeMovedIsUsedAndKept) {
    const SavedLoginServer& guild = *FindSavedLoginServer("guild");
    settings.Write("Quorvel", "Settings", "GuildPass", "old-secret");
    // In the first pass reading the secret store throws before any move is tried; in the second
    // only the write of the moved value throws.
    for (const bool failReads : {true, false}) {
        secrets.failReads = failReads;
        secrets.failWrites = true;
        EXPECT_EQ(ReadSavedPassword(stores(), guild), "old-secret");
        EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildPass", ""), "old-secret");
    }
}

// SaveLogin asks for the name first, unmasked and with no default, then for the password masked,
// and stores the name in the settings and the password only in the secret store.
TEST_F(SavedLogins, SavingAsksForTheNameThenTheMaskedPassword) {
    dialogs.answers = {"Dornwick", "s3cret"};
    SaveLogin(stores(), dialogs, *FindSavedLoginServer("guild"));
    ASSERT_EQ(dialogs.inputs.size(), 2u);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Guild Mage Name to save: ");
    EXPECT_EQ(dialogs.inputs[0].defaultAnswer, "");
    EXPECT_FALSE(dialogs.inputs[0].masked);
    EXPECT_EQ(dialogs.inputs[1].prompt, "Guild Password to save: ");
    EXPECT_TRUE(dialogs.inputs[1].masked);
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildMage", ""), "Dornwick");
    std::string password;
    ASSERT_TRUE(secrets.Read("Quorvel", "Settings", "GuildPass", password));
    EXPECT_EQ(password, "s3cret");
    // No GuildPass key at all in the plain settings, not even an empty one.
    EXPECT_EQ(settings.values.count({"Quorvel", "Settings", "GuildPass"}), 0u);
    // No message means the save went through without a warning.
    EXPECT_TRUE(dialogs.messages.empty());

    // Every server has its prompts; cancelling stores empty values.
    for (const auto& [key, namePrompt, passwordPrompt] :
         {std::tuple{"app", "Apprentice Mage Name to save: ", "Apprentice Password to save: "},
          std::tuple{"blitz", "Blitz Mage Name to save: ", "Blitz Password to save: "}}) {
        // Cleared so that the size checks count only this server's two prompts.
        dialogs.inputs.clear();
        // Cancelled answers are saved as empty strings; the at() below would throw had AppMage not
        // been written.
        dialogs.answers = {RecordingDialogs::kCancel, RecordingDialogs::kCancel};
        SaveLogin(stores(), dialogs, *FindSavedLoginServer(key));
        ASSERT_EQ(dialogs.inputs.size(), 2u);
        EXPECT_EQ(dialogs.inputs[0].prompt, namePrompt);
        EXPECT_EQ(dialogs.inputs[1].prompt, passwordPrompt);
    }
    EXPECT_EQ(settings.values.at({"Quorvel", "Settings", "AppMage"}), "");
    ASSERT_TRUE(secrets.Read("Quorvel", "Settings", "BlitzPass", password));
    EXPECT_EQ(password, "");
}

// Saving a new password clears the plain AppPass to empty, so no old copy stays in the settings
// and the next read takes the secret-store value.
TEST_F(SavedLogins, SavingClearsAPlainPasswordLeftByAnOlderInstallation) {
    settings.Write("Quorvel", "Settings", "AppPass", "old-secret");
    dialogs.answers = {"Apprentia", "new-secret"};
    SaveLogin(stores(), dialogs, *FindSavedLoginServer("app"));
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "AppPass", "?"), "");
    EXPECT_EQ(ReadSavedPassword(stores(), *FindSavedLoginServer("app")), "new-secret");
}

// When the secret store refuses the write, the name is still saved, one exclamation message joins
// "The password was not saved. " with the store's failure text, and the password is written
// nowhere.
TEST_F(SavedLogins, WithoutASecretStoreThePasswordIsNotSavedAndTheUserIsTold) {
    secrets.failWrites = true;
    dialogs.answers = {"Dornwick", "s3cret"};
    SaveLogin(stores(), dialogs, *FindSavedLoginServer("guild"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The password was not saved. no Secret Service is running");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildMage", ""), "Dornwick");
    // Checks every plain setting for the password text, so it was not kept under some other key as
    // a fallback.
    for (const auto& [where, value] : settings.values) {
        EXPECT_EQ(value.find("s3cret"), std::string::npos);
    }
    EXPECT_TRUE(secrets.values.empty());
}

}  // namespace
}  // namespace brannoc
