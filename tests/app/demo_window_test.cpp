/*
 * Drives the demo game's main window for tests. The suite starts one shared demo game; each SetUp
 * gives the test its own config and data folder, lets a suite prepare them in BeforeWindow, then
 * OpenWindow builds the window and waits for its start page. Browser signals are appended to
 * events_ (completed or written back) and handled_ (page times). Open and WaitForHandled note
 * handled_'s size before acting, so only entries added afterwards count.
 */
#include "demo_window_test.h"

#include <QApplication>
#include <QSettings>
#include <QtTest/QTest>

#include "app/data_folder.h"
#include "app/script_call.h"

namespace brannoc::app::testing {

// Runs once, before the suite's first test; demo_ is static, so every test's Domain() reads this
// same game.
void DemoWindowTest::SetUpTestSuite() {
    demo_ = std::make_unique<demo::DemoGame>();
    demo_->Start();
}

void DemoWindowTest::TearDownTestSuite() {
    demo_.reset();
}

void DemoWindowTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    // Notes and other settings of one test never reach the next.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       folder_.filePath(QStringLiteral("config")));
    const QString data = folder_.filePath(QStringLiteral("data"));
    // StartPageUrl appends "servers.htm" to this string with no separator, so the start page is
    // only found if the returned folder ends with one.
    dataFolder_ = PrepareDataFolder(data, Domain(), true);
    // The demo unit files are copied before BeforeWindow, so a suite's hook already sees them.
    CopyDemoUnitFiles(QStringLiteral(BRANNOC_DEMO_DATA_DIR), data);
    BeforeWindow();
    OpenWindow();
}

void DemoWindowTest::OpenWindow() {
    // Cleared so that a window reopened by a test starts its marks from zero.
    events_.clear();
    handled_.clear();
    // windowClock_ stays null unless a suite set it in BeforeWindow.
    window_ = std::make_unique<MainWindow>(
        TestProfile(),
        ProgramSettings{Domain(), "help@example.org", "https://companion.example.org/", {}},
        dataFolder_, nullptr, windowClock_);
    // window_ is the context object, so these connections end when the window is destroyed and a
    // closed window cannot append to the vectors.
    QObject::connect(&Browser(), &WebBrowser::documentCompleted, window_.get(),
                     [this](const QUrl& url) {
                         events_.push_back({false, url});
                     });
    QObject::connect(&Browser(), &WebBrowser::pageWrittenBack, window_.get(),
                     [this](const QUrl& url) {
                         events_.push_back({true, url});
                     });
    QObject::connect(&Browser(), &WebBrowser::pageTimed, window_.get(),
                     [this](const QUrl& url, const PageTiming& timing) {
                         handled_.push_back({url, timing});
                     });
    window_->StartUp();
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Only a completed document counts, not a written-back one.
    ASSERT_TRUE(WaitUntil([&] {
        for (const Event& event : events_) {
            if (!event.written && event.url == StartPageUrl()) {
                return true;
            }
        }
        return false;
    })) << "the start page never came";
    // Any box answered during start-up fails the test; the list is then cleared so a test sees
    // only the boxes it causes itself.
    for (const ModalAnswerer::Box& box : answerer_.boxes) {
        ADD_FAILURE() << "start-up showed: " << box.text.toStdString();
    }
    answerer_.boxes.clear();
}

void DemoWindowTest::TearDown() {
    if (window_) {
        window_->close();
        window_.reset();
    }
}

std::string DemoWindowTest::Domain() {
    return demo_->GameDomain();
}

QUrl DemoWindowTest::StartPageUrl() const {
    return QUrl::fromLocalFile(QString::fromStdString(dataFolder_ + "servers.htm"));
}

QVariant DemoWindowTest::Script(const QString& code) {
    return RunScript(Browser().page(), code);
}

std::optional<PageTiming> DemoWindowTest::Open(const QString& pathAndQuery, const QString& server) {
    // Pages handled before the click are skipped by starting the search here.
    const std::size_t mark = handled_.size();
    const QString address = QStringLiteral("http://%1.%2/cgi-bin/%3")
                                .arg(server, QString::fromStdString(Domain()), pathAndQuery);
    Script(QStringLiteral("(() => { const a = document.createElement('a'); a.href = %1;"
                          " document.body.appendChild(a); a.click(); })()")
               .arg(JsStringLiteral(address)));
    const QString path = QUrl(address).path();
    std::optional<PageTiming> timing;
    // Matches on path only, so the query and the server are ignored. If WaitUntil times out, its
    // result is dropped and timing stays empty.
    WaitUntil([&] {
        for (std::size_t i = mark; i < handled_.size(); ++i) {
            if (handled_[i].url.path() == path) {
                timing = handled_[i].timing;
                return true;
            }
        }
        return false;
    });
    return timing;
}

bool DemoWindowTest::WaitForHandled(std::size_t mark, const QString& path) {
    return WaitUntil([&] {
        for (std::size_t i = mark; i < handled_.size(); ++i) {
            if (handled_[i].url.path() == path) {
                return true;
            }
        }
        return false;
    });
}

QMenu* DemoWindowTest::ContextMenuAt(const QPoint& point) {
    QMenu* menu = nullptr;
    // At most five clicks, each waited on for up to 4000 ms, so this can take about 20 seconds
    // before returning null.
    for (int attempt = 0; attempt < 5 && menu == nullptr; ++attempt) {
        QTest::mouseClick(Browser().view().focusProxy(), Qt::RightButton, Qt::NoModifier, point);
        WaitUntil(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            4000);
    }
    return menu;
}

}  // namespace brannoc::app::testing
