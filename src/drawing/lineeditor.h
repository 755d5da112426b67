// The line editor of one vertex without Qt: the rows that list the lines at
// the vertex, reading a row back, and the changes made from it (add, delete,
// revalue, renumber, subdivide) with their session-log lines. The window
// ("Form2") shows the rows and forwards the user's actions here; the replay
// of the log lines calls the same Edit* workers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {

class State;
struct net1;

// The last row of the list; double-clicking it adds a line.
inline constexpr std::string_view kNewlineRow = "      Newline";

// A list row read back.
struct LineRow {
  std::int32_t relation = 0;
  std::int32_t tail = 0, head = 0;
  bool edge = false;
  std::string valueText;  // as written in the row
  double value = 0;
  char Mark() const { return edge ? '-' : '.'; }
};

// The row of line x as listed at a vertex.
std::string LineEditorRow(const State& st, const net1& net, std::uint32_t x);
// The rows of the lines at v: arcs entering v (loops here only), arcs
// leaving v, edges; each group from the oldest line of v's ring to the
// newest; then the Newline row.
std::vector<std::string> VertexLineRows(const State& st, const net1& net, int v);
// Reads a row back; false for the Newline row and for anything unreadable.
// Fields are read by their separators, so numbers wider than the columns
// read back as well.
bool ParseLineRow(std::string_view row, LineRow& out);

// The changes with their log lines. Each returns whether the network changed;
// nothing is logged when no line was found. Vertices outside 1..n are refused.
bool EditAddLine(State& st, net1& net, int from, int to, bool edge, std::string_view label);
bool EditDeleteLine(State& st, net1& net, int tail, int head, int relation, bool edge,
                    double value);
bool EditLineValue(State& st, net1& net, int tail, int head, int relation, bool edge,
                   double oldValue, double newValue);
bool EditLineRelation(State& st, net1& net, int tail, int head, int relation, bool edge,
                      double value, std::int64_t newRelation);

// The highest relation number a line can hold.
inline constexpr std::int64_t kMaxRelationNumber = 65535;

// The editor window's state and actions; one per program.
class LineEditor {
 public:
  explicit LineEditor(State& st) : st(st) {}

  State& st;
  int vertex = 0;                 // the list's tag
  std::vector<std::string> rows;  // the list, Newline row last
  int selected = -1;
  std::string caption;
  int scrollRange = 0;            // horizontal extent of the widest row
  bool listVisible = false;
  bool EditFromDrawWindow = false;
  // The window: `shown` after every refresh (bring up, fill the list),
  // `closed` when activation finds the network changed.
  std::function<void()> shown;
  std::function<void()> closed;
  // The drawing window's repaint after a subdivision opened from it.
  std::function<void()> redraw;

  // Opens or refreshes the editor for vertex v of the current network;
  // sel >= 0 selects that row, sel < 0 the (last) row of a line joining v and -sel.
  void Show(int v, int sel);
  // The window was activated: false (and closed) when the current network
  // is no longer the one listed.
  bool Activate();

  // Double-click: the Newline row adds a line, a line row deletes it.
  void DoubleClick();
  bool AddLineAsked();
  bool DeleteSelected();
  // Right button: new value, then new relation number.
  bool ChangeSelected();
  // Middle button: subdivide the selected line by a new vertex.
  bool SubdivideSelected();

 private:
  bool SelectedLine(LineRow& row) const;
  void Refresh() { Show(vertex, selected); }
};

// File > Network > Edit: asks the vertex and opens the editor at it.
void EditVertexLinesDialog(State& st, LineEditor& editor);

}  // namespace vexal
