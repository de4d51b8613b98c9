/*
 * Tests the start page built from the servers.htm template. StartPageHtml puts the game domain and
 * its first label in place of the placeholders, and the bundled template filled this way must give
 * each server its own login form, in order and with the fill points FindLoginFillPoints expects.
 * PlanStartPage decides from the page on disk and the last stamp whether to write the page anew
 * and what to do with the stamp. FillLoginForms fills the bundled page from in-memory settings and
 * secrets, with each saved login landing in its own server's form.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "headless/headless_platform.h"
#include "logins/saved_logins.h"
#include "page_readers.h"
#include "shell/start_page.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

std::string BundledTemplate() {
    // Read in binary so line endings reach the tests unchanged; a missing file gives an empty
    // string, which the tests assert against.
    std::ifstream in(BRANNOC_APP_RESOURCES_DIR "/servers.htm", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StartPage, FillsInTheDomainAndItsFirstLabel) {
    EXPECT_EQ(
        StartPageHtml("@GAME_DOMAIN_FIRST_LABEL@ @GAME_DOMAIN@ @GAME_DOMAIN@", "quorvel-game.net"),
        "quorvel-game quorvel-game.net quorvel-game.net");
    // The first label is the text before the first "."; "localhost:8123" has none, so the whole
    // domain serves as the label.
    EXPECT_EQ(StartPageHtml("guild.@GAME_DOMAIN_FIRST_LABEL@|@GAME_DOMAIN@", "localhost:8123"),
              "guild.localhost:8123|localhost:8123");
    EXPECT_EQ(StartPageHtml("no placeholders", "localhost:1"), "no placeholders");
}

// Each server's saved login must land in that server's own form, found from its marker.
TEST(StartPage, EachServerMarkerLeadsToItsOwnLoginForm) {
    const std::string tmpl = BundledTemplate();
    ASSERT_FALSE(tmpl.empty());
    for (const std::string domain : {"localhost:8123", "quorvel-game.net"}) {
        SCOPED_TRACE(domain);
        const std::string page = StartPageHtml(tmpl, domain);
        // No placeholder may be left behind in the filled page.
        EXPECT_EQ(page.find('@'), std::string::npos);
        // find returns npos when there is no ".", and substr then keeps the whole domain.
        const std::string firstLabel = domain.substr(0, domain.find('.'));
        Pos previousForm = 0;
        for (const std::string key : {"app", "blitz", "guild"}) {
            SCOPED_TRACE(key);
            // The marker is the key and first label, for example "blitz.quorvel-game".
            const LoginFillPoints points = FindLoginFillPoints(page, key + "." + firstLabel);
            const Pos form = FindLast(page, "<form", points.nameValueAt);
            // The forms must come in the order app, blitz, guild, each after the one before.
            ASSERT_GT(form, previousForm);
            previousForm = form;
            EXPECT_EQ(
                Between(page, form, Find(page, ">", form) + 1),
                "<form method=post action=\"http://" + key + "." + domain + "/cgi-bin/login.pl\">");
            EXPECT_EQ(
                Between(page, FindLast(page, "<input", points.nameValueAt), points.nameValueAt + 1),
                "<input name=mage size=16>");
            EXPECT_EQ(Between(page, FindLast(page, "<input", points.passwordValueAt),
                              points.passwordValueAt + 1),
                      "<input type=password name=password size=16 value=\"\"");
            // The password point must fall inside the same form, before its "</form>".
            EXPECT_LT(points.passwordValueAt, Find(page, "</form>", form));
            EXPECT_NE(Find(page, "href=\"http://" + key + "." + domain + "/cgi-bin/mainmenu.cgi\""),
                      0);
        }
    }
}

// Brannoc's own page follows the game domain and the template; the player's stays.
TEST(StartPage, IsMadeAnewUnlessThePlayerEditedIt) {
    const std::string tmpl =
        "<p>guild.@GAME_DOMAIN_FIRST_LABEL@</p><form action=\"http://guild."
        "@GAME_DOMAIN@/\"></form>";
    const std::string fresh = StartPageHtml(tmpl, "quorvel-game.net");
    const std::string old = StartPageHtml(tmpl, "old-realm.org");
    const std::string oldTemplate = "<p>an older template, old-realm</p>";
    const std::string edited = old + "<p>my notes</p>";
    // Whatever the case, the plan carries the fresh page and its stamp; only writePage and
    // keepStamp vary. A missing page, a stamped or unstamped page made for another domain, and a
    // stamped page from another template are written anew. The current page, an edited page, and
    // an unstamped page from another template are left as they are.
    const struct {
        const char* what;
        std::optional<std::string> onDisk;
        std::string lastStamp;
        bool writePage;
        bool keepStamp;
    } cases[] = {
        {"no page yet", std::nullopt, "", true, true},
        {"the page for the domain", fresh, StartPageStamp(fresh), false, false},
        {"the page for the domain, not yet stamped", fresh, "", false, true},
        {"Brannoc's page for another domain", old, StartPageStamp(old), true, true},
        {"an unstamped page made for another domain", old, "", true, true},
        {"Brannoc's page from another template", oldTemplate, StartPageStamp(oldTemplate), true,
         true},
        {"an edited page", edited, StartPageStamp(old), false, false},
        {"an edited page never stamped", edited, "", false, false},
        {"an unstamped page from another template", oldTemplate, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartPagePlan plan = PlanStartPage(tmpl, "quorvel-game.net", c.onDisk, c.lastStamp);
        EXPECT_EQ(plan.writePage, c.writePage);
        EXPECT_EQ(plan.keepStamp, c.keepStamp);
        EXPECT_EQ(plan.html, fresh);
        EXPECT_EQ(plan.stamp, StartPageStamp(fresh));
    }
    // A stamp is 16 characters long and differs between pages made for different domains.
    EXPECT_NE(StartPageStamp(fresh), StartPageStamp(old));
    EXPECT_EQ(StartPageStamp(fresh).size(), 16u);
}

// The bundled page, filled by the saved logins: each password in its own server's form.
TEST(StartPage, TheBundledPageGetsEachLoginInItsOwnServersForm) {
    MemorySettings settings;
    MemorySecretStore secrets;
    for (const std::string name : {"App", "Blitz", "Guild"}) {
        // The settings hold NAME + "Mage" and the secret store NAME + "Pass" for each server.
        settings.Write("Quorvel", "Settings", name + "Mage", name + "-mage");
        secrets.Write("Quorvel", "Settings", name + "Pass", name + "-secret");
    }
    const std::string domain = "quorvel-game.net";
    const std::string quote = "\"";
    LoginFillContext context{{settings, secrets}, domain, quote, true};
    const std::string page = StartPageHtml(BundledTemplate(), domain);
    // The path names the page being filled; the result is the filled page text.
    const std::string filled = FillLoginForms(context, page, "/home/happy/servers.htm");
    for (const std::string name : {"App", "Blitz", "Guild"}) {
        SCOPED_TRACE(name);
        const std::string key = ToLowerAscii(name);
        const Pos form = Find(filled, "action=\"http://" + key + "." + domain);
        const Pos formEnd = Find(filled, "</form>", form);
        // The first mage input after the form's action must be the one that carries this server's
        // saved name.
        EXPECT_EQ(Find(filled, "<input name=mage size=16 value=\"" + name + "-mage\">", form),
                  Find(filled, "<input name=mage", form));
        const std::string secret = name + "-secret";
        // The password value must lie between the form's action and its "</form>".
        const Pos password = Find(filled, "name=password size=16 value=\"" + secret + "\">");
        EXPECT_GT(password, form);
        EXPECT_LT(password, formEnd);
        // Once in the whole page.
        const Pos first = Find(filled, secret);
        // The first appearance of the secret must be inside the value attribute, and a search past
        // it must find nothing, so the secret is written only once on the whole page.
        EXPECT_GT(first, password);
        EXPECT_EQ(Find(filled, secret, first + 1), 0);
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
