/*
 * Builds the battle archive as one self-contained HTML page and writes it into the records folder.
 * WriteBattleArchivePage reads the archived battles, and BattleArchivePage lays them out newest
 * first, one AppendRow row each, with the style and script written inline. The first kFirstRows
 * rows go into the table and the rest into a template, which the script moves into the table when
 * the last row nears view or at the first filter or sort. Each cell that can be sorted carries a
 * data-v key for the script, while its shown text may be formatted differently.
 * BattleArchiveScript returns the same constant that the page embeds.
 */
#include "battle/battle_archive_page.h"

#include <cctype>

#include "files/text_file.h"
#include "text/html_entities.h"
#include "text/html_text.h"
#include "text/number_conversion.h"

namespace brannoc {

namespace {

// The rows laid out with the page; the rest wait until they are needed.
constexpr std::size_t kFirstRows = 200;

// The nth-child widths follow the column order that AppendRow writes: seen, role, opponent, the
// two losses, then the percent. The aria-sort rules mark the column that the script sorted last.
constexpr const char* kStyle =
    "body{background:#000000;color:#886644;font-family:sans-serif;text-align:center}"
    "a{color:#DDAA77}"
    // A fixed layout takes the widths from the headings: thousands of rows are laid out without
    // measuring each cell first.
    "table{margin:1em auto;border-collapse:collapse;table-layout:fixed;width:46em;"
    "font-size:14px}th:nth-child(1){width:11.5em}th:nth-child(2){width:5em}"
    "th:nth-child(3){width:11em}th:nth-child(4),th:nth-child(5){width:7em}"
    "th:nth-child(6){width:6em}"
    "td{overflow-wrap:anywhere}"
    "th,td{padding:2px 10px;text-align:right}th{cursor:pointer;user-select:none;"
    "border-bottom:1px solid #553311}td:nth-child(-n+3),th:nth-child(-n+3){text-align:left}"
    "tbody tr:hover{background:#221100}"
    "th[aria-sort=ascending]::after{content:' \\25B2'}"
    "th[aria-sort=descending]::after{content:' \\25BC'}"
    "input,select{background:#110800;color:#DDAA77;border:1px solid #553311;margin:0 6px}";

// Filters the rows by the box and the list, and sorts them by the column whose heading is
// clicked: a second click turns the order round, and rows without a figure stay at the end.
constexpr const char* kScript = R"(
(() => {
  "use strict";
  const body = document.getElementById("battles").tBodies[0];
  const headings = Array.from(document.querySelectorAll("#battles th"));
  const opponent = document.getElementById("opponent");
  const role = document.getElementById("role");
  const shown = document.getElementById("shown");
  // The rows after the first few hundred wait in a template: the page is shown at once
  // however long the archive, and they join the table when scrolled to, filtered or sorted.
  const more = document.getElementById("more").content;
  const addRest = () => {
    if (more.firstChild) {
      body.appendChild(more);
    }
  };
  if (more.firstChild) {
    const watcher = new IntersectionObserver((seen) => {
      if (seen.some((entry) => entry.isIntersecting)) {
        watcher.disconnect();
        addRest();
      }
    }, {rootMargin: "1000px"});
    watcher.observe(body.rows[body.rows.length - 1]);
  }
  // Read at the first filter or sort, not while the page loads.
  let rows = null;
  const readRows = () => {
    addRest();
    rows = rows || Array.from(body.rows, (row) => ({
      row, role: row.cells[1].textContent, name: row.cells[2].textContent.toLowerCase()}));
  };
  const filter = () => {
    readRows();
    const text = opponent.value.toLowerCase();
    const wanted = role.value;
    let count = 0;
    for (const r of rows) {
      const show = (wanted === "" || r.role === wanted) && r.name.includes(text);
      r.row.hidden = !show;
      count += show ? 1 : 0;
    }
    shown.textContent = count;
  };
  const keyOf = (cell) => cell.hasAttribute("data-v") ? cell.getAttribute("data-v")
                                                      : cell.textContent;
  const words = new Intl.Collator(undefined, {sensitivity: "base"});
  const sortBy = (column) => {
    const heading = headings[column];
    const ascending = heading.getAttribute("aria-sort") !== "ascending";
    const numeric = heading.dataset.type === "number";
    readRows();
    const keyed = rows.map((r) => ({r, key: keyOf(r.row.cells[column])}));
    keyed.sort((a, b) => {
      if (a.key === "" || b.key === "") {
        return (a.key === "") - (b.key === "");
      }
      const order = numeric ? Number(a.key) - Number(b.key) : words.compare(a.key, b.key);
      return ascending ? order : -order;
    });
    rows = keyed.map((k) => k.r);
    const fragment = document.createDocumentFragment();
    for (const r of rows) {
      fragment.appendChild(r.row);
    }
    body.appendChild(fragment);
    for (const h of headings) {
      h.removeAttribute("aria-sort");
    }
    heading.setAttribute("aria-sort", ascending ? "ascending" : "descending");
  };
  headings.forEach((h, column) => h.addEventListener("click", () => sortBy(column)));
  opponent.addEventListener("input", filter);
  role.addEventListener("change", filter);
})();
)";

// Takes an unsigned char so that std::isalnum never receives a negative value for bytes above 127.
bool KeepsInLink(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// A figure of the export as a cell: the figure itself to sort by, in the thousands form to read.
std::string FigureCell(const std::string& figure) {
    // A battle without this figure gets an empty key, and the script keeps such rows after every
    // row with a figure, in either direction.
    if (figure.empty()) {
        return "<td data-v=\"\"></td>";
    }
    // The key keeps the export's plain figure for the script's Number() to read; only the shown
    // text takes the thousands form.
    return "<td data-v=\"" + EscapeHtmlAttribute(figure) + "\">" +
           EscapeHtml(FormatWhole(ParseNumber(figure))) + "</td>";
}

// An offense made the mage the invader, so InvaderLoss is the own loss there, and DefenderLoss is
// the own loss in a defence. A battle without a summary gets an empty one, so its three figure
// cells are empty.
void AppendRow(std::string& page, const ArchivedBattle& battle) {
    const ArchivedSummary summary = battle.Summary.value_or(ArchivedSummary{});
    const bool offense = battle.Role == "Offense";
    // The fixed-width stamp compares in time order as text. Without a stamp, the link shows the
    // file name but the key stays empty, so the row sorts last.
    const std::string moment = battle.Date.empty() ? "" : battle.Date + " " + battle.Time;
    page += "<tr><td data-v=\"" + EscapeHtmlAttribute(moment) + "\"><a href=\"" +
            EscapeHtmlAttribute(ArchivedReportLink(battle)) + "\">" +
            EscapeHtml(moment.empty() ? battle.FileName : moment) + "</a></td><td>" +
            EscapeHtml(battle.Role) + "</td><td>" + EscapeHtml(battle.Opponent) + "</td>" +
            FigureCell(offense ? summary.InvaderLoss : summary.DefenderLoss) +
            FigureCell(offense ? summary.DefenderLoss : summary.InvaderLoss);
    // The export's percent text serves as both key and shown value; only the shown text gets the
    // "%".
    if (summary.LossPercent.empty()) {
        page += "<td data-v=\"\"></td></tr>\r\n";
    } else {
        page += "<td data-v=\"" + EscapeHtmlAttribute(summary.LossPercent) + "\">" +
                EscapeHtml(summary.LossPercent) + "%</td></tr>\r\n";
    }
}

}  // namespace

// For example, a Defense file named "a b#.htm" gets the link "Defense/a%20b%23.htm".
std::string ArchivedReportLink(const ArchivedBattle& battle) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string link = battle.Role + "/";
    for (const char c : battle.FileName) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeepsInLink(byte)) {
            link += c;
        } else {
            // The high half of the byte, then the low half, in upper-case hex: every encoded byte
            // takes exactly three characters.
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 15];
        }
    }
    return link;
}

