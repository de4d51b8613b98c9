#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/page_timing.h"
#include "app_test_support.h"
#include "demo/demo_game.h"

namespace brannoc::app::testing {

// The main window on the demo game, started on its start page, with every handled page and
// its times recorded.
class DemoWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Room for a suite to prepare the data folder before the window opens on it.
    virtual void BeforeWindow() {}

    // Opens the window on the data folder and the test's settings, and waits for the start
    // page; SetUp does this once, a test may again after closing the window.
    void OpenWindow();

    static std::string Domain();
    QUrl StartPageUrl() const;
    WebBrowser& Browser() { return window_->browser(); }
    WebPage& Page() { return window_->browser().page(); }
    QVariant Script(const QString& code);

    // Follows a link to the page of a server (the guild's unless told), as the player would, and
    // waits until the window has handled it; the handled page's times, or nothing.
    std::optional<PageTiming> Open(const QString& pathAndQuery,
                                   const QString& server = QStringLiteral("guild"));

    // Waits until the window has handled a page of this path since mark (a count of handled_).
    bool WaitForHandled(std::size_t mark, const QString& path);

    // Right-clicks the page at a point and returns the context menu that opens, or null. The
    // click is given again a few times: on a loaded machine the renderer may not yet take it.
    QMenu* ContextMenuAt(const QPoint& point);

    // A document completed, or a page written back.
    struct Event {
        bool written;
        QUrl url;
    };
    int Mark() const { return static_cast<int>(events_.size()); }
    struct Handled {
        QUrl url;
        PageTiming timing;
    };

    static inline std::unique_ptr<demo::DemoGame> demo_;
    QTemporaryDir folder_;
    std::string dataFolder_;
    ModalAnswerer answerer_;
    std::vector<Event> events_;
    std::vector<Handled> handled_;
    std::unique_ptr<MainWindow> window_;
    // The window's clock, when a suite sets the time (in BeforeWindow).
    const brannoc::Clock* windowClock_ = nullptr;
};

}  // namespace brannoc::app::testing
