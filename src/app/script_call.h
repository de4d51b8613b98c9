#pragma once

#include <QString>
#include <QStringList>

namespace brannoc {
struct BodyInsertionPlan;
}

namespace brannoc::app {

// A JavaScript string literal holding text exactly: backslash, both quotes, CR, LF, NUL and
// every other control character, U+2028, U+2029 and lone surrogates are escaped.
QString JsStringLiteral(const QString& text);

// "window.__brannoc.<function>(<arguments as string literals>)". Page text reaches our scripts
// only this way, never pasted into code.
QString BrannocCall(const QString& function, const QStringList& arguments = {});

// "(<functionSource>)(<arguments as string literals>);": a script that runs the function given
// as source with text handed in as data, as the page script gets the rules it shares with the
// core.
QString FunctionCall(const QString& functionSource, const QStringList& arguments);

// "window.__brannoc.insertIntoBody(...)": the plan's pieces for the document read at that
// generation of our reads and writes.
QString InsertionCall(const QString& documentId, qint64 generation, const BodyInsertionPlan& plan);

}  // namespace brannoc::app
