// Operations on two networks (the Nets menu).
#include "transform/twonet.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/parallel.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

const char* TwoNetworkRuleName(int rule) {
  static const char* const kNames[] = {"Add", "Sub", "Mul", "Div", "Min", "Max", "1st", "2nd"};
  return rule >= 1 && rule <= 8 ? kNames[rule - 1] : "";
}

namespace {

double Combine(int rule, double x, double y) {
  switch (rule) {
    case RuleAdd: return x + y;
    case RuleSub: return x - y;
    case RuleMul: return x * y;
    case RuleDiv: return y == 0 ? RealInfinity : x / y;
    case RuleMin: return RealMin(x, y);
    case RuleMax: return RealMax(x, y);
    case RuleFirst: return x;
    case RuleSecond: return y;
    default: return x;
  }
}

// The lines that leave vertex i in a ring sorted by neighbour, from its
// first position: arcs from i and edges taken at their smaller end (a loop
// edge at its vertex), each kind in ascending order of (neighbour, relation).
struct LeavingLines {
  struct Entry {
    std::int32_t other;
    std::int32_t nnum;
    linesp line;
  };
  std::vector<Entry> arcs, edges;

  // `order`: the sorted rings of `net`, read in sequence (a walk along the
  // ring would wait for every line record in turn).
  void Collect(const net1& net, const SortedRings& order, int i) {
    arcs.clear();
    edges.clear();
    if (i > net.dimen) return;
    const linesp* x = order.lines.data() + order.start[i - 1];
    const linesp* end = order.lines.data() + order.start[i];
    // The records of the lines a little further on (the next vertices'
    // too) are asked for ahead of time: they lie anywhere.
    constexpr std::ptrdiff_t kAhead = 16;
    const linesp* last = order.lines.data() + order.lines.size();
    for (; x < end; ++x) {
      if (last - x > kAhead) __builtin_prefetch(&net.L(x[kAhead]));
      const lines& l = net.L(*x);
      const int o = OtherEnd(l, i);
      if (l.edge()) {
        if (o >= i) edges.push_back({o, l.nnum, *x});
      } else {
        int tail, head;
        LineTailHead(l, tail, head);
        if (tail == i) arcs.push_back({o, l.nnum, *x});
      }
    }
  }
};

// -1, 0, 1 as the key of p is below, equal to or above the key of q.
int CompareKeys(const LeavingLines::Entry& p, const LeavingLines::Entry& q, bool withRelation) {
  if (p.other != q.other) return p.other < q.other ? -1 : 1;
  if (!withRelation || p.nnum == q.nnum) return 0;
  return p.nnum < q.nnum ? -1 : 1;
}

// The merge of the lines of `a` and `b` leaving the vertices from..to of `a`
// (two lists sorted by key, kind by kind, arcs before edges): matched(i, p,
// q) for a line p of `a` at i with a partner q (several lines of `a` pair
// with the first partner of their key), unmatched(i, p) for one without.
template <class Matched, class Unmatched>
void MergeLeavingLines(const net1& a, const SortedRings& aOrder, const net1& b,
                       const SortedRings& bOrder, bool withRelation, int from, int to,
                       Matched&& matched, Unmatched&& unmatched) {
  LeavingLines la, lb;
  for (int i = from; i <= to; ++i) {
    if (a.vl[i] == NilLine) continue;
    la.Collect(a, aOrder, i);
    lb.Collect(b, bOrder, i);
    for (int kind = 0; kind < 2; ++kind) {
      const auto& p = kind == 0 ? la.arcs : la.edges;
      const auto& q = kind == 0 ? lb.arcs : lb.edges;
      std::size_t pi = 0, qi = 0;
      while (pi < p.size()) {
        if (qi >= q.size()) {
          unmatched(i, p[pi++].line);
          continue;
        }
        const int c = CompareKeys(p[pi], q[qi], withRelation);
        if (c < 0) unmatched(i, p[pi++].line);
        else if (c > 0) ++qi;
        else matched(i, p[pi++].line, q[qi].line);
      }
    }
  }
}

// The lines of `a` that the merge of the leaving lines keeps (those with a
// partner in `b` when `matched`, the others otherwise), written as lines of
// `result`, a network that never had a line, vertex by vertex in the order
// of the merge: write(record, i, p, q) fills the record of line p at i (q:
// its partner, or nil). The vertices are merged in consecutive parts of
// about equal numbers of lines, several threads at a time, each part's lines
// kept apart and written in the order of the parts: the same lines in the
// same order however the threads ran.
template <class Write>
void KeepMergedLines(State& st, const net1& a, const SortedRings& aOrder, const net1& b,
                     const SortedRings& bOrder, bool withRelation, bool matched, net1& result,
                     Write&& write) {
  const int m = a.dimen;
  const int threads = ThreadCountFor(0, static_cast<double>(a.LineCount() + b.LineCount()));
  const int partCount = std::max(1, std::min(m, 16 * threads));
  // Part p: vertices firstOf[p] .. firstOf[p + 1] - 1.
  std::vector<int> firstOf(static_cast<std::size_t>(partCount) + 1, m + 1);
  firstOf[0] = 1;
  const std::size_t ends = m > 0 ? aOrder.start[static_cast<std::size_t>(m)] : 0;
  for (int p = 1; p < partCount; ++p) {
    const std::size_t until = ends / static_cast<std::size_t>(partCount) * static_cast<std::size_t>(p);
    const auto at = std::lower_bound(aOrder.start.begin() + 1, aOrder.start.begin() + m + 1, until);
    const int v = static_cast<int>(at - aOrder.start.begin()) + 1;
    firstOf[static_cast<std::size_t>(p)] = std::clamp(v, firstOf[static_cast<std::size_t>(p) - 1], m + 1);
  }
  struct Kept {
    std::int32_t i;
    linesp p, q;
  };
  std::vector<std::vector<Kept>> parts(static_cast<std::size_t>(partCount));
  std::atomic<int> done{0};
  ForSources(threads, 0, partCount - 1, [&](int t, int part) {
    std::vector<Kept>& kept = parts[static_cast<std::size_t>(part)];
    const int from = firstOf[static_cast<std::size_t>(part)];
    const int to = firstOf[static_cast<std::size_t>(part) + 1] - 1;
    MergeLeavingLines(
        a, aOrder, b, bOrder, withRelation, from, to,
        [&](int i, linesp p, linesp q) {
          if (matched) kept.push_back({i, p, q});
        },
        [&](int i, linesp p) {
          if (!matched) kept.push_back({i, p, NilLine});
        });
    done += to - from + 1;
    // As a walk of the vertices in order would, from every 4096th vertex.
    if (t == 0 && (to >> 12) > ((from - 1) >> 12)) ReportProgress(st, static_cast<double>(done) / m);
  });
  std::vector<std::size_t> counts(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) counts[p] = parts[p].size();
  WriteLinesInParts(result, counts, [&](int part, linesp x) {
    for (const Kept& k : parts[static_cast<std::size_t>(part)]) write(result.L(x++), k.i, k.p, k.q);
  });
  if (a.pool.HasDescriptions()) {
    linesp x = 1;
    for (const std::vector<Kept>& kept : parts)
      for (const Kept& k : kept) result.pool.set_opis(x++, a.LineOpis(k.p));
  }
}

std::string Pair(const net1& first, const net1& second) {
  return NumText(first.oznaka_tabele) + " and N" + NumText(second.oznaka_tabele);
}

void TitleAndLog(State& st, net1& result, const std::string& title, const std::string& keyword,
                 const std::string& operands) {
  const std::string d = " (" + NumText(result.dimen) + ")";
  result.vsebina = NumText(result.oznaka_tabele) + ". " + title + d;
  LogLine(st, "N " + NumText(result.oznaka_tabele) + " " + keyword + " " + operands + d);
}

std::string Numbers(const net1& first, const net1& second) {
  return NumText(first.oznaka_tabele) + " " + NumText(second.oznaka_tabele);
}

}  // namespace

