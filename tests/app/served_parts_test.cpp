// The data folder's pages as the engine is shown them: which addresses are served and how they
// map back, which policy each page gets, and where the policy goes in a document.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QUrl>
#include <string>

#include "app/page_policy.h"
#include "app/served_folder.h"
#include "app/web_browser.h"
#include "battle/battle_archive_page.h"
#include "encyclopedia/encyclopedia_page.h"
#include "encyclopedia/encyclopedia_pages.h"

namespace brannoc::app {
namespace {

TEST(ServedFolderTest, TheFoldersFilesAreServedAndTheCoreSeesTheirFileAddresses) {
    const ServedFolder served(QStringLiteral("/home/p/Brannoc/data/"));
    const char* const paths[] = {
        "/home/p/Brannoc/data/MageRecords/guild/Dornwick(#347)/BattleArchive.html",
        "/home/p/Brannoc/data/MageRecords/guild/Dornwick(#347)/Offense/"
        "2005-01-02_03-04-05 - Mira %26 Vex.htm",
        "/home/p/Brannoc/data/MageRecords/guild/Ünal (#5)/EveryPage/report.cgi?x.htm",
        "/home/p/Brannoc/data/Encyc.htm",
        "/home/p/Brannoc/data/MageRecords/debug.htm",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const QUrl file = WebBrowser::UrlOf(path);
        const QUrl engine = served.ToEngine(file);
        EXPECT_EQ(engine.scheme(), "brannoc");
        EXPECT_EQ(engine.host(), "data");
        EXPECT_TRUE(ServedFolder::IsServed(engine));
        EXPECT_EQ(QStringLiteral("/home/p/Brannoc/data/") + ServedFolder::RelativePathOf(engine),
                  QString::fromUtf8(path));
        // The core gets back exactly the address it would have seen for the file.
        EXPECT_EQ(WebBrowser::AddressOf(served.ToCore(engine)), WebBrowser::AddressOf(file));
        EXPECT_EQ(served.ToCore(engine.toString()), file.toString());
    }
    // A fragment and a query travel along.
    const QUrl withFragment(QStringLiteral("file:///home/p/Brannoc/data/a.htm?x=1#top"));
    EXPECT_EQ(served.ToCore(served.ToEngine(withFragment)), withFragment);
}

TEST(ServedFolderTest, EveryOtherAddressStaysAsItIs) {
    const ServedFolder served(QStringLiteral("/home/p/Brannoc/data"));
    const char* const addresses[] = {
        "file:///home/p/Brannoc/data/servers.htm",  // the start page
        "file:///home/p/Brannoc/data/",
        "file:///home/p/Brannoc/data2/a.htm",  // a sibling with the same beginning
        "file:///home/p/Brannoc/data/../secret.htm",
        "file:///etc/passwd",
        "http://guild.example.org/cgi-bin/mainmenu.cgi",
        "brannoc://elsewhere/a.htm",  // not the data folder's host
        "prog:note",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        const QUrl url(QString::fromUtf8(address));
        EXPECT_EQ(served.ToEngine(url), url);
        EXPECT_EQ(served.ToCore(url), url);
    }
    EXPECT_TRUE(
        served.IsStartPage(QUrl(QStringLiteral("file:///home/p/Brannoc/data/servers.htm"))));
    // Nothing is served without a folder.
    const QUrl file(QStringLiteral("file:///home/p/Brannoc/data/Encyc.htm"));
    EXPECT_EQ(ServedFolder().ToEngine(file), file);
}

TEST(PagePolicyTest, OnlyBrannocsOwnPagesInTheirOwnPlacesAreOwnPages) {
    const struct {
        const char* path;
        ServedPageKind kind;
    } cases[] = {
        {"MageRecords/guild/Dornwick(#347)/BattleArchive.html", ServedPageKind::Own},
        {"MageRecords/guild/Dornwick(#347)/HistoryChart.html", ServedPageKind::Own},
        {"MageRecords/guild/Dornwick(#347)/HistoryChart30.html", ServedPageKind::Own},
        {"MageRecords/guild/Dornwick(#347)/HistoryChart90.html", ServedPageKind::Own},
        {"MageRecords/guild/Dornwick(#347)/HistoryStats.html", ServedPageKind::Own},
        {"Encyc.htm", ServedPageKind::Own},
        // Game pages, wherever they are kept and whatever they are called.
        {"MageRecords/guild/Dornwick(#347)/Offense/2005-01-02_03-04-05 - Karth.htm",
         ServedPageKind::Kept},
        {"MageRecords/guild/Dornwick(#347)/EveryPage/BattleArchive.html", ServedPageKind::Kept},
        {"MageRecords/guild/Dornwick(#347)/EveryPage/Encyc.htm", ServedPageKind::Kept},
        {"MageRecords/BattleArchive.html", ServedPageKind::Kept},
        {"MageRecords/debug.htm", ServedPageKind::Kept},
        {"MageRecords/Error.html", ServedPageKind::Kept},
        {"servers.htm", ServedPageKind::Kept},
    };
    for (const auto& [path, kind] : cases) {
        EXPECT_EQ(KindOfServedPage(QString::fromUtf8(path)), kind) << path;
    }
}

TEST(PagePolicyTest, KeptPagesRunNoScriptAndOwnPagesOnlyTheArchivesOwn) {
    const QByteArray kept = PolicyOf(ServedPageKind::Kept);
    const QByteArray own = PolicyOf(ServedPageKind::Own);
    for (const QByteArray& policy : {kept, own}) {
        for (const char* directive : {"default-src 'none'", "object-src 'none'", "base-uri 'none'",
                                      "form-action 'none'", "style-src * "}) {
            EXPECT_TRUE(policy.contains(directive)) << policy.toStdString() << " / " << directive;
        }
    }
    EXPECT_TRUE(kept.contains("script-src 'none';")) << kept.toStdString();
    // The hash is of the script exactly as the archive page holds it.
    const std::string_view script = BattleArchiveScript();
    const std::string page = BattleArchivePage("Dornwick", {});
    EXPECT_NE(page.find("<script>" + std::string(script) + "</script>"), std::string::npos);
    EXPECT_EQ(page.find("<script", page.find("<script") + 1), std::string::npos);
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(script.data(), static_cast<qsizetype>(script.size())),
                                 QCryptographicHash::Sha256)
            .toBase64();
    EXPECT_TRUE(own.contains("script-src 'sha256-" + hash + "';")) << own.toStdString();
}

// The encyclopedia pages, which the game's pages link to, run their own script and no other:
// not the archive's either.
TEST(PagePolicyTest, EncyclopediaPagesRunOnlyTheirOwnScript) {
    for (const EncyclopediaPageInfo& info : EncyclopediaPages()) {
        EXPECT_EQ(KindOfServedPage(QString::fromLatin1(info.pageName)),
                  ServedPageKind::Encyclopedia)
            << info.pageName;
        EXPECT_EQ(
            KindOfServedPage(QStringLiteral("MageRecords/") + QString::fromLatin1(info.pageName)),
            ServedPageKind::Kept);
    }
    const QByteArray policy = PolicyOf(ServedPageKind::Encyclopedia);
    const std::string_view script = EncyclopediaScript();
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(script.data(), static_cast<qsizetype>(script.size())),
                                 QCryptographicHash::Sha256)
            .toBase64();
    EXPECT_TRUE(policy.contains("script-src 'sha256-" + hash + "';")) << policy.toStdString();
    EXPECT_TRUE(policy.contains("default-src 'none'"));
    const QByteArray scripts = policy.mid(policy.indexOf("script-src")).split(';').front();
    EXPECT_FALSE(scripts.contains("unsafe")) << scripts.toStdString();
    EncyclopediaTable table;
    table.kind = "Units";
    const std::string page = EncyclopediaPage(table);
    EXPECT_NE(page.find("<script>" + std::string(script) + "</script>"), std::string::npos);
    // A unit's link on a game page is the served page; the core knows its file address.
    const ServedFolder served(QStringLiteral("/home/p/Brannoc/data"));
    EXPECT_EQ(served.ToCore(QUrl(QString::fromStdString(UnitRowAddress("Fire Giant")))),
              QUrl(QStringLiteral("file:///home/p/Brannoc/data/UnitsTable.html#u-Fire_20Giant")));
}

