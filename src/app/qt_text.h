#pragma once

#include <QString>
#include <string>

namespace brannoc::app {

// The core's texts are UTF-8.
inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace brannoc::app
