// The HTML of the pages and the watch page's script.
#include "web/web_pages.h"

#include <algorithm>

#include "web/web_text.h"

namespace vistrels {
namespace {

// Builds whole HTML pages, and one JSON member, as strings. A page function makes its body and
// hands it to Layout, which adds the title, style and navigation; text from the door or from files
// goes through HtmlEscaped, often by way of TableCell, before it joins the markup. The watch page
// is an empty shell whose script makes the cells and fills them from WebSocket messages.
constexpr const char* kStyle = R"(<style>
body{background:#111;color:#ddd;font-family:sans-serif;margin:1em}h1{font-size:1.3em}
a{color:#5cf}nav a{margin-right:1em}
table{border-collapse:collapse}td,th{padding:2px 10px;text-align:left}
th{color:#ff5}tr:nth-child(even){background:#1c1c1c}
#screen{display:inline-block;background:#000;font-family:"DejaVu Sans Mono",monospace;
font-size:16px;line-height:1;white-space:pre;padding:4px}
#screen .row{height:1em}#screen span{display:inline-block;width:0.6em;overflow:hidden}
.f0{color:#000}.f1{color:#00a}.f2{color:#0a0}.f3{color:#0aa}.f4{color:#a00}.f5{color:#a0a}
.f6{color:#a50}.f7{color:#aaa}.f8{color:#555}.f9{color:#55f}.f10{color:#5f5}.f11{color:#5ff}
.f12{color:#f55}.f13{color:#f5f}.f14{color:#ff5}.f15{color:#fff}
.b0{background:#000}.b1{background:#00a}.b2{background:#0a0}.b3{background:#0aa}
.b4{background:#a00}.b5{background:#a0a}.b6{background:#a50}.b7{background:#aaa}
.k{animation:k 1s step-end infinite}@keyframes k{50%{color:transparent}}
.cur{text-decoration:underline}
</style>)";

// Makes a grid of 25 by 80 spans, then applies each message's call, runs, cursor and end, where
// present. Messages count rows and columns from 1, the cells array from 0, hence the - 1. colours
// splits an attribute: the low four bits are the text colour, the next three the background, the
// top bit blinking, so 0x9E gives "f14 b1 k". text[i] counts UTF-16 units, so a glyph has to be
// one unit to line up with its attribute. Closing replaces only "Watching", so an end reason stays
// readable.
constexpr const char* kWatchScript = R"(<script>
"use strict";
const node = new URLSearchParams(location.search).get("node");
const screen = document.getElementById("screen"), call = document.getElementById("call");
const state = document.getElementById("state"), cells = [];
for (let r = 0; r < 25; r++) {
  const row = document.createElement("div");
  row.className = "row";
  cells.push([]);
  for (let c = 0; c < 80; c++) {
    const cell = document.createElement("span");
    cell.textContent = " ";
    cell.className = "f7 b0";
    row.appendChild(cell);
    cells[r].push(cell);
  }
  screen.appendChild(row);
}
let cursor = null;
function colours(a) { return "f" + (a & 15) + " b" + ((a >> 4) & 7) + (a & 128 ? " k" : ""); }
function show(m) {
  if (m.call) {
    call.textContent = "Node " + m.call.node + (m.call.caller ? ": " + m.call.caller : "") +
        ", " + m.call.doing + ", " + m.call.left + " min left";
  }
  if (m.runs) {
    for (const [r, c, text, attrs] of m.runs)
      for (let i = 0; i < attrs.length; i++) {
        const cell = cells[r - 1][c - 1 + i];
        cell.textContent = text[i];
        cell.className = colours(attrs[i]);
      }
  }
  if (m.cursor) {
    if (cursor) cursor.classList.remove("cur");
    cursor = m.cursor[2] ? cells[m.cursor[0] - 1][m.cursor[1] - 1] : null;
    if (cursor) cursor.classList.add("cur");
  }
  if (m.end) state.textContent = m.end;
}
const url = new URL("live?node=" + encodeURIComponent(node), location.href);
url.protocol = url.protocol === "https:" ? "wss:" : "ws:";
const socket = new WebSocket(url);
socket.onopen = () => { state.textContent = "Watching"; };
socket.onmessage = (event) => show(JSON.parse(event.data));
socket.onclose = () => { if (state.textContent === "Watching") state.textContent = "Disconnected"; };
</script>)";

// The title is escaped here, but body and head go in as they are, so a caller has to escape the
// text it puts in them.
std::string Layout(const std::string& title, const std::string& body,
                   const std::string& head = "") {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         HtmlEscaped(title) + "</title>" + head + kStyle +
         "</head><body><nav><a href=\"./\">Live calls</a><a href=\"top-ten\">Top ten</a>"
         "<a href=\"hall-of-fame\">Hall of fame</a></nav><h1>" +
         HtmlEscaped(title) + "</h1>" + body + "</body></html>\n";
}

std::string TableCell(const std::string& text) { return "<td>" + HtmlEscaped(text) + "</td>"; }

// With names off, the summary's caller is not read at all; a fixed text fills the column and keeps
// the table's shape.
std::string CallRow(const ListedCall& call, bool show_names) {
  std::string node = std::to_string(call.node);
  return "<tr><td><a href=\"watch?node=" + node + "\">" + node + "</a></td>" +
         TableCell(show_names ? call.summary.caller : "(hidden)") +
         TableCell(call.summary.activity) + TableCell(std::to_string(call.summary.time_left)) +
         TableCell(std::to_string(call.idle_seconds)) + "<td><a href=\"watch?node=" + node +
         "\">watch</a></td></tr>";
}

// Rows keep the order of top_ten and show the place stored with each entry, not one counted here.
std::string SeasonTable(const Season& season) {
  std::string html = "<h2>Season " + std::to_string(season.number) + " (" +
                     HtmlEscaped(season.began) + " to " + HtmlEscaped(season.ended) +
                     ")</h2><table><tr><th>Place</th><th>Name</th><th>Points</th></tr>";
  for (const HallPlace& place : season.top_ten)
    html += "<tr>" + TableCell(std::to_string(place.place)) + TableCell(place.name) +
            TableCell(std::to_string(place.points)) + "</tr>";
  return html + "</table>";
}

}  // namespace

std::string CallListPage(const std::vector<ListedCall>& calls, bool show_names,
                         const std::string& problem) {
  std::string body;
  // The problem is tested first, so that a run directory that cannot be read is not shown as one
  // without calls.
  if (!problem.empty()) {
    body = "<p>" + HtmlEscaped(problem) + "</p>";
  } else if (calls.empty()) {
    body = "<p>No call is live.</p>";
  } else {
    body =
        "<table id=\"calls\"><tr><th>Node</th><th>Caller</th><th>Doing</th><th>Minutes "
        "left</th><th>Idle (s)</th><th></th></tr>";
    for (const ListedCall& call : calls) body += CallRow(call, show_names);
    body += "</table>";
  }
  // This page has no script; the browser loads it anew every five seconds to follow the calls.
  return Layout("Vistrels: live calls", body, "<meta http-equiv=\"refresh\" content=\"5\">");
}

// The number is used in the title alone, as the script takes the node from the page's own address.
// The three elements have to stand before the script, which looks them up as soon as it runs.
std::string WatchPage(int node) {
  return Layout("Vistrels: node " + std::to_string(node),
                "<p id=\"call\"></p><div id=\"screen\"></div><p id=\"state\">Connecting</p>" +
                    std::string(kWatchScript));
}

std::string TopTenPage(const std::optional<TopTenList>& list) {
  if (!list) return Layout("Vistrels: top ten", "<p>There is no top ten yet.</p>");
  std::string body = "<table id=\"top-ten\"><tr><th>Place</th><th>Name</th><th>Points</th></tr>";
  // Index 0 is place 1. Names are PC character bytes, so they become UTF-8 before TableCell
  // escapes them.
  for (size_t i = 0; i < kTopTenPlaces; ++i)
    body += "<tr>" + TableCell(std::to_string(i + 1)) + TableCell(PcGlyphsToUtf8(list->names[i])) +
            TableCell(std::to_string(list->scores[i])) + "</tr>";
  return Layout("Vistrels: top ten", body + "</table>");
}

std::string HallOfFamePage(const std::optional<std::vector<Season>>& seasons,
                           const std::string& problem) {
  std::string body;
  // nullopt and an empty list differ: the first is a file that could not be understood, the second
  // a hall without seasons so far.
  if (!seasons) {
    body = "<p>The hall of fame cannot be read: " + HtmlEscaped(problem) + "</p>";
  } else if (seasons->empty()) {
    body = "<p>No season has ended yet.</p>";
  } else {
    // The list runs from oldest to newest, so it is walked backwards to put the latest season on
    // top.
    for (auto season = seasons->rbegin(); season != seasons->rend(); ++season)
      body += SeasonTable(*season);
  }
  return Layout("Vistrels: hall of fame", body);
}

std::string NotFoundPage() { return Layout("Not found", "<p>There is no such page here.</p>"); }

// The result has no braces around it, so that the server can join it to other members with commas.
// Node 3 with 42 minutes left gives "call":{"node":3,"doing":"...","left":42}; without a caller
// member, the script shows the node alone.
std::string CallMember(const CallSummary& summary, bool show_names) {
  std::string member = "\"call\":{\"node\":" + std::to_string(summary.node);
  if (show_names) member += ",\"caller\":" + JsonString(summary.caller);
  return member + ",\"doing\":" + JsonString(summary.activity) +
         ",\"left\":" + std::to_string(summary.time_left) + "}";
}

}  // namespace vistrels
