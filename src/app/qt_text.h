/*
 * Converts between the core's UTF-8 std::string texts and QString, in both directions.
 */
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace brannoc::app {

// The core's texts are UTF-8.
inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}
inline QString ToQString(std::string_view text) {
    // The size is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace brannoc::app
