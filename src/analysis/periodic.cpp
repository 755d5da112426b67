// Periodic classes of the strong components of the current network.
#include "analysis/periodic.h"

#include <vector>

#include "analysis/adjacency.h"
#include "analysis/components.h"
#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal {

int ComputePeriodicComponents(State& st, int minimum) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return -1;
  const int n = net->dimen;
  BeginCommand(st, "Periodic Strong Components");
  clu1* c = NewPartition(st, n, true);
  std::int32_t* cls = c->p.data();
  Adjacency g;
  BuildAdjacency(*net, ModeOutput, WalkOrder::Ring, g);
  // The component of each vertex while its classes are found: a line stays
  // inside when both ends carry the same mark. Marks are never reused.
  std::vector<std::int32_t> mark(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> queue;
  std::int32_t q = 1, nextMark = 0;
  ForEachStrongComponent(st, g, true, [&](const std::int32_t* members, std::size_t size) {
    if (static_cast<std::int64_t>(size) < minimum) return;
    const std::int32_t m = ++nextMark;
    for (std::size_t k = 0; k < size; ++k) {
      mark[members[k]] = m;
      cls[members[k]] = -1;  // the level while the search runs
    }
    // Breadth-first levels from the root; every line inside the component
    // that does not lead one level down closes a cycle whose length the
    // period divides. Once the period is 1 every vertex gets one class, so
    // the search ends there.
    const std::int32_t root = members[0];
    std::int64_t period = 0;
    queue.clear();
    queue.push_back(root);
    cls[root] = 0;
    for (std::size_t head = 0; head < queue.size() && period != 1; ++head) {
      const std::int32_t x = queue[head];
      const std::int32_t level = cls[x];
      for (const std::int32_t* p = g.Begin(x); p != g.End(x); ++p) {
        const std::int32_t y = *p;
        if (mark[y] != m) continue;
        if (cls[y] == -1) {
          cls[y] = level + 1;
          queue.push_back(y);
        } else {
          period = Gcd(static_cast<std::int32_t>(period), level - cls[y] + 1);
          if (period == 1) break;
        }
      }
    }
    if (period <= 1) {
      for (std::size_t k = 0; k < size; ++k) cls[members[k]] = q;
      ++q;
      return;
    }
    const std::int32_t g32 = static_cast<std::int32_t>(period);
    for (std::size_t k = 0; k < size; ++k) cls[members[k]] = q + cls[members[k]] % g32;
    q += g32;
  });
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  const std::int32_t classes = q - 1;
  st.CommandResults[0] = classes;
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". Periodic Strong Components of N" + netNo +
               " [>=" + std::to_string(minimum) + "] (" + std::to_string(n) +
               ", comp.=" + std::to_string(classes) + ")";
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " COMPPER " + netNo + " [" +
                  std::to_string(minimum) + "] (" + std::to_string(n) + ")");
  EndCommand(st);
  return classes;
}

}  // namespace vexal
