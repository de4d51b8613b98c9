#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace brannoc {

// The section of the per-user settings (application kSettingsApplication) that holds ours.
inline constexpr const char* kProgramSection = "Brannoc";

// One switch per enrichment Brannoc adds to the game's pages; all on by default. A feature
// switched off leaves its pages as the game sent them and writes nothing for them.
struct FeatureSwitches {
    bool MainMenuBox = true;
    bool StatusReportBreakdown = true;
    bool RecruitingNotes = true;
    bool HeroForecast = true;
    // The use-item page's shares and the sell-item page's total value.
    bool ItemShares = true;
    bool BattleAnnotations = true;
    bool BattleArchive = true;
    bool PageCopies = true;
    bool LoginFilling = true;
    // Desktop notifications: when the stored turns are full, and of an attack on the mage.
    bool TurnsFullNotification = true;
    bool AttackNotification = true;
};

// Settings whose values are ours to choose; read from the per-user settings or the command line.
struct ProgramSettings {
    std::string GameDomain = "quorvel-game.net";
    std::string SupportAddress = "support@brannoc.invalid";
    std::string CompanionSiteUrl = "https://varnex.quorvel-game.net/";
    FeatureSwitches features;
};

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
