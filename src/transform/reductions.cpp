// Reductions of the current network.
#include "transform/reductions.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "transform/frame.h"

namespace vexal {

namespace {

constexpr int kSubdivisions = 0;
constexpr int kMcCabe = 1;

bool Leaves(const lines& r, int v) {
  int tail, head;
  LineTailHead(r, tail, head);
  return tail == v;
}

// The vertex map of the vertices with keep[v] != 0, numbered in vertex order,
// and the first-mode count of the result (0 when every kept vertex is a row).
std::vector<std::int32_t> KeptMap(const net1& net, const std::vector<std::int32_t>& keep,
                                  int& kept, int& dimen2) {
  // A dropped vertex maps to 0. With 4 vertices, the first 2 of them rows, and vertex 2 dropped,
  // the map is 1, 0, 2, 3, kept is 3 and dimen2 is 1. Any nonzero number keeps a vertex, so
  // degrees serve as well as flags.
  std::vector<std::int32_t> map(static_cast<std::size_t>(net.dimen) + 1, 0);
  kept = 0;
  int rows = 0;
  for (int v = 1; v <= net.dimen; ++v) {
    if (keep[v] == 0) continue;
    map[v] = ++kept;
    if (net.dimen2 > 0 && v <= net.dimen2) ++rows;
  }
  dimen2 = rows == kept ? 0 : rows;
  return map;
}

bool RefuseWithoutLines(State& st, const net1& net) {
  if (net.LineCount() > 0) return false;
  ShowWarning(st, "Network " + net.vsebina + " has no lines - nothing to reduce!");
  return true;
}

// The bypassing reductions on the working copy (the current network).
class SeriesReducer {
 public:
  // A line whose k is 0 is dead to the searches here but stays in its rings until
  // RemoveLinesMarkedBelow. Callers mark all lines before the first reduction. The working copy
  // keeps the vertex numbers of the source, by which the classes are indexed; without a partition
  // every class counts as 0.
  SeriesReducer(State& st, net1& net, const clu1* classes)
      : st_(st), net_(net), classes_(classes), stamp_(static_cast<std::size_t>(net.dimen) + 1, 0) {}

  int Class(int v) const { return classes_ == nullptr ? 0 : classes_->p[v]; }

  // In the McCabe mode the first vertex, the last vertex and those of class 1 are never bypassed;
  // class 0 and classes above 1 can be.
  bool IsCandidate(int v, int mode) const {
    if (mode == kSubdivisions) return true;
    return Class(v) != 1 && v != 1 && v != net_.dimen;
  }

  bool ReduceSeries(int mode) {
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    ForEachLine(net_, [&](linesp x) {
      lo = std::min<int>(lo, net_.L(x).nnum);
      hi = std::max<int>(hi, net_.L(x).nnum);
    });
    bool any = false;
    for (int r = lo; r <= hi; ++r) {
      // Passes repeat because a bypass or a merge can leave another vertex with exactly two lines;
      // they end because a bypass replaces two lines by one. McCabe arcs are made with relation
      // number 1, so one made while r is larger waits for the next call, which the returned true
      // brings about.
      for (;;) {
        bool changed = SeriesPass(mode, r);
        if (!changed && mode == kMcCabe) {
          // The merging below compares every line in the rings: the lines
          // bypassed in this pass must be gone first, or a surviving line
          // could be merged into a dead one.
          RemoveLinesMarkedBelow(net_, 1);
          changed = DeleteLoopsOrMergeLines(st_, net_, false, MergeSum);
        }
        if (!changed) break;
        any = true;
      }
    }
    return any;
  }

