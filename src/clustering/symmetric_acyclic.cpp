// Net > Hierarchical Decomposition > Symmetric-Acyclic (SYMACIKL).
#include "clustering/symmetric_acyclic.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/components.h"
#include "core/intlists.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "objects/hierarchy.h"
#include "transform/linevalues.h"
#include "transform/shrink.h"
#include "transform/single.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

// What a level did to the vertices of the network it shrank: each vertex's
// vertex in the shrunk network, and per shrunk vertex the number of
// vertices it stands for.
struct Level {
  std::vector<std::int32_t> cls;   // [1..n] the class of each vertex
  std::vector<std::int32_t> into;  // [1..n] its vertex in the shrunk network
  std::vector<std::int32_t> size;  // [1..n'] vertices behind each new vertex
};

// The shrunk network numbers the classes in the order of their first vertex
// (no class is 0 here: components cover every vertex).
Level Describe(const std::vector<std::int32_t>& cls, int n) {
  Level l;
  l.cls = cls;
  l.into.assign(U(n) + 1, 0);
  std::vector<std::int32_t> seen;  // class -> new vertex, grown on demand
  l.size.assign(1, 0);
  for (int v = 1; v <= n; ++v) {
    if ((v & 4095) == 0) CheckStop();
    const std::int32_t c = cls[U(v)];
    if (U(c) >= seen.size()) seen.resize(U(c) + 1, 0);
    if (seen[U(c)] == 0) {
      seen[U(c)] = static_cast<std::int32_t>(l.size.size());
      l.size.push_back(0);
    }
    l.into[U(v)] = seen[U(c)];
    ++l.size[U(seen[U(c)])];
  }
  return l;
}

// Shrinks the network by the partition, both made current; the shrunk
// network is current afterwards. Shrinking keeps every line (merged per
// pair), so that opposite arcs between two shrunk parts meet again.
bool Shrink(State& st, net1* net, clu1* by) {
  st.CurrentNetwork = net;
  st.CurrentPartition = by;
  return ShrinkNetworkByPartition(st, 0, 0, 0.0, false, false);
}

}  // namespace

bool SymmetricAcyclicDecomposition(State& st) {
  net1* start = st.CurrentNetwork;
  if (start == nullptr || !start->HasVertexData()) return false;
  const int n0 = start->dimen;
  // A decomposition that finds nothing to shrink leaves none of the
  // networks and partitions it made on the way.
  const ObjectsMark before(st);
  auto nothing = [&] {
    before.Restore(st);
    return false;
  };
  std::vector<Level> levels;
  net1* g = start;
  net1* d = nullptr;
  for (;;) {
    st.CurrentNetwork = g;
    ConvertBidirectedArcsToEdges(st, true, BidirectedMin, false);
    d = st.CurrentNetwork;
    RemoveLoopsOrMultipleLines(st, false, true, 1, false);
    RemoveEdgesOrArcs(st, true, false, false);
    if (st.CurrentNetwork->LineCount() == 0) break;
    clu1* parts = nullptr;
    ComponentPartition(st, parts, kWeakComponents, 1, false);
    if (parts == nullptr || !Shrink(st, d, parts)) return nothing();
    levels.push_back(Describe(parts->p, d->dimen));
    g = st.CurrentNetwork;
  }
  st.CurrentNetwork = d;
  if (levels.empty()) return nothing();
  {
    clu1* cycles = nullptr;
    const int count = ComponentPartition(st, cycles, kStrongComponents, 1, false);
    if (cycles != nullptr && count < d->dimen && Shrink(st, g, cycles))
      levels.push_back(Describe(cycles->p, g->dimen));
  }

  // Per level, the starting vertex each vertex is (0 for a shrunk part),
  // and its label, which names the node of a shrunk part.
  std::vector<std::vector<std::int32_t>> original(levels.size() + 1);
  std::vector<std::vector<std::string>> label(levels.size() + 1);
  original[0].assign(U(n0) + 1, 0);
  label[0].assign(U(n0) + 1, std::string());
  // The labels, parts and hierarchy below are built new, and the runner
  // takes away what a stop leaves made: a check per vertex is enough.
  for (int v = 1; v <= n0; ++v) {
    CheckStop();
    original[0][U(v)] = v;
    label[0][U(v)] = start->vd[U(v)].id;
  }
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const Level& l = levels[k];
    const std::size_t m = l.size.size() - 1;
    original[k + 1].assign(m + 1, 0);
    label[k + 1].assign(m + 1, std::string());
    std::vector<char> named(m + 1, 0);
    for (std::size_t v = 1; v < l.into.size(); ++v) {
      CheckStop();
      const std::int32_t w = l.into[v];
      if (named[U(w)] != 0) continue;  // the first vertex names the part
      named[U(w)] = 1;
      const bool single = l.size[U(w)] == 1;
      original[k + 1][U(w)] = single ? original[k][v] : 0;
      label[k + 1][U(w)] = single ? label[k][v] : "#" + label[k][v];
    }
  }

  hier* h = NewHierarchy(st);
  h->dimen = n0;
  std::int32_t ids = 0;
  auto child = [&](vozel* parent, const std::string& name) {
    return AddHierarchyChild(parent, name, "", 0, Plain, parent->nivo + 1, ++ids);
  };
  auto member = [](vozel* node, std::int32_t v) {
    AddToRing(node->cluster, v);
    IncrementCountsUpward(node);
  };
  // The node of every shrunk part, level by level.
  std::vector<std::vector<vozel*>> node(levels.size() + 1);
  for (std::size_t k = 0; k <= levels.size(); ++k) node[k].assign(original[k].size(), nullptr);
  const std::size_t top = levels.size();
  for (std::size_t w = 1; w < original[top].size(); ++w) {
    if (original[top][w] != 0) member(h->k, original[top][w]);
    else node[top][w] = child(h->k, label[top][w]);
  }
  for (std::size_t k = levels.size(); k-- > 0;) {
    const Level& l = levels[k];
    // Classes in increasing number, members in vertex order.
    std::vector<std::int32_t> order;
    for (std::size_t v = 1; v < l.into.size(); ++v) order.push_back(static_cast<std::int32_t>(v));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return l.cls[U(a)] < l.cls[U(b)]; });
    for (const std::int32_t v : order) {
      CheckStop();
      const std::int32_t w = l.into[U(v)];
      if (l.size[U(w)] < 2) {
        // A shrunk part left alone at this level is the same part above.
        if (original[k][U(v)] == 0) node[k][U(v)] = node[k + 1][U(w)];
        continue;
      }
      vozel* parent = node[k + 1][U(w)] != nullptr ? node[k + 1][U(w)] : h->k;
      if (original[k][U(v)] != 0) member(parent, original[k][U(v)]);
      else node[k][U(v)] = child(parent, label[k][U(v)]);
    }
  }
  const std::string net0 = Num(start->oznaka_tabele);
  h->vsebina = Num(h->oznaka_tabele) + ". Symmetric-Acyclic Decomposition of N" + net0 + " (" + Num(n0) + ")";
  LogLine(st, "H " + Num(h->oznaka_tabele) + " SYMACIKL " + net0 + " (" + Num(n0) + ")");
  st.CurrentHierarchy = h;
  return true;
}

}  // namespace vexal
