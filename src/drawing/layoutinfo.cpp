// Measurements of the current layout (the drawing window's Info menu).
#include "drawing/layoutinfo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "core/settings.h"
#include "drawing/session.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"

namespace vexal {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance2(const net1& net, int u, int v) {
  const datav& a = net.vd[u];
  const datav& b = net.vd[v];
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// Calls f(line) over the ring of all lines: the newest first, then from the
// oldest on.
template <class F>
void ForEachLineNewestFirst(const net1& net, F&& f) {
  if (net.l == NilLine) return;
  f(net.l);
  ForEachLine(net, [&](linesp x) {
    if (x != net.l) f(x);
  });
}

// The smallest (u, v), u < v, of two vertices at exactly the same place;
// found is false when every vertex has a place of its own.
ClosestPair CoincidentVertices(const net1& net) {
  struct Key {
    double x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      const std::hash<double> h;
      return h(k.x) ^ (h(k.y) * 0x9e3779b97f4a7c15ull) ^ (h(k.z) * 0xc2b2ae3d27d4eb4full);
    }
  };
  std::unordered_map<Key, int, Hash> first;
  first.reserve(static_cast<std::size_t>(net.dimen));
  ClosestPair best;
  for (int v = 1; v <= net.dimen; ++v) {
    const datav& d = net.vd[v];
    // Adding 0 turns -0 into +0, which the distance cannot tell apart.
    const Key k{d.x + 0.0, d.y + 0.0, d.z + 0.0};
    const auto [it, fresh] = first.emplace(k, v);
    if (fresh) continue;
    const int u = it->second;
    if (!best.found || u < best.u) best = {true, u, v, 0.0};
  }
  return best;
}

}  // namespace

ClosestPair FindClosestVertices(const net1& net) {
  const int n = net.dimen;
  if (n < 2 || static_cast<int>(net.vd.size()) <= n) return {};
  // Equal places first: with them every pair of a group ties at 0, which the
  // sweep below would compare all with all.
  if (ClosestPair same = CoincidentVertices(net); same.found) return same;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return net.vd[a].x < net.vd[b].x || (net.vd[a].x == net.vd[b].x && a < b);
  });
  // Sweep in x: the vertices within the best distance in x behind the sweep
  // line, ordered by y; only those within the best distance in y are tried.
  std::set<std::pair<double, int>> active;
  ClosestPair best;
  best.distance2 = std::numeric_limits<double>::infinity();
  std::size_t tail = 0;
  for (const int p : order) {
    const datav& dp = net.vd[p];
    while (tail < order.size()) {
      const datav& dq = net.vd[order[tail]];
      const double dx = dp.x - dq.x;
      if (!(dx * dx > best.distance2)) break;
      active.erase({dq.y, order[tail]});
      ++tail;
    }
    // A little wider than the best distance, so that rounding of the root
    // loses no pair at exactly that distance; the test itself is exact.
    const double r = std::sqrt(best.distance2) * (1 + 1e-9) + 1e-300;
    for (auto it = active.lower_bound({dp.y - r, 0}); it != active.end() && it->first <= dp.y + r; ++it) {
      const int u = std::min(p, it->second), v = std::max(p, it->second);
      const double d2 = Distance2(net, u, v);
      if (d2 < best.distance2 || (d2 == best.distance2 && std::pair(u, v) < std::pair(best.u, best.v)))
        best = {true, u, v, d2};
    }
    active.emplace(dp.y, p);
  }
  return best;
}

