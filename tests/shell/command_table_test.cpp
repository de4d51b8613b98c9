#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/command_table.h"

namespace brannoc {
namespace {

// The window's menus and brannoc-cli find commands by these names and keys: two rows with one
// name or one key would make one of them unreachable.
TEST(CommandTable, NamesAndShortcutsAreEachUsedOnce) {
    std::set<std::string_view> names;
    std::set<std::string_view> shortcuts;
    for (const WindowCommand& command : WindowCommands()) {
        EXPECT_TRUE(names.insert(command.name).second) << command.name;
        if (!command.shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(command.shortcut).second) << command.shortcut;
        }
        EXPECT_EQ(FindWindowCommand(command.name), &command);
        // Only separators and items still without an action have nothing to run.
        if (command.run == nullptr) {
            EXPECT_TRUE(command.caption == "-" || command.name == "mnuGetAll") << command.name;
        }
    }
    EXPECT_EQ(FindWindowCommand("mnugomain"), nullptr);  // names are exact
}

}  // namespace
}  // namespace brannoc
