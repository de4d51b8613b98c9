// The embedded browser's bookkeeping that needs no page: which navigations go ahead, what the
// body writes know of each document, how a read answer is taken and which write times a page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/body_writes.h"
#include "app/navigation_filter.h"
#include "app/page_reader.h"
#include "app/page_timing.h"

namespace brannoc::app {
namespace {

using Handler = NavigationFilter::Handler;

TEST(NavigationFilterTest, TheHandlerDecidesUnlessThereIsNone) {
    NavigationFilter filter;
    std::vector<std::string> asked;
    EXPECT_TRUE(filter.Allows("http://game/a", nullptr));
    EXPECT_TRUE(filter.Allows("http://game/b", [&asked](const std::string& address, bool&) {
        asked.push_back(address);
    }));
    EXPECT_FALSE(filter.Allows("http://game/c", [&asked](const std::string& address, bool& cancel) {
        asked.push_back(address);
        cancel = true;
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{"http://game/b", "http://game/c"}));
    // Outside a handler a navigation starts at once.
    EXPECT_FALSE(filter.Supersedes());
}

TEST(NavigationFilterTest, ANavigationStartedInAHandlerSupersedesEveryOneAskedAbout) {
    NavigationFilter filter;
    bool innerAllowed = true;
    bool startedInside = false;
    // The outer handler shows a modal box, in which the page asks about another navigation,
    // whose handler starts a third one.
    const bool outerAllowed = filter.Allows("http://game/outer", [&](const std::string&, bool&) {
        innerAllowed = filter.Allows("http://game/inner", [&](const std::string&, bool&) {
            startedInside = filter.Supersedes();
        });
    });
    EXPECT_TRUE(startedInside);
    EXPECT_FALSE(innerAllowed);
    EXPECT_FALSE(outerAllowed);
    // Once every handler has returned, the next navigation is asked about afresh.
    EXPECT_FALSE(filter.Supersedes());
    EXPECT_TRUE(filter.Allows("http://game/next", [](const std::string&, bool&) {}));
}

TEST(NavigationFilterTest, ANestedNavigationThatStartsNothingLeavesTheOuterOneAlone) {
    NavigationFilter filter;
    bool innerAllowed = false;
    const bool outerAllowed = filter.Allows("http://game/outer", [&](const std::string&, bool&) {
        innerAllowed = filter.Allows("http://game/inner", [](const std::string&, bool&) {});
    });
    EXPECT_TRUE(innerAllowed);
    EXPECT_TRUE(outerAllowed);
}

TEST(NavigationFilterTest, OurErrorPageGoesAheadUnaskedUntilAnotherNavigation) {
    NavigationFilter filter;
    int asked = 0;
    const Handler refuse = [&asked](const std::string&, bool& cancel) {
        ++asked;
        cancel = true;
    };
    // A "data:" address is the player's like any other while no error page is shown.
    EXPECT_FALSE(filter.Allows("data:text/html,x", refuse));
    filter.ShowErrorPage();
    EXPECT_TRUE(filter.ShowingErrorPage());
    EXPECT_TRUE(filter.Allows("data:text/html;charset=UTF-8,lost", refuse));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(filter.Allows("http://game/page", refuse));
    EXPECT_FALSE(filter.ShowingErrorPage());
    EXPECT_FALSE(filter.Allows("data:text/html,x", refuse));
    EXPECT_EQ(asked, 3);
}

const std::string kRead = "<p>a</p><table><tbody><tr><td>1</td></tr></tbody></table>";
const std::string kWithBox = "<p>a</p><b>box</b><table><tbody><tr><td>1</td></tr></tbody></table>";
const QString kDocument = QStringLiteral("doc-1");

TEST(BodyWritesTest, InsertsIntoTheBodyReadAndThenIntoTheBodyWritten) {
    BodyWrites writes;
    writes.Read(kDocument, kRead, 7);
    const BodyWrites::Write first = writes.Plan(kDocument, kWithBox);
    EXPECT_EQ(first.number, 1);
    ASSERT_TRUE(first.insertion.has_value());
    EXPECT_EQ(first.insertion->generation, 7);
    ASSERT_EQ(first.insertion->plan.insertions.size(), 1u);
    EXPECT_EQ(first.insertion->plan.insertions[0].fragment, "<b>box</b>");
    ASSERT_EQ(writes.Answered(kDocument, first.number, QStringLiteral("inserted"), true),
              BodyWrites::AfterInsertion::kWritten);

    // The body as written is what the next write inserts into, one generation on.
    const BodyWrites::Write second = writes.Plan(kDocument, kWithBox + "<i>more</i>");
    EXPECT_EQ(second.number, 2);
    ASSERT_TRUE(second.insertion.has_value());
    EXPECT_EQ(second.insertion->generation, 8);
    EXPECT_EQ(second.insertion->plan.insertions[0].fragment, "<i>more</i>");
}

TEST(BodyWritesTest, WritesWholeWhatCannotBeInserted) {
    BodyWrites writes;
    // A document never read.
    EXPECT_FALSE(writes.Plan(QStringLiteral("unread"), kWithBox).insertion.has_value());
    // A write that takes something away: the body is forgotten until it is read again.
    writes.Read(kDocument, kWithBox, 1);
    EXPECT_FALSE(writes.Plan(kDocument, kRead).insertion.has_value());
    EXPECT_EQ(writes.Known(kDocument), nullptr);
    EXPECT_FALSE(writes.Plan(kDocument, kWithBox).insertion.has_value());
    EXPECT_EQ(writes.WritesAsked(), 3);
}

TEST(BodyWritesTest, KeepsTheBodiesOfTheLastFewDocumentsRead) {
    BodyWrites writes;
    const auto id = [](int n) { return QStringLiteral("doc-%1").arg(n); };
    for (int n = 0; n < static_cast<int>(BodyWrites::kDocumentsKept); ++n) {
        writes.Read(id(n), kRead, n);
    }
    // Reading a known document again is no new one: its body and generation are replaced.
    writes.Read(id(0), kWithBox, 10);
    ASSERT_NE(writes.Known(id(1)), nullptr);
    ASSERT_NE(writes.Known(id(0)), nullptr);
    EXPECT_EQ(writes.Known(id(0))->html, kWithBox);
    EXPECT_EQ(writes.Known(id(0))->generation, 10);
    // A new document pushes out the one read longest ago.
    writes.Read(id(99), kRead, 0);
    EXPECT_EQ(writes.Known(id(1)), nullptr);
    for (const int kept : {0, 2, 3, 99}) {
        EXPECT_NE(writes.Known(id(kept)), nullptr) << kept;
    }
}

struct AnswerCase {
    const char* name;
    const char* done;
    bool readsBack;
    bool laterWrite;  // another write to the document was asked before the answer came
    BodyWrites::AfterInsertion after;
    bool bodyKept;
};

const AnswerCase kAnswers[] = {
    {"inserted", "inserted", true, false, BodyWrites::AfterInsertion::kWritten, true},
    {"inserted, read otherwise", "inserted", false, false, BodyWrites::AfterInsertion::kWritten,
     false},
    {"refused", "refused", false, false, BodyWrites::AfterInsertion::kSendWhole, false},
    {"refused, superseded", "refused", false, true, BodyWrites::AfterInsertion::kNotWritten, false},
    {"another document", "", false, false, BodyWrites::AfterInsertion::kNotWritten, false},
};

TEST(BodyWritesTest, AnInsertionsAnswerDecidesWhatFollows) {
    for (const AnswerCase& c : kAnswers) {
        BodyWrites writes;
        writes.Read(kDocument, kRead, 0);
        const BodyWrites::Write write = writes.Plan(kDocument, kWithBox);
        ASSERT_TRUE(write.insertion.has_value()) << c.name;
        if (c.laterWrite) {
            ASSERT_TRUE(writes.Plan(kDocument, kWithBox + "<i>more</i>").insertion.has_value());
        }
        EXPECT_EQ(
            writes.Answered(kDocument, write.number, QString::fromLatin1(c.done), c.readsBack),
            c.after)
            << c.name;
        EXPECT_EQ(writes.Known(kDocument) != nullptr, c.bodyKept) << c.name;
    }
}

TEST(BodyWritesTest, AWholeWriteForgetsTheBodyUntilItIsReadAgain) {
    BodyWrites writes;
    writes.Read(kDocument, kRead, 0);
    writes.SentWhole(kDocument);
    EXPECT_EQ(writes.Known(kDocument), nullptr);
    writes.Read(kDocument, kRead, 3);
    EXPECT_EQ(writes.Plan(kDocument, kWithBox).insertion->generation, 3);
}

TEST(PageReaderTest, TakesTheEngineFormOnlyWhereItShowsThePageExactly) {
    const auto answer = [](const char* native, int elements, bool exact) {
        return QVariantList{
            QStringLiteral("doc"), QString::fromLatin1(native), elements, exact, 4, 10.0, 12.5};
    };
    const std::optional<BodyRead> body = EngineFormBody(answer("<p class=\"a\">x</p>", 1, true));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->documentId, QStringLiteral("doc"));
    EXPECT_EQ(body->html, "<p class=a>x</p>");
    EXPECT_EQ(body->generation, 4);
    EXPECT_TRUE(body->engineForm);
    EXPECT_EQ(body->end, 12.5);
    // The page says its shape is not shown exactly; the markup counts other elements than the
    // page; the markup is not in the engine's shape.
    EXPECT_FALSE(EngineFormBody(answer("<p class=\"a\">x</p>", 1, false)).has_value());
    EXPECT_FALSE(EngineFormBody(answer("<p class=\"a\">x</p>", 2, true)).has_value());
    EXPECT_FALSE(EngineFormBody(answer("<p>x", 1, true)).has_value());

    const std::optional<BodyRead> serialized =
        SerializedBody({QStringLiteral("doc"), QStringLiteral("<!-- --> -->"), 2, 1.0, 2.0});
    ASSERT_TRUE(serialized.has_value());
    EXPECT_EQ(serialized->html, "<!-- --> -->");
    EXPECT_FALSE(serialized->engineForm);
    // A document that went away answers nothing.
    EXPECT_FALSE(SerializedBody(QVariantList{}).has_value());
}

TEST(PageClockTest, OnlyTheLastWriteOfTheHandledPageTimesIt) {
    PageClock clock;
    EXPECT_FALSE(clock.Written(1, WriteTimes{}).has_value());
    const QUrl url(QStringLiteral("http://game/menu"));
    clock.Loaded(url);
    ReadTimes read = clock.StartRead();
    read.NoteRead(read.loadedAt + 5, read.loadedAt + 8);
    clock.Handled(read, 3);

    WriteTimes write;
    write.sentAt = read.loadedAt + 20;
    write.NoteWritten(write.sentAt + 1, write.sentAt + 4, 2, true);
    EXPECT_FALSE(clock.Written(2, write).has_value());
    const std::optional<PageClock::TimedPage> page = clock.Written(3, write);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->url, url);
    EXPECT_TRUE(page->timing.insertPath);
    // Differences of epoch milliseconds, exact to well under a microsecond.
    EXPECT_NEAR(page->timing.readMs, 3, 1e-3);
    EXPECT_NEAR(page->timing.handlingMs, 12, 1e-3);
    EXPECT_NEAR(page->timing.enrichedMs, 24, 1e-3);
    EXPECT_NEAR(page->timing.laidOutMs, 26, 1e-3);
}

}  // namespace
}  // namespace brannoc::app
