// Layout > Energy > Kamada-Kawai > Selected group only.
#include "drawing/selected_group.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "core/netops.h"
#include "core/objects.h"
#include "objects/partitions.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/subnet.h"
#include "drawing/components_layout.h"
#include "drawing/session.h"

namespace vexal {

namespace {

// The class of an outside neighbour in the scratch partition: fixed, and left
// out when the group is fitted into the view.
constexpr std::int32_t kAnchor = 2147483639;

std::int32_t Negated(std::int32_t c) {
  return c == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -c;
}

}  // namespace

bool SelectedGroupOnlyLayout(DrawingSession& s) {
  State& st = s.st;
  if (!s.Drawable()) return false;
  net1* net = st.CurrentNetwork;
  clu1* part = st.CurrentPartition;
  const bool drawPartition = s.ds.DrawPartition, drawVector = s.ds.DrawVector;
  const int n = net->dimen;
  const clu1* source = part && part->dimen == n && part->p.size() > static_cast<std::size_t>(n) ? part : nullptr;

  // 1 inside the view, 2 outside but joined to a vertex inside, 0 otherwise.
  std::vector<std::int32_t> cls(static_cast<std::size_t>(n) + 1, 0);
  int inside = 0;
  for (int v = 1; v <= n; ++v)
    if (s.ds.area.Contains(net->vd[v].x, net->vd[v].y)) cls[v] = 1, ++inside;
  bool laidOut = false;
  if (inside > 0) {
    ForEachLine(*net, [&](linesp x) {
      const lines& r = net->L(x);
      const int i = r.i(), j = r.j();
      if (cls[i] == 0 && cls[j] == 1) cls[i] = 2;
      if (cls[j] == 0 && cls[i] == 1) cls[j] = 2;
    });
    std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::int32_t> members;  // the subnetwork's vertices, by their old numbers
    members.push_back(0);
    for (int v = 1; v <= n; ++v)
      if (cls[v] != 0) {
        members.push_back(v);
        map[v] = static_cast<std::int32_t>(members.size() - 1);
      }
    const int k = static_cast<int>(members.size() - 1);

    clu1* scratch = NewPartition(st, k, true);
    scratch->vsebina = "lustering";  // the caption adds " / C": "Clustering"
    for (int w = 1; w <= k; ++w) {
      const int v = members[w];
      scratch->p[w] = cls[v] == 2 ? kAnchor : source ? Negated(source->p[v]) : 0;
    }
    net1* sub = CopySubnetwork(st, *net, k, 0, map, true);
    if (sub != nullptr) {
      sub->vsebina = "Optimization of selected area (" + std::to_string(k) + ")";
      st.CurrentPartition = scratch;
      s.ds.DrawPartition = true;
      LayoutEnv env = s.Env();
      laidOut = EnergyLayout(env, 4);
      // The subnetwork holds copies of the vertex records: the new places
      // go back to the drawn network.
      for (int w = 1; w <= k; ++w) {
        datav& d = net->vd[members[w]];
        d.x = sub->vd[w].x, d.y = sub->vd[w].y, d.z = sub->vd[w].z;
      }
      DisposeNetwork(st, sub, false, true);
    }
    s.ds.DrawPartition = drawPartition;
    s.ds.DrawVector = drawVector;
    DisposePartition(st, scratch, true, true, false);
  }
  st.CurrentNetwork = net;
  st.CurrentPartition = part;
  s.BitmapMode = true;
  s.DrawNetwork(s.o.MarkMode, true);
  return laidOut;
}

}  // namespace vexal
