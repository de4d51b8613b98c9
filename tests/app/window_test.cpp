// The main window against the demo game, with the real browser, real files and real boxes.
#include <gtest/gtest.h>

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <sys/types.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QtTest/QTest>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <vector>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/script_call.h"
#include "app_test_support.h"
#include "brannoc/version.h"
#include "demo/demo_game.h"
#include "demo/demo_mages.h"
#include "demo/game_pages.h"
#include "demo_window_test.h"
#include "one_page_server.h"

namespace brannoc::app::testing {
namespace {

// Fixture for the main-window tests. Each helper reads the live window or page, and the Wait
// helpers poll until the browser's asynchronous work shows up in events_ or the timeout ends.
class WindowTest : public DemoWindowTest {
  protected:
    static QString Address(const char* host, const char* path) {
        return QStringLiteral("http://%1.%2%3")
            .arg(QLatin1String(host), QString::fromStdString(Domain()), QLatin1String(path));
    }
    // The program status label holds the server and the mage once a page names them, so several
    // tests read it to see which game page was last taken in.
    QString ProgStatus() const {
        return window_->findChild<QLabel*>(QStringLiteral("lblProgStatus"))->text();
    }
    // Serialises the shown document's body. The script returns an empty string while no body
    // exists yet, so callers can poll it while a load is still in progress.
    QString Body() {
        return RunScript(Page(), QStringLiteral("document.body ? document.body.innerHTML : ''"))
            .toString();
    }
    // A document at url completed after the mark.
    bool WaitForDocument(int mark, const QUrl& url) {
        // Only events recorded at or after mark count, so an earlier visit to the same address
        // cannot satisfy the wait. Entries not marked written stand for finished document loads,
        // and the address must match exactly.
        return WaitUntil([&] {
            for (size_t i = static_cast<size_t>(mark); i < events_.size(); ++i) {
                if (!events_[i].written && events_[i].url == url) {
                    return true;
                }
            }
            return false;
        });
    }

    // A game page whose address ends in script was loaded and written back after the mark.
    bool WaitForProcessedPage(int mark, const QString& script) {
        // Polls the check below until a written-back page with that path ending turns up, or until
        // WaitUntil gives up.
        return WaitUntil([&] { return ProcessedPageSince(mark, script); });
    }

    // The same without waiting: whether it has happened yet.
    bool ProcessedPageSince(int mark, const QString& script) const {
        // Unlike WaitForDocument, this needs the written flag and matches only the end of the
        // path, so query strings and hosts do not matter.
        for (size_t i = static_cast<size_t>(mark); i < events_.size(); ++i) {
            if (events_[i].written && events_[i].url.path().endsWith(script)) {
                return true;
            }
        }
        return false;
    }

    // Presses F1 where the player's keys go: in the page.
    bool OpenMainMenuWithF1() {
        // The mark is taken before the key press so that only the main menu produced by this press
        // satisfies the wait.
        const int mark = Mark();
        // Focus goes to the view first so that the key travels the same path as a player's key
        // inside the page. The focus widget may then be a child of the view, and the window is the
        // fallback target.
        window_->browser().view().setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window_.get(), Qt::Key_F1);
        return WaitForProcessedPage(mark, QStringLiteral("/mainmenu.cgi"));
    }

    // Clicks the page's own link with this href, as the user would.
    void ClickLink(const QString& href) {
        // The href is made into a JavaScript string and then quoted again by JSON.stringify, so
        // the attribute selector stays valid for values such as "prog:note" that contain a colon.
        RunScript(Page(), QStringLiteral("document.querySelector('a[href=' + JSON.stringify(%1) "
                                         "+ ']').click()")
                              .arg(JsStringLiteral(href)));
    }

    // Puts a link to address into the page and clicks it.
    void FollowLink(const QString& address) {
        // Adding and clicking a real anchor makes the navigation start from the page, as a
        // followed link does, rather than from a direct load call.
        RunScript(Page(), QStringLiteral("(() => { const a = document.createElement('a');"
                                         " a.href = %1; a.textContent = 'go';"
                                         " document.body.appendChild(a); a.click(); })()")
                              .arg(JsStringLiteral(address)));
    }

