/*
 * Keeps the system notifications in step with the session. The turns-full notice lives under one
 * tag and is scheduled again only when the figures kept in session.scheduledTurnsFull change.
 * Attack notices are grouped through session.lastAttackNotice: each burst on one mage gets its own
 * tag, and NotifyReplacing overwrites the burst's notice.
 */
#include "shell/notifications.h"

#include <optional>

#include "shell/session_state.h"
#include "shell/status_line.h"
#include "text/visible_text.h"

namespace brannoc {

namespace {

// The notification the forecast calls for now, if any.
std::optional<TurnsFullNotice> TurnsFullNoticeDue(const SessionState& session) {
    const MageStatus& mage = session.CurrentMage;
    if (!session.settings.features.TurnsFullNotification || mage.Name.empty()) {
        return std::nullopt;
    }
    std::int16_t minutes = 0;
    try {
        minutes = MinutesToTurnsFull(session);
    } catch (...) {
        return std::nullopt;  // the status line asks for the status page
    }
    // Zero or less means the turns are full already.
    if (minutes <= 0) {
        return std::nullopt;
    }
    return TurnsFullNotice{MageLabel(mage.Name, mage.Number) + ": turns are full",
                           session.platform.clock.Now() + std::int64_t{minutes} * 60,
                           mage.TurnsLeft, session.MaxTurns, session.MinutesPerTurn};
}

// The moment is left out of the comparison, so the same figures seen later keep the schedule as it
// is even though the clock has moved on.
bool SameForecast(const std::optional<TurnsFullNotice>& a,
                  const std::optional<TurnsFullNotice>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->text == b->text && a->turnsLeft == b->turnsLeft && a->maxTurns == b->maxTurns &&
           a->minutesPerTurn == b->minutesPerTurn;
}

}  // namespace

std::string MageLabel(const std::string& name, std::int32_t number) {
    return ShownName(name) + " (#" + std::to_string(number) + ")";
}

void UpdateTurnsFullNotification(SessionState& session) {
    std::optional<TurnsFullNotice> due = TurnsFullNoticeDue(session);
    if (SameForecast(due, session.scheduledTurnsFull)) {
        return;
    }
    Notifier& notifier = session.platform.notifier;
    session.scheduledTurnsFull = due;
    if (!due) {
        notifier.Cancel(kTurnsFullTag);
        return;
    }
    // The main menu of the server the forecast was made for, whatever is played by then.
    const std::string mainMenu = session.CgiBaseUrl + "mainmenu.cgi";
    // The lambda copies mainMenu but refers to session, which must outlive the scheduled
    // notification.
    notifier.NotifyAt(kTurnsFullTag, due->moment,
                      Notification{due->text, [&session, mainMenu] {
                                       session.platform.browser.Navigate(mainMenu);
                                   }});
}

void NotifyAttack(SessionState& session, const std::string& attackerName,
                  std::int32_t attackerNumber, const std::string& reportAddress) {
    if (!session.settings.features.AttackNotification) {
        return;
    }
    const MageStatus& mage = session.CurrentMage;
    const std::string label = MageLabel(mage.Name, mage.Number);
    // The server key is part of the identity, so the same number on another server counts as
    // another mage.
    const std::string whose = session.ServerKey + " " + std::to_string(mage.Number);
    const std::int64_t now = session.platform.clock.Now();
    std::optional<AttackNotice>& last = session.lastAttackNotice;
    // The window runs from the group's first attack, since `since` is not updated on a join; now
    // >= since keeps a clock set back from joining. Example: attacks at 0, 30 and 70 seconds give
    // counts 1 and 2 in group 1, then count 1 in group 2.
    if (last && last->mage == whose && now >= last->since &&
        now - last->since < kAttackNoticeSeconds) {
        ++last->count;
    } else {
        last = AttackNotice{whose, now, 1, last ? last->group + 1 : 1};
    }
    const std::string text =
        last->count == 1 ? label + " was attacked by " + MageLabel(attackerName, attackerNumber)
                         : std::to_string(last->count) + " new attacks on " + label;
    session.platform.notifier.NotifyReplacing(
        "Attacks " + std::to_string(last->group),
        Notification{
            text, [&session, reportAddress] { session.platform.browser.Navigate(reportAddress); }});
}

}  // namespace brannoc
