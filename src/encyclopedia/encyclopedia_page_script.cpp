/*
 * Builds the units-and-entries page behaviour in the browser. The filter box, the column sorts and
 * the named-row lookup all first call addRest, which parses the waiting rows out of the "more"
 * block into the table body, so they always see every row. The filter and sorts then share one
 * cached list of rows with their lowercased text. Sorting puts rows with an empty key last in
 * either direction, compares numbers for "number" headings and otherwise uses a numeric-aware
 * collator. On a page with a "compare" element, ticking a row's "pick" box keeps at most three
 * picked rows, dropping and unticking the oldest for a fourth. From two picked rows on, it shows
 * their columns from the third onward side by side.
 */
#include "encyclopedia/encyclopedia_page.h"

namespace brannoc {

namespace {

// Filters, sorts, lays out the waiting rows, shows the row an address names, and compares the
// picked rows. It writes text only (textContent), never markup, so that a file's text stays
// text here too.
constexpr const char* kScript = R"(
(() => {
  "use strict";
  const table = document.getElementById("entries");
  const body = table.tBodies[0];
  const headings = Array.from(table.tHead.rows[0].cells);
  const box = document.getElementById("filter");
  const shown = document.getElementById("shown");
  // The rows after the first few hundred wait as the text of a data block: the page is shown at
  // once however many entries, and they join the table when scrolled to, filtered or sorted.
  // The text is Brannoc's own markup, every text of the files in it escaped.
  const more = document.getElementById("more");
  const addRest = () => {
    if (more.textContent !== "") {
      const rest = document.createElement("template");
      rest.innerHTML = "<table><tbody>" + more.textContent + "</tbody></table>";
      more.textContent = "";
      const rows = document.createRange();
      rows.selectNodeContents(rest.content.querySelector("tbody"));
      body.appendChild(rows.extractContents());
    }
  };
  if (more.textContent.trim() !== "" && body.rows.length > 0) {
    const watcher = new IntersectionObserver((seen) => {
      if (seen.some((entry) => entry.isIntersecting)) {
        watcher.disconnect();
        addRest();
      }
    }, {rootMargin: "1000px"});
    watcher.observe(body.rows[body.rows.length - 1]);
  }
  let rows = null;
  const readRows = () => {
    addRest();
    rows = rows || Array.from(body.rows, (row) => ({row, text: row.textContent.toLowerCase()}));
  };
  box.addEventListener("input", () => {
    readRows();
    const text = box.value.toLowerCase();
    let count = 0;
    for (const r of rows) {
      const show = r.text.includes(text);
      r.row.hidden = !show;
      count += show ? 1 : 0;
    }
    shown.textContent = count;
  });
  const keyOf = (cell) => cell.hasAttribute("data-v") ? cell.getAttribute("data-v")
                                                      : cell.textContent;
  const words = new Intl.Collator(undefined, {sensitivity: "base", numeric: true});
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
  headings.forEach((h, column) => {
    if (h.dataset.type !== "pick") {
      h.addEventListener("click", () => sortBy(column));
    }
  });
  const showNamed = () => {
    const id = decodeURIComponent(location.hash.slice(1));
    if (id === "") {
      return;
    }
    addRest();
    const row = document.getElementById(id);
    if (row && row.parentNode === body) {
      for (const old of body.querySelectorAll("tr.named")) {
        old.classList.remove("named");
      }
      row.hidden = false;
      row.classList.add("named");
      row.scrollIntoView({block: "center"});
    }
  };
  window.addEventListener("hashchange", showNamed);
  showNamed();
  const compare = document.getElementById("compare");
  if (!compare) {
    return;
  }
  const picked = [];
  const cell = (kind, text) => {
    const c = document.createElement(kind);
    c.textContent = text;
    return c;
  };
  const showCompared = () => {
    compare.replaceChildren();
    compare.hidden = picked.length < 2;
    if (compare.hidden) {
      return;
    }
    const side = document.createElement("table");
    const top = side.insertRow();
    top.appendChild(cell("th", ""));
    for (const row of picked) {
      top.appendChild(cell("th", row.cells[1].textContent));
    }
    headings.forEach((h, column) => {
      if (column < 2) {
        return;
      }
      const line = side.insertRow();
      line.appendChild(cell("th", h.textContent));
      const texts = picked.map((row) => row.cells[column].textContent);
      for (const text of texts) {
        line.appendChild(cell("td", text));
      }
      if (texts.some((text) => text !== texts[0])) {
        line.className = "differs";
      }
    });
    compare.appendChild(side);
  };
  body.addEventListener("change", (event) => {
    const box = event.target;
    if (!box.classList || !box.classList.contains("pick")) {
      return;
    }
    const row = box.closest("tr");
    const at = picked.indexOf(row);
    if (box.checked && at < 0) {
      if (picked.length === 3) {
        picked.shift().cells[0].firstChild.checked = false;
      }
      picked.push(row);
    } else if (!box.checked && at >= 0) {
      picked.splice(at, 1);
    }
    showCompared();
  });
})();
)";

}  // namespace

// Hands out kScript unchanged; since the window admits the script by its hash, any edit to
// kScript's text, even whitespace, changes what the window has to accept.
std::string_view EncyclopediaScript() {
    return kScript;
}

}  // namespace brannoc