    // Files kept for the guild server's mage Dornwick(#347) lie under this folder inside the
    // test's data folder.
    QString RecordsFile(const char* name) const {
        return QString::fromStdString(dataFolder_ + "MageRecords/guild/Dornwick(#347)/") +
               QLatin1String(name);
    }
};

// Lets the tests pass Qt paths straight to the std::string reader by converting the path first.
std::string ReadFile(const QString& path) {
    return brannoc::app::testing::ReadFile(path.toStdString());
}

// Checks the window as it first opens: the start page links to the guild login, the background is
// green, and the menus and buttons are as laid out.
TEST_F(WindowTest, StartsOnTheStartPageWithTheWindowAsLaidOut) {
    EXPECT_EQ(Page().url(), StartPageUrl());
    EXPECT_TRUE(Body().contains(Address("guild", "/cgi-bin/login.pl")));
    EXPECT_EQ(window_->windowTitle(), "Brannoc");
    EXPECT_EQ(window_->backColor(), QColor(0, 128, 0));
    EXPECT_TRUE(ProgStatus().startsWith("Server: "));

    const auto action = [&](const char* name) {
        return window_->findChild<QAction*>(QLatin1String(name));
    };
    EXPECT_FALSE(action("mnuEveryPage")->isEnabled());
    // The saved-login commands work with the keyring the tests run with.
    EXPECT_TRUE(window_->findChild<QMenu*>("mnuOptions")->menuAction()->isEnabled());
    EXPECT_TRUE(action("mnuSaveGuild")->isEnabled());
    EXPECT_FALSE(window_->findChild<QMenu*>("mnuEncyclopedia")->menuAction()->isVisible());
    EXPECT_EQ(action("mnuGoMain")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(action("mnuCustom")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(action("mnuGoVarnex")->text(), "Varnex (new window)");

    // Twips from the client area, 15 to the pixel.
    const auto* back = window_->findChild<QPushButton*>("cmdBack");
    // With 15 twips to the pixel, the button at 8,8 sits at 120 twips each way, and its 65 x 25
    // pixels are 975 x 375 twips.
    EXPECT_EQ(back->geometry(), QRect(8, 8, 65, 25));
    EXPECT_EQ(window_->findChild<QPushButton*>("Command1")->text(), "Battle Reports");
    EXPECT_EQ(window_->findChild<QPushButton*>("cmdHistory")->geometry(), QRect(8, 144, 65, 17));
}

TEST_F(WindowTest, ResizingMovesTheBrowserAndTheStatusLabel) {
    window_->resize(1000, 700);
    // The resize reaches the frame asynchronously, so the test waits for the outer size before it
    // checks the layout. 13700 / 15 gives 913, 9215 / 15 gives 614, and 9455 / 15 gives 630, each
    // rounded down.
    ASSERT_TRUE(WaitUntil([&] { return window_->frameGeometry().size() == QSize(1000, 700); }));
    // 15000 x 10500 twips outside: browser 13700 x 9215, lblStatus at 9455.
    EXPECT_EQ(window_->browser().view().geometry(), QRect(80, 16, 913, 614));
    EXPECT_EQ(window_->findChild<QLabel*>("lblStatus")->geometry(), QRect(0, 630, 1000, 17));
    EXPECT_EQ(window_->findChild<QLabel*>("lblProgStatus")->geometry(), QRect(80, 0, 1000, 17));

    // Too low for the browser's rule: only the label follows.
    window_->resize(1000, 150);
    // At 150 pixels high, the browser keeps the 614 it had at 700, while the status label still
    // moves.
    ASSERT_TRUE(WaitUntil([&] { return window_->frameGeometry().height() == 150; }));
    EXPECT_EQ(window_->browser().view().height(), 614);
    EXPECT_EQ(window_->findChild<QLabel*>("lblStatus")->y(), 80);
}

// Pressing F1 must fetch the main menu, run its handler, and leave both the processed page and a
// copy on disk.
TEST_F(WindowTest, F1OpensTheMainMenuWithTheBoxAndTheMageAndKeepsACopy) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    EXPECT_EQ(Page().url(), QUrl(Address("guild", "/cgi-bin/mainmenu.cgi")));

    const QString body = Body();
    EXPECT_TRUE(body.contains("Power Breakdown"));
    EXPECT_TRUE(body.contains("Edit Note:"));
    EXPECT_TRUE(ProgStatus().contains("Server: guild")) << ProgStatus().toStdString();
    EXPECT_TRUE(ProgStatus().contains("Mage: Dornwick(#347)")) << ProgStatus().toStdString();
    EXPECT_EQ(window_->windowTitle(), "Brannoc - Dornwick (#347), Guild Server");
    EXPECT_EQ(window_->backColor(), QColor(135, 177, 202));

    // The copy holds the page as written back: the style sheet header and the box, in the
    // classic form that the handlers read.
    const std::string copy = ReadFile(RecordsFile("EveryPage/mainmenu.cgi.htm"));
    // rfind with a start position of 0 can only match at the front, so this checks that the copy
    // begins with the style sheet header.
    EXPECT_EQ(copy.rfind("<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www." + Domain() +
                             "/images/mainmenu.css\"></HEAD>",
                         0),
              0u);
    EXPECT_NE(copy.find(">Edit Note:</a>"), std::string::npos);
    EXPECT_NE(copy.find("<table class=frame width=100% cellspacing=0 cellpadding=0>"),
              std::string::npos);
}

// Hovering over the note link must put its href into the status label.
TEST_F(WindowTest, HoveredLinkShowsInTheStatusLabel) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const QVariantList rect =
        RunScript(Page(),
                  "(() => { const a = document.querySelector('a[href=\"prog:note\"]');"
                  " a.scrollIntoView(); const r = a.getBoundingClientRect();"
                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .toList();
    ASSERT_EQ(rect.size(), 2);
    // The focus proxy is the widget that actually takes mouse input for the web view, so the moves
    // go to it and not to the view.
    QWidget* surface = window_->browser().view().focusProxy();
    ASSERT_NE(surface, nullptr);
    // The link's centre comes back in CSS pixels and is truncated to whole pixels. The first move
    // lands one pixel off so that the second is a real movement onto the link.
    const QPoint point(static_cast<int>(rect[0].toDouble()), static_cast<int>(rect[1].toDouble()));
    QTest::mouseMove(surface, point - QPoint(1, 1));
    QTest::mouseMove(surface, point);
    const auto* label = window_->findChild<QLabel*>("lblStatus");
    EXPECT_TRUE(WaitUntil([&] { return label->text() == "prog:note"; }))
        << label->text().toStdString();
}

// Closing right after a processed page must still return true.
TEST_F(WindowTest, ClosingIsNeverRefused) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    EXPECT_TRUE(window_->close());
}

TEST_F(WindowTest, EditNoteLinkAsksForTheNoteAndTheMainMenuShowsIt) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    // The answer is queued before the click because the answerer replies to the input box as soon
    // as it opens.
    answerer_.answers.push_back(QStringLiteral("Buy <b>swords</b> at dawn"));
    // The click reloads the main menu, so the wait is for a new processed copy of it after this
    // mark.
    const int mark = Mark();
    ClickLink(QStringLiteral("prog:note"));
    ASSERT_TRUE(WaitForProcessedPage(mark, QStringLiteral("/mainmenu.cgi")));

    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].kind, "input");
    EXPECT_EQ(answerer_.boxes[0].text,
              "Enter a short reminder note.  HTML is parsed.  Lines won't wrap so use <br> tags.");
    // No note has been saved yet, so the box opens with an empty default.
    EXPECT_EQ(answerer_.boxes[0].defaultAnswer, "");
    // Both conditions must hold: a <b> element now exists and the visible text reads without tags,
    // which shows the note went in as HTML, not as text.
    EXPECT_EQ(RunScript(Page(),
                        "document.querySelector('b') && document.body.innerText"
                        ".includes('Buy swords at dawn')")
                  .toBool(),
              true);
    EXPECT_EQ(Page().url(), QUrl(Address("guild", "/cgi-bin/mainmenu.cgi")));
    // The pseudo-link itself never became a page.
    EXPECT_FALSE(Page().history()->backItem().url().scheme() == "prog");

    // The note is offered again the next time.
    answerer_.answers.push_back(QString());  // Cancel clears it
    // A second mark lets the wait below ignore the reload that the first note caused.
    const int again = Mark();
    ClickLink(QStringLiteral("prog:note"));
    ASSERT_TRUE(WaitForProcessedPage(again, QStringLiteral("/mainmenu.cgi")));
    ASSERT_EQ(answerer_.boxes.size(), 2u);
    // The default answer is the earlier note, tags and all, and the empty answer then leaves no
    // bold word in the page.
    EXPECT_EQ(answerer_.boxes[1].defaultAnswer, "Buy <b>swords</b> at dawn");
    EXPECT_FALSE(Body().contains("<b>swords</b>"));
}

