/*
 * Maps each program setting to its key in the settings store: three text members of
 * ProgramSettings and the feature switches of FeatureSwitches, each reached through a member
 * pointer in one of two tables. SetProgramSetting and ProgramSettingValue both search the text
 * table first and then the switches, so reading and writing go through the same keys.
 * ReadProgramSettings offers each current value as the store's default, and WriteProgramSettings
 * stores each value in its text form.
 */
#include "shell/program_settings.h"

#include <array>
#include <optional>

namespace brannoc {

namespace {

// Each entry pairs a key, a dialog label and a member; only the last two set notification to true,
// so the rest keep its default of false.
constexpr std::array kSwitches{
    FeatureSwitch{"MainMenuBox", "Main menu box", &FeatureSwitches::MainMenuBox},
    FeatureSwitch{"StatusReportBreakdown", "Status report breakdown",
                  &FeatureSwitches::StatusReportBreakdown},
    FeatureSwitch{"RecruitingNotes", "Recruiting notes", &FeatureSwitches::RecruitingNotes},
    FeatureSwitch{"HeroForecast", "Hero forecast", &FeatureSwitches::HeroForecast},
    FeatureSwitch{"ItemShares", "Item shares", &FeatureSwitches::ItemShares},
    FeatureSwitch{"BattleAnnotations", "Battle annotations and summary",
                  &FeatureSwitches::BattleAnnotations},
    FeatureSwitch{"BattleArchive", "Battle archive", &FeatureSwitches::BattleArchive},
    FeatureSwitch{"PageCopies", "Page copies", &FeatureSwitches::PageCopies},
    FeatureSwitch{"LoginFilling", "Login filling", &FeatureSwitches::LoginFilling},
    FeatureSwitch{"UnitLinks", "Unit links to Brannoc's unit table", &FeatureSwitches::UnitLinks},
    FeatureSwitch{"TurnsFullNotification", "When the turns are full",
                  &FeatureSwitches::TurnsFullNotification, true},
    FeatureSwitch{"AttackNotification", "When the mage was attacked",
                  &FeatureSwitches::AttackNotification, true},
};

using TextMember = std::string ProgramSettings::*;

// These keys come before the switches in ProgramSettingKeys and are the first table
// SetProgramSetting and ProgramSettingValue search.
constexpr std::array<std::pair<const char*, TextMember>, 3> kTexts{{
    {"GameDomain", &ProgramSettings::GameDomain},
    {"SupportAddress", &ProgramSettings::SupportAddress},
    {"CompanionSiteUrl", &ProgramSettings::CompanionSiteUrl},
}};

// Only these exact lowercase spellings count, so "True", "yes", " 1" or an empty value all give
// nullopt.
std::optional<bool> SwitchValueOf(const std::string& value) {
    if (value == "1" || value == "true" || value == "on") {
        return true;
    }
    if (value == "0" || value == "false" || value == "off") {
        return false;
    }
    return std::nullopt;
}

}  // namespace

std::span<const FeatureSwitch> FeatureSwitchTable() {
    return kSwitches;
}

std::vector<std::string> ProgramSettingKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, member] : kTexts) {
        keys.emplace_back(key);
    }
    for (const FeatureSwitch& feature : kSwitches) {
        keys.emplace_back(feature.key);
    }
    return keys;
}

bool SetProgramSetting(ProgramSettings& settings, const std::string& key, const std::string& value,
                       std::string& error) {
    for (const auto& [name, member] : kTexts) {
        if (key == name) {
            settings.*member = value;
            return true;
        }
    }
    for (const FeatureSwitch& feature : kSwitches) {
        if (key == feature.key) {
            const std::optional<bool> on = SwitchValueOf(value);
            if (!on) {
                // Only a switch can be refused; a text setting takes any value, the empty one
                // included.
                error = key + " takes 1 or 0, not " + value;
                return false;
            }
            settings.features.*feature.on = *on;
            return true;
        }
    }
    // Reached only when the key is in neither table.
    error = "no setting " + key;
    return false;
}

std::string ProgramSettingValue(const ProgramSettings& settings, const std::string& key) {
    for (const auto& [name, member] : kTexts) {
        if (key == name) {
            return settings.*member;
        }
    }
    for (const FeatureSwitch& feature : kSwitches) {
        if (key == feature.key) {
            // A switch read as "on" or "true" is always given back as "1" or "0", so writing the
            // settings back stores that form.
            return settings.features.*feature.on ? "1" : "0";
        }
    }
    return "";
}

void ReadProgramSettings(SettingsStore& store, ProgramSettings& settings) {
    for (const std::string& key : ProgramSettingKeys()) {
        // The default is the current value in its stored form, so a key absent from the store
        // passes back through SetProgramSetting unchanged.
        const std::string value = store.Read(kSettingsApplication, kProgramSection, key,
                                             ProgramSettingValue(settings, key));
        std::string ignored;
        // The error is dropped: a refused switch returns before assigning, so a stored "yes" for
        // PageCopies leaves PageCopies as it was.
        SetProgramSetting(settings, key, value, ignored);
    }
}

void WriteProgramSettings(SettingsStore& store, const ProgramSettings& settings) {
    for (const std::string& key : ProgramSettingKeys()) {
        store.Write(kSettingsApplication, kProgramSection, key, ProgramSettingValue(settings, key));
    }
}

}  // namespace brannoc
