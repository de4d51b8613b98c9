// How the window writes its additions into the demo game's pages: in place where it can, and
// always so that the page reads back as writing the whole body would leave it.
#include <gtest/gtest.h>

#include "app/script_call.h"
#include "demo_window_test.h"

namespace brannoc::app::testing {
namespace {

class PageWritesTest : public DemoWindowTest {
  protected:
    std::string ClassicRead() {
        return RunScript(Browser().page(),
                         QStringLiteral("window.__brannoc.innerHtml(document.body)"),
                         QWebEngineScript::ApplicationWorld)
            .toString()
            .toStdString();
    }
};

TEST_F(PageWritesTest, EveryHandlersPageReadsBackAsItsWholeWriteWouldLeaveIt) {
    const struct {
        const char* page;
        bool inserted;  // only the additions written
    } pages[] = {
        {"mainmenu.cgi", true},
        {"report.cgi", true},
        {"swords.cgi", true},
        {"spawning.cgi", true},
        {"hero.cgi", true},
        {"useitem.cgi", false},  // its table's width changes: an edit inside a tag
        {"sellitem.cgi", true},
        {"newsresult.cgi?from=24&during=24", true},
        {"regular.cgi", true},
        {"siege.cgi", true},
        {"pillage.cgi", true},
        {"viewbattle.cgi?b=4117", true},
        {"viewbattle.cgi?b=4102", true},
    };
    for (const auto& page : pages) {
        const std::optional<PageTiming> timing = Open(QString::fromLatin1(page.page));
        ASSERT_TRUE(timing.has_value()) << page.page;
        EXPECT_EQ(timing->insertPath, page.inserted) << page.page;
        const std::string afterWrite = ClassicRead();
        const std::string written = Browser().LastWrittenBody();
        RunScript(
            Browser().page(),
            BrannocCall(QStringLiteral("writeBody"), {QString(), QString::fromStdString(written)}),
            QWebEngineScript::ApplicationWorld);
        EXPECT_EQ(afterWrite, ClassicRead()) << page.page;
    }
    EXPECT_TRUE(answerer_.boxes.empty()) << answerer_.boxes[0].text.toStdString();
}

}  // namespace
}  // namespace brannoc::app::testing