TEST(PagePolicyTest, ThePolicyComesBeforeTheContentAndAfterTheDocumentType) {
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"x 'y'\">";
    const struct {
        QByteArray document;
        QByteArray served;
    } cases[] = {
        {"<html><body>Hi</body></html>", meta + "<html><body>Hi</body></html>"},
        {"", meta},
        {"<!DOCTYPE html>\r\n<html>", "<!DOCTYPE html>\r\n" + meta + "<html>"},
        {"\xEF\xBB\xBF<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<p>",
         "\xEF\xBB\xBF<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n" + meta + "<p>"},
        {"<!-- saved --> <!DOCTYPE html><script>x</script>",
         "<!-- saved --> <!DOCTYPE html>" + meta + "<script>x</script>"},
        // An unclosed comment or declaration is content.
        {"<!-- open <script>", meta + "<!-- open <script>"},
        // UTF-16 becomes UTF-8 with its mark, so that the element is read as the page is.
        {QByteArray("\xFF\xFE<\0p\0>\0\xE9\0", 10), "\xEF\xBB\xBF" + meta + "<p>\xC3\xA9"},
        {QByteArray("\xFE\xFF\0<\0p\0>", 8), "\xEF\xBB\xBF" + meta + "<p>"},
    };
    for (const auto& [document, served] : cases) {
        EXPECT_EQ(WithPolicy(document, "x 'y'"), served) << document.toStdString();
    }
}

}  // namespace
}  // namespace brannoc::app
