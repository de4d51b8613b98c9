// The offer to remember a typed login: when the bar asks, and what each answer keeps.
#include "shell/login_offer.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {
namespace {

const std::string kGuildLogin = "http://guild.quorvel-game.net/cgi-bin/login.pl";
const std::string kAppLogin = "http://app.quorvel-game.net/cgi-bin/login.pl";
const std::string kGuildQuestion = "Remember the login of Dornwick for the Guild Server?";

// A keyring that can be read but refuses to store, as one the user would not unlock.
class RefusingSecretStore : public MemorySecretStore {
  public:
    void Write(const std::string&, const std::string&, const std::string&,
               const std::string&) override {
        throw Failure(FailureCode::PathFileAccess, "The keyring stayed locked.");
    }
};

// A session over in-memory doubles, with the secret store of the case.
struct OfferSession {
    explicit OfferSession(SecretStore& secretStore)
        : session(PlatformServices{browser, dialogs, settings, secretStore, http, shell, clock,
                                   events, window, notifier, bar, unitFilesBar},
                  ProgramSettings{}, "/data/") {}

    std::string Setting(const std::string& key) {
        return settings.Read("Quorvel", "Settings", key, "");
    }

    MemoryBrowser browser;
    HookedDialogs dialogs;
    MemorySettings settings;
    MemoryHttpClient http;
    RecordingShell shell;
    FixedClock clock;
    CountingEventPump events;
    MemoryWindowView window;
    RecordingNotifier notifier;
    QueuedLoginOfferBar bar;
    RecordingUnitFilesBar unitFilesBar;
    SessionState session;
};

// The main menu of a server's mage as the game shows it once the mage is let in.
std::string MainMenuBody(const std::string& name) {
    return "<table><tr><td class=magename colspan=3>" + name +
           " (#347)</td></tr><tr><td>Ranking</td><td>12</td></tr></table>";
}

std::string MainMenuOf(const TypedLogin& typed) {
    return typed.formAddress.substr(0, typed.formAddress.rfind('/') + 1) + "mainmenu.cgi";
}

// A login sent and let in by the game: its server's main menu naming the mage follows.
bool SendAndLetIn(OfferSession& run, const TypedLogin& typed) {
    return OnLoginSent(run.session, typed) &&
           OnPageAfterLogin(run.session, MainMenuOf(typed), MainMenuBody(typed.name)) ==
               SentLoginFate::Offered;
}

std::string Secret(MemorySecretStore& secrets, const std::string& key) {
    std::string value;
    secrets.Read("Quorvel", "Settings", key, value);
    return value;
}

TEST(LoginOffer, TheBarAsksOnlyForANewLoginOfAKnownServerWhileTheKeyringAnswers) {
    enum class Keyring { Reachable, Unreachable };
    const struct {
        const char* name;
        TypedLogin typed;
        Keyring keyring;
        bool guildNever;
        bool offered;
    } cases[] = {
        {"a guild login",
         {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"},
         Keyring::Reachable,
         false,
         true},
        {"a page of an unknown server",
         {"http://evil.test/cgi-bin/login.pl", "http://evil.test/cgi-bin/login.pl", "Dornwick",
          "s3cret"},
         Keyring::Reachable,
         false,
         false},
        {"a form sent elsewhere",
         {kGuildLogin, "http://evil.test/steal", "Dornwick", "s3cret"},
         Keyring::Reachable,
         false,
         false},
        {"no keyring",
         {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"},
         Keyring::Unreachable,
         false,
         false},
        {"a server marked never",
         {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"},
         Keyring::Reachable,
         true,
         false},
        {"another server than the one marked never",
         {kAppLogin, kAppLogin, "Tamsin", "s3cret"},
         Keyring::Reachable,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySecretStore memory;
        NoSecretService none;
        OfferSession run(c.keyring == Keyring::Reachable ? static_cast<SecretStore&>(memory)
                                                         : none);
        if (c.guildNever) {
            run.settings.Write("Quorvel", "Settings", "GuildNeverRemember", "1");
        }
        EXPECT_EQ(SendAndLetIn(run, c.typed), c.offered);
        EXPECT_EQ(run.bar.questions.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(run.session.pendingLoginOffer != nullptr, c.offered);
    }
}

TEST(LoginOffer, TheSavedLoginIsNotOfferedAgainButAChangedPasswordIs) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);

    EXPECT_FALSE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    EXPECT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "n3w"}));
    EXPECT_EQ(run.bar.questions, (std::vector<std::string>{kGuildQuestion, kGuildQuestion}));
}

TEST(LoginOffer, ANewerLoginReplacesTheOneAskedAbout) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "guild-pass"}));
    ASSERT_TRUE(SendAndLetIn(run, {kAppLogin, kAppLogin, "Tamsin", "app-pass"}));
    EXPECT_EQ(run.bar.questions,
              (std::vector<std::string>{
                  kGuildQuestion, "Remember the login of Tamsin for the Apprentice Server?"}));

    AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);
    EXPECT_EQ(Secret(secrets, "AppPass"), "app-pass");
    EXPECT_EQ(run.Setting("AppMage"), "Tamsin");
    EXPECT_EQ(Secret(secrets, "GuildPass"), "");
    EXPECT_EQ(run.Setting("GuildMage"), "");
}

