// Conversions between 1-mode and 2-mode networks and the default vertex labels "v<number>".
#include "transform/modes.h"

#include <cstdint>
#include <string>

#include "core/dialogs.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

void OneModeToTwoMode(State& st) {
  const net1& s = *st.CurrentNetwork;
  const int n = s.dimen;
  net1* t = CopyNetworkAddVertices(st, s, n, false);
  // The copy has 2n vertices; this makes 1..n the rows and n+1..2n the columns.
  t->dimen2 = n;
  if (t->HasVertexData()) {
    // The copier reads and writes the same network, because the rows already carry the vertex
    // data. For n = 3 records 1, 2, 3 go to 4, 5, 6, so no source record is overwritten.
    VertexCopier copier(*t, *t);
    for (int v = 1; v <= n; ++v) copier.Copy(v, n + v);
  }
  {
    LineAdder add(*t);
    ForEachLine(s, [&](linesp x) {
      const lines& l = s.L(x);
      const kazlinelab opis = s.LineOpis(x);
      if (l.edge()) {
        // An edge has no direction, so each end must appear once as a row. With n = 5 the edge 2-4
        // becomes 2-9 and 4-7.
        add.Add(l.i(), n + l.j(), l.k, l.nnum, l.val, true, opis);
        add.Add(l.j(), n + l.i(), l.k, l.nnum, l.val, true, opis);
        return;
      }
      int tail, head;
      LineTailHead(l, tail, head);
      add.Add(tail, n + head, l.k, l.nnum, l.val, false, opis);
    });
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "2-Mode Network obtained from N");
  LogTransform(st, f, "1MODE2MODE");
}

bool TwoModeToOneModeRowsEqualCols(State& st) {
  const net1& s = *st.CurrentNetwork;
  const int m = s.dimen2;
  // The test for m <= 0 is needed besides the size test, since an empty network would pass 0 = 2 *
  // 0. With m = 3 only a network of 6 vertices is accepted.
  if (m <= 0 || s.dimen != 2 * m) {
    ShowWarning(st, "2-Mode Network with the same number of vertices in both subsets needed!");
    return false;
  }
  bool joins = true;
  ForEachLine(s, [&](linesp x) {
    const lines& l = s.L(x);
    // Strict about the order of the ends: i() must be a row and j() a column, so a line within one
    // subset fails.
    if (!(l.i() <= m && l.j() > m)) joins = false;
  });
  if (!joins) {
    ShowWarning(st, "Selected network is not a 2-Mode network!");
    return false;
  }
  net1* t = NewNetworkOfVertices(st, s, m, 0, false, [](int w) { return w; });
  // The column end stands for the object numbered m lower.
  AddRenumberedLines(s, *t, [m](int tail, int head, int& a, int& b) {
    // Each end is mapped by its own number, whichever of the two is the column. With m = 3, ends 2
    // and 6 become 2 and 3, while 3 and 6 become a loop at 3.
    a = tail > m ? tail - m : tail;
    b = head > m ? head - m : head;
    return true;
  });
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "1-Mode Network obtained from 2-Mode Network N");
  LogTransform(st, f, "2MODE1MODE");
  return true;
}

void TwoModeToOneModeColsZero(State& st, bool makeNew) {
  TransformFrame f = BeginTransform(st, makeNew);
  // Only the row count changes; vertices and lines keep their numbers.
  f.net->dimen2 = 0;
  SetTransformTitle(f, "1-Mode Network (Cols=0) obtained from 2-Mode Network N");
  LogTransform(st, f, "2MODE1MODESIMPLE", makeNew ? " 1" : " 0");
}

void SetDefaultVertexLabels(State& st, bool makeNew) {
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  if (net.HasVertexData())
    for (int v = 1; v <= net.dimen; ++v) net.vd[v].id = "v" + NumText(v);
  SetTransformTitle(f, "Default Vertices Labels of N");
  LogTransform(st, f, "DEFAULTLAB");
}

namespace {

// k of a label "v<k>", k a positive decimal number; 0 otherwise.
std::int64_t DefaultLabelNumber(const std::string& label) {
  // At most 11 digits can follow the v, so the number fits 64 bits without overflow, though it may
  // exceed an int. "v12" reads as 12, "v007" as 7, and "v0" gives 0 like a malformed label.
  if (label.size() < 2 || label[0] != 'v' || label.size() > 12) return 0;
  std::int64_t k = 0;
  for (std::size_t i = 1; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') return 0;
    k = k * 10 + (label[i] - '0');
  }
  return k;
}

}  // namespace

bool DefaultLabelsPartition(State& st, int dimension) {
  const net1& net = *st.CurrentNetwork;
  // Without vertex records there are no labels to read; this is the one early return before the
  // partition is made that shows no warning here.
  if (!net.HasVertexData()) return false;
  if (dimension < 0) {
    ShowWarning(st, "Dimension of partition must not be negative!");
    return false;
  }
  // All labels are checked before the partition is made, so a bad label leaves no half-filled
  // partition behind.
  for (int i = 1; i <= net.dimen; ++i) {
    const std::string& label = net.vd[i].id;
    const std::int64_t k = DefaultLabelNumber(label);
    const std::string which = "Label of vertex " + NumText(i) + " (" + label + ")";
    if (k < 1) {
      ShowWarning(st, which + " is not of the form v?");
      return false;
    }
    // Compared in 64 bits, before the number is used as an index. It is this test that keeps the
    // writes below inside the partition.
    if (k > dimension) {
      ShowWarning(st, which + " contains vertex number larger than " + NumText(dimension) + ".");
      return false;
    }
  }
  clu1* p = TryNewPartition(st, dimension, true);
  if (p == nullptr) return false;
  // Labels v2 and v4 with dimension 5 set places 2 and 4. Two vertices with the same label set the
  // same place, so the ones can be fewer than the vertices.
  for (int i = 1; i <= net.dimen; ++i) p->p[static_cast<std::size_t>(DefaultLabelNumber(net.vd[i].id))] = 1;
  const std::string d = NumText(dimension);
  p->vsebina = NumText(p->oznaka_tabele) + ". Default Labels Partition of N" +
               NumText(net.oznaka_tabele) + " (" + d + ")";
  LogLine(st, "C " + NumText(p->oznaka_tabele) + " DEFAULTVERTPART " + NumText(net.oznaka_tabele) +
                  " " + d + " (" + d + ")");
  return true;
}

}  // namespace vexal
