#pragma once

#include <QByteArray>

#include "platform/settings_store.h"

namespace brannoc::app {

// The section of the per-user settings that keeps the window's place between runs.
inline constexpr const char* kWindowSection = "Window";

// What the window brings back at its next start: its place, size and maximised state, and the
// zoom of the page.
struct RememberedView {
    QByteArray geometry;  // as QWidget::saveGeometry gives it; empty when none was kept
    double zoom = 1.0;
};

// The view kept in store; a value that can't be read gives the default (no geometry, 100 %).
RememberedView ReadRememberedView(brannoc::SettingsStore& store);

// Keeps the view in store. Throws as SettingsStore::Write does.
void WriteRememberedView(brannoc::SettingsStore& store, const RememberedView& view);

}  // namespace brannoc::app