namespace {

// The two inputs of an intersection or a difference: `a` the smaller (the
// first on a tie), whose vertices and lines the result takes, `b` the other.
struct SmallerFirst {
  SortedRings firstOrder, secondOrder;
  const net1* a;
  const net1* b;
  const SortedRings* aOrder;
  const SortedRings* bOrder;

  SmallerFirst(State& st, net1& first, net1& second) {
    SortLineRingsOfTwoNetworks(st, first, firstOrder, second, secondOrder);
    const bool firstSmaller = first.dimen <= second.dimen;
    a = firstSmaller ? &first : &second;
    b = firstSmaller ? &second : &first;
    aOrder = firstSmaller ? &firstOrder : &secondOrder;
    bOrder = firstSmaller ? &secondOrder : &firstOrder;
  }
};

}  // namespace

void IntersectNetworks(State& st, net1& first, net1& second, bool relationSensitive, int rule) {
  const SmallerFirst in(st, first, second);
  const net1& a = *in.a;
  const net1& b = *in.b;
  net1* result = CopyNetworkAddVertices(st, a, 0, false);
  KeepMergedLines(st, a, *in.aOrder, b, *in.bOrder, relationSensitive, true, *result,
                  [&](lines& r, int i, linesp p, linesp q) {
                    // x is the smaller network's value, whichever came first.
                    const lines& lp = a.L(p);
                    FillLineRecord(r, i, OtherEnd(lp, i), lp.k, lp.nnum, Combine(rule, lp.val, b.L(q).val),
                                   lp.edge());
                  });
  const std::string what = relationSensitive ? "Intersection" : "Cross-Intersection";
  TitleAndLog(st, *result,
              what + " of N" + Pair(first, second) + " [" + TwoNetworkRuleName(rule) + "]",
              relationSensitive ? "INTERSECT" : "CROSSINTERSECT",
              Numbers(first, second) + " " + NumText(rule));
}

