// The structural reduction of program flow graphs (FLOWRED). Lines are
// removed by setting their mark to 0 and deleted together at the end; every
// walk looks at the lines with a positive mark only.
#include <initializer_list>
#include <vector>

#include "analysis/paths.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/state.h"
#include "transform/frame.h"
#include "transform/reductions.h"

namespace vexal {

namespace {

enum FlowType : std::int32_t {
  kEntry = 1,
  kExit = 2,
  kStatement = 3,
  kDecision = 4,
  kJunction = 5,
  kAbsorbed = 9,
};

class FlowReducer {
 public:
  FlowReducer(net1& net) : net_(net), type_(static_cast<std::size_t>(net.dimen) + 1, 0) {}

  const std::vector<std::int32_t>& Types() const { return type_; }

  void ClassifyAndReduce() {
    for (int v = 1; v <= net_.dimen; ++v) {
      const int in = CountMarkedLinesAtVertex(net_, v, ModeInput);
      const int out = CountMarkedLinesAtVertex(net_, v, ModeOutput);
      if (in == 0) type_[v] = kEntry;
      else if (in > 1) type_[v] = kJunction;
      else if (out == 0) type_[v] = kExit;
      else type_[v] = out == 1 ? kStatement : kDecision;
    }
    for (bool changed = true; changed;) {
      changed = Repeat(&FlowReducer::Sequence) || Repeat(&FlowReducer::WhileLoop) ||
                Repeat(&FlowReducer::RepeatLoop) || Repeat(&FlowReducer::Conditional);
    }
    for (int v = 1; v <= net_.dimen; ++v)
      if (type_[v] == kEntry) EntryExit(v);
    RemoveLinesMarkedBelow(net_, 1);
  }

 private:
  using Rule = bool (FlowReducer::*)(int);

  // Passes of one rule over every vertex until a pass changes nothing.
  bool Repeat(Rule rule) {
    bool any = false;
    for (bool changed = true; changed;) {
      changed = false;
      for (int v = 1; v <= net_.dimen; ++v)
        if ((this->*rule)(v)) changed = any = true;
    }
    return any;
  }

  linesp FirstOut(int v) const { return FirstMarkedLineAtVertex(net_, v, ModeOutput); }
  linesp FirstIn(int v) const { return FirstMarkedLineAtVertex(net_, v, ModeInput); }
  linesp NextOut(int v, linesp after) const {
    return after == NilLine ? NilLine : NextMarkedLineAtVertex(net_, net_.vl[v], after, v, ModeOutput);
  }
  int End(linesp x, int v) const { return x == NilLine ? 0 : OtherEnd(net_.L(x), v); }
  int Type(int v) const { return v == 0 ? 0 : type_[v]; }
  void Remove(linesp x) { net_.L(x).k = 0; }
  void Arc(int from, int to) { AddLine(net_, from, to, 1, 1, 1, false, {}, 0); }
  // The input line of j other than `other` (j has exactly two).
  linesp OtherInput(int j, linesp other) const {
    for (linesp x = FirstIn(j); x != NilLine;
         x = NextMarkedLineAtVertex(net_, net_.vl[j], x, j, ModeInput))
      if (x != other) return x;
    return NilLine;
  }

  bool Sequence(int v) {
    if (type_[v] != kStatement) return false;
    const linesp l1 = FirstOut(v);
    const int a = End(l1, v);
    if (a == 0 || a == v || type_[a] != kStatement) return false;
    const linesp l2 = FirstOut(a);
    const int b = End(l2, a);
    if (b == 0 || b == a) return false;
    Remove(l1);
    Remove(l2);
    Arc(v, b);
    type_[a] = kAbsorbed;
    return true;
  }

