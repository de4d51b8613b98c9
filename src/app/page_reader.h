#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>

namespace brannoc::app {

class PageScript;

// A body as our page script read it.
struct BodyRead {
    QString documentId;       // the document it came from, as the page script names it
    std::string html;         // in the classic form
    qint64 generation = 0;    // of the page script's reads and writes in that document
    bool engineForm = false;  // read in the engine's own form, not by our serializer
    double start = 0;         // when our reading script ran, in the page's epoch milliseconds
    double end = 0;
};

// The body from the answer of our engine-form read, [document id, the engine's markup, its
// element count, whether that form shows this page exactly, generation, start, end]: nothing
// when our own serializer has to read the page instead.
std::optional<BodyRead> EngineFormBody(const QVariantList& answer);
// The body from the answer of our serializer, [document id, markup, generation, start, end].
std::optional<BodyRead> SerializedBody(const QVariantList& answer);

// Reads the top-level document's body through our page script: in the engine's own form where
// that shows it exactly, else by our serializer.
class PageReader {
  public:
    using Done = std::function<void(BodyRead body)>;

    explicit PageReader(PageScript& script) : script_(script) {}

    // Calls done once with the body; never when the document goes away before it answers.
    void Read(Done done);

  private:
    void ReadSerialized(Done done);

    PageScript& script_;
};

}  // namespace brannoc::app
