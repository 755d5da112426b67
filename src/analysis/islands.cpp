// Islands.
#include "analysis/islands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/snapshot.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

std::string Str(std::int64_t x) { return std::to_string(x); }

int Refused(State& st, const std::string& text) {
  ShowWarning(st, text);
  return -1;
}

bool LimitsFit(State& st, int minimum, int maximum, int n) {
  if (minimum >= 1 && minimum <= maximum && maximum <= n) return true;
  ShowWarning(st, "The sizes of islands must satisfy 1 <= minimum <= maximum <= " + Str(n) +
                      " (given " + Str(minimum) + " and " + Str(maximum) + ")!");
  return false;
}

// Progress lines are looked at only every so many steps: the clock costs more
// than a step.
constexpr std::int64_t kProgressStride = 1 << 16;

void Progress(State& st, std::int64_t done, std::int64_t all) {
  if (done % kProgressStride == 0) ReportProgress(st, static_cast<double>(done) / all);
}

void FinishedLine(State& st, int n) {
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
}

// The size limits and the island count as the descriptions show them.
std::string Limits(int minimum, int maximum) { return "[" + Str(minimum) + "," + Str(maximum) + "]"; }
std::string Tail(int n, int k) { return " (" + Str(n) + ", Islands=" + Str(k) + ")"; }

// The join tree of either kind, cut from the top: nodes from `top` down to
// `bottom`, a parent before its children. A root (or a node its parent
// released) is an island when its size is within the limits, it is strict
// and (simple) it has one peak; too large or not strict, its children are
// looked at as roots; too small, it and all below it are outside. Any other
// node takes the class of its parent's marker. Returns the island count.
// Its arrays lie on huge pages where the system offers them: a large tree
// is read and written at random.
template <class T>
using NodeArray = std::vector<T, UninitializedAllocator<T>>;
struct JoinTree {
  NodeArray<std::int32_t> link, size;
  NodeArray<std::uint8_t> state, strict;
  explicit JoinTree(std::size_t nodes)
      : link(nodes, -1), size(nodes, 1), state(nodes, 0), strict(nodes, 1) {}

  template <class Label, class ClassOf>
  std::int32_t Cut(std::int32_t top, std::int32_t bottom, int minimum, int maximum, bool simple,
                   Label label, ClassOf classOf) {
    std::int32_t islands = 0;
    for (std::int32_t node = top; node >= bottom; --node) {
      if (link[node] < 1) {
        const std::int32_t s = size[node];
        if (s < minimum)
          label(node, 0, node);
        else if (s > maximum || !strict[node] || (simple && state[node] == 2))
          label(node, 0, -1);
        else
          label(node, ++islands, node);
      } else {
        const std::int32_t b = link[node];
        label(node, classOf(b), b);
      }
    }
    return islands;
  }
};

}  // namespace

