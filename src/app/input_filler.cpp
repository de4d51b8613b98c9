#include "app/input_filler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

#include "app/page_script.h"
#include "app/qt_text.h"
#include "app/script_call.h"

namespace brannoc::app {

namespace {

// The fills as the page script takes them: a JSON text, handed in as data.
QString FillsJson(const std::vector<InputFill>& fills) {
    QJsonArray list;
    for (const InputFill& fill : fills) {
        list.append(QJsonObject{{QStringLiteral("index"), static_cast<qint64>(fill.inputIndex)},
                                {QStringLiteral("type"), ToQString(fill.inputType)},
                                {QStringLiteral("host"), ToQString(fill.formHost)},
                                {QStringLiteral("value"), ToQString(fill.value)}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

}  // namespace

void InputFiller::Fill(const QString& documentId, qint64 afterWrite,
                       const std::vector<InputFill>& fills) {
    if (afterWrite <= lastFinished_) {
        Send(documentId, fills);
        return;
    }
    // A newer page's fills replace those of one whose write has not arrived: that document is
    // gone by the time they could be set.
    waiting_ = Waiting{documentId, afterWrite, fills};
}

void InputFiller::Written(qint64 number, bool written) {
    lastFinished_ = std::max(lastFinished_, number);
    if (!waiting_ || number < waiting_->afterWrite) {
        return;
    }
    Waiting ready = std::move(*waiting_);
    waiting_.reset();
    if (written && number == ready.afterWrite) {
        Send(ready.documentId, ready.fills);
    }
}

void InputFiller::Send(const QString& documentId, const std::vector<InputFill>& fills) {
    script_.Run(BrannocCall(QStringLiteral("fillInputs"), {documentId, FillsJson(fills)}),
                [](const QVariant&) {});
}

}  // namespace brannoc::app