std::string BattleArchivePage(const std::string& mageName,
                              const std::vector<ArchivedBattle>& battles) {
    // The name arrives as HTML, so entities are decoded first and the text is then escaped once,
    // never twice.
    const std::string mage = EscapeHtml(DecodeEntities(mageName));
    // The shown count starts at the full count, and the script rewrites it at every filter.
    const std::string count = std::to_string(battles.size());
    std::string page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Battle "
        "archive of " +
        mage + "</title>\r\n<style>" + kStyle + "</style></head>\r\n<body><h2>Battle archive of " +
        mage +
        "</h2>\r\n<p><label>Opponent <input id=\"opponent\" type=\"search\" "
        "autocomplete=\"off\"></label><label>Role <select id=\"role\"><option "
        "value=\"\">All</option><option>Offense</option><option>Defense</option>"
        "</select></label> <span id=\"shown\">" +
        count + "</span> of " + count + (battles.size() == 1 ? " report" : " reports") +
        "</p>\r\n<table id=\"battles\"><thead><tr><th "
        "aria-sort=\"descending\" title=\"When Brannoc saw the report, not when the battle was "
        "fought\">Seen</th><th>Role</th><th>Opponent</th><th "
        "data-type=\"number\">Own net loss</th><th data-type=\"number\">"
        "Opponent's net loss</th><th data-type=\"number\">Loss %</th></tr>"
        "</thead>\r\n<tbody>\r\n";
    // Reserving ahead keeps thousands of row appends from growing the string again and again; too
    // small an estimate only costs extra growth.
    page.reserve(page.size() + battles.size() * 320 + 4096);
    std::size_t written = 0;
    // The battles come oldest first, so walking them backwards gives the newest-first order that
    // the Seen heading's initial descending mark claims.
    for (auto battle = battles.rbegin(); battle != battles.rend(); ++battle) {
        // The post-increment compares the count before this row: with 200, the 201st row is the
        // first one placed in the template.
        if (written++ == kFirstRows) {
            page += "</tbody></table>\r\n<template id=\"more\">\r\n";
        }
        AppendRow(page, *battle);
    }
    // The template was never opened, yet an empty one is still written, because the script reads
    // its content unconditionally.
    if (written <= kFirstRows) {
        page += "</tbody></table>\r\n<template id=\"more\">";
    }
    // The script comes after the table and the template, so every element it looks up already
    // exists when it runs.
    page += std::string("</template>\r\n<script>") + kScript + "</script>\r\n</body></html>";
    return page;
}

// Returns the very constant the page embeds, so the two can't differ.
std::string_view BattleArchiveScript() {
    return kScript;
}

// Every battle read becomes exactly one row, so the returned size is the number of rows on the
// page.
std::size_t WriteBattleArchivePage(const std::string& recordsPath, const std::string& mageName) {
    const std::vector<ArchivedBattle> battles = ReadBattleArchive(recordsPath);
    SaveTextFile(BattleArchivePage(mageName, battles), kBattleArchivePageName, "", recordsPath);
    return battles.size();
}

}  // namespace brannoc