int LineWeightIslands(State& st, int minimum, int maximum, bool simple, int mode) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || net->LineCount() == 0) return Refused(st, "Network needed!");
  const int n = net->dimen;
  if (!LimitsFit(st, minimum, maximum, n)) return -1;
  BeginCommand(st, "Computing islands [Line Weights]");
  const std::int32_t net0 = net->oznaka_tabele;
  // The lines of the ring of all lines, by descending value.
  const net1& src = *net;
  ValuedLineArray sorted(src.LineCount() + 1);
  std::int64_t m = 0;
  ForEachLine(src, [&](linesp x) { sorted[static_cast<std::size_t>(++m)] = {src.L(x).val, x}; });
  SortValuedLinesDesc(sorted, static_cast<int>(m));
  clu1* c = NewPartition(st, n, true);
  vec* h = NewVector(st, n);
  std::int32_t* cls = c->p.data();
  double* height = h->p.data();

  // The join tree: nodes 1..n are the vertices, n + 1.. the merges, each
  // with the ends and the value of the line that made it. `link` is the
  // union-find link while the tree grows and the marker of the parent while
  // it is cut.
  const std::size_t nodes = 2 * static_cast<std::size_t>(n) + 1;
  JoinTree t(nodes);
  NodeArray<std::int32_t>&link = t.link, &size = t.size;
  NodeArray<std::uint8_t>&state = t.state, &strict = t.strict;
  NodeArray<std::int32_t> left(nodes, -1), right(nodes, -1), endI(nodes, 0), endJ(nodes, 0);
  NodeArray<double> made(nodes, 0.0);
  // Finding a root links the nodes passed straight to it: the links of the
  // nodes below the roots are overwritten when the tree is cut, so the cut
  // sees the same tree.
  auto root = [&](std::int32_t x) {
    std::int32_t r = x;
    while (link[r] >= 1) r = link[r];
    while (x != r) {
      const std::int32_t next = link[x];
      link[x] = r;
      x = next;
    }
    return r;
  };
  auto compress = [&](std::int32_t x, std::int32_t top, std::int32_t u) {
    while (x != top) {
      const std::int32_t next = link[x];
      link[x] = u;
      x = next;
    }
    link[top] = u;
  };
  // The lines come in sorted order from all over the pool: each is asked
  // for some lines ahead, and the links of its ends nearer.
  constexpr std::int64_t kLineAhead = 16, kLinksAhead = 8;
  std::int32_t last = n;
  for (std::int64_t q = 1; q <= m; ++q) {
    Progress(st, q, m);
    if (q + kLineAhead <= m) __builtin_prefetch(&src.L(sorted[static_cast<std::size_t>(q + kLineAhead)].x));
    if (q + kLinksAhead <= m) {
      const lines& a = src.L(sorted[static_cast<std::size_t>(q + kLinksAhead)].x);
      __builtin_prefetch(&link[static_cast<std::size_t>(a.i())]);
      __builtin_prefetch(&link[static_cast<std::size_t>(a.j())]);
    }
    const lines& l = src.L(sorted[static_cast<std::size_t>(q)].x);
    const std::int32_t o = root(l.i()), w = root(l.j());
    if (o == w) continue;
    const double v = sorted[static_cast<std::size_t>(q)].val;
    const std::int32_t u = ++last;
    size[u] = size[o] + size[w];
    left[u] = o;
    right[u] = w;
    endI[u] = l.i();
    endJ[u] = l.j();
    made[u] = v;
    // A part whose own top line is as low as the joining line is not
    // strictly above its surroundings.
    strict[o] = o <= n || made[o] > v;
    strict[w] = w <= n || made[w] > v;
    if (simple) {
      const bool flatO = state[o] == 0 && (o <= n || made[o] == v);
      const bool flatW = state[w] == 0 && (w <= n || made[w] == v);
      state[u] = flatO && flatW                                     ? 0
                 : (flatO && state[w] != 2) || (flatW && state[o] != 2) ? 1
                                                                        : 2;
    }
    compress(l.i(), o, u);
    compress(l.j(), w, u);
  }
  FinishedLine(st, n);

  // Cut from the top: a node gives both ends of its creating line its class
  // and height, and hands its marker to its children.
  auto label = [&](std::int32_t node, std::int32_t k, std::int32_t marker) {
    const double hk = k != 0 ? made[marker] : 0.0;
    cls[endI[node]] = cls[endJ[node]] = k;
    height[endI[node]] = height[endJ[node]] = hk;
    link[left[node]] = link[right[node]] = marker;
  };
  const std::int32_t islands = t.Cut(last, n + 1, minimum, maximum, simple, label,
                                     [&](std::int32_t b) { return cls[endI[b]]; });

  const std::string s = simple ? " /Simple" : "";
  const std::string what = " [Line Weights" + s + "] in N" + Str(net0) + " " +
                           Limits(minimum, maximum) + Tail(n, islands);
  if (mode == kIslandsInPlace || mode == kIslandsNewNetwork) {
    if (mode == kIslandsNewNetwork) net = CopyNetworkAddVertices(st, *net, 0, true);
    ForEachLine(*net, [&](linesp x) {
      lines& l = net->L(x);
      const std::int32_t k = cls[l.i()];
      l.k = k != 0 && k == cls[l.j()] && l.val >= height[l.i()] ? 1 : 0;
    });
    RemoveLinesMarkedBelow(*net, 1);
    net->vsebina = Str(net->oznaka_tabele) + ". Islands" + what;
  }
  st.CommandResults[0] = islands;
  c->vsebina = Str(c->oznaka_tabele) + ". Islands" + what;
  h->vsebina = Str(h->oznaka_tabele) + ". Height of Islands" + what;
  LogLine(st, "C " + Str(c->oznaka_tabele) + " ISLANDSLW" + (simple ? "1 " : "2 ") + Str(net0) +
                  " [" + Str(minimum) + "," + Str(maximum) + "," + Str(mode) + "] (" + Str(n) +
                  ")");
  EndCommand(st);
  return islands;
}