SmallestAngle FindSmallestAngle(const net1& net) {
  SmallestAngle best;
  if (!net.HasVertexData()) return best;
  auto phiOf = [](double a, double b) {
    double phi = std::fabs(a - b);
    if (phi > kPi) phi = 2 * kPi - phi;
    return phi;
  };
  struct Ray {
    double angle;
    int pos;    // place of the line in the vertex's ring
    int other;  // the line's other endpoint
  };
  std::vector<Ray> rays;
  for (int i = 1; i <= net.dimen; ++i) {
    rays.clear();
    const datav& c = net.vd[i];
    ForEachLineAtVertex(net, i, ModeAll, [&](linesp x) {
      const int t = OtherEnd(net.L(x), i);
      rays.push_back({PolarAngle(net.vd[t].x - c.x, net.vd[t].y - c.y), static_cast<int>(rays.size()), t});
    });
    if (rays.size() < 2) continue;
    // The smallest angle at a vertex lies between neighbours in angle order
    // (the last and the first are neighbours too); among the pairs with that
    // angle the scan over the ring finds the one with the earliest first
    // line, then the earliest second line.
    std::vector<Ray> sorted = rays;
    std::sort(sorted.begin(), sorted.end(), [](const Ray& a, const Ray& b) {
      return a.angle < b.angle || (a.angle == b.angle && a.pos < b.pos);
    });
    // Groups of equal angles: [start, end) in sorted; positions ascend in each.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    for (std::size_t k = 0; k < sorted.size();) {
      std::size_t e = k + 1;
      while (e < sorted.size() && sorted[e].angle == sorted[k].angle) ++e;
      groups.emplace_back(k, e);
      k = e;
    }
    double phi = std::numeric_limits<double>::infinity();
    std::pair<int, int> pair{0, 0};
    auto consider = [&](double value, int a, int f) {
      if (value < phi || (value == phi && std::pair(a, f) < pair)) phi = value, pair = {a, f};
    };
    for (const auto& [s, e] : groups)
      if (e - s >= 2) consider(0.0, sorted[s].pos, sorted[s + 1].pos);
    if (groups.size() >= 2) {
      for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::size_t h = (g + 1) % groups.size();
        if (h == 0 && groups.size() == 2) break;  // the one pair is done
        const Ray& p = sorted[groups[g].first];
        const Ray& q = sorted[groups[h].first];
        // The earliest line of either group, with the earliest of the other.
        consider(phiOf(p.angle, q.angle), std::min(p.pos, q.pos), std::max(p.pos, q.pos));
      }
    }
    if (best.found && !(phi < best.angle)) continue;
    best = {true, rays[static_cast<std::size_t>(pair.first)].other, i,
            rays[static_cast<std::size_t>(pair.second)].other, phi};
  }
  return best;
}

LineExtremes FindLineExtremes(const net1& net) {
  LineExtremes e;
  ForEachLineNewestFirst(net, [&](linesp x) {
    const lines& r = net.L(x);
    const double d2 = Distance2(net, r.i(), r.j());
    if (!e.shortestFound || d2 < e.shortest2) e.shortestFound = true, e.shortest2 = d2, e.shortI = r.i(), e.shortJ = r.j();
    if (d2 > (e.longestFound ? e.longest2 : 0.0))
      e.longestFound = true, e.longest2 = d2, e.longI = r.i(), e.longJ = r.j();
  });
  return e;
}

std::int64_t CountLineCrossings(const net1& net, std::int32_t* ends, std::int32_t mark) {
  struct Segment {
    double x0, y0, x1, y1;
    int i, j;
  };
  std::vector<Segment> segs;
  std::vector<int> point;  // the ends of lines of length 0 (in the plane)
  std::int64_t nonLoop = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop()) return;
    ++nonLoop;
    const datav& a = net.vd[r.i()];
    const datav& b = net.vd[r.j()];
    if (a.x == b.x && a.y == b.y) point.push_back(r.i()), point.push_back(r.j());
    else segs.push_back({a.x, a.y, b.x, b.y, r.i(), r.j()});
  });
  // A line of length 0 crosses every other line that is no loop.
  const std::int64_t z = static_cast<std::int64_t>(point.size() / 2);
  std::int64_t count = z * (nonLoop - z) + z * (z - 1) / 2;
  auto markLine = [&](int i, int j) {
    if (ends != nullptr) ends[i] = mark, ends[j] = mark;
  };
  if (count > 0) {
    for (std::size_t k = 0; k < point.size(); k += 2) markLine(point[k], point[k + 1]);
    for (const Segment& s : segs) markLine(s.i, s.j);
  }
  // The others: a sweep in x; only pairs whose boxes overlap can intersect
  // (a crossing, or an end on the other segment, lies in both boxes).
  std::sort(segs.begin(), segs.end(),
            [](const Segment& a, const Segment& b) { return std::min(a.x0, a.x1) < std::min(b.x0, b.x1); });
  for (std::size_t a = 0; a < segs.size(); ++a) {
    const Segment& s = segs[a];
    const double right = std::max(s.x0, s.x1);
    const double low = std::min(s.y0, s.y1), high = std::max(s.y0, s.y1);
    for (std::size_t b = a + 1; b < segs.size() && std::min(segs[b].x0, segs[b].x1) <= right; ++b) {
      const Segment& t = segs[b];
      if (std::max(t.y0, t.y1) < low || std::min(t.y0, t.y1) > high) continue;
      if (!SegmentsIntersect(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0, t.x1, t.y1)) continue;
      ++count;
      markLine(s.i, s.j);
      markLine(t.i, t.j);
    }
  }
  return count;
}

