#pragma once

#include <string>

namespace brannoc {

// One switch per enrichment Brannoc adds to the game's pages; all on by default but the unit
// links, which change pages the player already knows and so wait to be asked for. A feature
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
    // The units named on the recruiting pages, the status report and battle reports link to
    // their rows on Brannoc's units page.
    bool UnitLinks = false;
    // Desktop notifications: when the stored turns are full, and of an attack on the mage.
    bool TurnsFullNotification = true;
    bool AttackNotification = true;
};

// Settings whose values are ours to choose; read from the per-user settings or the command line.
// Plain values, so that the window's settings dialog can take and give them: their keys and how
// they are stored are the shell's (shell/program_settings.h).
struct ProgramSettings {
    std::string GameDomain = "quorvel-game.net";
    std::string SupportAddress = "support@brannoc.invalid";
    std::string CompanionSiteUrl = "https://varnex.quorvel-game.net/";
    FeatureSwitches features;
};

}  // namespace brannoc
