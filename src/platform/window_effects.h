#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/settings_values.h"

namespace brannoc {

// What only the main window itself can do or tell; the commands reach the window through it.
class WindowEffects {
  public:
    virtual ~WindowEffects() = default;
    // Shows the hidden "Encyclopedia" menu; it stays shown.
    virtual void ShowEncyclopediaMenu() = 0;
    // The window's outer frame size in twips.
    virtual int OuterWidthTwips() const = 0;
    virtual int OuterHeightTwips() const = 0;
    // Shows text in the debug window frmDebugString without blocking the main window, with
    // selectionLength characters selected after the first selectionStart (a length of 0 is
    // taken as 1).
    virtual void ShowDebugString(const std::string& text, std::int32_t selectionStart,
                                 std::int32_t selectionLength) = 0;
    // The browser engine's name and version as the About box names it.
    virtual std::string EngineVersion() const { return "none (no browser engine)"; }
    // Zooms the page one step in (steps > 0) or out (steps < 0), or back to 100 % (0). A window
    // without a page to zoom does nothing.
    virtual void Zoom(int steps) { (void)steps; }
    // Shows the find bar with its field ready for typing; finds the next (or, backwards, the
    // previous) match of its text. A window without a page does nothing.
    virtual void ShowFindBar() {}
    virtual void FindAgain(bool backwards) { (void)backwards; }
    // Shows the page's markup as text in a window of its own; saves the page into the download
    // folder. A window without a page does nothing.
    virtual void ShowPageSource() {}
    virtual void SavePage() {}
    // Shows the settings and the data folder for editing: the settings as the user left them,
    // or nothing when nothing is to change (cancelled, or no dialog to show).
    virtual std::optional<ProgramSettings> EditSettings(const ProgramSettings& current,
                                                        const std::string& dataFolder) {
        (void)current;
        (void)dataFolder;
        return std::nullopt;
    }
};

}  // namespace brannoc
