#include "shell/unit_files.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "shell/contexts.h"
#include "shell/encyclopedia_commands.h"
#include "shell/program_settings.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// A name comes from a game page: the bar shows a few, each on one line and not too long.
constexpr std::size_t kNamesShown = 8;
constexpr std::size_t kNameLength = 40;

// The name on one line, cut at a character's start after kNameLength bytes.
std::string ShortName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        shown += static_cast<unsigned char>(c) < 0x20 || c == '\x7f' ? ' ' : c;
    }
    if (shown.size() <= kNameLength) {
        return shown;
    }
    std::size_t cut = kNameLength;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
        --cut;  // inside a UTF-8 sequence
    }
    return shown.substr(0, cut) + "...";
}

bool Known(const std::vector<UnitRecord>& units, const std::string& name) {
    return std::ranges::any_of(units,
                               [&name](const UnitRecord& unit) { return unit.Name == name; });
}

}  // namespace

std::optional<UnitFilesNotice> UnitFilesNoticeOf(const UnitFilesState& state,
                                                 const std::vector<UnitRecord>& units) {
    if (state.filesMissing) {
        return UnitFilesNotice{"The unit files are missing, so unit figures are not shown",
                               "Download now", kGetUnitsCommand};
    }
    std::vector<std::string> unknown;
    for (const std::string& name : state.unknownNames) {
        if (!Known(units, name)) {
            unknown.push_back(name);
        }
    }
    if (unknown.empty()) {
        return std::nullopt;
    }
    std::string text = "These units are not in the unit files: ";
    for (std::size_t i = 0; i < unknown.size() && i < kNamesShown; ++i) {
        text += (i == 0 ? "" : ", ") + ShortName(unknown[i]);
    }
    if (unknown.size() > kNamesShown) {
        text += " and " + std::to_string(unknown.size() - kNamesShown) + " more";
    }
    return UnitFilesNotice{text, "Download again", kGetUnitsCommand};
}

void TellUnitFiles(SessionState& session) {
    const std::optional<UnitFilesNotice> notice =
        UnitFilesNoticeOf(session.unitFiles, session.Units);
    if (notice == session.unitFilesNotice) {
        return;
    }
    session.unitFilesNotice = notice;
    if (notice) {
        session.platform.unitFilesBar.Show(*notice);
    } else {
        session.platform.unitFilesBar.Hide();
    }
}

void LoadUnitsAtStartUp(SessionState& session) {
    SettingsStore& settings = session.platform.settings;
    const bool offeredBefore =
        settings.Read(kSettingsApplication, kProgramSection, kUnitDownloadOfferedKey) == "1";
    UnitLoadContext load = UnitLoadContextOf(session);
    load.offerDownload = true;  // a first start leads to the download it needs
    // Asked once: a box at every start would hold each start up until answered.
    load.tellMissing = !offeredBefore;
    if (LoadUnits(load)) {
        GetUnits(session);
    }
    if (session.unitFiles.filesMissing && !offeredBefore) {
        try {
            settings.Write(kSettingsApplication, kProgramSection, kUnitDownloadOfferedKey, "1");
        } catch (const Failure&) {
            // Not kept: the next start asks again.
        }
    }
    TellUnitFiles(session);
}

}  // namespace brannoc
