// The page checks in the real window, on the demo game with the changed layout of a new
// version: the status line says each broken feature once, the pages stay as the game sent
// them, and the Page Checks view names what each feature missed.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QtTest/QTest>

#include "app/script_call.h"
#include "demo_window_test.h"
#include "shell/page_checks_view.h"

namespace brannoc::app::testing {
namespace {

class PageChecksWindowTest : public DemoWindowTest {
  protected:
    static void SetUpTestSuite() {
        demo_ = std::make_unique<demo::DemoGame>();
        demo_->SetChangedLayout(true);
        demo_->Start();
    }

    // Follows a link to a guild page without waiting for it to be written back: a page whose
    // handler fails is not.
    void Follow(const QString& script) {
        const QString address = QStringLiteral("http://guild.%1/cgi-bin/%2")
                                    .arg(QString::fromStdString(Domain()), script);
        Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                              " document.body.appendChild(a); a.click(); })()")
                   .arg(JsStringLiteral(address)));
    }
    QString Status() const {
        return window_->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
    }
    QString Body() { return Script(QStringLiteral("document.body.innerText")).toString(); }
    QString Cell(const char* row, int column) {
        return Script(QStringLiteral("document.querySelector('#%1').cells[%2].textContent")
                          .arg(QLatin1String(row))
                          .arg(column))
            .toString();
    }
    // The copy of the page the feature failed on last, as kept in the data folder.
    QString Kept(const char* feature) const {
        QFile file(QString::fromStdString(dataFolder_ + "PageCheck-" + feature + ".htm"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool Completed(int mark, const std::string& path) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        return WaitUntil([&] {
            for (std::size_t i = static_cast<std::size_t>(mark); i < events_.size(); ++i) {
                if (!events_[i].written && events_[i].url == url) {
                    return true;
                }
            }
            return false;
        });
    }
};

TEST_F(PageChecksWindowTest, TheChangedFeaturesAreNamedOnceAndListedWithWhatTheyMissed) {
    ASSERT_TRUE(Open(QStringLiteral("mainmenu.cgi")));
    ASSERT_TRUE(Open(QStringLiteral("report.cgi")));
    EXPECT_TRUE(Body().contains(QStringLiteral("Expected Geld Income")));

    // Done once the status line says so.
    Follow(QStringLiteral("swords.cgi"));
    const QString recruiting = QStringLiteral(
        "Mercenaries: the recruiting notes could not be added: 'Your Bid' not "
        "found. See Page Checks.");
    EXPECT_TRUE(WaitUntil([&] { return Status() == recruiting; })) << Status().toStdString();
    // As the game sent it: the renamed label, and no notes.
    EXPECT_TRUE(Body().contains(QStringLiteral("Your Offer")));
    EXPECT_FALSE(Body().contains(QStringLiteral("NP)")));

    // Said once: the next recruiting page, done once its failing copy is kept, leaves the
    // status line where the page is.
    Follow(QStringLiteral("spawning.cgi"));
    EXPECT_TRUE(WaitUntil([&] { return Kept("recruiting-notes").contains("Summoning Circle"); }));
    EXPECT_FALSE(Status().contains(QStringLiteral("could not be added"))) << Status().toStdString();
    EXPECT_TRUE(Body().contains(QStringLiteral("Your Offer")));

    // Another feature's first failure is told in its turn.
    Follow(QStringLiteral("hero.cgi"));
    const QString heroes = QStringLiteral(
        "Heroes: the hero forecast could not be added: 'Skills' not found. See Page Checks.");
    EXPECT_TRUE(WaitUntil([&] { return Status() == heroes; })) << Status().toStdString();
    EXPECT_TRUE(Body().contains(QStringLiteral("Talents")));
    EXPECT_FALSE(Body().contains(QStringLiteral(" in Exp: ")));
    ASSERT_TRUE(Open(QStringLiteral("useitem.cgi")));
    EXPECT_TRUE(Body().contains(QStringLiteral("% of items")));
    EXPECT_FALSE(Status().contains(QStringLiteral("could not be added")));

    int mark = Mark();
    window_->findChild<QAction*>(QStringLiteral("mnuPageChecks"))->trigger();
    ASSERT_TRUE(Completed(mark, dataFolder_ + kPageChecksPageName));
    EXPECT_EQ(Page().url().scheme(), "brannoc");
    for (const char* broken : {"recruiting-notes", "hero-forecast"}) {
        EXPECT_EQ(Cell(broken, 1), QStringLiteral("failing")) << broken;
    }
    EXPECT_EQ(Cell("recruiting-notes", 4), QStringLiteral("'Your Bid' not found"));
    EXPECT_EQ(Cell("hero-forecast", 4), QStringLiteral("'Skills' not found"));
    for (const char* working : {"main-menu-box", "power-breakdown", "item-shares"}) {
        EXPECT_EQ(Cell(working, 1), QStringLiteral("working")) << working;
        EXPECT_EQ(Cell(working, 3), QString()) << working;
    }

    // The link opens the kept copy of the page as it failed.
    mark = Mark();
    Script(QStringLiteral("document.querySelector('#recruiting-notes a').click()"));
    ASSERT_TRUE(Completed(mark, dataFolder_ + "PageCheck-recruiting-notes.htm"));
    EXPECT_EQ(Page().url().scheme(), "brannoc");
    EXPECT_TRUE(Body().contains(QStringLiteral("Your Offer")));

    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
}

}  // namespace
}  // namespace brannoc::app::testing
