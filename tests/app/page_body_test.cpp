// Reading and writing a page's body through our own script, in the real browser.
#include <gtest/gtest.h>

#include <QWebEngineProfile>
#include <QtTest/QTest>
#include <memory>
#include <optional>

#include "app/script_call.h"
#include "app/web_browser.h"
#include "app_test_support.h"

namespace brannoc::app::testing {
namespace {

// Fixture around one WebBrowser: it loads fixture HTML, reads and writes the body through the
// browser's own calls and straight through the page script, and keeps the flags the browser's
// signals report.
class PageBodyTest : public ::testing::Test {
  protected:
    void Load(const QString& html) {
        loaded_ = false;
        // setHtml returns before the page is done, so loaded_ is cleared first and set again by
        // the documentCompleted connection.
        browser_.page().setHtml(html, QUrl(QStringLiteral("http://fixture.invalid/page.cgi")));
        // ASSERT inside a void helper only leaves the helper, so after a failed load the calling
        // test still runs on.
        ASSERT_TRUE(WaitUntil([&] { return loaded_; }));
    }
    void LoadBody(const std::string& body) {
        Load(QStringLiteral("<html><head><title>t</title></head><body>%1</body></html>")
                 .arg(QString::fromStdString(body)));
    }

    std::string ReadBody() {
        std::optional<std::string> body;
        // The answer arrives through the callback later, so body starts empty and is waited for.
        browser_.ReadBody([&](const std::string& html) { body = html; });
        EXPECT_TRUE(WaitUntil([&] { return body.has_value(); }));
        // On timeout "<no answer>" is returned, so the comparison fails with a readable value
        // instead of value() throwing.
        return body.value_or("<no answer>");
    }

    // Writes and waits until the write has reached the document; false if it was refused.
    bool WriteBody(const std::string& html) {
        std::optional<bool> done;
        // The lambda captures locals by reference, so it is connected only for this write and
        // disconnected before they go; the size argument is ignored.
        const auto connection = QObject::connect(&browser_, &WebBrowser::bodyWritten,
                                                 [&](bool written, qsizetype, bool inserted) {
                                                     done = written;
                                                     inserted_ = inserted;
                                                 });
        browser_.WriteBody(html);
        EXPECT_TRUE(WaitUntil([&] { return done.has_value(); }));
        QObject::disconnect(connection);
        // With no signal the expectation above fails and the write counts as refused.
        return done.value_or(false);
    }

    // The body as our own serializer reads it, and the body written whole, both straight
    // through the page script.
    std::string ClassicRead() {
        // Runs in the application world, apart from the page's own scripts, and is the reference
        // the browser's reading is compared against.
        return RunScript(browser_.page(),
                         QStringLiteral("window.__brannoc.innerHtml(document.body)"),
                         QWebEngineScript::ApplicationWorld)
            .toString()
            .toStdString();
    }
    // Calls writeBody directly, without the browser's write path, and is the reference for a whole
    // write.
    void WholeWrite(const std::string& html) {
        RunScript(
            browser_.page(),
            BrannocCall(QStringLiteral("writeBody"), {QString(), QString::fromStdString(html)}),
            QWebEngineScript::ApplicationWorld);
    }
    // Given no world, unlike the two helpers above, and used to act as the page's own scripts
    // would.
    QVariant PageScript(const QString& code) { return RunScript(browser_.page(), code); }

