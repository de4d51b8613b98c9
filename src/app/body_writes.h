#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "markup/body_insertions.h"

namespace brannoc::app {

// What the body writes know of the pages' documents: the body of each as it reads now, as far
// as our own reads and writes know it, so that a write can insert only the pieces it adds; and
// the last write asked for each, so that an outdated write is never sent whole.
class BodyWrites {
  public:
    // A box of one page lets newer pages be handled: a few documents are enough.
    static constexpr std::size_t kDocumentsKept = 4;

    struct KnownBody {
        QString documentId;
        std::string html;
        qint64 generation = 0;  // of the page script's reads and writes
    };
    // The pieces to insert into a document's body read at that generation.
    struct Insertion {
        qint64 generation = 0;
        BodyInsertionPlan plan;
    };
    struct Write {
        qint64 number = 0;                   // counts the writes asked, from 1
        std::optional<Insertion> insertion;  // nothing: the body goes whole
    };
    // What the page did with an insertion, and what follows.
    enum class AfterInsertion {
        kWritten,
        kSendWhole,   // the body had changed, or a piece did not fit: it goes whole
        kNotWritten,  // another document is shown, or a later write replaces the body anyway
    };

    // A body that our script read from the document at that generation; the oldest document
    // known is forgotten beyond kDocumentsKept.
    void Read(const QString& documentId, std::string html, qint64 generation);
    // Numbers a write of html to the document, and plans it: insertions into the body known,
    // else the whole body, whose known form is then forgotten until it is read again.
    Write Plan(const QString& documentId, const std::string& html);
    // The page's answer to an insertion: "inserted", "refused" (the body was not as known), or
    // anything else for another document; readsBack tells whether the body reads back exactly
    // as written.
    AfterInsertion Answered(const QString& documentId, qint64 number, const QString& done,
                            bool readsBack);
    // A whole body was sent, written or not: the page is read again before the next insertion.
    void SentWhole(const QString& documentId) { Forget(documentId); }

    const KnownBody* Known(const QString& documentId) const;
    qint64 WritesAsked() const { return writesAsked_; }

  private:
    void Forget(const QString& documentId);
    KnownBody* Find(const QString& documentId);

    std::vector<KnownBody> bodies_;  // oldest first
    qint64 writesAsked_ = 0;
    QHash<QString, qint64> latestWrites_;  // the last write asked for each document
};

}  // namespace brannoc::app