  bool WhileLoop(int v) {
    if (type_[v] != kDecision || CountMarkedLinesAtVertex(net_, v, ModeOutput) != 2) return false;
    const linesp l0 = FirstIn(v);
    const int j = End(l0, v);
    if (Type(j) != kJunction) return false;
    linesp l1 = FirstOut(v), l2;
    int b = End(l1, v), x;
    linesp l3 = b == 0 ? NilLine : FirstOut(b);
    int d = End(l3, b);
    if (d == j) {
      l2 = NextOut(v, l1);
      x = End(l2, v);
    } else {
      l2 = l1;
      x = b;
      l1 = NextOut(v, l1);
      b = End(l1, v);
      l3 = b == 0 ? NilLine : FirstOut(b);
      d = End(l3, b);
    }
    if (d != j || Type(b) != kStatement) return false;
    return CloseLoop(v, j, b, x, l3, {l0, l1, l3, l2});
  }

  // The common end of both loop rules: the loop through the junction j, its
  // test v and its body b, left to x, becomes p -> b -> x, with p the tail of
  // j's input line other than the back line.
  bool CloseLoop(int v, int j, int b, int x, linesp back, std::initializer_list<linesp> lines) {
    if (x == 0 || CountMarkedLinesAtVertex(net_, j, ModeInput) != 2) return false;
    const linesp t = OtherInput(j, back);
    const int p = End(t, j);
    if (p == 0) return false;
    Arc(p, b);
    Arc(b, x);
    type_[j] = type_[v] = kAbsorbed;
    for (linesp r : lines) Remove(r);
    Remove(t);
    return true;
  }

  bool RepeatLoop(int v) {
    if (type_[v] != kDecision || CountMarkedLinesAtVertex(net_, v, ModeOutput) != 2) return false;
    linesp l1 = FirstOut(v), l2, l3, l4;
    int j, b, d, x;
    auto follow = [&] {
      j = End(l1, v);
      l3 = j == 0 ? NilLine : FirstOut(j);
      b = End(l3, j);
      l4 = b == 0 ? NilLine : FirstOut(b);
      d = End(l4, b);
    };
    follow();
    if (d == v) {
      l2 = NextOut(v, l1);
      x = End(l2, v);
    } else {
      l2 = l1;
      x = j;
      l1 = NextOut(v, l1);
      follow();
    }
    if (d != v || Type(j) != kJunction || Type(b) != kStatement) return false;
    return CloseLoop(v, j, b, x, l1, {l4, l1, l3, l2});
  }

  bool Conditional(int v) {
    if (type_[v] != kDecision) return false;
    linesp l1 = FirstOut(v), empty = NilLine;
    int a = End(l1, v);
    bool found = false;
    if (Type(a) == kJunction) {
      empty = l1;
      found = true;
      l1 = NextOut(v, empty);
      a = End(l1, v);
    }
    if (Type(a) != kStatement || a == v) return false;
    const linesp l2 = FirstOut(a);
    const int b = End(l2, a);
    if (b == 0 || b == v || b == a) return false;
    // An empty branch straight into a junction is only part of this
    // construct when that junction is where the branches meet: removing an
    // arc into another junction would cut a path of the program.
    if (empty != NilLine && End(empty, v) != b) return false;
    const linesp l0 = FirstIn(v);
    const linesp l5 = FirstOut(b);
    const int p = End(l0, v), q = End(l5, b);
    if (p == 0 || q == 0) return false;
    struct Branch {
      linesp line, inner;
      int statement;
    };
    std::vector<Branch> branches;
    for (linesp l = NextOut(v, l1); l != NilLine; l = NextOut(v, l)) {
      const int u = End(l, v);
      if (u == b) {
        branches.push_back({l, NilLine, 0});
      } else if (u != v && u != a && type_[u] == kStatement) {
        const linesp m = FirstOut(u);
        if (End(m, u) == b) branches.push_back({l, m, u});
      }
    }
    found = found || !branches.empty();
    if (!found) return false;
    for (const Branch& r : branches) {
      Remove(r.line);
      if (r.inner != NilLine) Remove(r.inner);
      if (r.statement != 0) type_[r.statement] = kAbsorbed;
    }
    if (empty != NilLine) Remove(empty);
    Remove(l1);
    Remove(l2);
    type_[v] = type_[b] = kAbsorbed;
    Remove(l0);
    Remove(l5);
    Arc(p, a);
    Arc(a, q);
    return true;
  }

