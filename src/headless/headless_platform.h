#pragma once

// The in-memory platform: what a headless run (brannoc-cli) runs on, and every double of a
// platform interface the tests, benchmarks and fuzz targets use. The browser is a text held in
// memory, boxes are answered from a queue and echoed as lines, settings and secrets live in
// memory only, and nothing reaches the network or the desktop.
#include "headless/desktop_shells.h"
#include "headless/event_pumps.h"
#include "headless/fixed_clock.h"
#include "headless/http_clients.h"
#include "headless/memory_browser.h"
#include "headless/memory_stores.h"
#include "headless/memory_window_view.h"
#include "headless/recording_dialogs.h"
#include "headless/recording_notifier.h"
#include "headless/recording_unit_files_bar.h"
#include "headless/recording_window.h"
