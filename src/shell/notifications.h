#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;

// The tag under which the turns-full notification is scheduled.
inline constexpr const char* kTurnsFullTag = "TurnsFull";

// A mage as the notifications name it: "Dornwick (#347)".
std::string MageLabel(const std::string& name, std::int32_t number);

// Keeps the turns-full notification to the forecast of the status line: "Dornwick (#347):
// turns are full" at the moment the stored turns will be full. It is scheduled again only when
// the forecast's figures changed (the mage, its stored turns, the server's turn figures), not
// when the same figures are only seen later. Nothing is scheduled, and what was is withdrawn,
// while no mage is known, when the turns are full already, when the forecast can't be made and
// while the switch TurnsFullNotification is off. A click leads to the main menu of the server
// the forecast was made on. Called once a page is handled, when the server changes and when
// the settings change.
void UpdateTurnsFullNotification(SessionState& session);

// A stored report of an attack on the current mage was archived for the first time: "Dornwick
// (#347) was attacked by Karth (#211)", unless the switch AttackNotification is off. A click
// leads to the report at reportAddress.
void NotifyAttack(SessionState& session, const std::string& attackerName,
                  std::int32_t attackerNumber, const std::string& reportAddress);

}  // namespace brannoc