  void EntryExit(int v) {
    const linesp l1 = FirstOut(v);
    const int a = End(l1, v);
    if (a == 0 || a == v || type_[a] != kStatement) return;
    const linesp l2 = FirstOut(a);
    const int b = End(l2, a);
    if (b == 0 || type_[b] != kExit) return;
    Arc(v, b);
    Remove(l1);
    Remove(l2);
    type_[a] = kAbsorbed;
  }

  net1& net_;
  std::vector<std::int32_t> type_;
};

// Replaces the current network by a copy in which every vertex k with more
// than one input line gets a collecting vertex w: each input line a -> k
// becomes a -> w, and w -> k is added. The input lines are taken from a
// snapshot made before the walk, so that the lines added at k (w -> k, and
// k -> w for a loop at k) are not met again; a loop at a junction thus
// becomes the cycle k -> w -> k through its collecting vertex.
net1* SplitJunctions(State& st, const net1& source) {
  const int n = source.dimen;
  std::vector<std::int32_t> junctions;
  for (int k = 1; k <= n; ++k)
    if (CountMarkedLinesAtVertex(source, k, ModeInput) > 1) junctions.push_back(k);
  net1* copy = CopyNetworkAddVertices(st, source, static_cast<int>(junctions.size()), true);
  MarkAllLines(*copy);
  std::vector<linesp> inputs;
  int w = n;
  for (int k : junctions) {
    ++w;
    inputs.clear();
    ForEachLineAtVertex(*copy, k, ModeInput, [&](linesp x) {
      if (copy->L(x).k > 0) inputs.push_back(x);
    });
    for (linesp x : inputs) {
      const int a = OtherEnd(copy->L(x), k);
      AddLine(*copy, a, w, 1, 1, 1, false, {}, 0);
      copy->L(x).k = 0;
      if (copy->HasVertexData()) {
        copy->vd[w].x = (copy->vd[k].x + copy->vd[a].x) / 2;
        copy->vd[w].y = (copy->vd[k].y + copy->vd[a].y) / 2;
      }
    }
    AddLine(*copy, w, k, 1, 1, 1, false, {}, 0);
  }
  RemoveLinesMarkedBelow(*copy, 1);
  return copy;
}

}  // namespace

bool IsFlowGraph(const net1& net) {
  const int n = net.dimen;
  int entry = 0, exit = 0;
  for (int v = 1; v <= n; ++v) {
    if (CountMarkedLinesAtVertex(net, v, ModeInput) == 0) {
      if (entry != 0) return false;
      entry = v;
    }
    if (CountMarkedLinesAtVertex(net, v, ModeOutput) == 0) {
      if (exit != 0) return false;
      exit = v;
    }
  }
  if (entry == 0 || exit == 0) return false;
  std::vector<std::int32_t> mark(static_cast<std::size_t>(n) + 1, 0);
  if (!MarkVerticesBetween(net, mark, entry, exit)) return false;
  for (int v = 1; v <= n; ++v)
    if (mark[v] == 0) return false;
  return true;
}

bool ReduceFlowGraph(State& st) {
  const net1& source = *st.CurrentNetwork;
  if (!IsFlowGraph(source)) {
    ShowWarning(st, "Network does not represent data flow!");
    return false;
  }
  const std::int32_t s = source.oznaka_tabele;
  net1* copy = SplitJunctions(st, source);
  FlowReducer reducer(*copy);
  reducer.ClassifyAndReduce();
  std::vector<std::int32_t> keep(reducer.Types());
  for (std::int32_t& t : keep) t = t == kAbsorbed ? 0 : 1;
  const TransformFrame f = ResultFrame(s, KeepVerticesOfWorkingCopy(st, copy, keep));
  SetTransformTitle(f, "Reduction (flow) of N");
  LogTransform(st, f, "FLOWRED", " ");
  return true;
}

}  // namespace vexal