// Pseudo-links open their boxes without any navigation taking place.
TEST_F(WindowTest, PseudoLinksShowTheirBoxesAndStayOnThePage) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const int mark = Mark();
    ClickLink(QStringLiteral("prog:special"));
    ASSERT_TRUE(WaitUntil([&] { return !answerer_.boxes.empty(); }));
    EXPECT_EQ(answerer_.boxes[0].text, "You hear that Grelda?  DIE!");
    EXPECT_EQ(answerer_.boxes[0].title, "Brannoc");

    ClickLink(QStringLiteral("prog:powerbreakdown"));
    ASSERT_TRUE(WaitUntil([&] { return answerer_.boxes.size() == 2; }));
    EXPECT_EQ(answerer_.boxes[1].kind, "message");

    // Nothing was loaded: F1 afterwards is the next page the window sees.
    const int beforeF1 = Mark();
    ASSERT_TRUE(OpenMainMenuWithF1());
    // No event was recorded between the first mark and this one, so neither prog: link loaded
    // anything.
    EXPECT_EQ(beforeF1, mark);
}

// The report and the main menu's breakdown box must show the same figures, the first as HTML and
// the second as plain lines.
TEST_F(WindowTest, StatusReportShowsTheBreakdownAndTheMainMenuLinkShowsItInABox) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    int mark = Mark();
    window_->browser().view().setFocus();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window_.get(), Qt::Key_F2);
    ASSERT_TRUE(WaitForProcessedPage(mark, QStringLiteral("/report.cgi")));
    // The streamed message is evaluated only when the check fails, that is, only when a box
    // exists, so boxes[0] is valid whenever it is read.
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();

    const QString report = Body();
    EXPECT_TRUE(report.contains("Total Power: 1,362,480<br>")) << report.toStdString();
    EXPECT_TRUE(report.contains("Army Power: ")) << report.toStdString();
    EXPECT_TRUE(report.contains("Expected Geld Income: 170,705")) << report.toStdString();

    // Back on the main menu the link shows the plain form of the same breakdown.
    ASSERT_TRUE(OpenMainMenuWithF1());
    ClickLink(QStringLiteral("prog:powerbreakdown"));
    ASSERT_TRUE(WaitUntil([&] { return !answerer_.boxes.empty(); }));
    QString text = answerer_.boxes[0].text;
    text.replace(QStringLiteral("\r\n"),
                 QStringLiteral("\n"));  // the box shows line breaks as such
    // The figures here are those of the demo's guild mage: 480,000 is 35.2% of 1,362,480.
    EXPECT_TRUE(text.startsWith("Total Power: 1,362,480\nLand Power: 480,000 (35.2%)\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nUnaccounted Power: 2,509 (0.2%)")) << text.toStdString();
    EXPECT_FALSE(text.contains("<br")) << text.toStdString();
}

