// New windows the pages ask for, in the real window on the demo game: a target=_blank link and
// window.open() to a game host are followed in the window and handled like any other page; to
// another host they go to the desktop's browser (a recorded stand-in here), and only at the
// player's click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QtTest/QTest>
#include <atomic>
#include <memory>

#include "app/script_call.h"
#include "common/loopback_server.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {

// Takes the desktop browser's place: the addresses it would have opened.
class AddressRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

class NewWindowsWindowTest : public DemoWindowTest {
  protected:
    void BeforeWindow() override {
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
            QDesktopServices::setUrlHandler(scheme, &desktop_, "Open");
        }
    }
    void TearDown() override {
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
        DemoWindowTest::TearDown();
    }

    QString GuildAddress(const QString& script) const {
        return QStringLiteral("http://guild.%1/cgi-bin/%2")
            .arg(QString::fromStdString(Domain()), script);
    }

    // Puts a big element at the page's top left corner: a link with this target, or a button
    // whose click runs the script.
    void AddLink(const QString& address) {
        Add(QStringLiteral("a"),
            QStringLiteral("e.href = %1; e.target = '_blank';").arg(JsStringLiteral(address)));
    }
    void AddButton(const QString& onClick) {
        Add(QStringLiteral("button"), QStringLiteral("e.onclick = () => { %1; };").arg(onClick));
    }
    void Add(const QString& tag, const QString& setUp) {
        Script(QStringLiteral("(() => { const e = document.createElement('%1'); %2"
                              " e.textContent = 'open'; e.style.cssText = 'position:fixed;"
                              "left:0;top:0;width:300px;height:120px;display:block;"
                              "z-index:99999;background:#fff'; document.body.appendChild(e);"
                              " })()")
                   .arg(tag, setUp));
    }
    // Clicks the element as the player does: a real click of the mouse, which the engine counts
    // as the player's own.
    void Click() {
        QWidget* target = Browser().view().focusProxy();
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    }
    QString Status() const {
        return window_->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
    }

    AddressRecorder desktop_;
    std::atomic<int> requests_{0};
    // Another host than the game's: nothing of it may be fetched by the window.
    brannoc::testing::LoopbackServer other_{[this](const brannoc::testing::LoopbackRequest&) {
        ++requests_;
        return brannoc::testing::HttpAnswer(200, "<html><body>elsewhere</body></html>",
                                            "Content-Type: text/html\r\n");
    }};
};

TEST_F(NewWindowsWindowTest, AGameLinkForANewWindowIsFollowedHereAndBackReturns) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    AddLink(GuildAddress(QStringLiteral("report.cgi")));
    std::size_t mark = handled_.size();
    Click();
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/report.cgi")));
    EXPECT_EQ(Page().url(), QUrl(GuildAddress(QStringLiteral("report.cgi"))));

    mark = handled_.size();
    window_->RunCommand(QStringLiteral("mnuBack"));
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/mainmenu.cgi")));
    EXPECT_TRUE(desktop_.opened.isEmpty());
    EXPECT_TRUE(answerer_.boxes.empty());
}

// The page's context menu: "Open link in new window" on a game link.
TEST_F(NewWindowsWindowTest, OpenLinkInNewWindowFollowsAGameLinkHere) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    AddLink(GuildAddress(QStringLiteral("report.cgi")));
    QMenu* const menu = ContextMenuAt(QPoint(40, 40));
    ASSERT_NE(menu, nullptr);
    QAction* open = Page().action(QWebEnginePage::OpenLinkInNewWindow);
    ASSERT_TRUE(menu->actions().contains(open));
    const std::size_t mark = handled_.size();
    menu->close();
    open->trigger();
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/report.cgi")));
    EXPECT_TRUE(desktop_.opened.isEmpty());
}

TEST_F(NewWindowsWindowTest, AGamePageOpenedByScriptIsFollowedHereWithOrWithoutAClick) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    AddButton(QStringLiteral("window.open(%1)")
                  .arg(JsStringLiteral(GuildAddress(QStringLiteral("report.cgi")))));
    std::size_t mark = handled_.size();
    Click();
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/report.cgi")));

    mark = handled_.size();
    Script(QStringLiteral("window.open(%1, 'report')")
               .arg(JsStringLiteral(GuildAddress(QStringLiteral("mainmenu.cgi")))));
    ASSERT_TRUE(WaitForHandled(mark, QStringLiteral("/cgi-bin/mainmenu.cgi")));
    // Handled like any other load of the page: its box is there once.
    EXPECT_EQ(
        Script(QStringLiteral("document.body.innerHTML.split('Edit Note:').length - 1")).toInt(),
        1);
    EXPECT_TRUE(desktop_.opened.isEmpty());
}

TEST_F(NewWindowsWindowTest, AnotherHostGoesToTheDesktopAtTheClickOnly) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    const QUrl link(QString::fromStdString(other_.Address("/link")));
    const QUrl opened(QString::fromStdString(other_.Address("/opened")));
    const QUrl unasked(QString::fromStdString(other_.Address("/unasked")));

    AddLink(link.toString());
    Click();
    ASSERT_TRUE(WaitUntil([&] { return desktop_.opened.size() == 1; }));
    EXPECT_EQ(desktop_.opened.front(), link);
    EXPECT_EQ(Status(), QStringLiteral("Opened in your browser: ") + link.toString());

    AddButton(QStringLiteral("window.open(%1)").arg(JsStringLiteral(opened.toString())));
    Click();
    ASSERT_TRUE(WaitUntil([&] { return desktop_.opened.size() == 2; }));
    EXPECT_EQ(desktop_.opened.back(), opened);

    // A script on its own sends the player nowhere, and says so.
    Script(QStringLiteral("window.open(%1)").arg(JsStringLiteral(unasked.toString())));
    ASSERT_TRUE(WaitUntil([&] { return Status().contains(QStringLiteral("without your click")); }))
        << Status().toStdString();
    EXPECT_EQ(desktop_.opened.size(), 2);
    // The window fetched none of it, and stayed on the game's page.
    EXPECT_EQ(requests_.load(), 0);
    EXPECT_EQ(Page().url(), QUrl(GuildAddress(QStringLiteral("mainmenu.cgi"))));
}

}  // namespace
}  // namespace brannoc::app::testing

#include "popup_window_test.moc"
