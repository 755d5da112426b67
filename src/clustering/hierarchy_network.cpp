// The current hierarchy drawn as a network (HIERNET, HIERNETUL).
#include "clustering/hierarchy_network.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/intlists.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }

// Plain and border nodes show their children and members; close and cut
// nodes stand for their whole subtree.
bool Open(const vozel* node) { return node->tip % 3 == 0; }

// The members of a node in ring order, the oldest first.
std::vector<std::int32_t> Members(const vozel* node) {
  std::vector<std::int32_t> out;
  if (const stacktype* newest = node->cluster) {
    const stacktype* x = newest->nasl;
    do {
      out.push_back(x->id);
      x = x->nasl;
    } while (x != newest->nasl);
  }
  return out;
}

}  // namespace

bool HierarchyToNetwork(State& st, bool units, const net1* labels) {
  const hier* h = st.CurrentHierarchy;
  if (h == nullptr || h->k == nullptr) return false;
  // The nodes in the order node, its children, its next siblings; each with
  // its vertex number and the number of its parent's vertex.
  struct Visit {
    const vozel* node;
    std::int32_t vertex, parent;
  };
  std::vector<Visit> order;
  std::int32_t count = 0;
  std::vector<std::pair<const vozel*, std::int32_t>> stack{{h->k, 0}};
  while (!stack.empty()) {
    const auto [node, parent] = stack.back();
    stack.pop_back();
    order.push_back({node, ++count, parent});
    if (units && Open(node)) count += static_cast<std::int32_t>(Members(node).size());
    if (SiblingLinkOk(node, node->desno)) stack.push_back({node->desno, parent});
    if (Open(node) && ChildLinkOk(node, node->naprej)) stack.push_back({node->naprej, order.back().vertex});
  }
  net1* net = st.NewNetwork(count, 0);
  CreateDefaultVertices(*net, " ");
  // The edition without vertex data has no labels to write.
  const bool labelled = net->HasVertexData();
  for (const Visit& v : order) {
    if (labelled) net->vd[static_cast<std::size_t>(v.vertex)].id = "+" + v.node->ime;
    if (v.parent != 0)
      AddLine(*net, v.parent, v.vertex, 1, 1, 1.0, false,
              " l \"" + v.node->imepov + "\" la 360 h2 0 ap 0.5", 0);
    if (!units || !Open(v.node)) continue;
    std::int32_t next = v.vertex;
    for (const std::int32_t m : Members(v.node)) {
      ++next;
      const bool named = labels != nullptr && labels->HasVertexData() && m >= 1 && m <= labels->dimen;
      if (labelled)
        net->vd[static_cast<std::size_t>(next)].id = named ? labels->vd[static_cast<std::size_t>(m)].id : Num(m);
      AddLine(*net, v.vertex, next, 1, 1, 1.0, false, {}, 0);
    }
  }
  net->vsebina = Num(net->oznaka_tabele) + ". From Hierarchy H" + Num(h->oznaka_tabele) + " (" + Num(count) + ")";
  std::string line = "N " + Num(net->oznaka_tabele) + (labels != nullptr ? " HIERNETUL " : " HIERNET ") +
                     Num(h->oznaka_tabele) + " ";
  if (labels != nullptr) line += Num(labels->oznaka_tabele) + " ";
  LogLine(st, line + "[" + (units ? "1" : "0") + "] (" + Num(count) + ")");
  return true;
}

}  // namespace vexal
