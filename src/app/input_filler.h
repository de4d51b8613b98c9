#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/browser.h"

namespace brannoc::app {

class PageScript;

// Sets saved values into a document's inputs through our page script, once the body writes
// asked before them have reached that document: a write that replaced the body afterwards
// would drop them with the old inputs.
class InputFiller {
  public:
    explicit InputFiller(PageScript& script) : script_(script) {}

    // For the document named, after the write of that number (0: none).
    void Fill(const QString& documentId, qint64 afterWrite, const std::vector<InputFill>& fills);
    // The write of that number has reached its document, or not (written is false).
    void Written(qint64 number, bool written);

  private:
    struct Waiting {
        QString documentId;
        qint64 afterWrite = 0;
        std::vector<InputFill> fills;
    };
    void Send(const QString& documentId, const std::vector<InputFill>& fills);

    PageScript& script_;
    qint64 lastFinished_ = 0;
    std::optional<Waiting> waiting_;
};

}  // namespace brannoc::app
