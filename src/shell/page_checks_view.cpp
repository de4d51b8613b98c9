/*
 * Turns the page checks into two outputs: an HTML page written into the program folder and shown
 * in the browser, and a plain-text report that also carries the kept copy of each failing page.
 * Both walk the features in kFeatures order and share StateOf's wording and SeenText's "moment,
 * page name (address)" form. Moments are shown in local time. In the HTML page, all text from game
 * pages goes through EscapeHtml.
 */
#include "shell/page_checks_view.h"

#include <array>
#include <cstdio>

#include "brannoc/version.h"
#include "files/text_file.h"
#include "shell/session_state.h"
#include "text/html_text.h"

namespace brannoc {

namespace {

constexpr std::array<PageFeature, kPageFeatureCount> kFeatures = {
    PageFeature::MainMenuBox,  PageFeature::PowerBreakdown, PageFeature::RecruitingNotes,
    PageFeature::HeroForecast, PageFeature::ItemShares,     PageFeature::BattleAnnotations,
    PageFeature::Archive,      PageFeature::LoginFilling};

constexpr const char* kStyle =
    "body{background:#000000;color:#886644;font-family:sans-serif}a{color:#DDAA77}"
    "table{margin:1em auto;border-collapse:collapse;font-size:14px}"
    "th,td{padding:3px 10px;text-align:left;vertical-align:top;border-bottom:1px solid #331a08}"
    "td{overflow-wrap:anywhere}.failing{color:#EE7755}.working{color:#99BB66}"
    "h2,p{text-align:center}";

std::string Moment(const Clock& clock, std::int64_t moment) {
    // Local time as year-month-day hour:minute:second, zero-padded; snprintf keeps the result
    // within the 64 bytes.
    const LocalDateTime local = clock.ToLocal(moment);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return text;
}

// "failing", "working" or "not seen yet"; a feature that failed three times in a row after
// working says its page may have changed.
std::string StateOf(const PageChecks& checks, PageFeature feature) {
    const FeatureCheck& check = checks.Of(feature);
    // The state follows the latest outcome only: any success resets failuresInRow, so one good
    // page turns a feature back to working.
    if (check.failuresInRow > 0) {
        return checks.PageMayHaveChanged(feature) ? "failing: the game's page may have changed"
                                                  : "failing";
    }
    return check.lastWorked ? "working" : "not seen yet";
}

std::string SeenText(const Clock& clock, const PageSeen& seen) {
    return Moment(clock, seen.moment) + ", " + seen.pageName + " (" + seen.address + ")";
}

std::string Capitalized(std::string_view name) {
    std::string text(name);
    // Only ASCII letters are raised, so "the power breakdown" becomes "The power breakdown".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

std::string Row(const PageChecks& checks, const Clock& clock, PageFeature feature) {
    const FeatureCheck& check = checks.Of(feature);
    const std::string state = StateOf(checks, feature);
    // The row's id is the feature's slug, so a row can be linked to. The state cell's class
    // follows failuresInRow alone.
    std::string row =
        "<tr id=\"" + std::string(FeatureSlug(feature)) + "\"><td>" +
        Capitalized(FeatureName(feature)) + "</td><td class=\"" +
        (check.failuresInRow > 0 ? "failing" : "working") + "\">" + state + "</td><td>" +
        (check.lastWorked ? EscapeHtml(SeenText(clock, *check.lastWorked)) : "") + "</td>";
    if (!check.lastFailure) {
        // Three empty cells keep the six columns of the table head.
        return row + "<td></td><td></td><td></td></tr>\r\n";
    }
    const FeatureFailure& failure = *check.lastFailure;
    row += "<td>" + EscapeHtml(SeenText(clock, failure.page)) + "</td><td class=\"missing\">" +
           EscapeHtml(failure.missing) + "</td><td>";
    // The link is relative because the page and the copies are both written into the program
    // folder.
    if (!failure.copyFile.empty()) {
        // The name is the feature's own ("PageCheck-power-breakdown.htm"), never the page's.
        row += "<a href=\"" + EscapeHtmlAttribute(failure.copyFile) + "\">copy of the page</a>";
    }
    return row + "</td></tr>\r\n";
}

}  // namespace

std::string PageChecksPage(const PageChecks& checks, const Clock& clock) {
    std::string page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Page Checks</title>\r\n"
        "<style>" +
        std::string(kStyle) +
        "</style></head>\r\n<body><h2>Page Checks</h2>\r\n<p>What Brannoc could add to the "
        "game's pages since it started. A feature that fails leaves the game's page as the game "
        "sent it; \"Save Page Checks Report\" writes all of this into one file to send.</p>\r\n"
        "<table><thead><tr><th>Feature</th><th>State</th><th>Last worked</th><th>Last "
        "failure</th><th>Not found or not read</th><th>Page</th></tr></thead>\r\n<tbody>\r\n";
    for (const PageFeature feature : kFeatures) {
        page += Row(checks, clock, feature);
    }
    return page + "</tbody></table>\r\n</body></html>";
}

std::string PageChecksReport(const PageChecks& checks, const Clock& clock,
                             const std::string& gameDomain, const std::string& copiesFolder) {
    std::string report = std::string("Brannoc page checks report\r\nVersion: ") + kBrannocVersion +
                         "\r\nGame domain: " + gameDomain + "\r\n\r\n";
    for (const PageFeature feature : kFeatures) {
        const FeatureCheck& check = checks.Of(feature);
        report += Capitalized(FeatureName(feature)) + ": " + StateOf(checks, feature) + "\r\n";
        if (check.lastWorked) {
            report += "  last worked: " + SeenText(clock, *check.lastWorked) + "\r\n";
        }
        if (check.lastFailure) {
            report += "  last failure: " + SeenText(clock, check.lastFailure->page) + ": " +
                      check.lastFailure->missing + "\r\n";
        }
    }
    for (const PageFeature feature : kFeatures) {
        const FeatureCheck& check = checks.Of(feature);
        // Only features failing now get their copy appended. A failuresInRow above zero comes only
        // from PageChecks::Failed, which sets lastFailure at the same time, so lastFailure holds a
        // value here.
        if (check.failuresInRow == 0 || check.lastFailure->copyFile.empty()) {
            continue;
        }
        std::string copy;
        try {
            copy = ReadTextFile(copiesFolder + check.lastFailure->copyFile);
        } catch (...) {
            // An unreadable copy leaves a note in its place, and the report is still written.
            copy = "(the copy could not be read)";
        }
        report += "\r\n===== " + Capitalized(FeatureName(feature)) + ": the page " +
                  check.lastFailure->page.address + " =====\r\n" + copy + "\r\n";
    }
    return report;
}

void PageChecksCommand(SessionState& session) {
    // The page is built afresh on each call, so it shows the checks as they stand at that moment.
    SaveTextFile(PageChecksPage(session.pageChecks, session.platform.clock), kPageChecksPageName,
                 "", session.ProgramFolder);
    session.platform.browser.Navigate(session.ProgramFolder + kPageChecksPageName);
}

std::string SavePageChecksReportCommand(SessionState& session) {
    // copiesFolder is the program folder, which is where KeepFailingCopy writes the copies.
    SaveTextFile(PageChecksReport(session.pageChecks, session.platform.clock,
                                  session.settings.GameDomain, session.ProgramFolder),
                 kPageChecksReportName, "", session.ProgramFolder);
    const std::string path = session.ProgramFolder + kPageChecksReportName;
    session.platform.dialogs.MessageBox("The page checks report is written to " + path +
                                            ". Attach it to your message about the problem.",
                                        kProgramTitle, MessageButtons::Ok,
                                        MessageIcon::Information);
    session.platform.shell.OpenFolder(session.ProgramFolder);
    return path;
}

}  // namespace brannoc
