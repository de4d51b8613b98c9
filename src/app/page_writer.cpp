/*
 * Write asks bodies_ for a plan for each body. When the plan holds an insertion, only the inserted
 * pieces go to the page script through insertIntoBody. The answer then makes the write count as
 * written or not written, or sends the whole body through SendWhole; a plan without an insertion
 * goes straight to writeBody. Each write lives in a shared SentWrite that the script callbacks
 * capture, so it outlives Write until the page answers. lastWrite_ holds the write asked for last,
 * whether or not the page has answered it yet.
 */
#include "app/page_writer.h"

#include "app/page_script.h"
#include "app/qt_text.h"
#include "app/script_call.h"

namespace brannoc::app {

void PageWriter::Write(const QString& documentId, const std::string& html) {
    BodyWrites::Write planned = bodies_.Plan(documentId, html);
    // Shared so that the script callback keeps the write alive and lastWrite_ can point at the
    // same object.
    auto write = std::make_shared<SentWrite>();
    write->number = planned.number;
    write->documentId = documentId;
    write->html = html;
    lastWrite_ = write;
    if (!planned.insertion) {
        SendWhole(write);
        return;
    }
    const QString call =
        InsertionCall(documentId, planned.insertion->generation, planned.insertion->plan);
    // Set before the insertion is sent; if the answer falls back to SendWhole, the check there
    // keeps this earlier start, so the timing spans both attempts.
    write->times.sentAt = EpochMilliseconds();
    script_.Run(
        call, [this, write](const QVariant& result) { OnInsertionAnswer(write, result.toList()); });
}

void PageWriter::SendWhole(const std::shared_ptr<SentWrite>& write) {
    // A sentAt of zero means no insertion was tried first, so the whole send starts the clock
    // itself.
    if (write->times.sentAt == 0) {
        write->times.sentAt = EpochMilliseconds();
    }
    script_.Run(
        BrannocCall(QStringLiteral("writeBody"), {write->documentId, ToQString(write->html)}),
        [this, write](const QVariant& result) {
            // [written, layout milliseconds, start time, time written]
            const QVariantList answer = result.toList();
            // An answer of any length but four, or a false first element, counts as not written.
            const bool written = answer.size() == 4 && answer.at(0).toBool();
            // bodies_ hears of the whole send whether or not it was written.
            bodies_.SentWhole(write->documentId);
            if (written) {
                write->times.NoteWritten(answer.at(2).toDouble(), answer.at(3).toDouble(),
                                         answer.at(1).toDouble(), false);
            }
            onWritten_(*write, written);
        });
}

void PageWriter::OnInsertionAnswer(const std::shared_ptr<SentWrite>& write,
                                   const QVariantList& answer) {
    // [what was done, layout milliseconds, reads back exactly, start time, time written]
    const bool complete = answer.size() == 5;
    // An answer without exactly five elements gives an empty done and a false exact read-back, and
    // bodies_.Answered decides from those.
    const QString done = complete ? answer.at(0).toString() : QString();
    switch (bodies_.Answered(write->documentId, write->number, done,
                             complete && answer.at(2).toBool())) {
        case BodyWrites::AfterInsertion::kWritten:
            // The last argument is true for an insertion and false for a whole write, marking how
            // the body got there.
            write->times.NoteWritten(answer.at(3).toDouble(), answer.at(4).toDouble(),
                                     answer.at(1).toDouble(), true);
            onWritten_(*write, true);
            return;
        case BodyWrites::AfterInsertion::kNotWritten:
            onWritten_(*write, false);
            return;
        case BodyWrites::AfterInsertion::kSendWhole:
            SendWhole(write);
            return;
    }
}

}  // namespace brannoc::app
