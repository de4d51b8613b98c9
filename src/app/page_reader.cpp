#include "app/page_reader.h"

#include "app/page_script.h"
#include "app/qt_text.h"
#include "app/script_call.h"
#include "markup/classic_html.h"

namespace brannoc::app {

std::optional<BodyRead> EngineFormBody(const QVariantList& answer) {
    if (answer.size() != 7 || !answer.at(3).toBool()) {
        return std::nullopt;
    }
    std::optional<ClassicBody> classic = ClassicFromNative(ToStdString(answer.at(1).toString()));
    if (!classic || classic->elementCount != answer.at(2).toLongLong()) {
        return std::nullopt;
    }
    return BodyRead{answer.at(0).toString(),   std::move(classic->text),
                    answer.at(4).toLongLong(), true,
                    answer.at(5).toDouble(),   answer.at(6).toDouble()};
}

std::optional<BodyRead> SerializedBody(const QVariantList& answer) {
    if (answer.size() != 5) {
        return std::nullopt;
    }
    return BodyRead{answer.at(0).toString(),   ToStdString(answer.at(1).toString()),
                    answer.at(2).toLongLong(), false,
                    answer.at(3).toDouble(),   answer.at(4).toDouble()};
}

void PageReader::Read(Done done) {
    script_.Run(BrannocCall(QStringLiteral("readBody")),
                [this, done = std::move(done)](const QVariant& result) {
                    const QVariantList answer = result.toList();
                    if (answer.size() != 7) {
                        // The document went away before it could answer (a new page, a closed
                        // window): there is nothing left to handle.
                        return;
                    }
                    if (std::optional<BodyRead> body = EngineFormBody(answer)) {
                        done(std::move(*body));
                        return;
                    }
                    // A page shape that the engine's own form does not show exactly (a comment
                    // holding "-->", a script holding its own end tag, elements the markup does
                    // not place): our serializer reads it instead.
                    ReadSerialized(done);
                });
}

void PageReader::ReadSerialized(Done done) {
    script_.Run(BrannocCall(QStringLiteral("readBodyClassic")),
                [done = std::move(done)](const QVariant& result) {
                    if (std::optional<BodyRead> body = SerializedBody(result.toList())) {
                        done(std::move(*body));
                    }
                });
}

}  // namespace brannoc::app
