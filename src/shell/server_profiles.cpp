#include "shell/server_profiles.h"

#include <array>

#include "shell/notifications.h"
#include "shell/records_folders.h"
#include "shell/session_state.h"
#include "shell/status_line.h"

namespace brannoc {

namespace {
constexpr std::array<ServerProfile, 3> kProfiles = {{
    {"guild", 135, 177, 202, 180, 10, 8},
    {"blitz", 0, 128, 0, 200, 5, 4},
    {"app", 128, 64, 0, 150, 15, 16},
}};
}  // namespace

std::optional<ServerProfile> FindServerProfile(const std::string& key) {
    for (const ServerProfile& profile : kProfiles) {
        if (key == profile.key) {
            return profile;
        }
    }
    return std::nullopt;
}

void LeaveCurrentMage(SessionState& session) {
    if (!session.CurrentMage.Name.empty() && session.hooks.WriteHistory) {
        session.hooks.WriteHistory(session);
    }
    ClearCurrentMage(session);
}

void SelectServer(SessionState& session, const std::string& key) {
    if (key.empty()) {
        return;
    }
    LeaveCurrentMage(session);
    // Until the new server's mage is known its pages and errors go to the records root, not
    // into the folder of the mage just left. Playback serves the played folder's copies
    // whatever server their links name, so it keeps its folder.
    if (!session.playbackMode) {
        session.RecordsPath = session.RecordsRoot();
    }
    if (const auto profile = FindServerProfile(key)) {
        session.platform.window.SetBackColor(profile->red, profile->green, profile->blue);
        session.MaxTurns = profile->maxTurns;
        session.MinutesPerTurn = profile->minutesPerTurn;
        session.HeroXpPerTurn = profile->heroXpPerTurn;
    }
    if (key != "Debug") {
        const std::string host = "http://" + key + "." + session.settings.GameDomain;
        session.CgiBaseUrl = host + "/cgi-bin/";
        session.EncyclopediaBaseUrl = host + "/encyclopedia/";
    } else {
        session.CgiBaseUrl = session.ProgramFolder + "EveryPage/";
    }
    session.ServerKey = key;
    RefreshProgStatus(session);
    UpdateTurnsFullNotification(session);  // the mage left has no forecast now
}

}  // namespace brannoc
