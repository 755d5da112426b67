// Net > Transform > Reduction > Hierarchy (RED).
#include "clustering/reduction.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dialogs.h"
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

// Works in three steps: peel the leaves pass by pass, noting each vertex's level and parent; build
// the hierarchy from the last level back to the first; extract the vertices still joined by unused
// lines as the reduced network.
bool ReduceToHierarchy(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // Open lines per vertex (a loop twice); used lines are those a peeled
  // vertex consumed towards its parent.
  std::vector<std::int32_t> open(U(n) + 1, 0), level(U(n) + 1, 0), parent(U(n) + 1, 0);
  // Indexed by the line's place in the pool, hence sized by the pool's top and not by the number
  // of lines.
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
      // A vertex with more than one open line drops out of the candidates here. It returns only
      // through a child that consumes one of its lines.
      if (level[U(v)] != 0 || open[U(v)] > 1) continue;
      // On the path 1-2-3 the first pass peels 1, which leaves vertex 2 with one open line;
      // without the wait 2 would be peeled before 3 and hang below it. Waiting, it sees 3 peeled
      // too and becomes the parent of both at level 2.
      if (waits[U(v)] != 0) {
        next.push_back(v);
        continue;
      }
      if (peeled.empty()) ++levels;
      level[U(v)] = levels;
      peeled.push_back(v);
      // Without an open line there is no parent: the vertex is isolated or the last of its tree,
      // and goes directly below the root of the hierarchy.
      if (open[U(v)] == 0) continue;
      ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
        // The walk cannot be broken off, so the lines after the one consumed are passed over by
        // the parent test.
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
    // Every vertex marked as waiting was also put in next, so this clears all marks; one left
    // standing would hold its vertex back for good.
    for (const std::int32_t v : next) waits[U(v)] = 0;
    // The order matters: of two vertices joined only to each other, the lower is peeled first and
    // the higher becomes its parent. A vertex with several children was added once for each, hence
    // the removal of duplicates.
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
  // A parent is peeled in a later pass than its children or not at all, so going down the levels
  // makes its node before theirs.
  for (int l = levels; l >= 1; --l)
    for (const std::int32_t v : byLevel[U(l)]) {
      vozel* above = h->k;
      if (const std::int32_t p = parent[U(v)]; p != 0) {
        // Only a parent that was never peeled has no node yet. It gets one below the root to carry
        // its trees, but it is not put in a cluster and adds nothing to the member counts, since
        // it stays in the reduced network.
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

  // A peeled vertex has all its lines used, and one never peeled keeps at least two open, so the
  // marks pick exactly the vertices that were not peeled.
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

bool ExpandReduction(State& st) {
  net1* reduced = st.CurrentNetwork;
  const hier* h = st.CurrentHierarchy;
  if (reduced == nullptr || h == nullptr || !reduced->HasVertexData()) return false;
  const int n = h->dimen, r = reduced->dimen;
  // Positions first: all checked before anything is made.
  std::vector<std::int32_t> position(U(r) + 1, 0);
  std::vector<char> taken(U(n) + 1, 0);
  for (int v = 1; v <= r; ++v) {
    std::int32_t d = 0;
    // A description "7" puts the vertex at 7; one that is no integer, or is below 1, leaves it at
    // its own number.
    if (!ParseInteger(reduced->VertexDescription(v), d) || d < 1) d = v;
    // The range is tested first, as taken has places only up to n.
    if (d > n || taken[U(d)] != 0) {
      ShowWarning(st, "Vertex " + Num(v) + " (" + reduced->vd[U(v)].id + ") of N" + Num(reduced->oznaka_tabele) +
                          (d > n ? " names position " + Num(d) + ", outside 1.." + Num(n)
                                 : " names position " + Num(d) + ", taken by another vertex") + "!");
      return false;
    }
    taken[U(d)] = 1;
    position[U(v)] = d;
  }
  // The nodes below the root, depth first; each with its topmost ancestor.
  struct Visit {
    const vozel* node;
    const vozel* top;
  };
  std::vector<Visit> order;
  {
    std::vector<Visit> stack;
    if (ChildLinkOk(h->k, h->k->naprej)) stack.push_back({h->k->naprej, h->k->naprej});
    while (!stack.empty()) {
      const Visit x = stack.back();
      stack.pop_back();
      // The numbers index the vertex records of the new network, so all are checked before it is
      // made.
      if (x.node->id < 1 || x.node->id > n) {
        ShowWarning(st, "Node \"" + x.node->ime + "\" of H" + Num(h->oznaka_tabele) + " has the number " +
                            Num(x.node->id) + ", outside 1.." + Num(n) + "!");
        return false;
      }
      order.push_back(x);
      const vozel* sibling = SiblingLinkOk(x.node, x.node->desno) ? x.node->desno : nullptr;
      // A sibling directly below the root starts a tree of its own and is its own top; a deeper
      // one shares the top of its neighbour. The child is pushed after the sibling and so comes
      // off the stack first, which puts every node after its ancestors.
      if (sibling != nullptr) stack.push_back({sibling, x.node->nazaj == h->k ? sibling : x.top});
      if (ChildLinkOk(x.node, x.node->naprej)) stack.push_back({x.node->naprej, x.top});
    }
  }
  net1* net = st.NewNetwork(n, 0);
  CreateDefaultVertices(*net, " ");
  std::vector<char> has(U(n) + 1, 0);
  auto copyRecord = [&](int to, const net1& from, int v) {
    datav& d = net->vd[U(to)];
    const datav& s = from.vd[U(v)];
    d.id = s.id;
    d.x = s.x, d.y = s.y, d.z = s.z;
    d.opis = net->NewDescriptionCell(from.VertexDescription(v));
    d.koord = 0;
    for (const double c : from.ExtraCoordinates(v)) net->AddExtraCoordinate(to, c);
    has[U(to)] = 1;
  };
  for (int v = 1; v <= r; ++v) copyRecord(position[U(v)], *reduced, v);
  // Only the ends are carried over, moved to their new positions; the values of the reduced
  // network's lines are not.
  ForEachLine(*reduced, [&](linesp x) {
    const lines& l = reduced->L(x);
    AddLine(*net, position[U(l.i())], position[U(l.j())], 1, 1, 1.0, true, {}, 0);
  });
  st.Randomize();
  for (const Visit& x : order) {
    const std::int32_t id = x.node->id;
    datav& d = net->vd[U(id)];
    if (x.node->nazaj == h->k) {
      // The node stands for a vertex of the reduced network, already copied with its name and
      // place. The others head trees that were peeled whole and get a random place.
      if (has[U(id)] != 0) continue;
      d.id = x.node->ime;
      d.x = st.random.Uniform(), d.y = st.random.Uniform(), d.z = 0.5;
      has[U(id)] = 1;
      continue;
    }
    AddLine(*net, x.node->nazaj->id, id, 1, 1, 1.0, true, {}, 0);
    // The place is taken from the top of the tree, not from the direct parent, so a whole tree
    // gathers around one point. The top comes earlier in order, so its coordinates are already
    // set. A draw of 0.8 shifts a coordinate by 0.3 / 30 = 0.01.
    const datav& top = net->vd[U(x.top->id)];
    d.id = x.node->ime;
    d.x = top.x + (st.random.Uniform() - 0.5) / 30;
    d.y = top.y + (st.random.Uniform() - 0.5) / 30;
    d.z = 0.5;
    d.opis = top.opis;
    d.koord = 0;
    has[U(id)] = 1;
  }
  net->vsebina = Num(net->oznaka_tabele) + ". Expand Reduction of N" + Num(reduced->oznaka_tabele) + " [" +
                 Num(h->oznaka_tabele) + "] (" + Num(n) + ")";
  LogLine(st, "N " + Num(net->oznaka_tabele) + " INVRED " + Num(reduced->oznaka_tabele) + " " +
                  Num(h->oznaka_tabele) + "  (" + Num(n) + ")");
  return true;
}

}  // namespace vexal
