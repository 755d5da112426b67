// The line editor of one vertex without Qt.
#include "drawing/lineeditor.h"

#include <algorithm>
#include <cmath>

#include "core/dialogs.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/rounding.h"

namespace vexal {

namespace {

// Lists the lines at one vertex as text rows and turns actions on a row back into changes of the
// network. Show builds the rows; an action parses the selected row to learn which line is meant,
// and an Edit* function changes the store and writes the session log. After a successful change
// the editor calls Show again, so the rows follow the network. The row text is the link between
// list and store: a change to the layout in LineEditorRow needs the matching change in
// ParseLineRow.
constexpr int W = VertexNumberWidth;

std::string Fixed4(double x) { return RealToStr(0, 4, x); }

// Ends a log entry with the number of vertices: a network of 12 vertices gives " (12)".
std::string Tail(const net1& net) {
  return " (" + std::to_string(net.dimen) + ")";
}

// Vertices count from 1, so 0 is refused as well as numbers above dimen.
bool InRange(const net1& net, int v) { return v >= 1 && v <= net.dimen; }

// The word after " l " in a line description: a word up to a blank, or text
// quoted by its first character; entities decoded.
std::string LineLabelWord(std::string_view desc) {
  // The blanks on both sides keep an "l" inside another word from matching. The text starts three
  // characters on, after the second blank; without the tag the result is empty.
  const std::size_t at = desc.find(" l ");
  if (at == std::string_view::npos) return {};
  std::size_t pos = at + 3;
  return DecodeEntities(NextField(desc, pos));
}

// Calls f for every line of v's ring, the oldest first and the newest last.
template <class F>
void WalkOldestFirst(const net1& net, int v, F&& f) {
  // The ring is circular and vl[v] points at its newest line, so the successor of that line is the
  // oldest.
  const linesp newest = net.vl[v];
  if (newest == NilLine) return;
  linesp x = Successor(net, newest, v);
  for (;;) {
    // The next line is read before f runs, so the walk does not need the link of x afterwards. The
    // test against newest comes after f, so that line is visited too and a ring of one line calls
    // f once.
    const linesp next = Successor(net, x, v);
    f(x);
    if (x == newest) break;
    x = next;
  }
}

// Reads an optionally signed integer at pos (blanks skipped); false when none.
bool ReadInt(std::string_view s, std::size_t& pos, std::int64_t& out) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  const std::size_t start = pos;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
  // Digits are counted from behind the sign, so a lone "-" has none and fails.
  const std::size_t digits = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  // At most 12 digits pass, so stoll cannot overflow a 64-bit number. Limits of the field itself
  // are left to the caller.
  if (pos == digits || pos - digits > 12) return false;
  out = std::stoll(std::string(s.substr(start, pos - start)));
  return true;
}

}  // namespace

// Builds "relation:  tail mark head val=value", with '-' for an edge and '.' for an arc. Labels
// come last, after the blank that ends the value, so ParseLineRow can stop before them whatever
// they contain.
std::string LineEditorRow(const State& st, const net1& net, linesp x) {
  const lines& r = net.L(x);
  int tail, head;
  LineTailHead(r, tail, head);
  const char mark = r.edge() ? '-' : '.';
  const std::string h = std::to_string(head);
  // Padding after the head shrinks as the number grows but stays at least one blank, so a head
  // wider than the column still stands apart from "val=".
  std::string row = IntToStrWidth(r.nnum, W) + ":  " + IntToStrWidth(tail, W) + mark + h +
                    Spaces(std::max(1, W - static_cast<int>(h.size()) + 1)) + " val=" +
                    Fixed4(r.val) + " ";
  // Labels need both the option and stored vertex data, since vd is indexed by tail and head here.
  if (st.VertexDataKept && net.HasVertexData()) {
    row += " / " + net.vd[tail].id + mark + net.vd[head].id;
    const std::string& desc = net.LineLabel(x);
    // The tag is looked for first, so a line without " l " gets no empty brackets.
    if (desc.find(" l ") != std::string::npos) row += " [" + LineLabelWord(desc) + "]";
  }
  return row;
}

