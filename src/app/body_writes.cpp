/*
 * Keeps a short oldest-first list of document bodies as last read or written, and the number of
 * the latest write to each document. With these, Plan can turn a write into insertions against the
 * known body, and Answered can decide whether a refused insertion goes whole. The order is Read to
 * learn a body, Plan for each write, then Answered with the page's reply. Any doubt about a body
 * forgets it, so writes go whole until it is read again.
 */
#include "app/body_writes.h"

#include <algorithm>

namespace brannoc::app {

namespace {

// Serves both the const and the non-const lookup: the returned pointer follows the constness of
// bodies, and null means the document is not known.
template <typename Bodies>
auto FindBody(Bodies& bodies, const QString& documentId) -> decltype(&bodies.front()) {
    const auto found = std::find_if(bodies.begin(), bodies.end(), [&documentId](const auto& body) {
        return body.documentId == documentId;
    });
    return found == bodies.end() ? nullptr : &*found;
}

}  // namespace

void BodyWrites::Read(const QString& documentId, std::string html, qint64 generation) {
    // Forgetting first keeps one entry per document, and a re-read moves it to the newest end.
    Forget(documentId);
    if (bodies_.size() >= kDocumentsKept) {
        bodies_.erase(bodies_.begin());
    }
    bodies_.push_back({documentId, std::move(html), generation});
}

BodyWrites::Write BodyWrites::Plan(const QString& documentId, const std::string& html) {
    Write write;
    write.number = ++writesAsked_;
    // Past 16 documents every entry is dropped, and Answered then treats a reply with no entry as
    // not superseded.
    if (latestWrites_.size() > 16) {
        latestWrites_.clear();  // documents long gone
    }
    latestWrites_[documentId] = write.number;

    KnownBody* const known = Find(documentId);
    std::optional<BodyInsertionPlan> plan;
    if (known != nullptr) {
        plan = PlanBodyInsertions(known->html, html);
    }
    if (!plan) {
        Forget(documentId);
        return write;
    }
    // The plan targets the generation the body was known at; for example, insertions planned
    // against generation 3 leave the known body at generation 4.
    write.insertion = Insertion{known->generation, std::move(*plan)};
    // Taken as the body's markup if the page reads it back so; forgotten when it does not.
    known->html = html;
    ++known->generation;
    return write;
}

BodyWrites::AfterInsertion BodyWrites::Answered(const QString& documentId, qint64 number,
                                                const QString& done, bool readsBack) {
    if (done == QLatin1String("inserted")) {
        if (!readsBack) {
            // Pieces that the page reads in its own way: it is read again before anything
            // more is inserted.
            Forget(documentId);
        }
        return AfterInsertion::kWritten;
    }
    Forget(documentId);
    const auto latest = latestWrites_.constFind(documentId);
    // A refusal is sent whole only when no later write to the document was planned since this one.
    const bool superseded = latest != latestWrites_.constEnd() && *latest != number;
    if (done != QLatin1String("refused") || superseded) {
        return AfterInsertion::kNotWritten;
    }
    return AfterInsertion::kSendWhole;
}

const BodyWrites::KnownBody* BodyWrites::Known(const QString& documentId) const {
    return FindBody(bodies_, documentId);
}

BodyWrites::KnownBody* BodyWrites::Find(const QString& documentId) {
    return FindBody(bodies_, documentId);
}

void BodyWrites::Forget(const QString& documentId) {
    std::erase_if(bodies_,
                  [&documentId](const KnownBody& body) { return body.documentId == documentId; });
}

}  // namespace brannoc::app
