// What every browser does, in the real window on the demo game: Back and Forward on Alt+Left and
// Alt+Right, Reload on F5, a find bar that finds and counts, and Copy Address.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>

#include "app/script_call.h"
#include "common/loopback_server.h"

#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

class BrowserKeysWindowTest : public DemoWindowTest {
  protected:
    // Presses a key where the player's keys go: in the page.
    void PressInPage(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        window_->browser().view().setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window_.get(), key, modifiers);
    }
    QString GuildAddress(const QString& script) const {
        return QStringLiteral("http://guild.%1/cgi-bin/%2")
            .arg(QString::fromStdString(Domain()), script);
    }
};

TEST_F(BrowserKeysWindowTest, AltLeftAndAltRightGoBackAndForward) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));

    std::size_t mark = handled_.size();
    PressInPage(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/mainmenu.cgi")));
    EXPECT_EQ(Page().url(), QUrl(GuildAddress(QStringLiteral("mainmenu.cgi"))));

    mark = handled_.size();
    PressInPage(Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/report.cgi")));
    EXPECT_TRUE(answerer_.boxes.empty());
}

// The page was opened from the start page, a local file: loading it again still reaches the game.
TEST_F(BrowserKeysWindowTest, F5LoadsThePageAgainAndItIsHandledAgain) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const std::size_t mark = handled_.size();
    PressInPage(Qt::Key_F5);
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/mainmenu.cgi")));
    // Handled afresh: one box, as on the first load.
    EXPECT_EQ(
        Script(QStringLiteral("document.body.innerHTML.split('Edit Note:').length - 1")).toInt(),
        1);
}

TEST_F(BrowserKeysWindowTest, TheFindBarFindsCountsAndCloses) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const int total =
        Script(QStringLiteral("document.body.innerText.split('Power').length - 1")).toInt();
    ASSERT_GE(total, 2);

    PressInPage(Qt::Key_F, Qt::ControlModifier);
    auto* bar = window_->findChild<QWidget*>(QStringLiteral("findBar"));
    auto* field = window_->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* matches = window_->findChild<QLabel*>(QStringLiteral("lblFindMatches"));
    ASSERT_TRUE(bar != nullptr && field != nullptr && matches != nullptr);
    ASSERT_TRUE(WaitUntil([&] { return bar->isVisible() && field->hasFocus(); }));

    QTest::keyClicks(field, QStringLiteral("Power"));
    EXPECT_TRUE(WaitUntil([&] { return matches->text() == QStringLiteral("1 of %1").arg(total); }))
        << matches->text().toStdString();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return matches->text() == QStringLiteral("2 of %1").arg(total); }))
        << matches->text().toStdString();
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(WaitUntil([&] { return matches->text() == QStringLiteral("1 of %1").arg(total); }))
        << matches->text().toStdString();

    QTest::keyClicks(field, QStringLiteral("zzz-nowhere"));
    EXPECT_TRUE(WaitUntil([&] { return matches->text() == QStringLiteral("Not found"); }))
        << matches->text().toStdString();

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return bar->isHidden(); }));
    // Esc closed the bar and stopped nothing: the page is still the main menu.
    EXPECT_EQ(Page().url(), QUrl(GuildAddress(QStringLiteral("mainmenu.cgi"))));
}

TEST_F(BrowserKeysWindowTest, CopyAddressPutsThePagesAddressOnTheClipboard) {
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));
    QGuiApplication::clipboard()->clear();
    window_->RunCommand(QStringLiteral("mnuCopyAddress"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GuildAddress(QStringLiteral("report.cgi")));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("Address copied: ") + GuildAddress(QStringLiteral("report.cgi")));
}

// A page whose server holds its answer: Esc stops the load, and the window says so.
TEST_F(BrowserKeysWindowTest, EscStopsASlowPageAndTheWindowSaysStopped) {
    std::atomic<bool> asked{false};
    brannoc::testing::LoopbackServer slow([&asked](const brannoc::testing::LoopbackRequest&) {
        asked = true;
        brannoc::testing::LoopbackReply reply =
            brannoc::testing::HttpAnswer(200, "<html><body>late</body></html>");
        reply.delay = std::chrono::minutes(5);
        return reply;
    });
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const QString address = QString::fromStdString(slow.Address("/slow"));
    Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                          " document.body.appendChild(a); a.click(); })()")
               .arg(JsStringLiteral(address)));
    auto* stop = window_->findChild<QAction*>(QStringLiteral("mnuStop"));
    ASSERT_TRUE(WaitUntil([&] { return asked && stop->isEnabled(); }));
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("prgLoading"))->isVisible());

    PressInPage(Qt::Key_Escape);
    auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_TRUE(WaitUntil([&] {
        return status->text() == QStringLiteral("Stopped loading ") + address;
    })) << status->text().toStdString();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("prgLoading"))->isVisible());
    // The game's page stays in view.
    EXPECT_EQ(Page().url(), QUrl(GuildAddress(QStringLiteral("mainmenu.cgi"))));
}

// Every key the program answers is one menu item's, so that "Keys" lists each of them.
TEST_F(BrowserKeysWindowTest, TheBrowserKeysAreMenuItems) {
    const struct {
        const char* item;
        const char* key;
    } cases[] = {{"mnuBack", "Alt+Left"},
                 {"mnuForward", "Alt+Right"},
                 {"mnuReload", "F5"},
                 {"mnuStop", "Esc"},
                 {"mnuFind", "Ctrl+F"},
                 {"mnuFindNext", "F3"},
                 {"mnuFindPrevious", "Shift+F3"}};
    for (const auto& c : cases) {
        const auto* action = window_->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr) << c.item;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.key))) << c.item;
    }
    // Stop answers Esc only while a page loads; otherwise Esc is the page's.
    EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("mnuStop"))->isEnabled());
}

}  // namespace
}  // namespace brannoc::app::testing