// Walks the ring three times, once for each group, which keeps the age order inside a group. A
// vertex out of range yields the Newline row alone, so the result is not empty.
std::vector<std::string> VertexLineRows(const State& st, const net1& net, int v) {
  std::vector<std::string> rows;
  if (InRange(net, v) && static_cast<std::size_t>(v) < net.vl.size()) {
    WalkOldestFirst(net, v, [&](linesp x) {
      const lines& r = net.L(x);
      if (!r.edge() && SuitsMode(r, v, ModeInput)) rows.push_back(LineEditorRow(st, net, x));
    });
    WalkOldestFirst(net, v, [&](linesp x) {
      const lines& r = net.L(x);
      // A loop arc was already listed with the entering arcs; without this test it could show up
      // twice.
      if (!r.edge() && !r.loop() && SuitsMode(r, v, ModeOutput))
        rows.push_back(LineEditorRow(st, net, x));
    });
    WalkOldestFirst(net, v, [&](linesp x) {
      if (net.L(x).edge()) rows.push_back(LineEditorRow(st, net, x));
    });
  }
  rows.emplace_back(kNewlineRow);
  return rows;
}

// Reads the fields from left to right by colon, mark, " val=" and blank. The value fields of out
// may already be filled when a later range check fails, so out counts only when the result is
// true.
bool ParseLineRow(std::string_view row, LineRow& out) {
  // "<rel>:  <tail><mark><head>   val=<value> ..."
  const std::size_t colon = row.find(':');
  // The Newline row has no colon and drops out here.
  if (colon == std::string_view::npos) return false;
  std::size_t pos = 0;
  std::int64_t rel, tail, head;
  // Relation digits are read from the part before the colon, so the parser cannot run on into the
  // tail.
  if (!ReadInt(row.substr(0, colon), pos, rel)) return false;
  pos = colon + 1;
  if (!ReadInt(row, pos, tail) || pos >= row.size()) return false;
  const char mark = row[pos++];
  if (mark != '.' && mark != '-') return false;
  // The head takes digits without a sign, because a '-' at this place has already been used as the
  // edge mark.
  const std::size_t digits = pos;
  while (pos < row.size() && row[pos] >= '0' && row[pos] <= '9') ++pos;
  // Ten digits fit the 64-bit head; numbers above 2147483647 pass here and are refused by the
  // range check below.
  if (pos == digits || pos - digits > 10) return false;
  head = std::stoll(std::string(row.substr(digits, pos - digits)));
  const std::size_t at = row.find(" val=", pos);
  if (at == std::string_view::npos) return false;
  // Skips the five characters of " val=". The value runs to the next blank or to the end of the
  // row.
  std::size_t vpos = at + 5;
  const std::size_t end = row.find(' ', vpos);
  out.valueText = std::string(row.substr(vpos, end == std::string_view::npos ? row.size() - vpos
                                                                                : end - vpos));
  if (!ParseReal(out.valueText, out.value)) return false;
  // Tested in 64 bits before the casts below, so a number too large is refused instead of being
  // cut to another valid one.
  if (rel < 0 || rel > kMaxRelationNumber || tail < 1 || tail > 2147483647 || head < 1 ||
      head > 2147483647)
    return false;
  out.relation = static_cast<std::int32_t>(rel);
  out.tail = static_cast<std::int32_t>(tail);
  out.head = static_cast<std::int32_t>(head);
  out.edge = mark == '-';
  return true;
}

// The new line gets relation 1 and value 1. Its log command is ADDE for an edge and ADDA for an
// arc.
bool EditAddLine(State& st, net1& net, int from, int to, bool edge, std::string_view label) {
  if (!InRange(net, from) || !InRange(net, to)) return false;
  AddLine(net, from, to, 1, 1, 1.0, edge, label, NilLine);
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + (edge ? " ADDE [" : " ADDA [") +
                  std::to_string(from) + "," + std::to_string(to) + "]" + Tail(net));
  return true;
}

