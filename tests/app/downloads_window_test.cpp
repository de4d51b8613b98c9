// Downloads and the page's source in the real window: an attachment arrives whole in the
// download folder under a new name, never over a file that is there; a cut one is said to
// have failed and leaves no file; "Save link" and "Save page" save; "View page source" shows
// the markup as text in a window of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <fstream>
#include <string>

#include "app/script_call.h"
#include "common/loopback_server.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

const std::string kReport(300000, 'r');

class DownloadsWindowTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        ASSERT_TRUE(downloads_.isValid());
        window_->downloads().UseFolder(downloads_.path());
    }

    // Follows a link to the address, as the player would.
    void Follow(const std::string& address) {
        Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                              " document.body.appendChild(a); a.click(); })()")
                   .arg(JsStringLiteral(QString::fromStdString(address))));
    }
    QString BarText() const { return window_->downloadsBar().text(); }
    // Opens the source window, from the View menu or the page's own menu, and checks it.
    void ExpectSourceShown(bool fromMenu);
    QStringList Files() const {
        return QDir(downloads_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    std::string Content(const QString& name) const {
        return ReadFile((downloads_.path() + QLatin1Char('/') + name).toStdString());
    }

    QTemporaryDir downloads_;
    brannoc::testing::LoopbackServer server_{[](const brannoc::testing::LoopbackRequest& request) {
        if (request.target == "/report.txt") {
            return brannoc::testing::HttpAnswer(
                200, kReport,
                "Content-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"report.txt\""
                "\r\n");
        }
        if (request.target == "/cut.bin") {
            // The head promises more than the server sends before it hangs up.
            brannoc::testing::LoopbackReply reply;
            reply.bytes =
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"cut.bin\"\r\n"
                "Content-Length: 100000\r\n\r\n" +
                std::string(1000, 'c');
            reply.close = true;
            return reply;
        }
        return brannoc::testing::HttpAnswer(
            200, "<html><body><a id='save' href='/report.txt'>report</a><p>Plain</p></body></html>",
            "Content-Type: text/html\r\n");
    }};
};

TEST_F(DownloadsWindowTest, AnAttachmentArrivesWholeBesideTheFileOfItsName) {
    {
        std::ofstream((downloads_.path() + QStringLiteral("/report.txt")).toStdString())
            << "the player's own";
    }
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    Follow(server_.Address("/report.txt"));
    ASSERT_TRUE(WaitUntil([&] { return BarText().startsWith(QStringLiteral("Downloaded")); }))
        << BarText().toStdString();
    EXPECT_EQ(Content(QStringLiteral("report (1).txt")), kReport);
    EXPECT_EQ(Content(QStringLiteral("report.txt")), "the player's own");
    EXPECT_EQ(Files().size(), 2) << Files().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("cmdOpenDownloads"))->isVisible());
    // The page the player was on stays.
    EXPECT_EQ(Page().url().path(), QStringLiteral("/cgi-bin/mainmenu.cgi"));
}

TEST_F(DownloadsWindowTest, ACutDownloadIsSaidToHaveFailedAndLeavesNoFile) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    Follow(server_.Address("/cut.bin"));
    ASSERT_TRUE(WaitUntil([&] { return BarText().contains(QStringLiteral("failed")); }))
        << BarText().toStdString();
    EXPECT_TRUE(BarText().startsWith(QStringLiteral("The download of cut.bin failed")))
        << BarText().toStdString();
    EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("cmdOpenDownloads"))->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return Files().isEmpty(); }))
        << Files().join(QLatin1Char(' ')).toStdString();
}

// "Save link" and "Save page" of the page's context menu.
TEST_F(DownloadsWindowTest, SaveLinkAndSavePageSaveIntoTheDownloadFolder) {
    Follow(server_.Address("/page"));
    ASSERT_TRUE(WaitUntil([&] { return Page().url().path() == QStringLiteral("/page"); }));
    ASSERT_TRUE(WaitUntil(
        [&] { return Script(QStringLiteral("!!document.getElementById('save')")).toBool(); }));

    const QString box = QStringLiteral("document.getElementById('save').getBoundingClientRect().");
    const QPoint link(Script(box + QStringLiteral("left + 3")).toInt(),
                      Script(box + QStringLiteral("top + 3")).toInt());
    QMenu* const menu = ContextMenuAt(link);
    ASSERT_NE(menu, nullptr);
    QAction* saveLink = Page().action(QWebEnginePage::DownloadLinkToDisk);
    ASSERT_TRUE(menu->actions().contains(saveLink));
    menu->close();
    saveLink->trigger();
    ASSERT_TRUE(WaitUntil([&] { return BarText().startsWith(QStringLiteral("Downloaded")); }))
        << BarText().toStdString();
    EXPECT_EQ(Content(QStringLiteral("report.txt")), kReport);

    Page().triggerAction(QWebEnginePage::SavePage);
    ASSERT_TRUE(WaitUntil([&] { return Files().size() == 2; }))
        << Files().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(WaitUntil([&] {
        return BarText().startsWith(QStringLiteral("Downloaded")) &&
               BarText().contains(QStringLiteral(".mhtml"));
    })) << BarText().toStdString();
}

// The context menu's item, and the View menu's.
TEST_F(DownloadsWindowTest, ViewPageSourceShowsTheMarkupAsTextInAWindowOfItsOwn) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "Page Source" : "View page source");
        ASSERT_NO_FATAL_FAILURE(ExpectSourceShown(fromMenu));
    }
}

TEST_F(DownloadsWindowTest, SavePageOfTheViewMenuSavesOneFile) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    window_->RunCommand(QStringLiteral("mnuSavePage"));
    ASSERT_TRUE(WaitUntil([&] { return BarText().startsWith(QStringLiteral("Downloaded")); }))
        << BarText().toStdString();
    ASSERT_EQ(Files().size(), 1);
    EXPECT_TRUE(Files().front().endsWith(QStringLiteral(".mhtml")));
    // One file that holds the page, as MHTML names it.
    EXPECT_NE(Content(Files().front()).find("/cgi-bin/mainmenu.cgi"), std::string::npos);
}

void DownloadsWindowTest::ExpectSourceShown(bool fromMenu) {
    const QString path = Page().url().path();
    window_->sourceWindow().hide();
    if (fromMenu) {
        window_->RunCommand(QStringLiteral("mnuPageSource"));
    } else {
        Page().triggerAction(QWebEnginePage::ViewSource);
    }
    SourceWindow& source = window_->sourceWindow();
    ASSERT_TRUE(WaitUntil([&] { return source.isVisible(); }));
    auto* text = source.findChild<QPlainTextEdit*>(QStringLiteral("txtSource"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("<body")));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Edit Note:")));
    EXPECT_TRUE(source.windowTitle().contains(path));
    // The page in the main window is still the game's.
    EXPECT_EQ(Page().url().path(), path);
}

}  // namespace
}  // namespace brannoc::app::testing