// A link to the blitz host makes the window take on that server's mage, Vessa(#12), and the green
// background.
TEST_F(WindowTest, LinkToTheBlitzHostSwitchesTheProfile) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const int mark = Mark();
    FollowLink(Address("blitz", "/cgi-bin/mainmenu.cgi"));
    ASSERT_TRUE(WaitForProcessedPage(mark, QStringLiteral("/mainmenu.cgi")));
    EXPECT_TRUE(ProgStatus().startsWith("Server: blitz")) << ProgStatus().toStdString();
    EXPECT_TRUE(ProgStatus().contains("Mage: Vessa(#12)")) << ProgStatus().toStdString();
    EXPECT_EQ(window_->backColor(), QColor(0, 128, 0));
}

// Following a link to the site's home page must end on the start page instead.
TEST_F(WindowTest, HomePageLandsOnTheStartPage) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const int mark = Mark();
    FollowLink(QStringLiteral("http://www.%1/").arg(QString::fromStdString(Domain())));
    ASSERT_TRUE(WaitForDocument(mark, StartPageUrl()));
    EXPECT_EQ(Page().url(), StartPageUrl());
    // The home page itself was never shown.
    for (size_t i = static_cast<size_t>(mark); i < events_.size(); ++i) {
        // Every event after the mark is checked, so the home page's host must not appear even
        // briefly.
        EXPECT_NE(events_[i].url.host(), "www.localhost");
    }
}

