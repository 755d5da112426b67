// The lines that leave a vertex, as the matrix exports see them: its arcs
// out and its edges, each with the vertex at the other end (a loop once).
#pragma once

#include "core/store.h"

namespace vexal {

// Calls f(other end, value) for every arc out of v and every edge at v, in
// the walk of v's ring (newest first, then oldest on).
template <class F>
void ForEachLineLeaving(const net1& net, int v, F&& f) {
  ForEachLineAtVertex(net, v, ModeAll, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.edge()) {
      f(OtherEnd(r, v), r.val);
      return;
    }
    int tail, head;
    LineTailHead(r, tail, head);
    if (tail == v) f(head, r.val);
  });
}

}  // namespace vexal
