// Numberings and depths of the current network's vertices.
#include "analysis/numberings.h"

#include <algorithm>

#include "analysis/adjacency.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/subnet.h"

namespace vexal {

// Counts the entering lines of each vertex, then repeatedly takes out a vertex whose count has
// dropped to zero and lowers the counts of the vertices it points to. A vertex on a cycle never
// reaches zero, so it is never queued. With arcs 1->2, 2->3 and 3->2 only vertex 1 is taken out,
// head ends at 1 instead of 3, and the result is false. The current network must exist;
// DepthPartition checks that first.
bool TopologicalOrder(State& st, std::vector<std::int32_t>& order) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  if (order.size() < static_cast<std::size_t>(n) + 1) order.resize(static_cast<std::size_t>(n) + 1);
  std::vector<std::int32_t> indeg;
  CountDegrees(net, indeg, ModeInput);
  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Ring, g);
  // The order array itself is the queue: the vertices are written in the
  // order they are taken out of it.
  std::vector<std::int32_t> queue;
  queue.reserve(static_cast<std::size_t>(n));
  for (int v = 1; v <= n; ++v)
    if (indeg[v] == 0) queue.push_back(v);
  std::size_t head = 0;
  while (head < queue.size()) {
    // head is raised before the store below, so the first vertex lands in order[1] and order[0]
    // stays unused.
    const std::int32_t v = queue[head++];
    order[head] = v;
    for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p)
      if (--indeg[*p] == 0) queue.push_back(*p);
  }
  return head == static_cast<std::size_t>(n);
}

// Relaxes the leaving lines of each vertex in topological order. All vertices with an arc into v
// come before v, so depth[v] is final when it is read. For arcs 1->2, 1->3 and 2->3 the depths are
// 1, 2 and 3: vertex 3 first gets 2 from vertex 1, then 3 from vertex 2.
int DepthsFromTopologicalOrder(const net1& net, const std::vector<std::int32_t>& order,
                               std::vector<std::int32_t>& depth) {
  const int n = net.dimen;
  depth.assign(static_cast<std::size_t>(n) + 1, 0);
  // Depths do not depend on the order of a vertex's lines.
  Adjacency g;
  BuildAdjacency(net, ModeOutput, WalkOrder::Any, g);
  int largest = 0;
  for (int k = 1; k <= n; ++k) {
    const std::int32_t v = order[k];
    // Zero here means that no earlier vertex pointed to v, so v starts a chain.
    if (depth[v] == 0) depth[v] = 1;
    const std::int32_t next = depth[v] + 1;
    for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p)
      if (depth[*p] < next) depth[*p] = next;
  }
  for (int v = 1; v <= n; ++v) largest = std::max(largest, static_cast<int>(depth[v]));
  return largest;
}

int DepthPartition(State& st, clu1*& partition) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return 0;
  const int n = net->dimen;
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0);
  // The test runs before NewPartition, so a network with a cycle leaves the partition argument and
  // the list of partitions as they were.
  if (!TopologicalOrder(st, order)) return 0;
  clu1* c = NewPartition(st, n, true);
  partition = c;
  // The depths are written straight into the new partition's own vector, which the callee resizes
  // to n + 1.
  const int depth = DepthsFromTopologicalOrder(*net, order, c->p);
  st.CommandResults[0] = depth;
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". Depth partition of N" + netNo +
               ", depth=" + std::to_string(depth) + " (" + std::to_string(n) + ")";
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " DEP " + netNo + " (" +
                  std::to_string(n) + ")");
  return depth;
}

bool ComputeSearchNumbering(State& st, int method, int mode) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  // A mode that is neither output nor input falls back to walking all lines.
  const int walk = mode == ModeOutput ? ModeOutput : mode == ModeInput ? ModeInput : ModeAll;
  Adjacency g;
  BuildAdjacency(*net, walk, WalkOrder::Creation, g);
  clu1* c = NewPartition(st, n, false);
  // The numbers double as visited marks: 0 means not yet reached, so the search depends on the new
  // partition starting with zeros.
  std::int32_t* number = c->p.data();
  std::int32_t next = 0;
  if (method == 1) {
    // An explicit stack replaces recursion, so a long path cannot exhaust the call stack. Each
    // frame keeps the index of the next line to try, which lets a vertex resume where it stopped
    // after a descent.
    struct Frame {
      std::int32_t v;
      std::size_t next;
    };
    std::vector<Frame> stack;
    for (int s = 1; s <= n; ++s) {
      if (number[s] != 0) continue;
      number[s] = ++next;
      stack.push_back({s, g.start[s]});
      while (!stack.empty()) {
        Frame& f = stack.back();
        const std::size_t end = g.start[f.v + 1];
        bool descended = false;
        while (f.next < end) {
          const std::int32_t w = g.adj[f.next++];
          if (number[w] == 0) {
            number[w] = ++next;
            // push_back may move the stack's storage and leave f dangling, so the loop breaks at
            // once and fetches the top frame again.
            stack.push_back({w, g.start[w]});
            descended = true;
            break;
          }
        }
        if (!descended) stack.pop_back();
      }
    }
  } else {
    std::vector<std::int32_t> queue;
    queue.reserve(static_cast<std::size_t>(n));
    for (int s = 1; s <= n; ++s) {
      if (number[s] != 0) continue;
      number[s] = ++next;
      queue.clear();
      queue.push_back(s);
      for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t v = queue[head];
        for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p) {
          const std::int32_t w = *p;
          if (number[w] == 0) {
            // A vertex is numbered when it is queued, not when it is taken out, so several lines
            // leading to it cannot queue it twice.
            number[w] = ++next;
            queue.push_back(w);
          }
        }
      }
    }
  }
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + (mode == 1 ? "Strong " : "Weak ") +
               (method == 1 ? "depth " : "breadth ") + "first numbering of N" + netNo + " (" +
               std::to_string(n) + ")";
  LogLine(st, "P " + std::to_string(c->oznaka_tabele) + " NUMB " + netNo + " [" +
                  std::to_string(method) + " " + std::to_string(mode) + "] (" +
                  std::to_string(n) + ")");
  return true;
}

