#pragma once

#include <string>

namespace brannoc {

struct SessionState;
class WindowEffects;

// "DebugString Viewable": the page text in view in the debug window, its second character
// selected.
void ShowPageInDebugWindow(SessionState& session, WindowEffects& window);

// "Save Viewable (debug.htm)": CssHeader and the page text in view into "debug.htm" in the
// records folder. A file that can't be written is passed over without a message.
void SavePageToDebugFile(SessionState& session);

// "Play from EveryPage (debug only)": turns page playback from a mage's saved copies on (asking
// for the server and the mage) or off (back to the start page). Only a mage's folder of a
// server below "MageRecords" is played (each answer one folder name); any other answer is
// refused with a box. The mage being left writes its history to its own folder first.
void TogglePagePlayback(SessionState& session);

// The debug window's text box after the window's outer size became outerWidth x outerHeight
// twips: its width and height follow, its left and top stay at 120.
struct DebugTextBoxSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const DebugTextBoxSize&, const DebugTextBoxSize&) = default;
};
DebugTextBoxSize DebugTextBoxSizeFor(int outerWidth, int outerHeight);

}  // namespace brannoc
