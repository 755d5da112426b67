// Commands that look at the lines of the current network as a whole.
#include "transform/sortlines.h"

#include <cmath>
#include <string>

#include "core/bracket.h"
#include "core/netops.h"
#include "core/text.h"
#include "core/state.h"
#include "core/stop.h"
#include "transform/frame.h"

namespace vexal {

// Works in two passes: the first fixes every line's new number, the second copies the records in
// that order and translates their links. Both are needed because a link may point to a line that
// is copied later.
void ReorderAllLines(net1& net, const std::vector<linesp>& order) {
  // Element 0 of the order is unused, so the vector must hold at least that one element.
  const std::size_t count = order.size() - 1;
  // The slots are the ring of all lines: the lines move to new slots in
  // the new order, and every link follows them.
  std::vector<linesp> newIndex(net.pool.top(), NilLine);
  for (std::size_t k = 1; k <= count; ++k) newIndex[order[k]] = static_cast<linesp>(k);
  LinePool fresh;
  for (std::size_t k = 1; k <= count; ++k) {
    const linesp x = order[k];
    // The links written below hold only if the fresh pool hands out 1, 2, 3 and so on, matching k.
    const linesp y = fresh.Allocate();
    lines r = net.L(x);
    r.nexti = newIndex[r.nexti];
    r.nextj = newIndex[r.nextj];
    // The last line points back to slot 1, which closes the ring.
    r.nextl = k == count ? 1 : static_cast<linesp>(k + 1);
    fresh[y] = r;
    // The description is read from the old pool by the old number, so this must come before the
    // pool is replaced.
    fresh.set_opis(y, net.pool.opis(x));
  }
  net.pool = std::move(fresh);
  for (int v = 1; v <= net.dimen; ++v)
    if (net.vl[v] != NilLine) net.vl[v] = newIndex[net.vl[v]];
  // The network refers to its newest line, whose successor is the oldest.
  net.l = count > 0 ? static_cast<linesp>(count) : NilLine;
}

void SortLinesByValue(State& st, bool makeNew, bool ascending) {
  TransformFrame f = BeginTransform(st, makeNew);
  std::int64_t count = 0;
  // Sorted on the frame's network, so the line numbers belong to the pool that is reordered next.
  const std::vector<linesp> order = MakeLineArray(*f.net, ascending ? 1 : 2, count);
  ReorderAllLines(*f.net, order);
  SetTransformTitle(f, ascending ? "Sorted lines [Asc Val] in N" : "Sorted lines [Desc Val] in N");
  LogTransform(st, f, ascending ? "SORTLINEASC" : "SORTLINEDESC");
}

bool AddSiblingEdges(State& st, bool input) {
  const net1& s = *st.CurrentNetwork;
  // The direction is seen from the common vertex: input siblings are the ends of its outgoing
  // lines.
  const int mode = input ? ModeOutput : ModeInput;
  std::uint64_t pairs = 0;
  for (int i = 1; i <= s.dimen; ++i) {
    std::uint64_t d = 0;
    ForEachLineAtVertex(s, i, mode, [&](linesp) { ++d; });
    // Four lines give 4 * 3 / 2 = 6 pairs; with no lines nothing is subtracted, so the unsigned
    // difference cannot wrap.
    pairs += d * (d - (d > 0 ? 1 : 0)) / 2;
  }
  if (!OutputFits(st, s.LineCount() + pairs)) return false;
  net1* t = CopyNetworkAddVertices(st, s, 0, true);
  {
    LineAdder add(*t);
    std::vector<std::int32_t> ends;
    for (int i = 1; i <= s.dimen; ++i) {
      ends.clear();
      // Lines are read from the source, not the copy, so added edges never produce further
      // siblings. Parallel lines repeat an end.
      ForEachLineAtVertex(s, i, mode, [&](linesp x) { ends.push_back(OtherEnd(s.L(x), i)); });
      for (std::size_t p = 0; p < ends.size(); ++p) {
        CheckStop();  // the pairs grow with the square of a degree
        for (std::size_t r = p + 1; r < ends.size(); ++r) add.Add(ends[p], ends[r], 1, 1, 1, true, 0);
      }
    }
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, input ? "Input Sibling edges added to N" : "Output Sibling edges added to N");
  LogTransform(st, f, input ? "ADDSIBL1" : "ADDSIBL0");
  return true;
}

const char* NormalizationRuleName(int rule) {
  static const char* const kNames[] = {"Geo", "Input", "Output", "Min", "Max", "MinDir", "MaxDir"};
  return rule >= 1 && rule <= 7 ? kNames[rule - 1] : "";
}

bool NormalizeOneModeNetwork(State& st, int rule) {
  const net1& s = *st.CurrentNetwork;
  const std::string name = NormalizationRuleName(rule);
  BeginCommand(st, "Normalisation - " + name);
  // The diagonal: of several loops at a vertex the last one met from the
  // newest line of the network on, then from the oldest.
  std::vector<double> d(static_cast<std::size_t>(s.dimen) + 1, 0.0);
  if (s.l != NilLine) {
    const lines& newest = s.L(s.l);
    if (newest.loop()) d[newest.i()] = newest.val;
    ForEachLine(s, [&](linesp x) {
      const lines& l = s.L(x);
      // The newest line is skipped because it was already taken; loops at one vertex valued 5, 6,
      // 7 from oldest to newest, 7 being the network's newest line, leave 6.
      if (x != s.l && l.loop()) d[l.i()] = l.val;
    });
  }
  // A vertex without a loop still has 0 and fails here, before any copy is made. The negated
  // comparison also rejects NaN.
  for (int v = 1; v <= s.dimen; ++v)
    if (!(std::fabs(d[v]) >= RealEpsilon) || (rule == 1 && d[v] < 0)) {
      EndCommand(st);
      return false;
    }
  net1* t = CopyNetworkAddVertices(st, s, 0, true);
  // These rules tell tail from head, which an edge lacks; the others are symmetric and keep edges.
  if (rule == 2 || rule == 3 || rule == 6 || rule == 7) SplitEdgesIntoArcs(*t, false);
  bool removed = false;
  ForEachLine(*t, [&](linesp x) {
    lines& l = t->L(x);
    int a, b;  // tail and head; an edge's smaller and larger end
    LineTailHead(l, a, b);
    double& v = l.val;
    switch (rule) {
      // Value 6 between diagonals 4 and 9 gives 6 / 2 / 3 = 1.
      case 1: v = v / std::sqrt(d[a]) / std::sqrt(d[b]); break;
      case 2: v /= d[b]; break;
      case 3: v /= d[a]; break;
      case 4: v /= RealMin(d[a], d[b]); break;
      case 5: v /= RealMax(d[a], d[b]); break;
      case 6:
      case 7:
        // Only arcs towards an equal or larger diagonal stay, so the tail holds the minimum: value
        // 4 from diagonal 2 to 8 gives 2 for MinDir and 0.5 for MaxDir.
        if (d[a] > d[b]) {
          l.k = 0;
          removed = true;
        } else {
          v /= rule == 6 ? d[a] : d[b];
        }
        break;
    }
  });
  // Removal waits until the walk over the lines has ended, because it changes the rings.
  if (removed) RemoveLinesMarkedBelow(*t, 1);
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "Normalisation [" + name + "] of N");
  LogTransform(st, f, "NORM12", " " + NumText(rule));
  EndCommand(st);
  return true;
}

}  // namespace vexal