  // Looks at vertices with exactly two live output lines and drops one of them when its end can
  // still be reached through the other, or when its end leads back to v. With lines v to a, v to b
  // and a to b, the line v to b goes if a is a candidate, which leaves the chain v, a, b to the
  // series passes. Each cut kills a line, so the sweeps end.
  bool ReduceBranches() {
    bool any = false;
    for (bool changed = true; changed;) {
      changed = false;
      for (int v = 1; v <= net_.dimen; ++v) {
        linesp l1 = NilLine, l2 = NilLine;
        int count = 0;
        ForEachLineAtVertex(net_, v, ModeOutput, [&](linesp x) {
          if (count > 2 || net_.L(x).k == 0) return;
          ++count;
          if (count == 1) l1 = x;
          else if (count == 2) l2 = x;
        });
        if (count != 2) continue;
        const int a = OtherEnd(net_.L(l1), v), b = OtherEnd(net_.L(l2), v);
        linesp cut = NilLine;
        if (IsCandidate(a, kMcCabe) && PathAvoiding(a, b, l1, l2)) cut = l2;
        else if (IsCandidate(b, kMcCabe) && PathAvoiding(b, a, l1, l2)) cut = l1;
        else if (PathAvoiding(a, v, l1, l2)) cut = l1;
        else if (PathAvoiding(b, v, l1, l2)) cut = l2;
        if (cut == NilLine) continue;
        // The cut counts at once: later vertices of the same sweep skip lines with k 0, so two
        // lines cannot each be dropped on the strength of the other.
        net_.L(cut).k = 0;
        changed = any = true;
      }
    }
    return any;
  }

 private:
  bool SeriesPass(int mode, int r) {
    bool changed = false;
    for (int v = 1; v <= net_.dimen; ++v) {
      if (!IsCandidate(v, mode)) continue;
      linesp l1 = NilLine, l2 = NilLine;
      int count = 0;
      // The walk only notes l1 and l2. The replacing line is added after it has ended, so the ring
      // does not change under it.
      ForEachLineAtVertex(net_, v, ModeAll, [&](linesp x) {
        if (count > 2) return;
        lines& l = net_.L(x);
        // A loop at a class-0 vertex is dropped whatever its relation number, and the vertex can
        // then be bypassed in the same visit.
        if (mode == kMcCabe && Class(v) == 0 && l.loop()) l.k = 0;
        if (l.k == 0 || l.nnum != r) return;
        if (l.loop()) {
          // A live loop is two line ends at v: the vertex passes nothing on
          // and bypassing it would lose the loop.
          count = 3;
          return;
        }
        ++count;
        if (count == 1) l1 = x;
        else if (count == 2) l2 = x;
      });
      if (count != 2) continue;
      lines& a = net_.L(l1);
      lines& b = net_.L(l2);
      const int o1 = OtherEnd(a, v), o2 = OtherEnd(b, v);
      if (mode == kSubdivisions) {
        // Both lines lead to the same neighbour, and bypassing v would turn them into a loop. A
        // triangle therefore ends as two vertices joined by two parallel edges.
        if (o1 == o2) continue;
        a.k = b.k = 0;
        // Values add up along a chain. On the path 1-2-3-4 with values 1, vertex 2 gives way to an
        // edge 1-3 of value 2, then vertex 3 to an edge 1-4 of value 3. The new line is an edge
        // even where arcs were bypassed.
        AddLine(net_, o1, o2, 1, r, a.val + b.val, true, {}, 0);
      } else {
        const bool leaves1 = Leaves(a, v), leaves2 = Leaves(b, v);
        // Two lines that both leave v, or both reach it, form no path through it. Otherwise the
        // new arc runs from the end of the arriving line to the end of the leaving one.
        if (leaves1 == leaves2) continue;
        a.k = b.k = 0;
        if (leaves1) AddLine(net_, o2, o1, 1, 1, 1, false, {}, 0);
        else AddLine(net_, o1, o2, 1, 1, 1, false, {}, 0);
      }
      changed = true;
    }
    return changed;
  }