bool EditDeleteLine(State& st, net1& net, int tail, int head, int relation, bool edge,
                    double value) {
  if (!InRange(net, tail) || !InRange(net, head)) return false;
  // The outcome is taken from the line count: when it is the same after DeleteLine, no line
  // matched and nothing is logged.
  const std::size_t before = net.LineCount();
  DeleteLine(net, tail, head, relation, edge, value);
  if (net.LineCount() == before) return false;
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + (edge ? " DELE [" : " DELA [") +
                  std::to_string(tail) + "," + std::to_string(head) + "," +
                  std::to_string(relation) + "," + LoggedReal(value, 4) + "]" + Tail(net));
  return true;
}

// Finds the line by its ends, kind, relation and old value. An infinite or NaN new value is
// refused before the store is touched.
bool EditLineValue(State& st, net1& net, int tail, int head, int relation, bool edge,
                   double oldValue, double newValue) {
  if (!InRange(net, tail) || !InRange(net, head) || !std::isfinite(newValue)) return false;
  if (!SetLineValue(net, tail, head, edge, relation, oldValue, newValue)) return false;
  // The entry holds the old value as well as the new one, since the old value is part of what
  // identifies the line.
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + (edge ? " CHVALE [" : " CHVALA [") +
                  std::to_string(tail) + "," + std::to_string(head) + "," +
                  std::to_string(relation) + ", " + LoggedReal(oldValue, 4) + ", " +
                  LoggedReal(newValue, 4) + "]" + Tail(net));
  return true;
}

bool EditLineRelation(State& st, net1& net, int tail, int head, int relation, bool edge,
                      double value, std::int64_t newRelation) {
  if (!InRange(net, tail) || !InRange(net, head)) return false;
  // The store keeps 16-bit relation numbers: a number outside would wrap
  // into another relation.
  if (newRelation < 0 || newRelation > kMaxRelationNumber) return false;
  if (!SetLineRelation(net, tail, head, edge, relation, static_cast<int>(newRelation), value))
    return false;
  LogLine(st, "E " + std::to_string(net.oznaka_tabele) + (edge ? " CHRNUME [" : " CHRNUMA [") +
                  std::to_string(tail) + "," + std::to_string(head) + "," +
                  std::to_string(relation) + ", " + LoggedReal(value, 4) + ", " +
                  std::to_string(newRelation) + "]" + Tail(net));
  return true;
}

// ---- The editor ----

void LineEditor::Show(int v, int sel) {
  // Without a current network the old rows stay and shown is not called.
  net1* net = st.CurrentNetwork;
  if (!net) return;
  // Activate compares the beginning of this caption with the current network, so both texts must
  // change together.
  caption = "Editing Network: " + net->vsebina + ". Vertex:" + std::to_string(v);
  listVisible = true;
  vertex = v;
  rows = VertexLineRows(st, *net, v);
  scrollRange = 0;
  const double font = st.options.FontSize;
  for (const std::string& r : rows) {
    // Width is estimated from the number of characters, not bytes: 40 characters at font size 10
    // give 40 * 10 * 1.2 = 480.
    const double wide = static_cast<double>(Utf8Length(r)) * font * 1.2;
    if (wide > scrollRange) scrollRange = RoundHalfEven(wide);
  }
  const int count = static_cast<int>(rows.size());
  if (sel >= 0) {
    // Keeps the row index within the list. After the last of 5 rows is deleted, index 4 becomes 3.
    selected = std::min(sel, count - 1);
  } else {
    // The Newline row stays selected when no row joins v and -sel.
    selected = count - 1;
    // The loop leaves out the Newline row and does not stop at a match, so the last match wins.
    // With v = 3 and sel = -12 it looks for 3 to 12 or 12 to 3.
    for (int k = 0; k + 1 < count; ++k) {
      LineRow r;
      if (ParseLineRow(rows[k], r) && ((r.tail == v && r.head == -sel) ||
                                       (r.head == v && r.tail == -sel)))
        selected = k;
    }
  }
  if (shown) shown();
}