TEST(LoginOffer, EachAnswerKeepsItsOwnAndEndsTheOffer) {
    using Stored = std::tuple<std::string, std::string, std::string>;  // pass, name, never
    const struct {
        LoginOfferAnswer answer;
        Stored stored;
    } cases[] = {
        {LoginOfferAnswer::Remember, {"s3cret", "Dornwick", ""}},
        {LoginOfferAnswer::NotNow, {"", "", ""}},
        {LoginOfferAnswer::Never, {"", "", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        MemorySecretStore secrets;
        OfferSession run(secrets);
        ASSERT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
        AnswerLoginOffer(run.session, c.answer);
        EXPECT_EQ(Stored(Secret(secrets, "GuildPass"), run.Setting("GuildMage"),
                         run.Setting("GuildNeverRemember")),
                  c.stored);
        EXPECT_EQ(run.session.pendingLoginOffer, nullptr);
        // The password is nowhere in the settings, whatever the answer.
        for (const auto& [key, value] : run.settings.values) {
            EXPECT_EQ(value.find("s3cret"), std::string::npos) << std::get<2>(key);
        }

        // A later click finds no offer: a second Remember stores nothing.
        AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);
        EXPECT_EQ(Secret(secrets, "GuildPass"), std::get<0>(c.stored));
        EXPECT_TRUE(run.dialogs.messages.empty());
    }
}

TEST(LoginOffer, AKeyringThatRefusesTheLoginIsSaidInABoxAndNothingIsSaved) {
    RefusingSecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    // A login sent while the box is open is an offer of its own, not lost with the answered one.
    run.dialogs.onBox = [&run] {
        EXPECT_TRUE(SendAndLetIn(run, {kAppLogin, kAppLogin, "Tamsin", "app-pass"}));
    };
    AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);

    ASSERT_EQ(run.dialogs.messages.size(), 1u);
    const ShownMessage& box = run.dialogs.messages[0];
    EXPECT_EQ(box.text, "The login was not saved. The keyring stayed locked.");
    EXPECT_EQ(box.title, "Brannoc");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(run.Setting("GuildMage"), "");
    ASSERT_NE(run.session.pendingLoginOffer, nullptr);
    EXPECT_EQ(run.session.pendingLoginOffer->login.name, "Tamsin");
}