VertexToLine FindVertexClosestToLine(const net1& net) {
  VertexToLine best;
  const int n = net.dimen;
  if (n < 1 || static_cast<int>(net.vd.size()) <= n || net.l == NilLine) return best;
  // The vertices bucketed in a grid of about n cells over their box: a line
  // looks only at the cells its box, widened by the best distance so far,
  // covers.
  double minX = net.vd[1].x, maxX = minX, minY = net.vd[1].y, maxY = minY;
  for (int v = 2; v <= n; ++v) {
    minX = std::min(minX, net.vd[v].x), maxX = std::max(maxX, net.vd[v].x);
    minY = std::min(minY, net.vd[v].y), maxY = std::max(maxY, net.vd[v].y);
  }
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  const double sx = maxX > minX ? side / (maxX - minX) : 0.0;
  const double sy = maxY > minY ? side / (maxY - minY) : 0.0;
  auto cellOf = [side](double offset, double scale) {
    const double c = offset * scale;
    if (!(c > 0)) return 0;  // also for NaN
    return c >= side - 1 ? side - 1 : static_cast<int>(c);
  };
  std::vector<int> start(static_cast<std::size_t>(side) * side + 1, 0);
  std::vector<int> cellOfVertex(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) {
    const int c = cellOf(net.vd[v].y - minY, sy) * side + cellOf(net.vd[v].x - minX, sx);
    cellOfVertex[static_cast<std::size_t>(v)] = c;
    ++start[static_cast<std::size_t>(c) + 1];
  }
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<int> members(static_cast<std::size_t>(n));
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int v = 1; v <= n; ++v) members[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOfVertex[v])]++)] = v;
  }
  double bestD = RealInfinity;
  ForEachLineNewestFirst(net, [&](linesp x) {
    // Nothing comes closer than 0: stop looking (vertices on one place would
    // otherwise all be tried for every line).
    if (best.found && bestD == 0) return;
    const lines& r = net.L(x);
    const int i = r.i(), j = r.j();
    const datav& a = net.vd[i];
    const datav& b = net.vd[j];
    int cx0 = 0, cx1 = side - 1, cy0 = 0, cy1 = side - 1;
    if (bestD < RealInfinity) {
      cx0 = cellOf(std::min(a.x, b.x) - bestD - minX, sx), cx1 = cellOf(std::max(a.x, b.x) + bestD - minX, sx);
      cy0 = cellOf(std::min(a.y, b.y) - bestD - minY, sy), cy1 = cellOf(std::max(a.y, b.y) + bestD - minY, sy);
    }
    double lineD = bestD;
    int lineW = 0;
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const std::size_t c = static_cast<std::size_t>(cy) * side + cx;
        for (int k = start[c]; k < start[c + 1]; ++k) {
          const int w = members[static_cast<std::size_t>(k)];
          if (w == i || w == j) continue;
          const double d = PointSegmentDistance(net.vd[w].x, net.vd[w].y, a.x, a.y, b.x, b.y);
          if (d < lineD || (d == lineD && lineW != 0 && w < lineW)) lineD = d, lineW = w;
        }
      }
    if (lineW != 0) bestD = lineD, best = {true, lineW, i, j, lineD};
  });
  return best;
}

