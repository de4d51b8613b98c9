#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "platform/services.h"

namespace brannoc {

// The window's visible state as values.
class MemoryWindowView : public WindowView {
  public:
    void SetBackColor(int red, int green, int blue) override { backColor = {red, green, blue}; }
    void SetProgStatus(const std::string& text) override { progStatus = text; }
    void SetStatus(const std::string& text) override { status = text; }
    void SetProgress(int done, int total) override { progress = {done, total}; }
    void ShowRecordsProblem(const std::string& text) override {
        recordsProblem = text;
        ++recordsProblemShown;
    }
    void HideRecordsProblem() override {
        recordsProblem.clear();
        ++recordsProblemHidden;
    }

    std::tuple<int, int, int> backColor{0, 128, 0};
    // The records bar's text while it is shown, and how often it was raised and lowered.
    std::string recordsProblem;
    int recordsProblemShown = 0;
    int recordsProblemHidden = 0;
    std::string progStatus = "lblProgStatus";
    std::string status = "lblStatus";
    std::pair<int, int> progress{0, 0};
};

}  // namespace brannoc
