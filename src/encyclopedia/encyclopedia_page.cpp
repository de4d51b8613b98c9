/*
 * Builds one self-contained HTML page for an encyclopedia table: a heading, an optional
 * missing-text note, a filter box, an optional compare area, and the table itself.
 * EncyclopediaPage drives the work, using HeadingCells for the heading row and AppendRow for each
 * body row. The first kFirstRows rows go into the table, and later rows are written after it
 * inside a plain-text script block for EncyclopediaScript to read. Table texts pass through
 * EscapeHtml or EscapeHtmlAttribute before they reach the page.
 */
#include "encyclopedia/encyclopedia_page.h"

#include <cstddef>
#include <string_view>

#include "text/html_text.h"

namespace brannoc {

namespace {

// The rows laid out with the page; the rest wait until they are needed.
constexpr std::size_t kFirstRows = 200;

// The rest wait as text, which the page reads without building a row: a data block, never run.
// No text of a file can end it, as every "<" of a file's text is written "&lt;".
constexpr std::string_view kRestStart = "<script type=\"text/plain\" id=\"more\">";

constexpr const char* kStyle =
    "body{background:#000000;color:#886644;font-family:sans-serif;text-align:center}"
    "a{color:#DDAA77}"
    // A fixed layout takes the widths from the headings: thousands of rows are laid out without
    // measuring each cell first.
    "#entries{margin:1em auto;border-collapse:collapse;table-layout:fixed;font-size:13px}"
    "#entries th{width:7em}#entries th.name{width:12em}#entries th.text{width:20em}"
    "#entries th.pick{width:2.5em}"
    "td{overflow-wrap:anywhere}"
    "th,td{padding:2px 8px;text-align:left;vertical-align:top}"
    "#entries th{cursor:pointer;user-select:none;border-bottom:1px solid #553311}"
    "#entries td[data-v],#entries td.n{text-align:right}"
    "tbody tr:hover{background:#221100}tr.named{background:#442200;color:#FFDDAA}"
    "th[aria-sort=ascending]::after{content:' \\25B2'}"
    "th[aria-sort=descending]::after{content:' \\25BC'}"
    "#compare table{margin:1em auto;border-collapse:collapse;border:1px solid #553311}"
    "#compare tr.differs{background:#331a00;color:#FFCC88}"
    "#compare tr.differs th::before{content:'\\2260  '}"
    "input{background:#110800;color:#DDAA77;border:1px solid #553311;margin:0 6px}";

// Only ASCII letters and digits are kept as they are. Every other byte, including each byte of a
// multi-byte UTF-8 character, is encoded by EntryAnchor.
bool KeepsInAnchor(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A comparable table gets a pick column first, which matches the checkbox cell that AppendRow puts
// at the start of each row. A column past the end of figures is not marked numeric.
std::string HeadingCells(const EncyclopediaTable& table) {
    std::string cells = table.comparable
                            ? "<th class=\"pick\" data-type=\"pick\" title=\"Pick two or three "
                              "to compare\">&#8646;</th>"
                            : "";
    for (std::size_t column = 0; column < table.headings.size(); ++column) {
        const bool figure = column < table.figures.size() && table.figures[column];
        const bool text = table.headings[column] == "Description";
        cells += std::string("<th") +
                 (column == 0 ? " class=\"name\""
                  : text      ? " class=\"text\""
                              : "") +
                 (figure ? " data-type=\"number\"" : "") + ">" +
                 EscapeHtml(table.headings[column]) + "</th>";
    }
    return cells;
}

void AppendRow(std::string& page, const EncyclopediaTable& table, std::size_t index) {
    page += "<tr";
    // A row with a missing or empty anchor gets no id.
    if (index < table.anchors.size() && !table.anchors[index].empty()) {
        page += " id=\"" + EscapeHtmlAttribute(table.anchors[index]) + "\"";
    }
    page += ">";
    if (table.comparable) {
        page += "<td><input type=\"checkbox\" class=\"pick\"></td>";
    }
    for (const EncyclopediaCell& cell : table.rows[index]) {
        // Cells take one of three forms: no sort key gives a plain cell, a key equal to the shown
        // text gives class n, and any other key is carried in data-v.
        if (cell.sortKey.empty()) {
            page += "<td>" + EscapeHtml(cell.text) + "</td>";
        } else if (cell.sortKey == cell.text) {
            // The figure as shown is the one to sort by: thousands of rows are read faster.
            page += "<td class=\"n\">" + EscapeHtml(cell.text) + "</td>";
        } else {
            page += "<td data-v=\"" + EscapeHtmlAttribute(cell.sortKey) + "\">" +
                    EscapeHtml(cell.text) + "</td>";
        }
    }
    page += "</tr>\r\n";
}

}  // namespace

// Example: prefix "unit" and name "Fire Ball" give "unit-Fire_20Ball". Because "_" itself becomes
// "_5F", two different names under one prefix never give the same anchor.
std::string EntryAnchor(std::string_view prefix, std::string_view name) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string anchor = std::string(prefix) + "-";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeepsInAnchor(byte)) {
            anchor += c;
        } else {
            anchor += '_';
            anchor += kHex[byte >> 4];
            anchor += kHex[byte & 15];
        }
    }
    return anchor;
}

std::string EncyclopediaPage(const EncyclopediaTable& table) {
    const std::string kind = EscapeHtml(table.kind);
    const std::string count = std::to_string(table.rows.size());
    std::string page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Encyclopedia: " + kind +
        "</title>\r\n<style>" + kStyle + "</style></head>\r\n<body><h2>Encyclopedia: " + kind +
        "</h2>\r\n";
    if (!table.missingText.empty()) {
        page += "<p id=\"missing\">" + EscapeHtml(table.missingText) + "</p>\r\n";
    }
    page +=
        "<p><label>Filter <input id=\"filter\" type=\"search\" autocomplete=\"off\"></label> "
        "<span id=\"shown\">" +
        count + "</span> of " + count + (table.rows.size() == 1 ? " entry" : " entries") +
        "</p>\r\n";
    if (table.comparable) {
        page += "<div id=\"compare\" hidden></div>\r\n";
    }
    page +=
        "<table id=\"entries\"><thead><tr>" + HeadingCells(table) + "</tr></thead>\r\n<tbody>\r\n";
    // Reserves about 400 bytes per row plus 8192, so thousands of rows don't make the string grow
    // again and again.
    page.reserve(page.size() + table.rows.size() * 400 + 8192);
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        // At row kFirstRows the visible table closes and the data block opens, and every later row
        // is written as text inside it.
        if (index == kFirstRows) {
            page += "</tbody></table>\r\n" + std::string(kRestStart) + "\r\n";
        }
        AppendRow(page, table, index);
    }
    // With kFirstRows rows or fewer, the table still closes and an empty data block follows. The
    // page therefore always has the "more" element, and the single "</script>" below closes it in
    // both cases.
    if (table.rows.size() <= kFirstRows) {
        page += "</tbody></table>\r\n" + std::string(kRestStart);
    }
    page += std::string("</script>\r\n<script>") + std::string(EncyclopediaScript()) +
            "</script>\r\n</body></html>";
    return page;
}

}  // namespace brannoc