    WebBrowser browser_{TestProfile(), nullptr};
    bool loaded_ = false;
    bool engineForm_ = false;  // of the last read
    bool inserted_ = false;    // by the last write
    // Members initialize in declaration order, so these connect after browser_ exists; they stay
    // for the fixture's life.
    QMetaObject::Connection loadedConnection_ =
        QObject::connect(&browser_, &WebBrowser::documentCompleted, [this] { loaded_ = true; });
    QMetaObject::Connection readConnection_ = QObject::connect(
        &browser_, &WebBrowser::bodyRead, [this](bool engineForm) { engineForm_ = engineForm; });
};

// Name for failure messages, the body loaded, and the exact string both readings must give.
struct Case {
    const char* name;
    const char* body;      // as the game sends it
    const char* expected;  // as the handlers read it
};

// The expected forms show the serializer's rules: tag names in lower case, tbody added by the
// parser, values unquoted unless empty or holding a blank, quote, apostrophe, =, backtick, < or >,
// then in double quotes with " as &quot;. &amp;, &lt;, &gt; and &nbsp; stay entities, while &copy;
// comes back as its UTF-8 bytes. So href="report.cgi" reads as href=report.cgi, but data-q="a=b"
// stays quoted.
const Case kCases[] = {
    {"tag names in lower case, plain values without quotes",
     "<TABLE WIDTH=100% CLASS=tdTwo><TR><TD ALIGN=center>x</TD></TR></TABLE>",
     "<table width=100% class=tdTwo><tbody><tr><td align=center>x</td></tr></tbody></table>"},
    {"values with blanks are quoted", "<a href=\"report.cgi\" title=\"two words\">r</a>",
     "<a href=report.cgi title=\"two words\">r</a>"},
    {"values with quote, apostrophe, =, backtick, < or > are quoted",
     "<a title='say \"hi\"' alt=\"it's\" data-q=\"a=b\" data-b=\"x`y\" data-t=\"<b>\">q</a>",
     "<a title=\"say &quot;hi&quot;\" alt=\"it's\" data-q=\"a=b\" data-b=\"x`y\" "
     "data-t=\"<b>\">q</a>"},
    {"a quote without a blank is quoted", "<a title='a\"b' alt='\"' id=x\">q</a>",
     "<a title=\"a&quot;b\" alt=\"&quot;\" id=\"x&quot;\">q</a>"},
    {"empty values", "<input type=checkbox checked name=n value=\"\">",
     "<input type=checkbox checked=\"\" name=n value=\"\">"},
    {"entities in text", "a &amp; b &lt; c &gt; d&nbsp;e \"q\" 'a' &copy;",
     "a &amp; b &lt; c &gt; d&nbsp;e \"q\" 'a' \xC2\xA9"},
    {"entities in values", "<a href=\"x.cgi?a=1&amp;b=2\" title=a&nbsp;b>l</a>",
     "<a href=\"x.cgi?a=1&amp;b=2\" title=a&nbsp;b>l</a>"},
    {"comments", "<!-- turn 12 --><p>x<!--inner--></p>", "<!-- turn 12 --><p>x<!--inner--></p>"},
    {"void elements have no end tag", "<br><img src=a.gif><hr><input name=x><BR/>",
     "<br><img src=a.gif><hr><input name=x><br>"},
    {"nested tables",
     "<table border=1><tr><td><table cellpadding=2><tr><th>in</th></tr></table></td></tr></table>",
     "<table border=1><tbody><tr><td><table cellpadding=2><tbody><tr><th>in</th></tr></tbody>"
     "</table></td></tr></tbody></table>"},
    {"script and style text as it stands",
     "<script>var n = 1 < 2 && 3 > 1;</script><style>td > b { color: red }</style>",
     "<script>var n = 1 < 2 && 3 > 1;</script><style>td > b { color: red }</style>"},
    {"inline handlers",
     "<acronym title=\"Net power\" onmouseover=\"this.style.color='#DDAA77'\">"
     "12</acronym>",
     "<acronym title=\"Net power\" onmouseover=\"this.style.color='#DDAA77'\">12</acronym>"},
    {"text outside ASCII",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE2\x80\x94 \xE2\x80\xA8",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE2\x80\x94 \xE2\x80\xA8"},
};

// Each case is reloaded so that none sees another and is checked three ways: the browser's
// reading, that it came from the engine's form, and the serializer run directly.
TEST_F(PageBodyTest, ReadsTheBodyInTheClassicForm) {
    for (const Case& c : kCases) {
        LoadBody(c.body);
        EXPECT_EQ(ReadBody(), c.expected) << c.name;
        EXPECT_TRUE(engineForm_) << c.name;
        EXPECT_EQ(ClassicRead(), c.expected) << c.name;
    }
}

// One document for all cases: each write replaces the body the previous case left.
TEST_F(PageBodyTest, WrittenBodyReadsBackUnchanged) {
    LoadBody("<p>old</p>");
    for (const Case& c : kCases) {
        ASSERT_TRUE(WriteBody(c.expected)) << c.name;
        // The expected form is a fixed point: written and read back, it comes out unchanged.
        EXPECT_EQ(ReadBody(), c.expected) << c.name;
    }
}

// Shapes made by the parser or by page scripts: the engine's own form, converted, reads as our
// serializer does, or the reading falls back to our serializer where it cannot.
TEST_F(PageBodyTest, EveryPageShapeReadsAsOurSerializerReadsIt) {
    // The rows marked false hold content that markup alone could not produce, such as a comment or
    // script text holding its own end sequence, or elements inside noscript, where the reading is
    // expected to use our serializer.
    const struct {
        const char* name;
        const char* body;
        const char* script;  // run in the page before reading
        bool engineForm;
    } shapes[] = {
        {"SVG and MathML",
         "<svg viewBox='0 0 10 10'><circle r=5 fill=red /><foreignObject><p class=x>t</p>"
         "</foreignObject></svg><math><mi mathvariant=bold>x</mi></math>",
         "", true},
        {"templates", "<template><p class=a>x<template><b id=c>y</b></template></p></template>", "",
         true},
        {"text areas and odd text", "<textarea name=t>a < b & \"c\" </textarea><p>&lt;&amp;</p>",
         "", true},
        {"comments", "<!-- a -- b --><p>x<!---->y</p>", "", true},
        {"no-script text", "<noscript><p class=x>no</p></noscript>", "", true},
        {"attributes set by page scripts", "<p id=p>x</p>",
         "document.getElementById('p').setAttribute('data-x', 'a\"b<c>&d\\u00a0e=`f\\'');"
         "document.getElementById('p').setAttribute('data-y', '');",
         true},
        {"values holding each ASCII character", "<p id=p>x</p>",
         "const p = document.getElementById('p');"
         "for (let c = 1; c < 128; ++c) {"
         "  p.setAttribute('data-c' + c, 'a' + String.fromCharCode(c));"
         "  p.setAttribute('data-d' + c, String.fromCharCode(c));"
         "}",
         true},
        {"a comment holding its own end", "<p>x</p>",
         "document.body.appendChild(document.createComment('a-->b<p class=\"x\">'));", false},
        {"a script holding its own end tag", "<p>x</p>",
         "const s = document.createElement('script'); s.type = 'text/plain';"
         "s.textContent = 'x</script><p class=\"y\">'; document.body.appendChild(s);",
         false},
        {"a comment holding markup in a template", "<template><p>x</p></template>",
         "document.querySelector('template').content.appendChild("
         "document.createComment('a--><p title=\"x\"></p>'));",
         false},
        {"elements inside no-script", "<p>x</p>",
         "const n = document.createElement('noscript');"
         "n.appendChild(document.createElement('b')).setAttribute('class', 'z');"
         "document.body.appendChild(n);",
         false},
    };
    // Each shape starts from a fresh load; an empty script changes nothing.
    for (const auto& shape : shapes) {
        LoadBody(shape.body);
        PageScript(QString::fromUtf8(shape.script));
        const std::string read = ReadBody();
        // Compared with the serializer at run time, not a fixed string, so only agreement between
        // the two is checked.
        EXPECT_EQ(read, ClassicRead()) << shape.name;
        EXPECT_EQ(engineForm_, shape.engineForm) << shape.name;
    }
}

// Pieces inserted before and after every case: written by insertion, and the body reads back
// as written, as it does after writing the whole body.
TEST_F(PageBodyTest, InsertedPiecesReadBackAsWrittenAsAWholeWriteDoes) {
    // For each case the body just read is wrapped in a leading table and a trailing paragraph; the
    // test expects this write to go by insertion and to read back exactly.
    for (const Case& c : kCases) {
        LoadBody(c.body);
        const std::string read = ReadBody();
        const std::string written =
            "<table class=box><tbody><tr><td>first &amp; box</td></tr></tbody></table>" + read +
            "<p align=right>last</p>";
        ASSERT_TRUE(WriteBody(written)) << c.name;
        EXPECT_TRUE(inserted_) << c.name;
        EXPECT_EQ(ReadBody(), written) << c.name;
        // The same text written whole must give the same reading through the reference serializer.
        WholeWrite(written);
        EXPECT_EQ(ClassicRead(), written) << c.name;
    }
}

// The pieces use the game's own style: upper-case tags, single-quoted values, a raw & in a query,
// a newline and a HEAD with a LINK before the body, so the reading afterwards is normalized rather
// than equal to what was written.
TEST_F(PageBodyTest, PiecesInTheGamesOwnMarkupReadAsAWholeWriteLeavesThem) {
    LoadBody("<table class=main><tr><td class=menu>Menu</td><td>12 units</td></tr></table>");
    const std::string read = ReadBody();
    std::string written = read;
    // Adding 2 puts the font just after "12", giving "12 <FONT ...>(3.5)</FONT> units" with the
    // original blank kept before "units".
    written.insert(written.find("12 units") + 2, " <FONT COLOR='#AA8866'>(3.5)</FONT>");
    // 8 is the length of "</table>", so the new table follows the end tag of the first one.
    written.insert(written.find("</table>") + 8,
                   "<TABLE class='left' width='100%'>\n<tr><td><a href=x.cgi?a=1&b=2>Edit "
                   "Note:</a></td></tr></TABLE>");
    // The HEAD part is expected to read back as a link element ahead of the main table, in the
    // normalized form checked below.
    written =
        "<HEAD><LINK REL=\"stylesheet\" HREF=\"http://www.example.org/mainmenu.css\">"
        "</HEAD>" +
        written;
    ASSERT_TRUE(WriteBody(written));
    EXPECT_TRUE(inserted_);
    const std::string afterInsertion = ReadBody();
    EXPECT_NE(afterInsertion.find("<link rel=stylesheet href=http://www.example.org/mainmenu.css>"
                                  "<table class=main>"),
              std::string::npos)
        << afterInsertion;
    EXPECT_NE(afterInsertion.find("12 <font color=#AA8866>(3.5)</font> units"), std::string::npos)
        << afterInsertion;
    WholeWrite(written);
    // A whole write of the same text must leave the same DOM the insertion left.
    EXPECT_EQ(ClassicRead(), afterInsertion);
    // Read anew, the next write inserts again.
    ASSERT_EQ(ReadBody(), afterInsertion);
    // The normalized reading is now the base, so appending a paragraph inserts again and reads
    // back exactly.
    written = afterInsertion + "<p>more</p>";
    ASSERT_TRUE(WriteBody(written));
    EXPECT_TRUE(inserted_);
    EXPECT_EQ(ReadBody(), written);
}

// What the player typed and what the page's scripts listen to stays through an insertion; a
// whole write replaces both.
TEST_F(PageBodyTest, TypedValuesAndPageListenersSurviveAnInsertion) {
    // A typed value and a click listener the page's script attaches show whether the elements were
    // kept in place or rebuilt.
    const std::string page =
        "<form><input name=amount><button type=button id=go>Go</button></form>"
        "<script>window.clicks = 0; document.getElementById('go')"
        ".addEventListener('click', () => ++window.clicks);</script>";
    // Once by insertion and once whole; the whole run changes the input's own markup, 11 being the
    // length of "name=amount", which the test expects to force a whole write.
    for (const bool whole : {false, true}) {
        LoadBody(page);
        // Setting the value property leaves the attribute alone, so the typed text is not in the
        // serialized body.
        PageScript(QStringLiteral("document.querySelector('input').value = '1,500'"));
        std::string written = ReadBody();
        written.insert(written.find("<form>"), "<p>Power Breakdown</p>");
        if (whole) {
            written.replace(written.find("name=amount"), 11, "name=amount size=8");
        }
        ASSERT_TRUE(WriteBody(written));
        EXPECT_EQ(inserted_, !whole);
        EXPECT_EQ(ReadBody(), written);
        // After a whole write the input is a new element without the typed text, and the listener
        // is gone, so clicks stays 0.
        EXPECT_EQ(PageScript(QStringLiteral("document.querySelector('input').value")).toString(),
                  whole ? QString() : QStringLiteral("1,500"));
        PageScript(QStringLiteral("document.getElementById('go').click()"));
        EXPECT_EQ(PageScript(QStringLiteral("window.clicks")).toInt(), whole ? 0 : 1);
    }
}

// The clock changes after the read, so the written text, the old read plus a box, no longer
// matches the live body; the test expects a whole write that reads back with the old clock.
TEST_F(PageBodyTest, ABodyChangedSinceItWasReadIsWrittenWhole) {
    LoadBody("<p id=clock>12:00</p><p>menu</p>");
    const std::string read = ReadBody();
    PageScript(QStringLiteral("document.getElementById('clock').textContent = '12:01'"));
    const std::string written = read + "<p>box</p>";
    ASSERT_TRUE(WriteBody(written));
    EXPECT_FALSE(inserted_);
    EXPECT_EQ(ReadBody(), written);
}

// Backslashes, both quote kinds, \r\n, lone \r, \n, non-ASCII characters, ${} and backticks would
// end or change a script string or template literal if copied raw.
TEST_F(PageBodyTest, TextWithCharactersThatEndAScriptLiteralArrivesWhole) {
    LoadBody("<p>old</p>");
    const std::string text =
        "<p>back\\slash \"double\" 'single' \r\nline\rreturn\nfeed \xE2\x80\xA8 \xE2\x80\xA9 "
        "${x} `tick`</p>";
    ASSERT_TRUE(WriteBody(text));
    // The expected text shows the parser turning \r\n and a lone \r into \n.
    EXPECT_EQ(RunScript(browser_.page(), "document.querySelector('p').textContent")
                  .toString()
                  .toStdString(),
              std::string("back\\slash \"double\" 'single' \nline\nreturn\nfeed "
                          "\xE2\x80\xA8 \xE2\x80\xA9 ${x} `tick`"));
}

// Evaluating what JsStringLiteral makes must give back the same QString: an embedded NUL, kept by
// the explicit length 10, control characters, a surrogate pair, and text that would close the
// literal and run code.
TEST_F(PageBodyTest, ScriptLiteralsEvaluateToTheirText) {
    const QString texts[] = {
        QStringLiteral("plain"),
        QString::fromUtf8("nul \0 here", 10),
        QStringLiteral("\\ \" ' \r \n \t \x7f"),
        QString::fromUtf8("\xE2\x80\xA8\xE2\x80\xA9 \xF0\x9F\x98\x80"),
        QStringLiteral("\");alert(1);//"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(RunScript(browser_.page(), JsStringLiteral(text)).toString(), text);
    }
    EXPECT_EQ(JsStringLiteral(QString(QChar(0xD800))), QStringLiteral("\"\\ud800\""));
    // A function handed text as data, its source ending in a line comment.
    EXPECT_EQ(RunScript(browser_.page(),
                        FunctionCall(QStringLiteral("function (a, b) { return a + b; } // end"),
                                     {QStringLiteral("\"\n"), QStringLiteral("'\f")}))
                  .toString(),
              QStringLiteral("\"\n'\f"));
    // BrannocCall makes a call on window.__brannoc with each argument as such a literal, newline
    // escaped.
    EXPECT_EQ(
        BrannocCall(QStringLiteral("writeBody"), {QStringLiteral("a"), QStringLiteral("b\n")}),
        QStringLiteral("window.__brannoc.writeBody(\"a\", \"b\\n\")"));
}

// The page replaces window.__brannoc and patches join, replace and the attributes getter in its
// own world; the reading still gives the exact body, the script's text serialized as it stands.
TEST_F(PageBodyTest, PageScriptsCannotChangeWhatIsRead) {
    Load(
        QStringLiteral("<html><body><p class=a title=\"x y\">text</p><script>"
                       "window.__brannoc = { readBody: () => ['fake', 'evil'] };"
                       "Array.prototype.join = () => 'joined';"
                       "String.prototype.replace = () => 'replaced';"
                       "Object.defineProperty(Element.prototype, 'attributes', { get: () => [] });"
                       "</script></body></html>"));
    EXPECT_EQ(ReadBody(),
              "<p class=a title=\"x y\">text</p><script>"
              "window.__brannoc = { readBody: () => ['fake', 'evil'] };"
              "Array.prototype.join = () => 'joined';"
              "String.prototype.replace = () => 'replaced';"
              "Object.defineProperty(Element.prototype, 'attributes', { get: () => [] });"
              "</script>");
}

// A write answers the read of one document: after a reload it is refused and the new body stays.
TEST_F(PageBodyTest, WriteMeantForAnEarlierDocumentIsDropped) {
    LoadBody("<p>first</p>");
    EXPECT_EQ(ReadBody(), "<p>first</p>");
    LoadBody("<p>second</p>");
    // The write answers the read of the first document; the second one is left alone.
    EXPECT_FALSE(WriteBody("<p>handled first</p>"));
    EXPECT_EQ(ReadBody(), "<p>second</p>");
    // After the second document was read, a write to it is accepted.
    EXPECT_TRUE(WriteBody("<p>handled second</p>"));
    EXPECT_EQ(ReadBody(), "<p>handled second</p>");
}

}  // namespace
}  // namespace brannoc::app::testing
