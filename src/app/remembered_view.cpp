/*
 * Reads and writes the window's geometry and the page zoom in the Window section of the settings,
 * with the geometry as Base64 text and the zoom as a number.
 */
#include "app/remembered_view.h"

#include <QString>

#include "app/qt_text.h"

namespace brannoc::app {

namespace {

// The zoom steps of the View menu reach from 25 % to 500 %.
constexpr double kLeastZoom = 0.25;
constexpr double kMostZoom = 5.0;

}  // namespace

RememberedView ReadRememberedView(SettingsStore& store) {
    RememberedView view;
    const std::string geometry = store.Read(kSettingsApplication, kWindowSection, "Geometry", "");
    // An empty stored value gives empty geometry, which means no geometry was kept.
    view.geometry = QByteArray::fromBase64(QByteArray::fromStdString(geometry));
    bool read = false;
    const double zoom =
        ToQString(store.Read(kSettingsApplication, kWindowSection, "Zoom", "1")).toDouble(&read);
    // For example "1.5" is kept as 1.5, while "7" or "abc" leaves the default of 1.0.
    if (read && zoom >= kLeastZoom && zoom <= kMostZoom) {
        view.zoom = zoom;
    }
    return view;
}

void WriteRememberedView(SettingsStore& store, const RememberedView& view) {
    store.Write(kSettingsApplication, kWindowSection, "Geometry",
                view.geometry.toBase64().toStdString());
    store.Write(kSettingsApplication, kWindowSection, "Zoom",
                ToStdString(QString::number(view.zoom)));
}

}  // namespace brannoc::app