  // A path of live output lines other than l1 and l2 from start to target,
  // passing only through class-0 vertices (the start and the target may be
  // of any class). One stamped visit array serves every search.
  bool PathAvoiding(int start, int target, linesp l1, linesp l2) {
    // A stamp is the number of the search that last reached the vertex, so nothing is cleared
    // between searches. When the counter wraps to 0 it would match untouched entries; the array is
    // then cleared and counting starts again at 1.
    if (++round_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      round_ = 1;
    }
    stack_.clear();
    stack_.push_back(start);
    stamp_[start] = round_;
    while (!stack_.empty()) {
      const int u = stack_.back();
      stack_.pop_back();
      bool found = false;
      ForEachLineAtVertex(net_, u, ModeOutput, [&](linesp x) {
        if (found || x == l1 || x == l2 || net_.L(x).k <= 0) return;
        const int w = OtherEnd(net_.L(x), u);
        // The target is tested before stamp and class, so it can be of any class and can even be
        // the start, in which case a closed walk of at least one line is looked for.
        if (w == target) {
          found = true;
          return;
        }
        if (stamp_[w] != round_ && Class(w) == 0) {
          stamp_[w] = round_;
          stack_.push_back(w);
        }
      });
      if (found) return true;
    }
    return false;
  }

  State& st_;
  net1& net_;
  const clu1* classes_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
  std::vector<int> stack_;
};

}  // namespace

net1* KeepVerticesOfWorkingCopy(State& st, net1* copy, const std::vector<std::int32_t>& keep) {
  int kept = 0, dimen2 = 0;
  const auto map = KeptMap(*copy, keep, kept, dimen2);
  net1* result = CopySubnetwork(st, *copy, kept, dimen2, map, true);
  // Read before the copy is disposed of; callers go on with the returned network and must not use
  // the copy again. The counter is then set so that the next number follows the result's.
  const std::int32_t number = copy->oznaka_tabele;
  DisposeNetwork(st, copy, false, true);
  // The copy was not the newest network, so its number was not given back:
  // the result takes it.
  result->oznaka_tabele = number;
  st.NetworkCounter = number + 1;
  st.CurrentNetwork = result;
  return result;
}

namespace {

// The vertices of the working copy that kept a line become the result.
net1* KeepVerticesWithLines(State& st, net1* copy) {
  // The degrees double as the keep array: a vertex without lines has degree 0 and drops out,
  // including one that was isolated from the start.
  std::vector<std::int32_t> degrees;
  CountDegrees(*copy, degrees, ModeAll);
  return KeepVerticesOfWorkingCopy(st, copy, degrees);
}

}  // namespace

bool ReduceSubdivisions(State& st) {
  const net1& source = *st.CurrentNetwork;
  if (RefuseWithoutLines(st, source)) return false;
  BeginCommand(st, "Reducing - betweenness");
  const std::int32_t s = source.oznaka_tabele;
  net1* copy = CopyNetworkAddVertices(st, source, 0, true);
  MarkAllLines(*copy);
  SeriesReducer(st, *copy, nullptr).ReduceSeries(kSubdivisions);
  // Bypassed lines are still in the rings. They must go before the degrees are counted, or the
  // bypassed vertices could still seem to have lines and be kept.
  RemoveLinesMarkedBelow(*copy, 1);
  const TransformFrame f = ResultFrame(s, KeepVerticesWithLines(st, copy));
  SetTransformTitle(f, "Reduction (betweenness) of N");
  LogTransform(st, f, "REDB", " ");
  EndCommand(st);
  return true;
}

bool ReduceMcCabe(State& st) {
  const net1& source = *st.CurrentNetwork;
  if (RefuseWithoutLines(st, source)) return false;
  BeginCommand(st, "Reducing - McCabe");
  const clu1* classes = st.CurrentPartition;
  const std::int32_t s = source.oznaka_tabele;
  net1* copy = CopyNetworkAddVertices(st, source, 0, true);
  MarkAllLines(*copy);
  SeriesReducer reducer(st, *copy, classes);
  // Branches are searched only when the series passes found nothing. A cut there can open new
  // chains, so the loop returns to the series passes and stops when neither changes anything.
  for (bool changed = true; changed;) {
    changed = reducer.ReduceSeries(kMcCabe);
    if (!changed) changed = reducer.ReduceBranches();
    RemoveLinesMarkedBelow(*copy, 1);
  }
  const TransformFrame f = ResultFrame(s, KeepVerticesWithLines(st, copy));
  const std::string p = NumText(classes->oznaka_tabele);
  SetTransformTitle(f, "Reduction (McCabe) of N", " according to C" + p);
  LogTransform(st, f, "MCCABE", " " + p);
  EndCommand(st);
  return true;
}

bool ReduceByDegree(State& st, std::int32_t k, bool recursive, bool makeNew, bool clusterOnly) {
  net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  std::vector<std::int32_t> degree;
  CountDegrees(net, degree, mode);
  std::vector<std::uint8_t> scope(static_cast<std::size_t>(n) + 1, clusterOnly ? 0 : 1);
  const skupina* cluster = st.CurrentCluster;
  if (clusterOnly && cluster != nullptr && cluster->k != nullptr) {
    const stacktype* x = cluster->k;
    // The cluster's elements form a ring, so the walk ends on coming back to its entry. Ids that
    // are no vertex of this network are skipped.
    do {
      if (x->id >= 1 && x->id <= n) scope[x->id] = 1;
      x = x->nasl;
    } while (x != cluster->k);
  }
  if (recursive) {
    // The queue holds each vertex at most once: a vertex enters it when its
    // degree falls below k and is never lowered again.
    std::vector<std::int32_t> queue;
    queue.reserve(static_cast<std::size_t>(n));
    for (int v = 1; v <= n; ++v)
      if (degree[v] < k && scope[v] != 0) queue.push_back(v);
    // Removing v lowers the output degree of the vertices with an arc into v, so for output
    // degrees the input lines of v are walked, and the reverse for input degrees.
    const int walk = mode == ModeOutput ? ModeInput : mode == ModeInput ? ModeOutput : ModeAll;
    // With all lines counted and k = 2, on a triangle 1, 2, 3 with a tail 3-4-5, vertex 5 goes
    // first, 4 falls to 1 and follows, and 3 falls from 3 to 2 and stays. A vertex outside the
    // scope can fall below k too, but it is not queued, so it stays and lowers no others.
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int v = queue[head];
      ForEachLineAtVertex(net, v, walk, [&](linesp x) {
        const int w = OtherEnd(net.L(x), v);
        if (degree[w] < k) return;
        if (--degree[w] < k && scope[w] != 0) queue.push_back(w);
      });
    }
  }
  std::vector<std::int32_t> keep(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) keep[v] = degree[v] < k && scope[v] != 0 ? 0 : 1;
  int kept = 0, dimen2 = 0;
  // The map must be built before `keep` is moved into the new partition, where 1 stands for a kept
  // vertex and 0 for a removed one.
  const auto map = KeptMap(net, keep, kept, dimen2);
  if (kept == 0 && n > 0) {
    ShowWarning(st, "Degree reduction with minimum " + NumText(k) +
                        " would remove every vertex - nothing made!");
    return false;
  }
  BeginCommand(st, "Reducing - according to degree");
  clu1* partition = NewPartition(st, n, true);
  partition->p = std::move(keep);
  // Taken before the branch below, which without makeNew restricts the current network itself.
  const std::int32_t s = net.oznaka_tabele;
  net1* result;
  if (makeNew) {
    result = CopySubnetwork(st, net, kept, dimen2, map, true);
  } else {
    st.CurrentNetwork = &net;
    result = RestrictNetworkByMap(st, map, kept, dimen2);
  }
  static const char* const kWords[] = {"Input ", "Output ", "All "};
  std::string words = kWords[std::clamp(mode, 0, 2)];
  if (recursive) words += "(recursive) ";
  std::string what = words;
  std::string keyword = "DEGRED";
  std::string operands;
  if (clusterOnly) {
    const std::string c = NumText(cluster->oznaka_tabele);
    what += " degree reduction of N" + NumText(s) + " according to S" + c;
    keyword = "DEGREDCLS";
    operands = " " + c;
  } else {
    what += "degree reduction of N" + NumText(s);
  }
  what += " [" + NumText(k) + "]";
  operands += " [" + NumText(mode) + "," + NumText(k) + "," + (recursive ? "0" : "1") + "," +
              (makeNew ? "1" : "0") + "]";
  result->vsebina = NumText(result->oznaka_tabele) + ". " + what + " (" + NumText(kept) + ")";
  partition->vsebina = NumText(partition->oznaka_tabele) + ". " + what + " (" + NumText(n) + ")";
  LogTransform(st, ResultFrame(s, result), keyword, operands);
  st.CurrentNetwork = result;
  EndCommand(st);
  return true;
}

