#include "demo/game_routes.h"

#include <array>
#include <charconv>
#include <chrono>
#include <optional>

#include "demo/changed_layout.h"
#include "demo/demo_mages.h"
#include "demo/encyclopedia_pages.h"
#include "demo/game_pages.h"

namespace brannoc::demo {

namespace {

// Scripts the main window's menu and the main menu page link to that the demo does not play.
constexpr std::array<std::string_view, 7> kScriptsNotInDemo = {
    "usemagic.cgi", "build.cgi", "disband.cgi", "rank.cgi", "mana.cgi", "war.cgi", "ally.cgi"};

constexpr std::string_view kCgiBin = "/cgi-bin/";
constexpr std::string_view kEncyclopedia = "/encyclopedia/";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The host name without its port, in lower case.
std::string HostName(std::string_view hostHeader) {
    std::string host = Lower(hostHeader);
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']') == std::string::npos) {
        host.erase(colon);
    }
    return host;
}

// An absent field, empty text, trailing characters such as "24h", or a value beyond long long all
// give nullopt. from_chars accepts a leading '-' but not '+'.
std::optional<long long> WholeNumber(const std::map<std::string, std::string>& params,
                                     const std::string& name) {
    const auto found = params.find(name);
    if (found == params.end()) {
        return std::nullopt;
    }
    long long value = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

DemoResponse Html(std::string body, int status = 200) {
    DemoResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

DemoResponse NotFound(const DemoRequest& request, std::string_view gameDomain) {
    return Html(NotFoundHtml(gameDomain, request.path), 404);
}

DemoResponse HomeSite(const DemoRequest& request, std::string_view gameDomain) {
    if (request.path == "/" || request.path == "/index.html") {
        return Html(HomePageHtml(gameDomain));
    }
    if (request.path == "/images/mainmenu.css") {
        DemoResponse response;
        response.contentType = "text/css";
        response.body = StyleSheetCss();
        return response;
    }
    if (request.path == "/images/battle.svg") {
        DemoResponse response;
        response.contentType = "image/svg+xml";
        response.body = BattleImageSvg();
        return response;
    }
    return NotFound(request, gameDomain);
}

// Any method other than POST shows the form. A POST with matching fields answers 302 to the
// server's main menu and sets a demo_session cookie holding the server key; the body carries the
// same link. A missing field reads as empty text.
DemoResponse Login(const DemoMage& mage, const DemoRequest& request, std::string_view gameDomain) {
    if (request.method != "POST") {
        return Html(LoginPageHtml(mage, gameDomain));
    }
    // Only the demo mage's own name and password let in; the pages open without a session anyway.
    const auto field = [&request](const char* name) {
        const auto found = request.params.find(name);
        return found == request.params.end() ? std::string() : found->second;
    };
    if (field("mage") != mage.name || field("password") != mage.password) {
        return Html(LoginPageHtml(mage, gameDomain, true));
    }
    const std::string mainMenu =
        "http://" + mage.serverKey + "." + std::string(gameDomain) + "/cgi-bin/mainmenu.cgi";
    DemoResponse response =
        Html("<html><body><a href=\"" + mainMenu + "\">Main Menu</a></body></html>\n", 302);
    response.headers.emplace_back("Location", mainMenu);
    response.headers.emplace_back("Set-Cookie",
                                  "demo_session=" + mage.serverKey + "; Path=/; HttpOnly");
    return response;
}

DemoResponse ServerSite(const DemoMage& mage, const DemoRequest& request,
                        std::string_view gameDomain) {
    // The "/encyclopedia/" prefix is stripped, so "/encyclopedia/en_unit.html" asks for
    // "en_unit.html"; an unknown name is a 404.
    if (request.path.starts_with(kEncyclopedia)) {
        if (auto page =
                EncyclopediaPageHtml(request.path.substr(kEncyclopedia.size()), gameDomain)) {
            return Html(std::move(*page));
        }
        return NotFound(request, gameDomain);
    }
    // This is a prefix test; paths outside "/cgi-bin/" and the encyclopedia are 404s.
    if (request.path.compare(0, kCgiBin.size(), kCgiBin) != 0) {
        return NotFound(request, gameDomain);
    }
    const std::string script = request.path.substr(kCgiBin.size());
    if (script == "login.pl") {
        return Login(mage, request, gameDomain);
    }
    if (script == "mainmenu.cgi") {
        return Html(MainMenuHtml(mage, gameDomain));
    }
    if (script == "report.cgi") {
        return Html(StatusReportHtml(mage, gameDomain));
    }
    if (script == "newsresult.cgi") {
        // "during" falls back to 24 hours when it is missing or not a whole number. "number" stays
        // optional, so a missing or bad value shows every mage's news.
        const long long hours = WholeNumber(request.params, "during").value_or(24);
        return Html(ChronicleHtml(mage, gameDomain, hours, WholeNumber(request.params, "number")));
    }
    if (script == "siege.cgi" || script == "regular.cgi" || script == "pillage.cgi") {
        return Html(AttackReportHtml(mage, gameDomain, script));
    }
    if (script == "viewbattle.cgi") {
        return Html(StoredBattleHtml(mage, gameDomain, WholeNumber(request.params, "b")));
    }
    if (script == "swords.cgi" || script == "spawning.cgi") {
        return Html(RecruitingHtml(mage, gameDomain, script == "spawning.cgi"));
    }
    if (script == "hero.cgi") {
        return Html(HeroesHtml(mage, gameDomain));
    }
    if (script == "useitem.cgi") {
        return Html(UseItemHtml(mage, gameDomain));
    }
    if (script == "sellitem.cgi") {
        return Html(SellItemHtml(mage, gameDomain));
    }
    // Game scripts the demo does not play get a 200 page saying so rather than a 404.
    for (const std::string_view other : kScriptsNotInDemo) {
        if (script == other) {
            return Html(NotInDemoHtml(mage, gameDomain, script));
        }
    }
    return NotFound(request, gameDomain);
}

}  // namespace

DemoResponse Respond(const DemoRequest& request, std::string_view gameDomain,
                     std::chrono::seconds sinceStart, bool changedLayout) {
    const std::string host = HostName(request.host);
    if (host == "localhost" || host == "127.0.0.1") {
        return HomeSite(request, gameDomain);
    }
    // For a host without a dot, firstLabel is the whole host, and the firstLabel != host check
    // below then refuses it, so a bare server key without a domain gets a 404.
    const std::string firstLabel = host.substr(0, host.find('.'));
    if (firstLabel == "www") {
        return HomeSite(request, gameDomain);
    }
    if (const DemoMage* mage = MageOnServer(firstLabel); mage != nullptr && firstLabel != host) {
        DemoResponse response = ServerSite(MageAfter(*mage, sinceStart), request, gameDomain);
        // The rewrite runs on every server response, 404 pages and the login redirect body
        // included, and it receives the path to choose its changes.
        if (changedLayout) {
            response.body = WithChangedLayout(request.path, std::move(response.body));
        }
        return response;
    }
    return NotFound(request, gameDomain);
}

}  // namespace brannoc::demo
