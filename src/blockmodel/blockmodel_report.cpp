// What the blockmodeling runs share.
#include "blockmodel/blockmodel_report.h"

#include <map>

#include "core/bracket.h"
#include "core/safesave.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"

namespace vexal {

// ---- Series ----

void BlockmodelSeries::Reset(int k, const BinaryMatrix& m) {
  clusters = k;
  matrix = m;
  // Empty slots carry the error 2e10, so Insert can treat them as very bad solutions and needs no
  // separate fill count.
  top.fill(BlockSolution{});
  headingArmed = true;
}

bool BlockmodelSeries::Insert(const BlockSolution& s) {
  // The list is sorted by error, so the last slot alone decides. The negated form also turns away
  // an error that is not a number.
  if (!(s.error < top[kTopTenSize - 1].error)) return false;
  int pos = kTopTenSize - 1;
  // Shifting down overwrites the tenth. Stopping at an equal error puts the newcomer behind it: 5
  // inserted into 3, 5, 7 gives 3, 5, 5, 7.
  while (pos > 0 && top[pos - 1].error > s.error) {
    top[pos] = top[pos - 1];
    --pos;
  }
  top[pos] = s;
  return true;
}

// ---- Matrices of a network ----

BinaryMatrix OneModeMatrix(const net1& net) {
  BinaryMatrix m;
  m.rows = m.columns = net.dimen;
  // The cast comes first so that the product is formed in size_t and not in int.
  m.cells.assign(static_cast<std::size_t>(net.dimen) * net.dimen, 0);
  // Maps 1-based vertices to a row-major 0-based cell. Cells are set and not added up, so parallel
  // lines still leave a 1.
  auto set = [&](int r, int c) { m.cells[static_cast<std::size_t>(r - 1) * net.dimen + (c - 1)] = 1; };
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    // Only the value 0 is skipped; a line with a negative value counts as a tie.
    if (r.val == 0) return;
    if (r.edge()) {
      set(r.i(), r.j());
      set(r.j(), r.i());
    } else {
      int tail, head;
      LineTailHead(r, tail, head);
      set(tail, head);
    }
  });
  return m;
}

BinaryMatrix TwoModeMatrix(const net1& net) {
  BinaryMatrix m;
  // Vertices 1..f are the rows and f + 1..dimen the columns. With f = 3 and s = 2, a line from 2
  // to 5 sets cell 1 * 2 + (5 - 3 - 1) = 3.
  const int f = net.dimen2, s = net.dimen - net.dimen2;
  m.rows = f;
  m.columns = s;
  m.cells.assign(static_cast<std::size_t>(f) * s, 0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.val == 0) return;
    // Lines within one mode have no cell.
    if (r.i() <= f && r.j() > f)
      m.cells[static_cast<std::size_t>(r.i() - 1) * s + (r.j() - f - 1)] = 1;
  });
  return m;
}

// ---- Clusters as text ----

std::vector<std::vector<int>> ClusterMembers(const std::vector<int>& cluster, int k) {
  // Index 0 stays empty so that clusters can be addressed by number. Vertices with a cluster
  // outside 1..k are left out, and scanning v upwards gives the ascending order.
  std::vector<std::vector<int>> members(k + 1);
  for (std::size_t v = 1; v < cluster.size(); ++v)
    if (cluster[v] >= 1 && cluster[v] <= k) members[cluster[v]].push_back(static_cast<int>(v));
  return members;
}

std::vector<int> ClusterOrder(const std::vector<int>& cluster, int k) {
  // The leading 0 is the unused element that VertexMatrix skips by starting at 1. Vertices 1, 2, 3
  // in clusters 2, 1, 2 give 0, 2, 1, 3.
  std::vector<int> order{0};
  for (const std::vector<int>& m : ClusterMembers(cluster, k)) order.insert(order.end(), m.begin(), m.end());
  return order;
}

std::string ClusterSetsText(const std::vector<int>& cluster, int k) {
  std::string text;
  const std::vector<std::vector<int>> members = ClusterMembers(cluster, k);
  for (int c = 1; c <= k; ++c) {
    text += " { ";
    for (int v : members[c]) text += IntToStr(v) + " ";
    text += "}";
  }
  return text + "  ";
}

bool SameClassesUpToNumbering(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return false;
  // Both directions are needed for a one-to-one match. Classes 1, 2, 3 against 1, 1, 2 pass the
  // map from a to b, but fail in the other one at the second vertex, where class 1 of b already
  // belongs to class 1 of a.
  std::map<int, int> ab, ba;
  for (std::size_t v = 1; v < a.size(); ++v) {
    auto [i, newA] = ab.emplace(a[v], b[v]);
    auto [j, newB] = ba.emplace(b[v], a[v]);
    if (i->second != b[v] || j->second != a[v]) return false;
  }
  return true;
}

