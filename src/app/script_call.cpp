#include "app/script_call.h"

namespace brannoc::app {

namespace {

void AppendUnicodeEscape(QString& out, char16_t unit) {
    out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'));
}

}  // namespace

QString JsStringLiteral(const QString& text) {
    QString out;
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
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < length && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out += text.at(i);
                out += text.at(++i);
            } else {
                AppendUnicodeEscape(out, unit);
            }
            continue;
        }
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
    QString call = QStringLiteral("window.__brannoc.") + function + QLatin1Char('(');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            call += QStringLiteral(", ");
        }
        call += JsStringLiteral(arguments.at(i));
    }
    call += QLatin1Char(')');
    return call;
}

}  // namespace brannoc::app