// A hidden list has nothing to check and counts as valid. Otherwise the caption must begin with
// the name of the current network and the vertex must still exist in it; if not, the list is
// hidden and closed is called.
bool LineEditor::Activate() {
  if (!listVisible) return true;
  const net1* net = st.CurrentNetwork;
  const std::string expected = "Editing Network: " + (net ? net->vsebina : std::string());
  if (net && caption.compare(0, expected.size(), expected) == 0 &&
      InRange(*net, vertex))
    return true;
  listVisible = false;
  if (closed) closed();
  return false;
}

bool LineEditor::SelectedLine(LineRow& row) const {
  if (selected < 0 || selected >= static_cast<int>(rows.size())) return false;
  return ParseLineRow(rows[selected], row);
}

void LineEditor::DoubleClick() {
  if (selected < 0 || selected >= static_cast<int>(rows.size())) return;
  // The add row is recognised by its text, not by its position; a double-click on another row asks
  // for deletion.
  if (rows[selected] == kNewlineRow) AddLineAsked();
  else DeleteSelected();
}

bool LineEditor::AddLineAsked() {
  net1* net = st.CurrentNetwork;
  if (!net || !InRange(*net, vertex)) return false;
  const int n = net->dimen;
  std::string text = "1";
  std::int32_t k = 0;
  // Asks again until the answer is a vertex number from 1 to n, with or without a sign; Cancel
  // leaves without a change. INT32_MIN is excluded before abs, which cannot represent its positive
  // counterpart.
  for (;;) {
    auto answer = st.platform.InputQuery(
        {"Add line In/Out of vertex:" + std::to_string(vertex),
         "Into vertex (+),  Out of vertex (-), Edge (nosign)", text});
    if (!answer) return false;
    text = *answer;
    if (ParseInteger(text, k) && k != 0 && k != INT32_MIN && std::abs(k) <= n) break;
  }
  // The sign is taken from the text, because "3" and "+3" parse to the same number but mean an
  // edge and an arc.
  std::size_t first = text.find_first_not_of(' ');
  const char sign = first == std::string::npos ? ' ' : text[first];
  const bool edge = sign != '-' && sign != '+';
  const int other = std::abs(k);
  // At vertex 7, "-3" adds the arc 7 to 3, "+3" the arc 3 to 7, and "3" an edge between 3 and 7.
  const bool ok = k < 0 ? EditAddLine(st, *net, vertex, other, edge, {})
                        : EditAddLine(st, *net, other, vertex, edge, {});
  if (ok) Refresh();
  return ok;
}

bool LineEditor::DeleteSelected() {
  net1* net = st.CurrentNetwork;
  LineRow r;
  if (!net || !SelectedLine(r)) return false;
  if (!AskYesNo(st, "Delete line: rel=" + std::to_string(r.relation) + ", " +
                        std::to_string(r.tail) + r.Mark() + std::to_string(r.head) +
                        ", val= " + r.valueText + " ?"))
    return false;
  if (!EditDeleteLine(st, *net, r.tail, r.head, r.relation, r.edge, r.value)) return false;
  Refresh();
  return true;
}

// Runs two independent questions; cancelling the first still leads to the second. The result is
// true when at least one change succeeded.
bool LineEditor::ChangeSelected() {
  net1* net = st.CurrentNetwork;
  LineRow r;
  if (!net || !SelectedLine(r)) return false;
  const std::string what =
      std::to_string(r.relation) + ": " + std::to_string(r.tail) + r.Mark() + std::to_string(r.head);
  bool changed = false;
  double value = r.value;
  double newValue = r.value;
  if (InputReal(st, "Change line value " + what, "New line value", newValue) &&
      EditLineValue(st, *net, r.tail, r.head, r.relation, r.edge, r.value, newValue)) {
    // The relation change below finds the line by its value, so it must use the new value once
    // that is stored. Looking for the old one would miss the line.
    value = newValue;
    changed = true;
    Refresh();
  }
  std::int32_t relation = r.relation;
  if (InputInteger(st, "Change relation number " + what, "New relation number", relation)) {
    // Checked here so that the user gets a message; EditLineRelation refuses the same numbers
    // silently.
    if (relation < 0 || relation > kMaxRelationNumber) {
      ShowWarning(st, "Relation number must be between 0 and " +
                          std::to_string(kMaxRelationNumber) + "!");
    } else if (EditLineRelation(st, *net, r.tail, r.head, r.relation, r.edge, value, relation)) {
      changed = true;
      Refresh();
    }
  }
  return changed;
}

