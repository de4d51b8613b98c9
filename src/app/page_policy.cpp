/*
 * Builds the Content-Security-Policy for pages served from the data folder and writes it into the
 * document as a meta element. KindOfServedPage sorts a relative path into encyclopedia, own or
 * kept pages. PolicyOf joins the closed defaults, a script rule and the allowed sources.
 * WithPolicy turns UTF-16 into UTF-8 and puts the element where ContentStart finds the content
 * begins.
 */
#include "app/page_policy.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringList>
#include <array>

#include "battle/battle_archive_page.h"
#include "encyclopedia/encyclopedia_page.h"
#include "encyclopedia/encyclopedia_pages.h"
#include "encyclopedia/unit_table_export.h"
#include "pages/history_chart.h"
#include "pages/mage_history.h"

namespace brannoc::app {

namespace {

// Shown as they were kept: styles and pictures from anywhere, the page's own inline styles.
constexpr const char* kShown =
    "style-src * 'self' 'unsafe-inline'; img-src * 'self' data:; font-src * 'self'; "
    "media-src * 'self'";
// Nothing else: no fetch, frame, worker, plugin or form, and no <base> moving the links.
constexpr const char* kClosed =
    "default-src 'none'; object-src 'none'; base-uri 'none'; form-action 'none'";

// The hash source the policy lists is SHA-256 of the script's exact bytes in base64, quoted as
// 'sha256-...'. A script in the page must match these bytes exactly to run.
QByteArray ScriptHash(std::string_view script) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(script.data(), static_cast<qsizetype>(script.size())),
                                 QCryptographicHash::Sha256);
    return "'sha256-" + digest.toBase64() + "'";
}

// The mage's records folder: "MageRecords/<server>/<mage>/<name>".
bool InRecordsFolder(const QStringList& parts) {
    // Exactly four parts, so a file deeper or shallower under MageRecords does not count.
    return parts.size() == 4 && parts[0] == QLatin1String("MageRecords");
}

bool IsOwnRecordsPage(const QString& name) {
    const std::array<const char*, 5> own = {kBattleArchivePageName, kHistoryStatsFileName,
                                            HistoryChartFileName(HistoryRange::All),
                                            HistoryChartFileName(HistoryRange::Last30Days),
                                            HistoryChartFileName(HistoryRange::Last90Days)};
    for (const char* page : own) {
        if (name == QLatin1String(page)) {
            return true;
        }
    }
    return false;
}

// Where the document's content starts: past a byte-order mark, white space, comments and a
// document type declaration.
qsizetype ContentStart(const QByteArray& document) {
    // A UTF-8 byte-order mark is skipped so that the element goes after it and the mark stays
    // first.
    qsizetype at = document.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < document.size()) {
        const char c = document[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            ++at;
        } else if (document.mid(at, 4) == "<!--") {
            const qsizetype end = document.indexOf("-->", at + 4);
            // An unclosed comment stops the scan there, so the element lands before it.
            if (end < 0) {
                return at;
            }
            at = end + 3;
        } else if (document.mid(at, 9).toLower() == "<!doctype") {
            const qsizetype end = document.indexOf('>', at);
            if (end < 0) {
                return at;
            }
            at = end + 1;
        } else {
            break;
        }
    }
    return at;
}

bool IsEncyclopediaPage(const QStringList& parts) {
    // Encyclopedia pages stand directly in the data folder, so a path containing a slash never
    // matches.
    if (parts.size() != 1) {
        return false;
    }
    for (const EncyclopediaPageInfo& page : EncyclopediaPages()) {
        if (parts[0] == QLatin1String(page.pageName)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ServedPageKind KindOfServedPage(const QString& relativePath) {
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (IsEncyclopediaPage(parts)) {
        return ServedPageKind::Encyclopedia;
    }
    // The unit table is own only at the top of the data folder, and the records pages are own only
    // inside a mage's records folder. The same file name anywhere else is Kept.
    if ((parts.size() == 1 && parts[0] == QLatin1String(UnitTableFileName)) ||
        (InRecordsFolder(parts) && IsOwnRecordsPage(parts.back()))) {
        return ServedPageKind::Own;
    }
    return ServedPageKind::Kept;
}

QByteArray PolicyOf(ServedPageKind kind) {
    // Kept pages get script-src 'none'; own and encyclopedia pages allow only the hash of their
    // one script.
    QByteArray scripts("script-src 'none'");
    if (kind == ServedPageKind::Own) {
        scripts = "script-src " + ScriptHash(BattleArchiveScript());
    } else if (kind == ServedPageKind::Encyclopedia) {
        scripts = "script-src " + ScriptHash(EncyclopediaScript());
    }
    return QByteArray(kClosed) + "; " + scripts + "; " + kShown;
}

QByteArray WithPolicy(const QByteArray& document, const QByteArray& policy) {
    QByteArray text = document;
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        // The element is written in UTF-8: the page is too, keeping a mark that says so.
        QStringDecoder decode(text.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        const QString decoded = decode(text);
        // The new UTF-8 mark makes ContentStart skip three bytes, so the element follows the mark.
        text = "\xEF\xBB\xBF" + decoded.toUtf8();
    }
    const qsizetype at = ContentStart(text);
    const QByteArray element = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                               QString::fromLatin1(policy).toHtmlEscaped().toLatin1() + "\">";
    return text.left(at) + element + text.mid(at);
}

}  // namespace brannoc::app
