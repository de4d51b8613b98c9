// Login pages of many shapes: the saved password lands once, as the value of its server's
// password input, or nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "logins/login_forms.h"
#include "logins/saved_logins.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// The game domain passed into every fill context; the guild host the tests expect lies under it.
const std::string kDomain = "quorvel-game.net";
// The quote character passed into the context; every expected filled value is wrapped in it.
const std::string kQuote = "\"";
const std::string kGameLoginPage = "http://guild.quorvel-game.net/cgi-bin/login.pl";
// A local file path, not a web address: the shapes test treats any address other than
// kGameLoginPage as the start page.
const std::string kStartPage = "/home/player/Brannoc/servers.htm";
// Every character that could end an attribute or start markup.
const std::string kPassword = "pa'ss\"<w>&d";
// kPassword with each of its five markup characters written as a character reference, as it must
// appear inside a filled value attribute. Counting this text in a page counts where the password
// landed.
const std::string kPasswordAttribute = "pa&#39;ss&quot;&lt;w&gt;&amp;d";

// Counts overlapping matches, since each search starts one character past the last match:
// Count("aaa", "aa") is 2.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// "@NAME@" and "@PW@" in a page become the saved name and password as attribute text.
std::string WithLogin(std::string page, const std::string& name) {
    // Name first, then password. Each search resumes just past the inserted value, so text inside
    // a value is never taken for a placeholder: a name holding "@NAME@" is put in once.
    for (const auto& [placeholder, value] :
         {std::pair<std::string, std::string>{"@NAME@", name}, {"@PW@", kPasswordAttribute}}) {
        for (auto at = page.find(placeholder); at != std::string::npos;
             at = page.find(placeholder, at + value.size())) {
            page.replace(at, placeholder.size(), value);
        }
    }
    return page;
}

// Fixture holding in-memory stores: the saved name goes to settings and the password to the secret
// store, under the same application and section.
class LoginPageShapes : public ::testing::Test {
  protected:
    std::string Fill(const std::string& page, const std::string& address, bool startPage,
                     const std::string& name = "Dornwick") {
        // Both stores are written on every call, so Fill and Plan for one shape read the same name
        // and password.
        settings.Write("Quorvel", "Settings", "GuildMage", name);
        secrets.Write("Quorvel", "Settings", "GuildPass", kPassword);
        // Brace-initialised context: the pair of stores, the domain, the quote character and
        // whether the page is a start page.
        LoginFillContext context{{settings, secrets}, kDomain, kQuote, startPage};
        return FillLoginForms(context, page, address);
    }

    // The same login as a plan for the browser.
    std::vector<InputFill> Plan(const std::string& page, const std::string& address, bool startPage,
                                const std::string& name = "Dornwick") {
        settings.Write("Quorvel", "Settings", "GuildMage", name);
        secrets.Write("Quorvel", "Settings", "GuildPass", kPassword);
        LoginFillContext context{{settings, secrets}, kDomain, kQuote, startPage};
        // Same context as Fill; PlanLoginFill returns the inputs to set instead of the changed
        // page text.
        return PlanLoginFill(context, page, address);
    }

    // The plan must name exactly the inputs that the text filling gives a value ("@NAME@" or
    // "@PW@" in the filled template), with that value, their type and the guild host: a
    // browser finds them by their place among the page's inputs, which filling keeps.
    static void ExpectPlanMatches(const std::vector<InputFill>& plan, const std::string& filled,
                                  const std::string& name) {
        // Counts the template's placeholder inputs. When a shape expects an unchanged page its
        // template is empty, ScanHtmlPage finds no forms, and the final size check then demands an
        // empty plan.
        std::size_t changed = 0;
        for (const HtmlForm& form : ScanHtmlPage(filled).forms) {
            for (const HtmlTag& input : form.inputs) {
                const HtmlAttribute* value = input.Attribute("value");
                const bool isName = value != nullptr && value->value == "@NAME@";
                const bool isPassword = value != nullptr && value->value == "@PW@";
                if (!isName && !isPassword) {
                    continue;
                }
                ++changed;
                const auto planned =
                    std::ranges::find(plan, input.inputIndex, &InputFill::inputIndex);
                // A failed ASSERT here leaves only this helper; the loop in the calling test goes
                // on with the next shape.
                ASSERT_NE(planned, plan.end()) << "input " << input.inputIndex;
                EXPECT_EQ(planned->inputType, isPassword ? "password" : "text");
                // The plan carries the raw password and name, not their attribute-escaped forms.
                EXPECT_EQ(planned->value, isPassword ? kPassword : name);
                EXPECT_EQ(planned->formHost, "guild.quorvel-game.net");
            }
        }
        // Equal counts, with each placeholder input found above, leave no extra entry in the plan.
        EXPECT_EQ(plan.size(), changed);
    }