int VertexWeightIslands(State& st, int minimum, int maximum, bool simple) {
  net1* net = st.CurrentNetwork;
  vec* V = st.CurrentVector;
  if (net == nullptr || V == nullptr || V->dimen != net->dimen)
    return Refused(st, "Network and Vector of equal size needed!");
  const int n = net->dimen;
  if (!LimitsFit(st, minimum, maximum, n)) return -1;
  BeginCommand(st, "Computing islands [Vertex Weights]");
  clu1* c = NewPartition(st, n, true);
  std::int32_t* cls = c->p.data();
  // Node i is the vertex at position i of the descending order of values.
  realarray value(V->p.begin(), V->p.begin() + n + 1);
  intarray vertex;
  SortRealsWithIndexDesc(value, vertex, n);
  const std::size_t nodes = static_cast<std::size_t>(n) + 1;
  JoinTree t(nodes);
  NodeArray<std::int32_t>&link = t.link, &size = t.size;
  NodeArray<std::uint8_t>&state = t.state, &strict = t.strict;
  std::vector<std::int32_t> nodeOf(nodes, -1), first(nodes, -1), next(nodes, -1);
  for (std::int32_t i = 1; i <= n; ++i) {
    Progress(st, i, n);
    const std::int32_t v = vertex[i];
    nodeOf[v] = i;
    ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
      std::int32_t r = nodeOf[OtherEnd(net->L(x), v)];
      if (r == -1) return;
      while (link[r] >= 1) {
        const std::int32_t up = link[r];
        link[r] = i;
        r = up;
      }
      if (r == i) return;
      link[r] = i;
      next[r] = first[i];
      first[i] = r;
      size[i] += size[r];
      const bool higher = value[r] > value[i];
      strict[r] = higher;
      if (simple) {
        if (higher)
          state[i] = state[i] != 0 || state[r] == 2 ? 2 : 1;
        else
          state[i] = static_cast<std::uint8_t>(std::min(2, state[i] + state[r]));
      }
    });
  }
  FinishedLine(st, n);

  auto label = [&](std::int32_t node, std::int32_t k, std::int32_t marker) {
    cls[vertex[node]] = k;
    for (std::int32_t child = first[node]; child != -1; child = next[child]) link[child] = marker;
  };
  const std::int32_t islands = t.Cut(n, 1, minimum, maximum, simple, label,
                                     [&](std::int32_t b) { return cls[vertex[b]]; });

  st.CommandResults[0] = islands;
  c->vsebina = Str(c->oznaka_tabele) + ". Islands [Vertex Weights" + (simple ? " /Simple" : "") +
               "] in N" + Str(net->oznaka_tabele) + " according to V" + Str(V->oznaka_tabele) +
               " " + Limits(minimum, maximum) + Tail(n, islands);
  LogLine(st, "C " + Str(c->oznaka_tabele) + " ISLANDSVW" + (simple ? "1 " : "2 ") +
                  Str(net->oznaka_tabele) + " " + Str(V->oznaka_tabele) + " [" + Str(minimum) +
                  "," + Str(maximum) + "] (" + Str(n) + ")");
  EndCommand(st);
  return islands;
}

}  // namespace vexal
