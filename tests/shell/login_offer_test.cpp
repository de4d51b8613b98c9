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
        EXPECT_EQ(OnLoginSent(run.session, c.typed), c.offered);
        EXPECT_EQ(run.bar.questions.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(run.session.pendingLoginOffer != nullptr, c.offered);
    }
}

TEST(LoginOffer, TheSavedLoginIsNotOfferedAgainButAChangedPasswordIs) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    AnswerLoginOffer(run.session, LoginOfferAnswer::Remember);

    EXPECT_FALSE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    EXPECT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "n3w"}));
    EXPECT_EQ(run.bar.questions, (std::vector<std::string>{kGuildQuestion, kGuildQuestion}));
}

TEST(LoginOffer, ANewerLoginReplacesTheOneAskedAbout) {
    MemorySecretStore secrets;
    OfferSession run(secrets);
    ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "guild-pass"}));
    ASSERT_TRUE(OnLoginSent(run.session, {kAppLogin, kAppLogin, "Tamsin", "app-pass"}));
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
        ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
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
    ASSERT_TRUE(OnLoginSent(run.session, {kGuildLogin, kGuildLogin, "Dornwick", "s3cret"}));
    // A login sent while the box is open is an offer of its own, not lost with the answered one.
    run.dialogs.onBox = [&run] {
        EXPECT_TRUE(OnLoginSent(run.session, {kAppLogin, kAppLogin, "Tamsin", "app-pass"}));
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

}  // namespace
}  // namespace brannoc