    MemorySettings settings;
    MemorySecretStore secrets;
};

// One page case: its label, its source, the expected result as a template, the address it is
// served from, the saved name and that name as it must appear in an attribute.
struct Shape {
    const char* what;
    std::string page;
    std::string filled;  // with "@NAME@" and "@PW@"; the page itself when nothing is filled
    std::string address = kGameLoginPage;
    std::string name = "Dornwick";
    std::string nameAttribute = "Dornwick";
};

TEST_F(LoginPageShapes, ThePasswordLandsOnlyInItsServersPasswordInput) {
    // The guild login address, joined into the two-forms case so that the second form posts to the
    // page's own host.
    const std::string g = "http://guild.quorvel-game.net/cgi-bin/login.pl";
    // Each case shows one rule through its template: a found value is replaced and a missing one
    // added, always in double quotes; an empty unquoted value followed by size= takes that
    // attribute, so size vanishes; the name box must follow a "Mage" label; forms in comments,
    // scripts and text areas, forms posting to other hosts and inputs moved by form= are skipped;
    // the start page is filled only with its "guild.quorvel-game" marker and a form posting to the
    // guild host by full address; a second password box keeps its value.
    const Shape
        shapes
            [] =
                {
                    {"double-quoted values",
                     R"(<form action="login.pl">Mage Name <input name="mage" value="x"> Password <input type="password" name="password" value="old"></form>)",
                     R"(<form action="login.pl">Mage Name <input name="mage" value="@NAME@"> Password <input type="password" name="password" value="@PW@"></form>)"},
                    {"single-quoted values",
                     R"(<form action='login.pl'>Mage Name <input name='mage' value=''> <input type='password' value='' size='20'></form>)",
                     R"(<form action='login.pl'>Mage Name <input name='mage' value="@NAME@"> <input type='password' value="@PW@" size='20'></form>)"},
                    {"unquoted values",
                     "<form action=login.pl>Mage <input name=mage value=old size=18><input "
                     "type=password "
                     "value=old size=24></form>",
                     R"(<form action=login.pl>Mage <input name=mage value="@NAME@" size=18><input type=password value="@PW@" size=24></form>)"},
                    {"an empty unquoted value, which takes what follows",
                     "<form>Mage <input name=mage value= size=18><input type=password value= "
                     "size=24></form>",
                     R"(<form>Mage <input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"no value attribute",
                     R"(<form>Mage <input name=mage><input type=password name=password><input type=submit value="Log in"></form>)",
                     R"(<form>Mage <input name=mage value="@NAME@"><input type=password name=password value="@PW@"><input type=submit value="Log in"></form>)"},
                    {"value=>",
                     "<form>Mage <input name=mage value=><input type=password value=>Log in</form>",
                     R"(<form>Mage <input name=mage value="@NAME@"><input type=password value="@PW@">Log in</form>)"},
                    {"self-closing inputs in capitals",
                     R"(<FORM METHOD=POST>MAGE NAME <INPUT NAME="mage"/><INPUT TYPE="Password" NAME="password"/></FORM>)",
                     R"(<FORM METHOD=POST>MAGE NAME <INPUT NAME="mage" value="@NAME@"/><INPUT TYPE="Password" NAME="password" value="@PW@"/></FORM>)"},
                    {"two forms, the first posting to another host",
                     "<form action=\"http://evil.test/login\">Mage <input name=mage><input "
                     "type=password>"
                     "</form><form action=\"" +
                         g + "\">Mage <input name=mage><input type=password></form>",
                     "<form action=\"http://evil.test/login\">Mage <input name=mage><input "
                     "type=password>"
                     "</form><form action=\"" +
                         g +
                         R"(">Mage <input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"the name input before the \"Mage \" label",
                     R"(<form><input name=mage> Mage Name<br><input type=password value=""></form>)",
                     R"(<form><input name=mage> Mage Name<br><input type=password value="@PW@"></form>)"},
                    {"a saved name holding \"password\" and \"value=\"",
                     R"(<form>Mage Name <input name=mage> Password <input type=password value=""></form>)",
                     R"(<form>Mage Name <input name=mage value="@NAME@"> Password <input type=password value="@PW@"></form>)",
                     kGameLoginPage, "password value=\"\" Mage ",
                     "password value=&quot;&quot; Mage "},
                    {"a form without a password input", "<form>Mage <input name=mage></form>",
                     R"(<form>Mage <input name=mage value="@NAME@"></form>)"},
                    {"forms in a comment, a script and a text area",
                     R"(<!-- <form>Mage <input type=password value=""></form> --><script>"<form>Mage <input type=password>"</script><form>Mage <textarea><input type=password></textarea><input name=mage><input type=password></form>)",
                     R"(<!-- <form>Mage <input type=password value=""></form> --><script>"<form>Mage <input type=password>"</script><form>Mage <textarea><input type=password></textarea><input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"markup inside quoted attributes",
                     R"(<form title="Mage <input type=password value=''>">Mage <input name=mage alt='>'><input type=password value=''></form>)",
                     R"(<form title="Mage <input type=password value=''>">Mage <input name=mage alt='>' value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"the start page without the guild marker",
                     R"(<div>Guild</div><form action="http://guild.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage><input type=password></form>)",
                     "", kStartPage},
                    {"the start page made for another game domain",
                     R"(<div>guild.old-realm</div><form action="http://guild.old-realm.org/cgi-bin/login.pl">Mage <input name=mage><input type=password></form>)",
                     "", kStartPage},
                    {"the start page's guild form posting to the app server",
                     R"(<div>guild.quorvel-game</div><form action="http://app.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage><input type=password></form>)",
                     "", kStartPage},
                    {"the start page's form posting beside the page",
                     R"(<div>guild.quorvel-game</div><form action="login.pl">Mage <input name=mage><input type=password></form>)",
                     "", kStartPage},
                    {"a password box of the form given to another form by form=",
                     R"(<form id=x action="http://evil.test/"></form><form action=login.pl>Mage <input name=mage><input type=password form=x><input type=password></form>)",
                     R"(<form id=x action="http://evil.test/"></form><form action=login.pl>Mage <input name=mage value="@NAME@"><input type=password form=x><input type=password value="@PW@"></form>)"},
                    {"a name box of the form given to another form by form=",
                     R"(<form action=login.pl>Mage <input name=mage form=x><input name=other><input type=password></form><form id=x action="http://evil.test/"></form>)",
                     R"(<form action=login.pl>Mage <input name=mage form=x><input name=other value="@NAME@"><input type=password value="@PW@"></form><form id=x action="http://evil.test/"></form>)"},
                    {"a password box outside the form, given to it by form=",
                     R"(<form id=f action=login.pl>Mage <input name=mage></form><input type=password form=f>)",
                     R"(<form id=f action=login.pl>Mage <input name=mage value="@NAME@"></form><input type=password form=f>)"},
                    {"the start page's password box given by form= to a form posting elsewhere",
                     R"(<div>guild.quorvel-game</div><form action="http://guild.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage><input type=password form=evil></form><form id=evil action="http://evil.test/"></form>)", R"(<div>guild.quorvel-game</div><form action="http://guild.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage value="@NAME@"><input type=password form=evil></form><form id=evil action="http://evil.test/"></form>)",
                     kStartPage},
                    {"inputs before the form, which count among the page's inputs",
                     R"(<input name=search><input type=password name=pin><form action=login.pl>Mage <input name=mage><input type=password></form>)",
                     R"(<input name=search><input type=password name=pin><form action=login.pl>Mage <input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"a form inside the login form, which the browser drops",
                     R"(<form action=login.pl><form action="http://evil.test/">Mage <input name=mage><input type=password></form>)",
                     R"(<form action=login.pl><form action="http://evil.test/">Mage <input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"a hidden input between the label and the name box",
                     R"(<form action=login.pl>Mage <input type=hidden name=t value=1><input name=mage><input type=password></form>)",
                     R"(<form action=login.pl>Mage <input type=hidden name=t value=1><input name=mage value="@NAME@"><input type=password value="@PW@"></form>)"},
                    {"a second password box, which keeps its own value",
                     R"(<form action=login.pl>Mage <input name=mage><input type=password><input type=password name=again></form>)",
                     R"(<form action=login.pl>Mage <input name=mage value="@NAME@"><input type=password value="@PW@"><input type=password name=again></form>)"},
                    {"the start page in a data folder whose path holds \"app\"",
                     R"(<div>guild.quorvel-game</div><form action="http://guild.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage><input type=password></form>)",
                     R"(<div>guild.quorvel-game</div><form action="http://guild.quorvel-game.net/cgi-bin/login.pl">Mage <input name=mage value="@NAME@"><input type=password value="@PW@"></form>)",
                     "/home/happy/Brannoc/servers.htm"},
                };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Any address but the game login page is a start page, including the one whose folder path
        // holds "app".
        const bool startPage = shape.address != kGameLoginPage;
        const std::string filled = Fill(shape.page, shape.address, startPage, shape.name);
        // An empty template means the page must come back byte for byte; otherwise the
        // placeholders become the shape's name attribute text and the escaped password.
        const std::string expected =
            shape.filled.empty() ? shape.page : WithLogin(shape.filled, shape.nameAttribute);
        EXPECT_EQ(filled, expected);
        // The password count is checked apart from the whole-text match, and the next check keeps
        // the table itself to at most one password per page.
        EXPECT_EQ(Count(filled, kPasswordAttribute), Count(expected, kPasswordAttribute));
        EXPECT_LE(Count(expected, kPasswordAttribute), 1u);
        // The raw password starts with "pa'ss"; finding it would mean the password went in without
        // escaping.
        EXPECT_EQ(Count(filled, "pa'ss"), 0u);
        // The plan is checked against the template, not the filled page, so it must pick the same
        // inputs that the text filling changed.
        ExpectPlanMatches(Plan(shape.page, shape.address, startPage, shape.name), shape.filled,
                          shape.name);
    }
}

// A game login page whose only form sends the login away is left alone, and the pipeline
// writes its error line.
TEST_F(LoginPageShapes, AGameLoginPageWhoseFormPostsElsewhereIsNotFilled) {
    // Each page's only form sends the login off the guild host in a different way: another host by
    // full address, a host that merely begins with the guild host's name, a scheme-relative or
    // backslash address, a scheme spelled with character references, a javascript: action, a
    // button's formaction, or a base element that moves a relative action. After the loop, a
    // scheme-relative action with a leading space and a capitalised guild host still counts as the
    // page's own host and takes the password once.
    const char* const pages[] = {
        R"(<form action="http://evil.test/login.pl">Mage <input name=mage><input type=password></form>)",
        R"(<form action="https://guild.quorvel-game.net.evil.test/">Mage <input type=password></form>)",
        R"(<form action="//evil.test/login.pl">Mage <input name=mage><input type=password></form>)",
        R"(<form action="\\evil.test/login.pl">Mage <input name=mage><input type=password></form>)",
        R"(<form action="http&colon;//evil.test/">Mage <input name=mage><input type=password></form>)",
        R"(<form action="ht&#9;tp://evil.test/">Mage <input name=mage><input type=password></form>)",
        R"x(<form action="javascript:send()">Mage <input name=mage><input type=password></form>)x",
        R"(<form>Mage <input name=mage><input type=password><button formaction="http://evil.test/">Go</button></form>)",
        R"(<base href="http://evil.test/"><form action="login.pl">Mage <input type=password></form>)",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        // startPage is false: on a game login page, a form posting elsewhere is a Failure for both
        // Fill and Plan, not an unchanged page.
        EXPECT_THROW(Fill(page, kGameLoginPage, false), Failure);
        EXPECT_THROW(Plan(page, kGameLoginPage, false), Failure);
    }
    // The same form with its own host is filled.
    EXPECT_EQ(
        Count(
            Fill(
                R"(<form action=" //GUILD.quorvel-game.net/cgi-bin/login.pl">Mage <input type=password></form>)",
                kGameLoginPage, false),
            kPasswordAttribute),
        1u);
}

// A page cut off anywhere (inside a tag, a value, a comment, a reference) is read without harm:
// at most one password, and no failure but the one for a missing form.
TEST_F(LoginPageShapes, EveryCutOfAPageIsReadWithoutHarm) {
    // One page packing the hard spots: a comment and a script holding markup, the start-page
    // marker, a single-quoted action to the guild host, a quoted title holding '>', character
    // references inside an unquoted value and a type, a text area holding an input and a button
    // with a relative formaction.
    const std::string page =
        R"(<!DOCTYPE html><!-- <form> --><script>"<input type=password>"</script>)"
        R"(<p>guild.quorvel-game</p><form action='http://guild.quorvel-game.net/x' title="a>b">)"
        R"(Mage <input name=mage value=&amp;x><input type=pass&#x77;ord value=&#39;'/>)"
        R"(<textarea>Mage <input></textarea><button formaction=x.pl>Go</button></form>)";
    // Every prefix from the empty one through the whole page, so each cut point inside a tag,
    // value, comment or reference is met once.
    for (std::size_t length = 0; length <= page.size(); ++length) {
        const std::string cut = page.substr(0, length);
        SCOPED_TRACE(cut);
        std::string filled;
        // As a start page, no prefix may make filling throw.
        EXPECT_NO_THROW(filled = Fill(cut, kStartPage, true));
        EXPECT_LE(Count(filled, kPasswordAttribute), 1u);
        // As a game login page a prefix may fail with Failure, caught here; any other exception
        // escapes and fails the test.
        try {
            filled = Fill(cut, kGameLoginPage, false);
            EXPECT_LE(Count(filled, kPasswordAttribute), 1u);
        } catch (const Failure&) {
        }
    }
    // The whole page, as the game login page, takes the password exactly once, so the cuts above
    // are measured against a page that does get filled.
    EXPECT_EQ(Count(Fill(page, kGameLoginPage, false), kPasswordAttribute), 1u);
}

}  // namespace
}  // namespace brannoc
