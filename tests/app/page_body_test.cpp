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

class PageBodyTest : public ::testing::Test {
  protected:
    void Load(const QString& html) {
        loaded_ = false;
        browser_.page().setHtml(html, QUrl(QStringLiteral("http://fixture.invalid/page.cgi")));
        ASSERT_TRUE(WaitUntil([&] { return loaded_; }));
    }
    void LoadBody(const std::string& body) {
        Load(QStringLiteral("<html><head><title>t</title></head><body>%1</body></html>")
                 .arg(QString::fromStdString(body)));
    }

    std::string ReadBody() {
        std::optional<std::string> body;
        browser_.ReadBody([&](const std::string& html) { body = html; });
        EXPECT_TRUE(WaitUntil([&] { return body.has_value(); }));
        return body.value_or("<no answer>");
    }

    // Writes and waits until the write has reached the document; false if it was refused.
    bool WriteBody(const std::string& html) {
        std::optional<bool> done;
        const auto connection = QObject::connect(&browser_, &WebBrowser::bodyWritten,
                                                 [&](bool written) { done = written; });
        browser_.WriteBody(html);
        EXPECT_TRUE(WaitUntil([&] { return done.has_value(); }));
        QObject::disconnect(connection);
        return done.value_or(false);
    }

    WebBrowser browser_{TestProfile(), nullptr};
    bool loaded_ = false;
    QMetaObject::Connection loadedConnection_ =
        QObject::connect(&browser_, &WebBrowser::documentCompleted, [this] { loaded_ = true; });
};

struct Case {
    const char* name;
    const char* body;      // as the game sends it
    const char* expected;  // as the handlers read it
};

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

TEST_F(PageBodyTest, ReadsTheBodyInTheClassicForm) {
    for (const Case& c : kCases) {
        LoadBody(c.body);
        EXPECT_EQ(ReadBody(), c.expected) << c.name;
    }
}

TEST_F(PageBodyTest, WrittenBodyReadsBackUnchanged) {
    LoadBody("<p>old</p>");
    for (const Case& c : kCases) {
        ASSERT_TRUE(WriteBody(c.expected)) << c.name;
        EXPECT_EQ(ReadBody(), c.expected) << c.name;
    }
}

TEST_F(PageBodyTest, TextWithCharactersThatEndAScriptLiteralArrivesWhole) {
    LoadBody("<p>old</p>");
    const std::string text =
        "<p>back\\slash \"double\" 'single' \r\nline\rreturn\nfeed \xE2\x80\xA8 \xE2\x80\xA9 "
        "${x} `tick`</p>";
    ASSERT_TRUE(WriteBody(text));
    EXPECT_EQ(RunScript(browser_.page(), "document.querySelector('p').textContent")
                  .toString()
                  .toStdString(),
              std::string("back\\slash \"double\" 'single' \nline\nreturn\nfeed "
                          "\xE2\x80\xA8 \xE2\x80\xA9 ${x} `tick`"));
}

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
    EXPECT_EQ(
        BrannocCall(QStringLiteral("writeBody"), {QStringLiteral("a"), QStringLiteral("b\n")}),
        QStringLiteral("window.__brannoc.writeBody(\"a\", \"b\\n\")"));
}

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

TEST_F(PageBodyTest, WriteMeantForAnEarlierDocumentIsDropped) {
    LoadBody("<p>first</p>");
    EXPECT_EQ(ReadBody(), "<p>first</p>");
    LoadBody("<p>second</p>");
    // The write answers the read of the first document; the second one is left alone.
    EXPECT_FALSE(WriteBody("<p>handled first</p>"));
    EXPECT_EQ(ReadBody(), "<p>second</p>");
    EXPECT_TRUE(WriteBody("<p>handled second</p>"));
    EXPECT_EQ(ReadBody(), "<p>handled second</p>");
}

}  // namespace
}  // namespace brannoc::app::testing
