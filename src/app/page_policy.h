#pragma once

#include <QByteArray>
#include <QString>

namespace brannoc::app {

// What a page served from the data folder may do. Kept game pages (archived reports, page
// copies, playback, debug pages) are the game's markup, which anyone who controls a report can
// shape: they are shown, styles and pictures included, but run no script, load no plugin, send
// no form and fetch nothing. Brannoc's own pages may run only the scripts Brannoc wrote into
// them, known by their hashes. The encyclopedia pages, which the game's pages link to, run only
// their own script.
enum class ServedPageKind { Kept, Own, Encyclopedia };

// The kind of the file at relativePath ("/"-separated, from the data folder): Brannoc's own
// pages are its exports in a mage's records folder and the unit table in the data folder; the
// encyclopedia pages stand in the data folder.
ServedPageKind KindOfServedPage(const QString& relativePath);

// The Content-Security-Policy of a kind of page.
QByteArray PolicyOf(ServedPageKind kind);

// The document with the policy put in front of it, as a <meta http-equiv> element: after a
// byte-order mark, comments and a document type, so that the page keeps its encoding and its
// standards or quirks mode, and before anything the policy must cover. A UTF-16 document is
// turned into UTF-8 first.
QByteArray WithPolicy(const QByteArray& document, const QByteArray& policy);

}  // namespace brannoc::app
