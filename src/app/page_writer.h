#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>

#include "app/body_writes.h"
#include "app/page_timing.h"

namespace brannoc::app {

class PageScript;

// Writes bodies into the page's documents through our page script: only the inserted pieces
// where the body read from that document allows it, else the whole body.
class PageWriter {
  public:
    struct SentWrite {
        qint64 number = 0;
        QString documentId;
        std::string html;
        WriteTimes times;
    };
    // A write reached its document, or did not (written is false when the document had
    // changed).
    using Written = std::function<void(const SentWrite& write, bool written)>;

    PageWriter(PageScript& script, Written onWritten)
        : script_(script), onWritten_(std::move(onWritten)) {}

    // A body read from the document: the writes that follow may insert into it.
    void Read(const QString& documentId, std::string html, qint64 generation) {
        bodies_.Read(documentId, std::move(html), generation);
    }
    // Carried out in the order asked, each for the document it names.
    void Write(const QString& documentId, const std::string& html);

    qint64 WritesAsked() const { return bodies_.WritesAsked(); }
    std::string LastWrittenBody() const { return lastWrite_ ? lastWrite_->html : std::string(); }

  private:
    void SendWhole(const std::shared_ptr<SentWrite>& write);
    void OnInsertionAnswer(const std::shared_ptr<SentWrite>& write, const QVariantList& answer);

    PageScript& script_;
    const Written onWritten_;
    BodyWrites bodies_;
    std::shared_ptr<const SentWrite> lastWrite_;
};

}  // namespace brannoc::app
