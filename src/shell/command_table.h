#pragma once

#include <span>
#include <string_view>

namespace brannoc {

struct SessionState;
class WindowEffects;

// Where a command stands in the window.
enum class CommandPlace { Navigate, Encyclopedia, Options, View, MenuBar, Button };

// One command of the window, a menu item or a button. The window builds its menus and buttons
// from these rows, and brannoc-cli's --command runs them by name.
struct WindowCommand {
    std::string_view name;  // "mnuGoMain"
    CommandPlace place;
    std::string_view caption;   // as the window shows it; "-" for a separator
    std::string_view shortcut;  // "Ctrl+Q", "F1"; empty for none
    // Enabled only while a game page has named the mage.
    bool needsMage = false;
    // Nothing for a separator or an item without an action.
    void (*run)(SessionState&, WindowEffects&) = nullptr;
    // Enabled only while this says so; always when null.
    bool (*enabled)(const SessionState&) = nullptr;
};

// Every command, in the order of the window's menus and buttons.
std::span<const WindowCommand> WindowCommands();

// Whether the command is enabled now, as far as its own condition goes (needsMage aside).
bool WindowCommandEnabled(const WindowCommand& command, const SessionState& session);

// The command of a menu item or button name (exact letter case), or nullptr.
const WindowCommand* FindWindowCommand(std::string_view name);

}  // namespace brannoc