// The page after a sent login is the game's answer: only the server's own main menu naming the
// typed mage raises the offer; anything else drops the login for good.
TEST(LoginOffer, OnlyThePageThatLetsTheTypedMageInRaisesTheOffer) {
    const std::string guild = "http://guild.quorvel-game.net/cgi-bin/";
    const struct {
        const char* what;
        std::string address;
        std::string body;
        SentLoginFate fate;
    } cases[] = {
        {"the server's main menu with the mage", guild + "mainmenu.cgi", MainMenuBody("Dornwick"),
         SentLoginFate::Offered},
        {"the main menu with the name in other letter case", guild + "mainmenu.cgi?x=1",
         MainMenuBody("DORNWICK"), SentLoginFate::Offered},
        {"the login page again, refusing", kGuildLogin,
         "<p class=refused>Wrong mage name or password.</p><form>Mage Name <input></form>",
         SentLoginFate::Refused},
        {"an error page of the server", guild + "error.cgi", "<p>Error</p>",
         SentLoginFate::Refused},
        {"the main menu of another mage", guild + "mainmenu.cgi", MainMenuBody("Vessa"),
         SentLoginFate::Refused},
        {"a main menu that names nobody", guild + "mainmenu.cgi", "<p>Dornwick</p>",
         SentLoginFate::Refused},
        {"another server's main menu", "http://app.quorvel-game.net/cgi-bin/mainmenu.cgi",
         MainMenuBody("Dornwick"), SentLoginFate::Refused},
        {"a main menu on another host",
         "http://guild.quorvel-game.net.evil.test/cgi-bin/"
         "mainmenu.cgi",
         MainMenuBody("Dornwick"), SentLoginFate::Refused},
        {"the start page", "file:///data/servers.htm", MainMenuBody("Dornwick"),
         SentLoginFate::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySecretStore secrets;
        OfferSession run(secrets);
        ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
        // Nothing is asked before the game answers.
        EXPECT_TRUE(run.bar.questions.empty());
        EXPECT_EQ(run.session.pendingLoginOffer, nullptr);
        EXPECT_EQ(OnPageAfterLogin(run.session, c.address, c.body), c.fate);
        EXPECT_EQ(run.session.sentLogin, nullptr);
        const bool offered = c.fate == SentLoginFate::Offered;
        EXPECT_EQ(run.bar.questions.size(), offered ? 1u : 0u);
        EXPECT_EQ(run.session.pendingLoginOffer != nullptr, offered);
        // Decided once: the page after that one has nothing to decide.
        EXPECT_EQ(OnPageAfterLogin(run.session, guild + "mainmenu.cgi", MainMenuBody("Dornwick")),
                  SentLoginFate::NoneWaiting);
        EXPECT_EQ(run.bar.questions.size(), offered ? 1u : 0u);
    }
}

// A login typed on Brannoc's own start page, a local file, is offered like one typed on the
// game's login page, once the game lets the mage in.
TEST(LoginOffer, ALoginFromTheStartPageIsOfferedOnceTheGameLetsTheMageIn) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    const std::string startPage = "file://" + run.session.StartPageAddress();
    EXPECT_TRUE(SendAndLetIn(run, {startPage, kGuildLogin, "Dornwick", "s3cret"}));
    EXPECT_EQ(run.bar.questions, std::vector<std::string>{kGuildQuestion});
    // Another local page is no start page, and the start page's form must post to its server.
    EXPECT_FALSE(
        OnLoginSent(run.session, {"file:///data/other.htm", kGuildLogin, "Dornwick", "s3cret"}));
    EXPECT_FALSE(
        OnLoginSent(run.session, {startPage, "http://evil.test/login.pl", "Dornwick", "s3cret"}));
}

// A newer login sent before the game answered replaces the waiting one.
TEST(LoginOffer, TheLastLoginSentIsTheOneTheNextPageDecides) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "wrong"}));
    ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "right"}));
    ASSERT_EQ(OnPageAfterLogin(run.session, MainMenuOf({kGuildLogin, kGuildLogin, "", ""}),
                               MainMenuBody("Dornwick")),
              SentLoginFate::Offered);
    AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);
    EXPECT_EQ(Secret(secrets, "GuildPass"), "right");
}

// Each answer, and the save and forget commands, leave one line in the status line.
TEST(LoginOffer, EachAnswerSaysInTheStatusLineWhatBecameOfTheLogin) {
    const struct {
        LoginOfferAnswer answer;
        bool keyringRefuses;
        const char* status;
    } cases[] = {
        {LoginOfferAnswer::Remember, false,
         "Login of Dornwick for the Guild Server saved in the desktop's keyring"},
        {LoginOfferAnswer::Remember, true, "Login of Dornwick for the Guild Server not saved"},
        {LoginOfferAnswer::NotNow, false, "Login of Dornwick for the Guild Server not saved"},
        {LoginOfferAnswer::Never, false, "Login of Dornwick for the Guild Server not saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        MemorySecretStore memory;
        RefusingSecretStore refusing;
        OfferSession run(c.keyringRefuses ? static_cast<SecretStore&>(refusing) : memory);
        ASSERT_TRUE(SendAndLetIn(run, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
        AnswerLoginOffer(run.session, c.answer);
        EXPECT_EQ(run.window.status, c.status);
    }
}

}  // namespace
}  // namespace brannoc
