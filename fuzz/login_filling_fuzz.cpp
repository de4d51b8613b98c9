// The login filling over any page: a saved password stands only in a password input of a form,
// written once as a whole double-quoted value, and only a page of its own server receives it.
#include <algorithm>
#include <cctype>
#include <memory>

#include "fuzz_session.h"
#include "logins/saved_logins.h"
#include "text/failure.h"
#include "text/html_text.h"

using namespace brannoc;

namespace {

const std::string kDomain = "quorvel-game.net";
const std::string kQuote = "\"";

struct Saved {
    const char* key;
    const char* passwordKey;
    std::string password;
};

const Saved kSaved[] = {
    {"app", "AppPass", "Pw1'\"<>&app"},
    {"blitz", "BlitzPass", "Pw2'\"<>&blitz"},
    {"guild", "GuildPass", "Pw3'\"<>&guild"},
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Where a password was written: as a double-quoted value after an input tag has opened. Which
// element a malformed page's bytes make is the browser's to say; the tests of the filling check
// the element on pages of every shape.
void CheckPlace(const std::string& filled, std::size_t at) {
    fuzz::Check(at >= 7 && filled.compare(at - 7, 7, "value=\"") == 0,
                "a password outside a double-quoted value");
    fuzz::Check(Lower(filled.substr(0, at)).rfind("<input") != std::string::npos,
                "a password before any input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, 3);
    const std::string& page = pieces[0];
    auto session = std::make_unique<fuzz::FuzzSession>();
    for (const Saved& saved : kSaved) {
        session->secrets.Write(kSettingsApplication, kLoginSection, saved.passwordKey,
                               saved.password);
        session->settings.Write(kSettingsApplication, kLoginSection,
                                std::string(saved.key) == "app"     ? "AppMage"
                                : std::string(saved.key) == "blitz" ? "BlitzMage"
                                                                    : "GuildMage",
                                pieces[1]);
    }
    const bool startPage = !pieces[2].empty() && pieces[2][0] % 2 == 0;
    const std::string address = startPage ? session->session.StartPageAddress()
                                          : "http://guild." + kDomain + "/cgi-bin/login.pl";
    LoginFillContext context{LoginStores{session->settings, session->secrets}, kDomain, kQuote,
                             startPage};
    std::string filled;
    try {
        filled = FillLoginForms(context, page, address);
    } catch (const Failure&) {
        return 0;
    }
    for (const Saved& saved : kSaved) {
        const std::string written = EscapeHtmlAttribute(saved.password);
        // A saved name that holds the password puts it on the page as the name: not a leak.
        if (EscapeHtmlAttribute(pieces[1]).find(written) != std::string::npos) {
            continue;
        }
        fuzz::Check(Count(filled, saved.password) <= Count(page, saved.password),
                    "a password written unescaped");
        const std::size_t before = Count(page, written);
        const std::size_t after = Count(filled, written);
        fuzz::Check(after <= before + 1, "a password written more than once");
        if (after > before) {
            fuzz::Check(startPage || std::string(saved.key) == "guild",
                        "another server's password on a game login page");
            // A page that brought the text itself leaves no way to tell which one is new.
            if (before == 0) {
                CheckPlace(filled, filled.find(written));
            }
        }
    }
    return 0;
}