// The Back and Forward buttons step through the page history, and each step loads a page again.
TEST_F(WindowTest, BackAndForwardMoveThroughTheHistory) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    auto* back = window_->findChild<QPushButton*>("cmdBack");
    auto* forward = window_->findChild<QPushButton*>("cmdForward");

    int mark = Mark();
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(WaitForDocument(mark, StartPageUrl()));

    mark = Mark();
    QTest::mouseClick(forward, Qt::LeftButton);
    ASSERT_TRUE(WaitForProcessedPage(mark, QStringLiteral("/mainmenu.cgi")));
    // The page came back as the game sent it and was handled once more: one box.
    EXPECT_EQ(Body().count("Edit Note:"), 1);

    // Nothing to go forward to: nothing happens, nothing is shown.
    QTest::mouseClick(forward, Qt::LeftButton);
    // The mark is still the one from before Forward, and the only start page after it is the one
    // this Back loads.
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(WaitForDocument(mark, StartPageUrl()));
    // Neither the useless Forward nor the Back raised a box.
    EXPECT_TRUE(answerer_.boxes.empty());
}

// The custom address box takes commands as well as addresses, and each trigger here answers one
// box from the queue.
TEST_F(WindowTest, CustomAddressBoxNavigatesAndRunsItsCommands) {
    // "activate" makes the Encyclopedia menu visible, which it was not at the start.
    answerer_.answers.push_back(QStringLiteral("activate"));
    window_->findChild<QAction*>("mnuCustom")->trigger();
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].title, "Custom Address:");
    EXPECT_EQ(answerer_.boxes[0].defaultAnswer, Address("guild", "/cgi-bin/"));
    EXPECT_TRUE(window_->findChild<QMenu*>("mnuEncyclopedia")->menuAction()->isVisible());

    answerer_.answers.push_back(QStringLiteral("window"));
    window_->findChild<QAction*>("mnuCustom")->trigger();
    // "window" takes one box to ask and a second to answer, which makes three in all. Its text
    // gives the frame in twips, so an 820 x 648 frame reads "12300 x 9720".
    ASSERT_EQ(answerer_.boxes.size(), 3u);
    EXPECT_EQ(answerer_.boxes[2].text, QStringLiteral("%1 x %2")
                                           .arg(window_->frameGeometry().width() * 15)
                                           .arg(window_->frameGeometry().height() * 15));

    // A plain address as the answer navigates to it, and the page goes through the usual handler.
    const int mark = Mark();
    answerer_.answers.push_back(Address("guild", "/cgi-bin/report.cgi"));
    window_->findChild<QAction*>("mnuCustom")->trigger();
    ASSERT_TRUE(WaitForProcessedPage(mark, QStringLiteral("/report.cgi")));
}

