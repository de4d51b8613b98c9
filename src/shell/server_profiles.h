#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brannoc {

struct SessionState;

struct ServerProfile {
    const char* key;
    int red, green, blue;
    std::int16_t maxTurns;
    std::int16_t minutesPerTurn;
    std::int16_t heroXpPerTurn;
};

// The row of a server key (exact letter case), if it has one.
std::optional<ServerProfile> FindServerProfile(const std::string& key);

// Leaves the mage being played: its history goes to its folder (RecordsPath must still be
// that folder), then CurrentMage is cleared. Nothing happens to the history without a mage.
void LeaveCurrentMage(SessionState& session);

// Switches to a server: records and clears the current mage, loads the profile, points the
// base addresses at the server's host and refreshes the status line. "Debug" is the page
// playback pseudo-server.
void SelectServer(SessionState& session, const std::string& key);

}  // namespace brannoc
