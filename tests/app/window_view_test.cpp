// The window's View menu on the demo's start page.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QWebEngineView>
#include <QtTest/QTest>

#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

// Fixture for the View menu tests on the demo's start page. It adds nothing to DemoWindowTest.
class WindowViewTest : public DemoWindowTest {};

// Zoom steps in fixed stages rather than by a fixed amount. From 1.0, two Zoom Ins give 1.1 and
// then 1.25, and from Actual Size, two Zoom Outs give 0.9 and then 0.8.
TEST_F(WindowViewTest, TheViewMenuZoomsThePageInStepsAndBack) {
    const auto action = [&](const char* name) {
        return window_->findChild<QAction*>(QLatin1String(name));
    };
    EXPECT_EQ(action("mnuZoomIn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(action("mnuZoomOut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(action("mnuActualSize")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    QWebEngineView& view = window_->browser().view();
    const struct {
        const char* command;
        double factor;
    } steps[] = {{"mnuZoomIn", 1.1},     {"mnuZoomIn", 1.25}, {"mnuZoomOut", 1.1},
                 {"mnuActualSize", 1.0}, {"mnuZoomOut", 0.9}, {"mnuZoomOut", 0.8}};
    for (const auto& step : steps) {
        action(step.command)->trigger();
        EXPECT_DOUBLE_EQ(view.zoomFactor(), step.factor) << step.command;
    }
}

// Size, position, the maximised state and the zoom must survive closing the window and opening a
// new one.
TEST_F(WindowViewTest, TheWindowComesBackAsItWasClosed) {
    const struct {
        const char* name;
        bool maximised;
        int zoomSteps;
    } cases[] = {{"resized and zoomed in", false, 2}, {"maximised and zoomed out", true, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSize size(900, 700);
        const QPoint place(40, 30);
        if (c.maximised) {
            window_->showMaximized();
            ASSERT_TRUE(WaitUntil([&] { return window_->isMaximized(); }));
        } else {
            window_->showNormal();
            window_->move(place);
            window_->resize(size);
            ASSERT_TRUE(WaitUntil([&] { return window_->size() == size; }));
        }
        const QString command = c.zoomSteps > 0 ? "mnuZoomIn" : "mnuZoomOut";
        // Negative counts mean Zoom Out, and std::abs turns -3 into three presses.
        for (int i = 0; i < std::abs(c.zoomSteps); ++i) {
            window_->findChild<QAction*>(command)->trigger();
        }
        const double zoom = window_->browser().view().zoomFactor();
        // The zoom must have moved off 1.0, or else the check after reopening would prove nothing.
        ASSERT_NE(zoom, 1.0);

        window_->close();
        // The old window is destroyed before OpenWindow, so the new one can only take its state
        // from what the old one left behind.
        window_.reset();
        OpenWindow();
        EXPECT_EQ(window_->isMaximized(), c.maximised);
        if (!c.maximised) {
            EXPECT_EQ(window_->size(), size);
            EXPECT_EQ(window_->pos(), place);
        }
        EXPECT_DOUBLE_EQ(window_->browser().view().zoomFactor(), zoom);
        // The page itself is drawn at that zoom, not only the view told of it.
        EXPECT_NEAR(Script(QStringLiteral("window.devicePixelRatio")).toDouble(),
                    zoom * window_->devicePixelRatioF(), 0.01);
    }
}

// Runs after a test that kept another size and zoom: its settings folder is its own.
TEST_F(WindowViewTest, AFreshStartOpensAtTheDefaultSizeAndTheStartPageFitsIt) {
    EXPECT_FALSE(window_->isMaximized());
    // The default frame is 820 x 648, and the wait covers the window manager applying it.
    ASSERT_TRUE(WaitUntil([&] { return window_->frameGeometry().size() == QSize(820, 648); }))
        << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
    EXPECT_DOUBLE_EQ(window_->browser().view().zoomFactor(), 1.0);
    const QVariantList widths =
        Script(QStringLiteral("[document.documentElement.scrollWidth, window.innerWidth]"))
            .toList();
    ASSERT_EQ(widths.size(), 2);
    // A scroll width no larger than the inner width means the start page fits without a horizontal
    // scrollbar.
    EXPECT_LE(widths[0].toInt(), widths[1].toInt()) << "the start page scrolls sideways";
}

// The first trigger shows the current domain and stores "example.test". The second shows the
// stored value, while the running session keeps the domain it started with.
TEST_F(WindowViewTest, TheSettingsShowTheGameDomainOfTheNextStart) {
    QString shown;
    answerer_.answerOther = [&shown](QDialog* dialog) {
        auto* domain = dialog->findChild<QLineEdit*>(QStringLiteral("txtGameDomain"));
        shown = domain->text();
        domain->setText(QStringLiteral("example.test"));
        dialog->accept();
    };
    QAction* settings = window_->findChild<QAction*>(QStringLiteral("mnuSettings"));
    settings->trigger();
    EXPECT_EQ(shown.toStdString(), Domain());
    settings->trigger();
    EXPECT_EQ(shown, QStringLiteral("example.test"));
    // This run stays on the domain it started with.
    EXPECT_EQ(window_->session().settings.GameDomain, Domain());
}

}  // namespace
}  // namespace brannoc::app::testing