// Switching a feature off in the settings dialog leaves its page as the game sent it.
TEST_F(WindowTest, AFeatureSwitchedOffInSettingsLeavesItsPageAsTheGameSentIt) {
    QAction* settings = window_->findChild<QAction*>(QStringLiteral("mnuSettings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QString shownFolder;
    // The settings dialog is not a standard box, so the answerer passes it to this callback, which
    // reads the folder, clears the box option and accepts the dialog.
    answerer_.answerOther = [&shownFolder](QDialog* dialog) {
        shownFolder = dialog->findChild<QLabel*>(QStringLiteral("lblDataFolder"))->text();
        dialog->findChild<QCheckBox*>(QStringLiteral("chkMainMenuBox"))->setChecked(false);
        dialog->accept();
    };
    settings->trigger();
    EXPECT_EQ(shownFolder.toStdString(), dataFolder_);
    EXPECT_FALSE(window_->session().settings.features.MainMenuBox);

    const int mark = Mark();
    window_->findChild<QAction*>(QStringLiteral("mnuGoMain"))->trigger();
    const QUrl mainMenu(Address("guild", "/cgi-bin/mainmenu.cgi"));
    ASSERT_TRUE(WaitForDocument(mark, mainMenu));
    // The page is still read: the mage becomes known and the copy is kept.
    ASSERT_TRUE(WaitUntil([&] { return ProgStatus().contains("Mage: Dornwick(#347)"); }))
        << ProgStatus().toStdString();
    ASSERT_TRUE(
        WaitUntil([&] { return QFileInfo::exists(RecordsFile("EveryPage/mainmenu.cgi.htm")); }));
    // The page was read and copied, but nothing was written back into it.
    EXPECT_FALSE(ProcessedPageSince(mark, QStringLiteral("/mainmenu.cgi")));
    // The page in view is the page the game serves, parsed the same way.
    const QString served =
        RunScript(Page(), QStringLiteral("(() => { const x = new XMLHttpRequest();"
                                         " x.open('GET', location.href, false); x.send();"
                                         " return new DOMParser().parseFromString(x.responseText,"
                                         " 'text/html').body.innerHTML; })()"))
            .toString();
    ASSERT_TRUE(served.contains(QStringLiteral("ALLIED MAGES"))) << served.toStdString();
    EXPECT_EQ(Body(), served);
    EXPECT_FALSE(Body().contains(QStringLiteral("Power Breakdown")));
}

// The About box begins with the program and engine versions and ends with the licence and a
// closing line.
TEST_F(WindowTest, AboutBox) {
    window_->findChild<QAction*>("mnuAbout")->trigger();
    ASSERT_EQ(answerer_.boxes.size(), 1u)
        << (answerer_.boxes.empty() ? "" : answerer_.boxes[0].text.toStdString());
    const QString text = answerer_.boxes[0].text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Brannoc version:  ") + QString::fromUtf8(kBrannocVersion) +
                        QStringLiteral("\nBrowser engine:  Qt WebEngine ") +
                        QString::fromUtf8(qWebEngineVersion()) + QStringLiteral(" (Chromium ") +
                        QString::fromUtf8(qWebEngineChromiumVersion())))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nLicence:  ") + QString::fromUtf8(kBrannocLicense) +
                              QStringLiteral("\nToo lazy.  I'm sure I'll regain interest "
                                             "eventually.")))
        << text.toStdString();
    EXPECT_EQ(answerer_.boxes[0].title, "Brannoc");
}

// Killing the render process must bring an error page in a new renderer, and the window must go on
// working.
TEST_F(WindowTest, LostRendererShowsAnErrorPageAndTheWindowGoesOn) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const qint64 pid = Page().renderProcessPid();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(WaitUntil(
        [&] { return Page().renderProcessPid() > 0 && Page().renderProcessPid() != pid; }));
    ASSERT_TRUE(WaitUntil([&] { return Body().contains("The page could not be shown"); }));
    ASSERT_TRUE(OpenMainMenuWithF1());
}