// Replaces the selected line by two that meet in a new vertex. The work is done on an enlarged
// copy, which becomes the current network, and a failed enlargement leaves the old one current.
bool LineEditor::SubdivideSelected() {
  net1* net = st.CurrentNetwork;
  LineRow r;
  if (!st.VertexDataKept || !net || !net->HasVertexData() || !SelectedLine(r)) return false;
  if (!InRange(*net, r.tail) || !InRange(*net, r.head)) return false;
  if (!AskYesNo(st, "Subdivide line: " + std::to_string(r.tail) + r.Mark() +
                        std::to_string(r.head) + " ?"))
    return false;
  net1* copy = EnlargeNetwork(st, *net, 1);
  if (copy == nullptr) return false;
  st.CurrentNetwork = copy;
  // The copy has one vertex more, and its highest number is the new vertex.
  const int w = copy->dimen;
  datav& d = copy->vd[w];
  d.id.clear();
  // Puts the new vertex at the corner between the ends: tail (0.2, 0.3) and head (0.6, 0.9) give
  // (0.2, 0.9). The mirror question below moves it to the other corner, (0.6, 0.3).
  d.x = copy->vd[r.tail].x;
  d.y = copy->vd[r.head].y;
  d.z = (copy->vd[r.tail].z + copy->vd[r.head].z) / 2;
  d.opis = copy->NewDescriptionCell(" empty ");
  // The description must be fetched before DeleteLine, while the old line can still be found; both
  // new lines then use it.
  const linesp old = FindLineByRelation(*copy, r.tail, r.head, r.relation, true, r.edge);
  const kazlinelab label = old != NilLine ? copy->LineOpis(old) : NilLine;
  const std::size_t before = copy->LineCount();
  DeleteLine(*copy, r.tail, r.head, r.relation, r.edge, r.value);
  // The two parts are added only if the old line was really removed, so it cannot remain beside
  // them.
  if (copy->LineCount() != before) {
    AddLine(*copy, r.tail, w, 1, r.relation, 1.0, true, {}, label);
    AddLine(*copy, w, r.head, 1, r.relation, 1.0, r.edge, {}, label);
  }
  if (EditFromDrawWindow && redraw) {
    redraw();
    if (AskYesNo(st, "Mirror new line ?")) {
      d.x = copy->vd[r.head].x;
      d.y = copy->vd[r.tail].y;
      redraw();
    }
  }
  ShowNetworkInCombo(st, st.CurrentNetwork, st.selectors.Relations, true);
  // Rebuilds rows and caption for the new network and selects the line that joins the listed
  // vertex to w.
  Show(vertex, -w);
  return true;
}

void EditVertexLinesDialog(State& st, LineEditor& editor) {
  net1* net = st.CurrentNetwork;
  if (!net) return;
  std::int32_t v = 1;
  std::string prompt = "Select vertex number or vertex label:";
  bool confirmed = false;
  for (;;) {
    // A fresh copy of the prompt goes into each round, so a repeated question starts from the same
    // text.
    std::string p = prompt;
    confirmed = InputVertexNumberOrLabel(st, "Edit lines incident to vertex", p, v);
    if (!confirmed || (v >= 1 && v <= net->dimen)) break;
  }
  // Opened from the menu, so a later subdivision neither repaints the drawing nor offers to
  // mirror.
  editor.EditFromDrawWindow = false;
  if (confirmed) editor.Show(v, 0);
}

}  // namespace vexal