IdentifyProblem CheckIdentifyClasses(const clu1& classes, std::int32_t n, std::int32_t& bad) {
  std::int32_t m = 1;
  for (int v = 1; v <= n; ++v) {
    const std::int32_t c = classes.p[v];
    if (c <= 0) {
      bad = c;
      return IdentifyProblem::ClassNotPositive;
    }
    m = std::max(m, c);
  }
  // Class numbers become vertex numbers, and an unused one takes the record of the vertex with
  // that number, which exists only up to n. `bad` is written only when a problem is returned.
  if (m > n) {
    bad = m;
    return IdentifyProblem::ClassAboveN;
  }
  return IdentifyProblem::None;
}

IdentifyProblem IdentifyVertices(State& st) {
  const net1& s = *st.CurrentNetwork;
  const clu1& c = *st.CurrentPartition;
  const int n = s.dimen;
  std::int32_t bad = 0;
  const IdentifyProblem problem = CheckIdentifyClasses(c, n, bad);
  if (problem != IdentifyProblem::None) return problem;
  std::int32_t m = 1;
  for (int v = 1; v <= n; ++v) m = std::max(m, c.p[v]);
  // Each class takes the record of its smallest member; a class without
  // members keeps the record of the vertex with its number.
  std::vector<std::int32_t> record(static_cast<std::size_t>(m) + 1);
  for (int u = 1; u <= m; ++u) record[u] = u;
  // Counting down lets the smallest member write last. On 4 vertices with classes 2, 2, 4, 2 the
  // new vertices 1 to 4 take the records of vertices 1, 1, 3, 3.
  for (int v = n; v >= 1; --v) record[c.p[v]] = v;
  net1* t = NewNetworkOfVertices(st, s, m, 0, true, [&](int w) { return record[w]; });
  {
    LineAdder add(*t);
    auto addLine = [&](linesp x) {
      const lines& l = s.L(x);
      int tail, head;
      LineTailHead(l, tail, head);
      if (l.edge()) {
        tail = l.i();
        head = l.j();
      }
      // Each line keeps its value and relation number and only its ends are mapped, so a line
      // inside one class becomes a loop.
      add.Add(c.p[tail], c.p[head], l.k, l.nnum, l.val, l.edge(), s.LineOpis(x));
    };
    // The ring of all lines: the newest first, then from the oldest on.
    if (s.l != NilLine) addLine(s.l);
    ForEachLine(s, [&](linesp x) {
      if (x != s.l) addLine(x);
    });
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  const std::string p = NumText(c.oznaka_tabele);
  SetTransformTitle(f, "Identifying N", " according to C" + p);
  LogTransform(st, f, "IDENT", " " + p);
  st.CurrentNetwork = t;
  return IdentifyProblem::None;
}

std::string IdentifyProblemText(IdentifyProblem problem, std::int32_t bad, std::int32_t n,
                                bool replay) {
  // `replay` changes only the opening words; `bad` and `n` appear only in the text for a class
  // above n.
  if (problem == IdentifyProblem::ClassAboveN)
    return (replay ? "Cannot identify - number " : "Error - number ") + NumText(bad) +
           " in partition is above the number of vertices (" + NumText(n) + ")!";
  return replay ? "Cannot identify - number 0 in partition!" : "Error - number 0 in partition!";
}

}  // namespace vexal