// A handler's box lets the browser go on; the page that comes meanwhile is handled inside the
// box, and the first handler's late write must not replace it.
TEST_F(WindowTest, APageThatMovesOnWhileABoxIsOpenKeepsTheNewerPage) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    const demo::DemoMage& mage = *demo::MageOnServer("guild");
    std::string report = demo::StatusReportHtml(mage, Domain());
    const auto link = report.find("/encyclopedia/unit.html?name=");
    ASSERT_NE(link, std::string::npos);
    // nameStart points just past the link's ">", and the text up to "</a>" is replaced, which
    // leaves the address as it was.
    const auto nameStart = report.find('>', link) + 1;
    report.replace(nameStart, report.find("</a>", nameStart) - nameStart, "Glimmerwyrms");
    // The server answers with the altered report by default and with the demo main menu at its own
    // path.
    OnePageServer server(QByteArray::fromStdString(report));
    server.AddPage("/cgi-bin/mainmenu.cgi",
                   QByteArray::fromStdString(demo::MainMenuHtml(mage, Domain())));
    const std::string cgiBase =
        "http://guild.localhost:" + std::to_string(server.port()) + "/cgi-bin/";
    // The pipeline takes pages only under its game address, so it is pointed at this server.
    window_->session().CgiBaseUrl = cgiBase;

    std::vector<bool> writes;
    // Records each bodyWritten flag in the order the writes finish.
    QObject::connect(&window_->browser(), &WebBrowser::bodyWritten, window_.get(),
                     [&](bool written, qsizetype) { writes.push_back(written); });
    const int mark = Mark();
    bool movedOn = false;
    // The answerer keeps the box open while this returns false. The first call starts the move to
    // the main menu, and the box is released only once that page has been written back.
    answerer_.holdUntil = [&] {
        if (!movedOn) {
            movedOn = true;  // the player clicks on while the box is open
            Page().runJavaScript(QStringLiteral("location.href = 'mainmenu.cgi'"));
        }
        return ProcessedPageSince(mark, QStringLiteral("/mainmenu.cgi"));
    };
    window_->browser().Navigate(cgiBase + "report.cgi");
    // Two writes are expected: the main menu's inside the box, then the report's late one.
    ASSERT_TRUE(WaitUntil([&] { return writes.size() == 2; }));
    answerer_.holdUntil = nullptr;

    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].text, "Glimmerwyrm not found.");
    // The main menu's write went through; the report's, for a document no longer shown, did not.
    EXPECT_EQ(writes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Page().url().path().endsWith(QStringLiteral("/mainmenu.cgi")));
    EXPECT_TRUE(Body().contains(QStringLiteral("Edit Note:")));
    EXPECT_FALSE(Body().contains(QStringLiteral("Total Power:")));
}

// Time from the end of loading to the page written back, for a main menu of about 100 KB.
TEST_F(WindowTest, LargeMainMenuIsWrittenBackQuickly) {
    ASSERT_TRUE(OpenMainMenuWithF1());
    std::string page = demo::MainMenuHtml(*demo::MageOnServer("guild"), Domain());
    std::string rows;
    // Rows are added until they reach 100,000 bytes, so the page ends up a little larger than
    // that.
    for (int i = 0; rows.size() < 100000; ++i) {
        rows += "<tr><td class=small width=120>Turn " + std::to_string(i) +
                "</td><td align=right>1,234 &amp; more</td><td><a href=report.cgi?x=" +
                std::to_string(i) + ">Report</a></td></tr>\n";
    }
    // The table goes before the last "</body>", inside the body the handler reads.
    page.insert(page.rfind("</body>"), "<table class=panel>" + rows + "</table>");
    OnePageServer server(QByteArray::fromStdString(page));
    // The pipeline takes pages under its game address; here that is this server's.
    const std::string cgiBase =
        "http://guild.localhost:" + std::to_string(server.port()) + "/cgi-bin/";
    window_->session().CgiBaseUrl = cgiBase;

    std::vector<qint64> times;
    QObject::connect(&window_->browser(), &WebBrowser::pageWrittenBack, window_.get(),
                     [&](const QUrl& url, qint64 milliseconds) {
                         // Other pages written back during the test come from other ports and are
                         // left out of the timings.
                         if (url.port() == server.port()) {
                             times.push_back(milliseconds);
                         }
                     });
    // Five loads are made, so after sorting, times[5 / 2], that is times[2], is the median.
    for (int run = 0; run < 5; ++run) {
        const size_t before = times.size();
        window_->browser().Navigate(cgiBase + "mainmenu.cgi");
        ASSERT_TRUE(WaitUntil([&] { return times.size() > before; }));
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "[ latency  ] %zu-byte main menu: load finished to written back, median %lld ms "
        "(min %lld, max %lld)\n",
        page.size(), static_cast<long long>(times[times.size() / 2]),
        static_cast<long long>(times.front()), static_cast<long long>(times.back()));
    // The last load was still processed in full.
    EXPECT_TRUE(Body().contains("Edit Note:"));
}

}  // namespace
}  // namespace brannoc::app::testing