void DifferenceOfNetworks(State& st, net1& first, net1& second, bool relationSensitive) {
  const SmallerFirst in(st, first, second);
  const net1& a = *in.a;
  net1* result = CopyNetworkAddVertices(st, a, 0, false);
  KeepMergedLines(st, a, *in.aOrder, *in.b, *in.bOrder, relationSensitive, false, *result,
                  [&](lines& r, int i, linesp p, linesp) {
                    const lines& lp = a.L(p);
                    FillLineRecord(r, i, OtherEnd(lp, i), lp.k, lp.nnum, lp.val, lp.edge());
                  });
  TitleAndLog(st, *result,
              std::string(relationSensitive ? "Difference" : "Cross-Difference") + " of N" +
                  Pair(first, second),
              relationSensitive ? "DIFFERENCE" : "CROSSDIFFERENCE", Numbers(first, second));
}

void UniteNetworksByLines(State& st, net1& first, net1& second) {
  const bool firstLarger = first.dimen >= second.dimen;
  const net1& larger = firstLarger ? first : second;
  const net1& other = firstLarger ? second : first;
  net1* result = CopyNetworkAddVertices(st, larger, 0, true);
  if (other.l != NilLine) {
    result->mulnet = larger.mulnet + " " + other.mulnet;
    AddRenumberedLines(other, *result, [](int tail, int head, int& a, int& b) {
      a = tail;
      b = head;
      return true;
    });
  }
  TitleAndLog(st, *result, "Fusion of N" + Pair(first, second), "FUSE", Numbers(first, second));
}

namespace {

// The first network with the second's vertices appended and both networks'
// lines (the second's shifted): the current network.
net1* DisjointUnion(State& st, const net1& first, const net1& second) {
  net1* result = CopyNetworkAddVertices(st, first, second.dimen, true);
  CopyLinesWithOffset(second, *result, first.dimen, true);
  result->dimen2 = 0;
  return result;
}

}  // namespace

void UniteNetworksByVertices(State& st, net1& first, net1& second) {
  net1* result = DisjointUnion(st, first, second);
  TitleAndLog(st, *result, "Adding N" + Pair(first, second), "ADDNET", Numbers(first, second));
}

