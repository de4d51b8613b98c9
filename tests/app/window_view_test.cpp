// The window's View menu on the demo's start page.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QWebEngineView>

#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

class WindowViewTest : public DemoWindowTest {};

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

}  // namespace
}  // namespace brannoc::app::testing