bool ComputeRcmNumbering(State& st, int start) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  if (start < 0 || start > n) return false;
  std::vector<std::int32_t> degree;
  CountDegrees(*net, degree, ModeAll);
  Adjacency g;
  BuildAdjacency(*net, ModeAll, WalkOrder::Ring, g);
  // Seeding comes before the first draw from st.random in the placing loop.
  st.Randomize();
  std::vector<std::int32_t> position(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> placedAt(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> queue;
  queue.reserve(static_cast<std::size_t>(n));
  std::vector<std::int32_t> listed;
  struct Key {
    std::int32_t degree;
    std::int64_t rank;
    std::int32_t v;
  };
  std::vector<Key> order;
  int placed = 0;
  // The not yet placed vertices in ascending order, for the random starts: a
  // Fenwick tree of flags finds the r-th one in logarithmic time.
  std::vector<std::int32_t> tree(static_cast<std::size_t>(n) + 1, 0);
  // Builds the tree in linear time: each node adds its own flag, then passes its finished sum to
  // its parent. For n = 6, tree[4] becomes 4 and tree[6] becomes 2.
  for (int v = 1; v <= n; ++v) {
    tree[v] += 1;
    const int up = v + (v & -v);
    if (up <= n) tree[up] += tree[v];
  }
  auto remove = [&](int v) {
    for (; v <= n; v += v & -v) --tree[v];
  };
  int topBit = 1;
  while (topBit * 2 <= n) topBit *= 2;
  // Descends by powers of two, skipping blocks that hold fewer than r flags. With n = 6 and
  // vertices 2 and 5 removed, r = 3 skips 1..2 and then 3, and returns 4, the third of 1, 3, 4, 6.
  // r must lie in 1..n - placed.
  auto rth = [&](int r) {
    int pos = 0;
    for (int step = topBit; step > 0; step >>= 1)
      if (pos + step <= n && tree[pos + step] < r) {
        pos += step;
        r -= tree[pos];
      }
    return pos + 1;
  };
  auto place = [&](int v) {
    taken[v] = 1;
    position[v] = ++placed;
    placedAt[placed] = v;
    remove(v);
  };
  bool first = true;
  while (placed < n) {
    int s;
    if (first && start != 0) s = start;
    else s = rth(st.random.Below(n - placed) + 1);
    first = false;
    place(s);
    queue.clear();
    queue.push_back(s);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::int32_t v = queue[head];
      // Neighbours in ascending degree; a later one goes before equal degrees.
      listed.clear();
      for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p) {
        const std::int32_t w = *p;
        if (taken[w]) continue;
        // Marked while listing, before a place is given, so a parallel line cannot list w twice.
        taken[w] = 1;
        listed.push_back(w);
      }
      // Ascending degree; among equal degrees the one met later comes first.
      if (listed.size() > 1) {
        order.clear();
        // The negated index makes every key distinct, which std::sort needs for a fixed result
        // because it is not stable. Neighbours met with degrees 2, 1, 2 come out as second, third,
        // first.
        for (std::size_t k = 0; k < listed.size(); ++k)
          order.push_back({degree[listed[k]], -static_cast<std::int64_t>(k), listed[k]});
        std::sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
          return a.degree != b.degree ? a.degree < b.degree : a.rank < b.rank;
        });
        for (std::size_t k = 0; k < listed.size(); ++k) listed[k] = order[k].v;
      }
      for (const std::int32_t w : listed) {
        position[w] = ++placed;
        placedAt[placed] = w;
        remove(w);
        queue.push_back(w);
      }
    }
  }
  clu1* c = NewPartition(st, n, false);
  // Element k holds a vertex here, the inverse direction of ComputeSearchNumbering, where element
  // v holds a number.
  for (int k = 1; k <= n; ++k) c->p[k] = placedAt[k];
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". RCM numbering of N" + netNo + " [" +
               std::to_string(start) + "] (" + std::to_string(n) + ")";
  LogLine(st, "P " + std::to_string(c->oznaka_tabele) + " RCM " + netNo + " " +
                  std::to_string(start) + " (" + std::to_string(n) + ")");
  return true;
}

}  // namespace vexal