// ---- The text report ----

bool BlockReport::Create(State& st) {
  fileName_ = st.InWorkingDirectory("x.tmp");
  if (out_.Create(fileName_, true)) return true;
  WarnWriteFailure(st, out_.FailureMessage());
  return false;
}

bool BlockReport::Close(State& st) {
  if (out_.Close()) return true;
  WarnWriteFailure(st, out_.FailureMessage());
  return false;
}

void BlockReport::VertexMatrix(const std::string& title, const BinaryMatrix& m,
                               const std::vector<int>& rowOrder, const std::vector<int>& colOrder) {
  Line("");
  Line(title);
  Line("");
  // Four blanks cover the row number in width 3 and the blank after it, so the column numbers
  // stand above their cells.
  std::string head = Spaces(4);
  for (std::size_t j = 1; j < colOrder.size(); ++j) head += IntToStrWidth(colOrder[j], 3);
  Line(head);
  for (std::size_t i = 1; i < rowOrder.size(); ++i) {
    std::string row = IntToStrWidth(rowOrder[i], 3) + " ";
    for (std::size_t j = 1; j < colOrder.size(); ++j)
      row += IntToStrWidth(m.At(rowOrder[i], colOrder[j]), 3);
    Line(row);
  }
  Line("");
}

void BlockReport::Grid(const std::string& title, int lead, int width, int rows, int columns,
                       const std::function<std::string(int, int)>& cell) {
  Line("");
  Line(title);
  Line("");
  std::string head = Spaces(lead);
  for (int b = 1; b <= columns; ++b) head += IntToStrWidth(b, width);
  Line(head);
  for (int a = 1; a <= rows; ++a) {
    // The row label takes seven characters, and each cell callback must return exactly `width`
    // characters, or the columns drift from the head.
    std::string row = IntToStrWidth(a, 6) + " ";
    for (int b = 1; b <= columns; ++b) row += cell(a, b);
    Line(row);
  }
  Line("");
}

void BlockReport::ImageMatrix(const std::string& title, int rows, int columns,
                              const std::function<const BlockChoice&(int, int)>& choice) {
  // A lead one shorter than the row label puts a one-digit column number above the middle letter
  // of the three-letter type name.
  Grid(title, 6, 4, rows, columns,
       [&](int a, int b) { return PadLeft(BlockShortName(choice(a, b).type), 4); });
}

void BlockReport::ErrorMatrix(const std::string& title, int rows, int columns,
                              const std::function<const BlockChoice&(int, int)>& choice) {
  Grid(title, 7, 5, rows, columns,
       [&](int a, int b) { return Int64ToStrWidth(choice(a, b).count, 5); });
}

void BlockReport::ValueMatrix(int rows, int columns, const std::function<double(int, int)>& value) {
  Grid("Value Matrix: ", 7, 9, rows, columns,
       [&](int a, int b) { return " " + RealToStr(8, 3, value(a, b)); });
}

void BlockReport::ModelDefinition(const BlockModelTable& model, int rows, int columns) {
  auto header = [&](const char* title) {
    Line("");
    Line(title);
    Line("");
    std::string head = Spaces(3);
    std::string dashes = "---";
    for (int b = 1; b <= columns; ++b) {
      head += IntToStrWidth(b, 17);
      dashes += Dashes(17);
    }
    Line(head);
    Line(dashes);
  };
  header("Image matrix definition:");
  for (int a = 1; a <= rows; ++a) {
    std::string row = IntToStrWidth(a, 2) + ":";
    for (int b = 1; b <= columns; ++b) {
      std::string names;
      // Each name is added with a blank before it, and the first blank is removed afterwards. Four
      // names fill 4 * 3 + 3 = 15 characters; any further ones are cut so that the brackets still
      // fit the column of 17.
      for (int t = 0; t < kOneModeBlockTypes; ++t)
        if (TypeAllowed(model.Allowed(a, b), t)) names += std::string(" ") + BlockShortName(t);
      if (!names.empty()) names.erase(0, 1);
      row += PadLeft("[" + std::string(Utf8Left(names, 15)) + "]", 17);
    }
    Line(row);
  }
  header("Image matrix penalties:");
  for (int a = 1; a <= rows; ++a) {
    std::string row = IntToStrWidth(a, 2) + ":";
    for (int b = 1; b <= columns; ++b) row += IntToStrWidth(model.Penalty(a, b), 17);
    Line(row);
  }
  Line("");
}

