/*
 * Builds the status line and the window title from the session's server, mage and turn figures.
 * StatusLineText forecasts only once a mage is named, through TurnsFullForecast, which turns
 * MinutesToTurnsFull into a local clock time and falls back to a fixed text when any step throws.
 */
#include "shell/status_line.h"

#include <cstdio>

#include "shell/notifications.h"
#include "shell/session_state.h"
#include "text/number_conversion.h"
#include "text/visible_text.h"

namespace brannoc {

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

std::int16_t MinutesToTurnsFull(const SessionState& session) {
    // Each step goes through CheckedInt16: with MaxTurns 200, TurnsLeft 0 and MinutesPerTurn 200,
    // the product 40000 leaves the 16-bit range and throws.
    const std::int16_t turnsToGo = CheckedInt16(session.MaxTurns - session.CurrentMage.TurnsLeft);
    return CheckedInt16(turnsToGo * session.MinutesPerTurn);
}

std::string TurnsFullForecast(SessionState& session) {
    try {
        const std::int16_t minutes = MinutesToTurnsFull(session);

        const Clock& clock = session.platform.clock;
        const std::int64_t now = clock.Now();
        const LocalDateTime full = clock.ToLocal(now + std::int64_t{minutes} * 60);

        // Only the day of the month is compared, as the label only has to be right near now.
        std::string dayLabel;
        // When full is further out than the day after tomorrow, the label stays empty and only the
        // time is shown.
        if (full.day == clock.ToLocal(now).day) {
            dayLabel = "Today ";
        } else if (full.day == clock.ToLocal(now + 24 * 3600).day) {
            dayLabel = "Tomorrow ";
        } else if (full.day == clock.ToLocal(now + 48 * 3600).day) {
            dayLabel = "Day After Tomorrow ";
        }
        // Example: full at 15:27 gives hour12 3 and minutes rounded down to 20, so "03:20 PM";
        // hour 0 shows as 12 AM.
        const int hour12 = full.hour % 12 == 0 ? 12 : full.hour % 12;
        return dayLabel + TwoDigits(hour12) + ":" + TwoDigits(full.minute / 10 * 10) +
               (full.hour < 12 ? " AM" : " PM");
    } catch (...) {
        // Any exception, such as an out-of-range turn figure, gives this text in place of a time.
        return "Data Missing-Load Status Page";
    }
}

std::string StatusLineText(SessionState& session) {
    // Before a game page has named the mage there are no turns to forecast from: a time would
    // only be one already past.
    if (session.CurrentMage.Name.empty()) {
        return "Server: " +
               (session.ServerKey.empty() ? std::string("none yet") : session.ServerKey) +
               "     Mage: none yet     " + session.RecordsPath;
    }
    return "Server: " + session.ServerKey + "     Mage: " + ShownName(session.CurrentMage.Name) +
           "(#" + std::to_string(session.CurrentMage.Number) +
           ")     Turns Full: " + TurnsFullForecast(session) + "     " + session.RecordsPath;
}

std::string WindowTitle(const SessionState& session) {
    const std::string& name = session.CurrentMage.Name;
    if (name.empty()) {
        return "Brannoc";
    }
    // For example "guild" becomes "Guild" and "app" becomes "Apprentice"; only an ASCII lowercase
    // first letter is raised.
    std::string server = session.ServerKey == "app" ? "Apprentice" : session.ServerKey;
    if (!server.empty() && server[0] >= 'a' && server[0] <= 'z') {
        server[0] = static_cast<char>(server[0] - 'a' + 'A');
    }
    return "Brannoc - " + MageLabel(name, session.CurrentMage.Number) + ", " + server + " Server";
}

void RefreshProgStatus(SessionState& session) {
    session.platform.window.SetProgStatus(StatusLineText(session));
}

}  // namespace brannoc
