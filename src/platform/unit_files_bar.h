#pragma once

#include <string>

namespace brannoc {

// What the unit files bar says: its text (plain text, never markup: it may hold unit names from
// game pages), the caption of its button, and the window command the button runs.
struct UnitFilesNotice {
    std::string text;
    std::string button;
    std::string command;
    friend bool operator==(const UnitFilesNotice&, const UnitFilesNotice&) = default;
};

// The bar at the top of the window that says the unit files are missing, or which units they
// lack, with a button that downloads them: never a modal box. Never throws.
class UnitFilesBar {
  public:
    virtual ~UnitFilesBar() = default;
    // Shows the notice, in place of one still shown.
    virtual void Show(const UnitFilesNotice& notice) = 0;
    virtual void Hide() = 0;
};

}  // namespace brannoc
