#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct SessionState;

// The tag under which the turns-full notification is scheduled.
inline constexpr const char* kTurnsFullTag = "TurnsFull";

// How long after an attack notification the next attacks on the same mage join it.
inline constexpr std::int64_t kAttackNoticeSeconds = 60;

// A mage as the notifications and the window's title name it: "Dornwick (#347)". The name, as
// read from a page, is shown as its visible text (ShownName): tags dropped, entities decoded,
// one line, at most 64 characters.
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
// (#347) was attacked by Karth (#211)", unless the switch AttackNotification is off. The
// attacks on the same mage archived within kAttackNoticeSeconds of the first one told are
// told in its place: "3 new attacks on Dornwick (#347)"; a later one is told afresh. A click
// leads to the report at reportAddress (of the latest attack told).
void NotifyAttack(SessionState& session, const std::string& attackerName,
                  std::int32_t attackerNumber, const std::string& reportAddress);

}  // namespace brannoc