clu1* ReportLayoutInfo(State& st, const LayoutInfoSwitches& on) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || net->dimen < 1 || static_cast<int>(net->vd.size()) <= net->dimen) return nullptr;
  const int n = net->dimen;
  clu1* part = TryNewPartition(st, n, true);
  if (part == nullptr) return nullptr;
  part->vsebina = std::to_string(part->oznaka_tabele) + ". Layout info of N" +
                  std::to_string(net->oznaka_tabele) + " (" + std::to_string(n) + ")";
  auto colour = [&st](int k) { return ClusterColor(k, st.options.PartitionColors).s; };
  auto real = [](double x) { return RealToStr(0, 5, x); };
  auto num = [](int v) { return std::to_string(v); };
  auto& cls = part->p;
  ReportLine(st, "-------------");
  ReportLine(st, " Layout Info");
  ReportLine(st, "-------------");
  // A measurement that finds nothing says so and marks nothing.
  auto result = [&](bool found, int k, std::initializer_list<int> marked, const std::string& text,
                    const char* none) {
    if (!found) return ReportLine(st, none);
    for (const int v : marked) cls[v] = k;
    ReportLine(st, colour(k) + ": " + text);
  };
  if (on.closest) {
    const ClosestPair c = FindClosestVertices(*net);
    result(c.found, 1, {c.u, c.v},
           "The closest vertices: " + num(c.u) + " and " + num(c.v) + ". Distance: " + real(std::sqrt(c.distance2)),
           "The closest vertices: none (fewer than 2 vertices)");
  }
  const bool hasLines = net->LineCount() > 0;
  if (on.angle && hasLines) {
    const SmallestAngle a = FindSmallestAngle(*net);
    result(a.found, 2, {a.t, a.i, a.b},
           "The smallest angle: " + num(a.t) + "." + num(a.i) + "." + num(a.b) + ". Angle: " + real(a.angle * 180 / kPi),
           "The smallest angle: none (no vertex has 2 lines)");
  }
  if (on.lengths && hasLines) {
    const LineExtremes e = FindLineExtremes(*net);
    result(e.shortestFound, 3, {e.shortI, e.shortJ},
           "The shortest line: " + num(e.shortI) + "." + num(e.shortJ) + ". Length: " + real(std::sqrt(e.shortest2)),
           "The shortest line: none");
    result(e.longestFound, 4, {e.longI, e.longJ},
           "The longest line: " + num(e.longI) + "." + num(e.longJ) + ". Length: " + real(std::sqrt(e.longest2)),
           "The longest line: none (every line has length 0)");
  }
  if (on.crossings && hasLines) {
    const std::int64_t count = CountLineCrossings(*net, cls.data(), 5);
    ReportLine(st, colour(5) + ": Number of crossings: " + std::to_string(count));
  }
  if (on.vertexToLine && hasLines) {
    const VertexToLine v = FindVertexClosestToLine(*net);
    result(v.found, 6, {v.w, v.i, v.j},
           "Closest vertex to line: " + num(v.w) + " to " + num(v.i) + "." + num(v.j) + ". Distance: " + real(v.distance),
           "Closest vertex to line: none (no perpendicular foot falls on a line)");
  }
  return part;
}

void LayoutInfoCommand(DrawingSession& s, const LayoutInfoSwitches& on) {
  State& st = s.st;
  clu1* part = ReportLayoutInfo(st, on);
  if (part == nullptr) return;
  // No line of its own makes the partition again: its values are logged.
  LogPartitionByValues(st, *part);
  Selector& selector = st.selectors.Clustering;
  selector.Add(part->vsebina);
  selector.Select(static_cast<int>(selector.items.size()) - 1);
  if (!WithinDrawLimit(st, part->dimen)) return;
  s.ds.area = VisibleArea{};
  s.ds.DrawPartition = true;
  const int mode = s.o.MarkMode;
  s.o.MarkMode = 10;
  s.DrawNetwork(mode, true);
  s.o.MarkMode = mode;
}

}  // namespace vexal