bool ExtendNetworkByShrunk(State& st, net1& first, net1& shrunk) {
  const clu1* c = st.CurrentPartition;
  if (shrunk.dimen >= first.dimen) {
    ShowWarning(st, "First network must be original, second shrunk!");
    return false;
  }
  if (c == nullptr || c->dimen != first.dimen) {
    ShowWarning(st, "First network must match in size with selected partition");
    return false;
  }
  const int r = first.dimen, s = shrunk.dimen;
  // The shrunk vertex of each vertex, as shrinking numbers them.
  intarray group;
  int before = 0, after = 0;
  CanonicalRenumberZerosApart(c->p, group, r, after, before);
  bool valid = after == s;
  for (int v = 1; v <= r && valid; ++v) valid = group[v] >= 1 && group[v] <= s;
  if (!valid) {
    ShowWarning(st, "Partition/Hierarchy does not match!");
    return false;
  }
  // The members of each group g, in increasing order: [start[g], start[g + 1]).
  std::vector<std::int32_t> start(static_cast<std::size_t>(s) + 2, 0), members(r);
  for (int v = 1; v <= r; ++v) ++start[group[v] + 1];
  for (int g = 1; g <= s + 1; ++g) start[g] += start[g - 1];
  {
    std::vector<std::int32_t> fill(start);
    for (int v = 1; v <= r; ++v) members[fill[group[v]]++] = v;
  }

  // The shrunk network itself is recoloured, and stays so: its lines come
  // into the result magenta. A command that does not end (stopped, out of
  // memory) gives it its colours back.
  struct ColoursBack {
    net1& net;
    std::vector<std::pair<double, kazlinelab>> old;
    bool kept = false;
    ~ColoursBack() {
      if (kept) return;
      std::size_t k = 0;
      ForEachLine(net, [&](linesp x) {
        net.L(x).val = old[k].first;
        net.pool.set_opis(x, old[k++].second);
      });
    }
  } back{shrunk, {}};
  ForEachLine(shrunk, [&](linesp x) { back.old.emplace_back(shrunk.L(x).val, shrunk.pool.opis(x)); });
  const kazlinelab magenta = InternLineDescription(shrunk, " c Magenta ");
  ForEachLine(shrunk, [&](linesp x) {
    shrunk.L(x).val = 3;
    shrunk.pool.set_opis(x, magenta);
  });
  net1* result = DisjointUnion(st, first, shrunk);
  const kazlinelab red = InternLineDescription(*result, " c Red ");
  {
    LineAdder add(*result);
    for (int g = 1; g <= s; ++g)
      for (int k = start[g]; k < start[g + 1]; ++k) {
        const int v = members[k];
        ForEachLineAtVertex(first, v, ModeAll, [&](linesp x) {
          const lines& l = first.L(x);
          if (group[l.i()] == g && group[l.j()] == g) return;
          int tail, head;
          LineTailHead(l, tail, head);
          if (tail == v) tail = r + g;
          else head = r + g;
          add.Add(tail, head, l.k, l.nnum, 2, l.edge(), red);
        });
      }
  }
  const std::string tail = " according to C" + NumText(c->oznaka_tabele);
  TitleAndLog(st, *result, "Adding/expanding N" + Pair(first, shrunk) + tail, "ADDEXP",
              Numbers(first, shrunk) + " " + NumText(c->oznaka_tabele));
  const clu1& source = *c;
  clu1* p = NewPartition(st, r + s, true);
  for (int v = 1; v <= r; ++v) p->p[v] = source.p[v];
  for (int v = r + 1; v <= r + s; ++v) p->p[v] = v + s - r;
  p->vsebina = NumText(p->oznaka_tabele) + ". Adding/expanding N" + Pair(first, shrunk) + tail +
               " (" + NumText(r + s) + ")";
  back.kept = true;
  return true;
}

bool RunTwoNetworkOperation(State& st, int operation, const std::string& secondTitle, int rule) {
  net1* first = st.CurrentNetwork;
  net1* second = st.FindNetworkByTitle(secondTitle);
  if (first == nullptr || second == nullptr) {
    ShowWarning(st, "Select two networks first!");
    return false;
  }
  BeginCommand(st, "Executing binary operation");
  bool made = true;
  switch (operation) {
    case OpCrossIntersect: IntersectNetworks(st, *first, *second, false, rule); break;
    case OpCrossDifference: DifferenceOfNetworks(st, *first, *second, false); break;
    case OpUnionOfLines: UniteNetworksByLines(st, *first, *second); break;
    case OpUnionOfVertices: UniteNetworksByVertices(st, *first, *second); break;
    case OpExtended: made = ExtendNetworkByShrunk(st, *first, *second); break;
    case OpIntersect: IntersectNetworks(st, *first, *second, true, rule); break;
    case OpDifference: DifferenceOfNetworks(st, *first, *second, true); break;
    default: made = false;
  }
  EndCommand(st);
  return made;
}

}  // namespace vexal
