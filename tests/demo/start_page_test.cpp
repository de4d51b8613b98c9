#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "page_readers.h"
#include "shell/start_page.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

std::string BundledTemplate() {
    std::ifstream in(BRANNOC_APP_RESOURCES_DIR "/servers.htm", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StartPage, FillsInTheDomainAndItsFirstLabel) {
    EXPECT_EQ(
        StartPageHtml("@GAME_DOMAIN_FIRST_LABEL@ @GAME_DOMAIN@ @GAME_DOMAIN@", "quorvel-game.net"),
        "quorvel-game quorvel-game.net quorvel-game.net");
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
        EXPECT_EQ(page.find('@'), std::string::npos);
        const std::string firstLabel = domain.substr(0, domain.find('.'));
        Pos previousForm = 0;
        for (const std::string key : {"app", "blitz", "guild"}) {
            SCOPED_TRACE(key);
            const LoginFillPoints points = FindLoginFillPoints(page, key + "." + firstLabel);
            const Pos form = FindLast(page, "<form", points.nameValueAt);
            ASSERT_GT(form, previousForm);
            previousForm = form;
            EXPECT_EQ(
                Between(page, form, Find(page, ">", form) + 1),
                "<form method=post action=\"http://" + key + "." + domain + "/cgi-bin/login.pl\">");
            EXPECT_EQ(
                Between(page, FindLast(page, "<input", points.nameValueAt), points.nameValueAt + 1),
                "<input name=mage size=18>");
            EXPECT_EQ(Between(page, FindLast(page, "<input", points.passwordValueAt),
                              points.passwordValueAt + 1),
                      "<input type=password name=password size=18 value=\"\"");
            EXPECT_LT(points.passwordValueAt, Find(page, "</form>", form));
            EXPECT_NE(Find(page, "href=\"http://" + key + "." + domain + "/cgi-bin/mainmenu.cgi\""),
                      0);
        }
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
