/*
 * Loads the page script from resources and registers it to run at document creation in the
 * application world of top-level frames. Run calls the script there. If the page answers that the
 * script is absent, Run sends the call again with the source in front of it. A shared open flag,
 * held weakly by each pending answer, lets Close or destruction silence answers that are still
 * arriving.
 */
#include "app/page_script.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "app/script_call.h"
#include "markup/classic_html.h"

namespace brannoc::app {

namespace {

// The page script, called with the rules it shares with the core.
QString BrannocScriptSource() {
    // The script source is wrapped in a call that passes the classic quoted characters in as its
    // argument.
    return FunctionCall(
        ResourceText(QStringLiteral(":/brannoc/js/brannoc.js")),
        {QString::fromLatin1(kClassicQuotedCharacters.data(),
                             static_cast<qsizetype>(kClassicQuotedCharacters.size()))});
}

QWebEngineScript BrannocScript(const QString& source) {
    QWebEngineScript script;
    script.setName(QStringLiteral("brannoc"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// False once the PageScript is destroyed, because the shared flag is gone, or once it is closed,
// because the flag is false.
bool IsOpen(const std::weak_ptr<bool>& open) {
    const std::shared_ptr<bool> flag = open.lock();
    return flag && *flag;
}

}  // namespace

QString ResourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("A page script is missing from the program's resources");
    }
    return QString::fromUtf8(file.readAll());
}

PageScript::PageScript(QWebEnginePage& page) : page_(page), source_(BrannocScriptSource()) {
    page_.scripts().insert(BrannocScript(source_));
}

void PageScript::Run(const QString& call, Answer done) {
    // A weak copy, so pending callbacks do not keep the flag alive after the PageScript is gone.
    const std::weak_ptr<bool> open = open_;
    page_.runJavaScript(QStringLiteral("window.__brannoc ? %1 : 'missing'").arg(call),
                        QWebEngineScript::ApplicationWorld,
                        [this, open, call, done = std::move(done)](const QVariant& result) {
                            if (!IsOpen(open)) {
                                return;
                            }
                            // Only the exact string 'missing' means the script was absent. Any
                            // other result, including any other string, goes to done.
                            if (result.typeId() != QMetaType::QString ||
                                result.toString() != QLatin1String("missing")) {
                                done(result);
                                return;
                            }
                            // The engine sometimes misses the injection into the first document of
                            // a renderer that replaced a crashed one; the script then comes with
                            // the call.
                            page_.runJavaScript(QStringLiteral("if (!window.__brannoc) {\n") +
                                                    source_ + QStringLiteral("\n}\n") + call,
                                                QWebEngineScript::ApplicationWorld,
                                                [open, done](const QVariant& again) {
                                                    // The retry's answer is passed on as it is, with no
                                                    // further check for 'missing'.
                                                    if (IsOpen(open)) {
                                                        done(again);
                                                    }
                                                });
                        });
}

}  // namespace brannoc::app
