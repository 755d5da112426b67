#include "clustering/reduction.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/intlists.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/hierarchy.h"
#include "objects/subnet.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

}  // namespace

bool ReduceToHierarchy(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // Open lines per vertex (a loop twice); used lines are those a peeled
  // vertex consumed towards its parent.
  std::vector<std::int32_t> open(U(n) + 1, 0), level(U(n) + 1, 0), parent(U(n) + 1, 0);
  std::vector<char> used(net->pool.top(), 0), waits(U(n) + 1, 0);
  ForEachLine(*net, [&](linesp x) {
    const lines& r = net->L(x);
    ++open[U(r.i())];
    ++open[U(r.j())];
  });
  // Passes over the candidates in increasing order; a pass peels the
  // vertices with at most one open line that are not the parent of a vertex
  // peeled in the same pass (those wait), so each level takes only the
  // present leaves. Only parents and waiting vertices can become leaves
  // later: they are the next pass's candidates.
  std::vector<std::int32_t> candidates(U(n)), next, peeled;
  for (int v = 1; v <= n; ++v) candidates[U(v - 1)] = v;
  int levels = 0;
  while (!candidates.empty()) {
    next.clear();
    peeled.clear();
    for (const std::int32_t v : candidates) {
      if (level[U(v)] != 0 || open[U(v)] > 1) continue;
      if (waits[U(v)] != 0) {
        next.push_back(v);
        continue;
      }
      if (peeled.empty()) ++levels;
      level[U(v)] = levels;
      peeled.push_back(v);
      if (open[U(v)] == 0) continue;
      ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
        if (used[x] != 0 || parent[U(v)] != 0) return;
        used[x] = 1;
        const std::int32_t u = OtherEnd(net->L(x), v);
        parent[U(v)] = u;
        --open[U(v)];
        --open[U(u)];
        waits[U(u)] = 1;
        next.push_back(u);
      });
    }
    if (peeled.empty()) break;
    for (const std::int32_t v : next) waits[U(v)] = 0;
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    candidates.swap(next);
  }

  hier* h = NewHierarchy(st);
  h->dimen = n;
  std::vector<vozel*> nodeOf(U(n) + 1, nullptr);
  std::vector<vozel*> made;  // in creation order: parents before children
  auto label = [&](std::int32_t v) { return net->vd[U(v)].id; };
  std::vector<std::vector<std::int32_t>> byLevel(U(levels) + 1);
  for (int v = 1; v <= n; ++v)
    if (level[U(v)] != 0) byLevel[U(level[U(v)])].push_back(v);
  for (int l = levels; l >= 1; --l)
    for (const std::int32_t v : byLevel[U(l)]) {
      vozel* above = h->k;
      if (const std::int32_t p = parent[U(v)]; p != 0) {
        if (nodeOf[U(p)] == nullptr) {
          nodeOf[U(p)] = AddHierarchyChild(h->k, label(p), "", 1, Plain, 1.0, p);
          made.push_back(nodeOf[U(p)]);
        }
        above = nodeOf[U(p)];
      }
      vozel* node = AddHierarchyChild(above, label(v), "", 1, Plain, 1.0, v);
      AddToRing(node->cluster, v);
      node->num = 1;
      nodeOf[U(v)] = node;
      made.push_back(node);
    }
  // Member counts from the leaves up, without a walk per member.
  for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->nazaj->num += (*it)->num;

  std::vector<std::int32_t> touched(U(n) + 1, 0);
  ForEachLine(*net, [&](linesp x) {
    if (used[x] != 0) return;
    touched[U(net->L(x).i())] = touched[U(net->L(x).j())] = 1;
  });
  const std::int32_t source = net->oznaka_tabele;
  net1* reduced = ExtractSubnetwork(st, *net, touched, n, "[1]", false);
  if (reduced == nullptr) return false;
  reduced->vsebina = Num(reduced->oznaka_tabele) + ". Reduction (hierarchy) of N" + Num(source) + " (" +
                     Num(reduced->dimen) + ")";
  h->vsebina = Num(h->oznaka_tabele) + ". Tree in N" + Num(reduced->oznaka_tabele) + " (" + Num(n) + ")";
  st.CurrentHierarchy = h;
  LogLine(st, "N " + Num(reduced->oznaka_tabele) + " RED " + Num(source) + " (" + Num(reduced->dimen) + ")");
  return true;
}

}  // namespace vexal
