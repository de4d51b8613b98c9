#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_values.h"
#include "platform/window_effects.h"

namespace brannoc {

// The main window as the commands see it, recorded: a fixed outer size, what the debug window
// was given, the zoom steps, and a settings dialog that keeps what it was shown and answers
// with settingsAnswer (nothing: cancelled).
class RecordingWindow : public WindowEffects {
  public:
    void ShowEncyclopediaMenu() override { ++encyclopediaMenuShown; }
    int OuterWidthTwips() const override { return outerWidth; }
    int OuterHeightTwips() const override { return outerHeight; }
    void ShowDebugString(const std::string& text, std::int32_t selectionStart,
                         std::int32_t selectionLength) override {
        debugStrings.push_back({text, selectionStart, selectionLength});
    }
    void Zoom(int steps) override { zooms.push_back(steps); }
    void ShowFindBar() override { ++findBarShown; }
    void FindAgain(bool backwards) override { findsAgain.push_back(backwards); }
    std::optional<ProgramSettings> EditSettings(const ProgramSettings& current,
                                                const std::string& dataFolder) override {
        settingsShown = current;
        settingsFolder = dataFolder;
        return settingsAnswer;
    }

    struct DebugString {
        std::string text;
        std::int32_t selectionStart = 0;
        std::int32_t selectionLength = 0;
    };

    int outerWidth = 12300;
    int outerHeight = 9720;
    int encyclopediaMenuShown = 0;
    std::vector<DebugString> debugStrings;
    std::vector<int> zooms;
    int findBarShown = 0;
    std::vector<bool> findsAgain;  // true for a find backwards
    std::optional<ProgramSettings> settingsShown;
    std::string settingsFolder;
    std::optional<ProgramSettings> settingsAnswer;
};

}  // namespace brannoc