void BlockReport::Parameters(const BlockTypeParameters& types, const BlockErrorRules& rules,
                             const std::string& minimumCaption) {
  // Any kind other than 2 is shown as constant, in line with WeightedTypeError, which treats only
  // 2 specially.
  Line(rules.errorKind == 2 ? "Error type: size" : "Error type: constant");
  Line(minimumCaption + IntToStr(rules.minSize));
  Line("Averaging rule: 0-No, 1-Ave: " + IntToStr(rules.averaging));
  Line("");
  Line("       Weights, Priorities, Sequence");
  Line("");
  // The last column belongs to a different index than the two before it: weight and priority are
  // those of type t, while sequence[t] is the type with priority t + 1, or -1 if there is none.
  for (int t = 0; t < types.count; ++t)
    Line(IntToStrWidth(t, 5) + " : " + RealToStr(9, 3, types.weight[t]) +
         IntToStrWidth(types.priority[t], 5) + IntToStrWidth(types.sequence[t], 5));
}

void BlockReport::Members(const std::vector<int>& members) {
  std::string line;
  for (std::size_t i = 0; i < members.size(); ++i) {
    line += IntToStrWidth(members[i], 4);
    if ((i + 1) % 20 == 0) {
      Line(line);
      line.clear();
    }
  }
  // Writes the incomplete last line only. With 40 members the loop has already written both lines,
  // and without members nothing is written.
  if (members.size() % 20 != 0) Line(line);
}

// ---- Results ----

std::vector<clu1*> MakeResultPartitions(
    State& st, const BlockmodelSeries& series, int n,
    const std::function<std::vector<int>(const BlockSolution&)>& values,
    const std::function<std::string(int)>& title) {
  std::vector<clu1*> made;
  std::vector<std::vector<int>> seen;
  // Insert keeps the list sorted, so the first entry has the best error.
  const double best = series.top[0].error;
  for (const BlockSolution& s : series.top) {
    // The limit is needed besides the equality test: in a series without solutions the best error
    // is itself 2e10, and each empty slot would match it.
    if (!(s.error < 1e10) || s.error != best) continue;
    // The callback must return at least n + 1 values, as elements 1..n are copied into the
    // partition below.
    std::vector<int> p = values(s);
    bool known = false;
    for (const std::vector<int>& q : seen) known = known || SameClassesUpToNumbering(p, q);
    if (known) continue;
    clu1* c = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) c->p[v] = p[v];
    // The number passed to title counts the partitions made so far, so skipped duplicates leave no
    // gaps in the titles.
    c->vsebina = IntToStr(c->oznaka_tabele) + ". " + title(static_cast<int>(made.size()) + 1) +
                 " (" + IntToStr(n) + ")";
    Selector& sel = st.selectors.Clustering;
    sel.Add(c->vsebina);
    sel.Select(static_cast<int>(sel.items.size()) - 1);
    made.push_back(c);
    // The move has to come after the values were copied into c->p, since it empties p.
    seen.push_back(std::move(p));
    // Blockmodeling runs are not replayed, but the partitions they leave are,
    // by their values: their numbers are then used up in a replay too.
    LogPartitionByValues(st, *c);
  }
  if (!made.empty()) {
    st.CurrentPartition = made.front();
    Selector& sel = st.selectors.Clustering;
    // Each partition was selected when it was added, which leaves the last one shown. The first is
    // found again by its text, so the selector agrees with CurrentPartition.
    for (std::size_t i = 0; i < sel.items.size(); ++i)
      if (sel.items[i] == made.front()->vsebina) sel.Select(static_cast<int>(i));
  }
  return made;
}

void BlockmodelProgress(State& st, double& lastTime, int done, int wanted) {
  const double now = st.platform.Now();
  // The clock difference is taken in days, and 86400 turns it into seconds. As lastTime changes
  // only when a line is written, the ten seconds run from the previous line, not from the previous
  // call.
  if ((now - lastTime) * 86400.0 <= 10.0) return;
  // The cast avoids integer division, so 1 of 4 gives 25 and not 0. With nothing wanted the share
  // is 100.
  const double share = wanted > 0 ? static_cast<double>(done) / wanted * 100.0 : 100.0;
  ReportLine(st, " " + RealToStr(0, 0, share) + "% finished. Time spent: " +
                     ElapsedText(st.CommandStartTime, now));
  lastTime = now;
}

void ReportExactFit(State& st, BlockmodelSeries& series, bool startedThisRun,
                    const std::string& line) {
  // The heading appears once per series: it is disarmed here and armed again by Reset. A series
  // not started in this run gets its line without it.
  if (startedThisRun && series.headingArmed) {
    ReportLine(st, "");
    ReportLine(st, " Equivalences");
    ReportLine(st, "");
    series.headingArmed = false;
  }
  ReportLine(st, line);
}

}  // namespace vexal
