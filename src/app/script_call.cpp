/*
 * Builds JavaScript source for calls into the page. Every text argument goes through
 * JsStringLiteral, so it arrives as a quoted string literal and never as code. BrannocCall and
 * InsertionCall call functions on window.__brannoc, while FunctionCall wraps the given function
 * source in parentheses and calls it with escaped arguments. InsertionCall lays out each insertion
 * of the plan as a five-element array literal.
 */
#include "app/script_call.h"

#include "markup/body_insertions.h"

namespace brannoc::app {

namespace {

void AppendUnicodeEscape(QString& out, char16_t unit) {
    out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'));
}

// "(<arguments as string literals>)".
QString ArgumentList(const QStringList& arguments) {
    // For example {"a", "b"} gives ("a", "b"), and an empty list gives "()".
    QString list = QStringLiteral("(");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            list += QStringLiteral(", ");
        }
        list += JsStringLiteral(arguments.at(i));
    }
    return list + QLatin1Char(')');
}

}  // namespace

QString JsStringLiteral(const QString& text) {
    QString out;
    // Room for the text, an eighth more for escapes, and the two quotes.
    out.reserve(text.size() + text.size() / 8 + 2);
    out += QLatin1Char('"');
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text.at(i).unicode();
        switch (unit) {
            case u'\\':
                out += QStringLiteral("\\\\");
                continue;
            case u'"':
                out += QStringLiteral("\\\"");
                continue;
            case u'\'':
                out += QStringLiteral("\\'");
                continue;
            case u'\n':
                out += QStringLiteral("\\n");
                continue;
            case u'\r':
                out += QStringLiteral("\\r");
                continue;
            case u'\t':
                out += QStringLiteral("\\t");
                continue;
            default:
                break;
        }
        if (unit < 0x20 || unit == 0x7F || unit == 0x2028 || unit == 0x2029) {
            AppendUnicodeEscape(out, unit);
            continue;
        }
        // A valid surrogate pair is copied unchanged, and i moves past its low half.
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < length && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out += text.at(i);
                out += text.at(++i);
            } else {
                AppendUnicodeEscape(out, unit);
            }
            continue;
        }
        // A low surrogate that reaches this point has no high surrogate before it.
        if (QChar::isLowSurrogate(unit)) {
            AppendUnicodeEscape(out, unit);
            continue;
        }
        out += text.at(i);
    }
    out += QLatin1Char('"');
    return out;
}

QString BrannocCall(const QString& function, const QStringList& arguments) {
    return QStringLiteral("window.__brannoc.") + function + ArgumentList(arguments);
}

QString FunctionCall(const QString& functionSource, const QStringList& arguments) {
    // On lines of their own, so that a line comment closing the source ends before the call.
    return QStringLiteral("(\n") + functionSource + QStringLiteral("\n)") +
           ArgumentList(arguments) + QLatin1Char(';');
}

QString InsertionCall(const QString& documentId, qint64 generation, const BodyInsertionPlan& plan) {
    QString list = QStringLiteral("[");
    for (const BodyInsertion& insertion : plan.insertions) {
        // A comma goes before each array but the first, since the list holds only "[" until then.
        if (list.size() > 1) {
            list += QLatin1Char(',');
        }
        // [anchor element, after it, its tag name, units past it, the piece]
        list += QStringLiteral("[%1,%2,%3,%4,%5]")
                    .arg(QString::number(insertion.anchorElement),
                         insertion.afterAnchor ? QStringLiteral("true") : QStringLiteral("false"),
                         JsStringLiteral(QString::fromStdString(insertion.anchorName)),
                         QString::number(insertion.units),
                         JsStringLiteral(QString::fromStdString(insertion.fragment)));
    }
    list += QLatin1Char(']');
    // For example document "d1", generation 3, ten elements and one insertion give
    // insertIntoBody("d1", 3, 10, [[4,true,"p",2,"<b>x</b>"]]). The multi-argument arg fills every
    // marker in a single pass, so a % inside a piece is never read as a marker.
    return QStringLiteral("window.__brannoc.insertIntoBody(%1, %2, %3, %4)")
        .arg(JsStringLiteral(documentId), QString::number(generation),
             QString::number(plan.elementCount), list);
}

}  // namespace brannoc::app
