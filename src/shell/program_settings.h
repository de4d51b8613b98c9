#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/settings_values.h"
#include "platform/settings_store.h"

namespace brannoc {

// The section of the per-user settings (application kSettingsApplication) that holds ours.
inline constexpr const char* kProgramSection = "Brannoc";

// A feature switch: its settings key, its label in the settings dialog and its member.
struct FeatureSwitch {
    const char* key;
    const char* label;
    bool FeatureSwitches::*on;
    // Switches a desktop notification rather than a change of pages.
    bool notification = false;
};

// Every feature switch, in the order the settings dialog shows them.
std::span<const FeatureSwitch> FeatureSwitchTable();

// Every settings key of the program's section: the three texts, then the switches.
std::vector<std::string> ProgramSettingKeys();

// Sets one setting by its key from its text ("1"/"0", "true"/"false", "on"/"off" for a switch).
// false, with a word in error, for an unknown key or a switch value that is none of these.
bool SetProgramSetting(ProgramSettings& settings, const std::string& key, const std::string& value,
                       std::string& error);

// The setting's value as it is stored ("1" or "0" for a switch); empty for an unknown key.
std::string ProgramSettingValue(const ProgramSettings& settings, const std::string& key);

// Reads each setting stored in the program's section over the values given; a stored value
// that can't be read leaves the value as it was.
void ReadProgramSettings(SettingsStore& store, ProgramSettings& settings);

// Stores every setting in the program's section. Throws as SettingsStore::Write does.
void WriteProgramSettings(SettingsStore& store, const ProgramSettings& settings);

}  // namespace brannoc
