// Layouts of the current network.
#include "drawing/layouts.h"

#include <algorithm>
#include <tuple>
#include <array>
#include <cmath>
#include <limits>
#include <queue>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/drawstate.h"

namespace vexal {

namespace {

// Stands for "no path" in the distance matrix. It is finite so that 1/d stays a usable, tiny
// number, and KamadaKawaiLayout leaves entries of this size out when it looks for the longest
// distance.
constexpr double kInfinity = 999999999.0;

std::string NetPrefix(const net1& net) { return "E " + std::to_string(net.oznaka_tabele) + " "; }
std::string Logged3(double x) { return LoggedReal(x, 3); }

// The count that vertex loops in this file run to. vd is used from index 1, so the result is
// capped by vd.size() - 1 as well as by dimen; a loop from 1 to n then stays inside vd even when
// the two disagree.
int VertexCount(const net1& net) {
  if (!net.HasVertexData()) return 0;
  return std::min<int>(net.dimen, static_cast<int>(net.vd.size()) - 1);
}

// Neighbours of every vertex over lines of every kind in both directions, in
// ring order (compressed rows; loops left out).
struct Adjacency {
  // The neighbours of v are to[start[v]] up to but not including to[start[v + 1]], with the line
  // values at the same places in value. start has n + 2 entries so that vertex n has an end bound
  // too.
  std::vector<int> start, to;
  std::vector<double> value;
};
// Builds the rows in two passes: count the degrees, turn the counts into offsets, then fill. With
// degrees 2, 1, 1 for vertices 1 to 3, start becomes 0, 0, 2, 3, 4, so vertex 1 owns places 0 and
// 1, vertex 2 place 2 and vertex 3 place 3.
Adjacency BuildAdjacency(const net1& net, int n) {
  Adjacency a;
  a.start.assign(n + 2, 0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    // The filling pass below must skip exactly the same lines. A line filled but not counted would
    // write into the next vertex's row.
    if (r.i() > n || r.j() > n || r.loop()) return;
    ++a.start[r.i() + 1];
    ++a.start[r.j() + 1];
  });
  for (int v = 1; v <= n + 1; ++v) a.start[v] += a.start[v - 1];
  a.to.resize(a.start[n + 1]);
  a.value.resize(a.start[n + 1]);
  // Write cursors, one per row, advanced while filling; start itself must stay unchanged because
  // it holds the row bounds.
  std::vector<int> fill(a.start.begin(), a.start.end() - 1);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.i() > n || r.j() > n || r.loop()) return;
    a.to[fill[r.i()]] = r.j(), a.value[fill[r.i()]++] = r.val;
    a.to[fill[r.j()]] = r.i(), a.value[fill[r.j()]++] = r.val;
  });
  return a;
}

// A finite coordinate passes through unchanged even when it lies outside 0..1, and draws no random
// number. Only NaN and infinities are replaced.
double Finite01(double x, Random& rnd) { return std::isfinite(x) ? x : rnd.Uniform() * 0.9 + 0.05; }

}  // namespace

void LayoutEnv::Redraw(bool final) const {
  if (st.DrawWindowOff || !redraw) return;
  redraw(final);
}

// Returns true when the running layout has to stop. The caller sets st.LastProgressTime before its
// loop; beforeRedraw lets it bring the network into a presentable state before the intermediate
// picture is drawn.
bool LayoutEnv::Interrupted(const std::function<void()>& beforeRedraw) const {
  if (!ds.InterruptOn) return false;
  const double now = st.platform.Now();
  // The clock counts in days, the period in seconds: a period of 10 s is compared as 10 / 86400,
  // about 0.000116 days.
  if (now - st.LastProgressTime <= o.InterruptPeriod / 86400.0) return false;
  if (beforeRedraw) beforeRedraw();
  Redraw(false);
  if (o.Stopafterfirstinterrupt1 || st.DrawWindowOff) return true;
  if (!AskToContinue(st)) return true;
  // Read again after the answer, so that the time the question stood open does not count towards
  // the next period.
  st.LastProgressTime = st.platform.Now();
  return false;
}

// Replaces only coordinates that are not finite: x and y by random places, z by the middle plane
// 0.5. A vertex with three finite coordinates is not touched, so a sound layout uses up no random
// numbers.
void SanitizeCoordinates(State& st, net1& net) {
  const int n = VertexCount(net);
  for (int v = 1; v <= n; ++v) {
    datav& d = net.vd[v];
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) {
      d.x = Finite01(d.x, st.random);
      d.y = Finite01(d.y, st.random);
      d.z = std::isfinite(d.z) ? d.z : 0.5;
    }
  }
}

// Gives vertices their first positions: 'r' scatters them, 'c' puts them on a circle, and other
// modes keep x and y. With modeText "G" or "F" only class 0 of the current partition is placed and
// the rest keep their places. givenZ protects z in each mode.
void SetStartingPositions(const LayoutEnv& env, char mode, const std::string& modeText, bool is3D,
                          bool givenZ) {
  State& st = env.st;
  net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  const bool group = modeText == "G" || modeText == "F";
  const clu1* part = st.CurrentPartition;
  auto placed = [&](int v) {
    if (!group) return true;
    // Without a partition, or beyond the end of a short one, a vertex counts as not placed, so a
    // group layout then moves nobody here.
    return part && static_cast<std::size_t>(v) < part->p.size() && part->p[v] == 0;
  };
  if (mode == 'r') st.Randomize();
  for (int v = 1; v <= n; ++v) {
    if (!placed(v)) continue;
    datav& d = net.vd[v];
    if (group) {
      if (mode == 'r') {
        d.x = st.random.Uniform() * 0.9 + 0.05;
        d.y = st.random.Uniform() * 0.9 + 0.05;
      } else if (mode == 'c') {
        d.x = CircleX(v, n), d.y = CircleY(v, n);
      }
      // A group layout is flat: z goes to 0.5 whatever is3D says.
      if (!givenZ) d.z = 0.5;
      continue;
    }
    switch (mode) {
      case 'r':
        d.x = st.random.Uniform() * 0.9 + 0.05;
        d.y = st.random.Uniform() * 0.9 + 0.05;
        if (!givenZ) d.z = is3D ? st.random.Uniform() * 0.9 + 0.05 : 0.5;
        break;
      case 'c':
        d.x = CircleX(v, n), d.y = CircleY(v, n);
        if (!givenZ) d.z = is3D ? st.random.Uniform() * 0.8 + 0.1 : 0.5;
        break;
      case 'g':
        if (!givenZ) d.z = is3D ? st.random.Uniform() * 0.8 : 0.5;
        break;
      default:
        break;
    }
  }
  // Positions that were kept rather than set may come from the input with values that are not
  // finite, so the clean-up covers all vertices, not just the placed ones.
  SanitizeCoordinates(st, net);
}

// ---------------------------------------------------------------- Kamada-Kawai

namespace {

// Working state of the spring model. Each pair m, o has a spring with rest length D * L and a
// stiffness that falls with the square of D. ex, ey hold the gradient at each vertex and g its
// length. D alone takes (n + 1) squared doubles, about 800 MB for 10000 vertices.
struct KK {
  int n;
  std::vector<double> D;  // (n+1) x (n+1), row-major; row/column 0 unused
  std::vector<double> ex, ey, g;
  std::vector<char> fixed;
  double Lx = 1, Ly = 1;
  // Borrowed from the network, not owned. Gradient reads the live positions through it, so the
  // vector has to stay in place while the layout runs.
  std::vector<datav>* vd;

  double& d(int a, int b) { return D[static_cast<std::size_t>(a) * (n + 1) + b]; }

  // Contribution of o to the gradient of m.
  void Term(int m, int o, double xm, double ym, double xo, double yo, double& gx,
            double& gy) const {
    // The positions come in as arguments instead of being read from vd, so that the main loop can
    // evaluate the same term for the old and the new place of a moved vertex.
    const double dd = D[static_cast<std::size_t>(m) * (n + 1) + o];
    const double dx = xm - xo, dy = ym - yo;
    double dist = std::sqrt(dx * dx + dy * dy);
    // Keeps the division below defined when two vertices lie on the same spot.
    if (dist < 0.0005) dist = 0.0005;
    // The term vanishes at the rest length. For dd = 2 and Lx = 0.25 that is 0.5: 1/2 - 0.25/0.5 =
    // 0. Farther apart the factor is positive, and closer together it is negative.
    gx += dx * (1 / dd - Lx / dist) / dd;
    gy += dy * (1 / dd - Ly / dist) / dd;
  }
  // Recomputes the gradient of m from scratch in n steps. The main loop uses it for the vertex it
  // is moving and corrects the others by single terms.
  void Gradient(int m) {
    double gx = 0, gy = 0;
    const double xm = (*vd)[m].x, ym = (*vd)[m].y;
    for (int o = 1; o <= n; ++o)
      if (o != m) Term(m, o, xm, ym, (*vd)[o].x, (*vd)[o].y, gx, gy);
    ex[m] = gx, ey[m] = gy, g[m] = std::sqrt(gx * gx + gy * gy);
  }
};

// Fills D with graph distances. Mode 'n' counts lines by a breadth-first search from each vertex
// and leaves -1 for unreachable pairs; the other modes sum line values and leave kInfinity. The
// caller brings both forms to kInfinity.
void Distances(KK& kk, const net1& net, char lineMode) {
  const int n = kk.n;
  const Adjacency adj = BuildAdjacency(net, n);
  kk.D.assign(static_cast<std::size_t>(n + 1) * (n + 1), lineMode == 'n' ? -1.0 : 0.0);
  if (lineMode == 'n') {
    // A vertex enters the queue once per source, when its distance stops being negative, so n
    // places are enough and the queue needs no wrapping.
    std::vector<int> queue(n);
    for (int s = 1; s <= n; ++s) {
      double* row = &kk.d(s, 0);
      row[s] = 0;
      int head = 0, tail = 0;
      queue[tail++] = s;
      while (head < tail) {
        const int u = queue[head++];
        for (int e = adj.start[u]; e < adj.start[u + 1]; ++e) {
          const int w = adj.to[e];
          if (row[w] < 0) {
            row[w] = row[u] + 1;
            queue[tail++] = w;
          }
        }
      }
    }
    return;
  }
  // Line values: the direct distance of a pair is the sum of its lines'
  // values (each at least 0.1), inverted for similarities; then shortest
  // paths over these (one Dijkstra per source instead of an n^3 pass).
  std::vector<double> direct(static_cast<std::size_t>(n + 1) * (n + 1), 0.0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    // Loops are not skipped here, but they land on the diagonal, which the search below does not
    // read because the adjacency has no loops.
    if (r.i() > n || r.j() > n) return;
    // The floor of 0.1 also catches NaN, zero and negative values. Dijkstra's method needs costs
    // that are not negative.
    const double v = std::isfinite(r.val) && r.val > 0.1 ? r.val : 0.1;
    direct[static_cast<std::size_t>(r.i()) * (n + 1) + r.j()] += v;
  });
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      double& a = direct[static_cast<std::size_t>(i) * (n + 1) + j];
      double& b = direct[static_cast<std::size_t>(j) * (n + 1) + i];
      // Joins the sums of both directions. Lines of value 2 from i to j and 3 from j to i give 5,
      // or 1/5 = 0.2 for similarities. A sum of 0 means no line and must not be inverted.
      a += b;
      if (lineMode == 's' && a != 0) a = 1 / a;
      b = a;
    }
  using Item = std::pair<double, int>;
  for (int s = 1; s <= n; ++s) {
    double* row = &kk.d(s, 0);
    std::fill(row, row + n + 1, kInfinity);
    row[s] = 0;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
    pq.push({0, s});
    while (!pq.empty()) {
      auto [du, u] = pq.top();
      pq.pop();
      // The queue has no way to lower an entry, so a shorter path just adds another one. Entries
      // that a shorter path has overtaken are dropped here.
      if (du > row[u]) continue;
      for (int e = adj.start[u]; e < adj.start[u + 1]; ++e) {
        const int w = adj.to[e];
        const double c = direct[static_cast<std::size_t>(u) * (n + 1) + w];
        if (c <= 0) continue;
        if (du + c < row[w]) {
          row[w] = du + c;
          pq.push({row[w], w});
        }
      }
    }
  }
}

}  // namespace

// Moves one vertex at a time: the one with the largest gradient takes a few Newton steps, then the
// gradients of the others are corrected. Returns false when there is nothing to lay out or the
// partition does not fit; a run stopped by the user still returns true.
bool KamadaKawaiLayout(const LayoutEnv& env, const std::string& modeText) {
  State& st = env.st;
  net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  if (n <= 0) return false;
  SanitizeCoordinates(st, net);
  std::size_t pos = 0;
  const std::string first = NextToken(modeText, pos);
  const bool group = first == "G" || first == "F";

  // Fixed vertices, found before anything moves: a layout with every vertex
  // fixed ends at once and leaves every coordinate as it was.
  std::vector<char> fixed(n + 1, 0);
  struct Pin {
    int v;
    double x, y;
  };
  std::vector<Pin> pins;
  clu1* part = st.CurrentPartition;
  if (group) {
    if (!part || part->dimen != n || part->p.size() < static_cast<std::size_t>(n) + 1) {
      ShowWarning(st, "Partition of the same size as the network needed!");
      return false;
    }
    int count = 0;
    // Only positive classes are fixed. Class 0 and negative classes may move, but only class 0
    // gets a new starting position.
    for (int v = 1; v <= n; ++v)
      if (part->p[v] > 0) fixed[v] = 1, ++count;
    if (count == n) {
      ShowWarning(st, "No vertices in cluster 0 - positions of all vertices are fixed!");
      return false;
    }
  } else {
    std::vector<std::string> tokens;
    std::size_t p2 = 0;
    for (std::string t = NextSignedToken(modeText, p2); !t.empty(); t = NextSignedToken(modeText, p2))
      tokens.push_back(t);
    // Reads triples of vertex, x and y; an incomplete triple at the end is dropped. "3 0.1 0.2 5
    // 0.4" pins vertex 3 only. If a vertex is named twice, its last triple wins, because the pins
    // are applied in this order.
    for (std::size_t k = 0; k + 2 < tokens.size(); k += 3) {
      const int v = StrToIntOrZero(tokens[k]);
      if (v < 1 || v > n) continue;
      const double x = StrToDoubleOrZero(tokens[k + 1]), y = StrToDoubleOrZero(tokens[k + 2]);
      pins.push_back({v, x, y});
      fixed[v] = 1;
    }
    if (static_cast<int>(std::count(fixed.begin() + 1, fixed.end(), 1)) == n) return false;
  }

  KK kk;
  kk.n = n;
  kk.vd = &net.vd;
  Distances(kk, net, env.o.LineValueMode);
  double maxd = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double& x = kk.d(i, j);
      // Written as a negated comparison so that NaN is caught along with -1 and 0. This also hits
      // the diagonal, which the next line sets back to 0.
      if (!(x > 0)) x = kInfinity;
      if (i == j) x = 0;
      // Pairs without a path are left out. Otherwise one isolated vertex would blow maxd up and
      // shrink the unit lengths Lx and Ly to almost nothing.
      if (x < kInfinity && x > maxd) maxd = x;
    }
  // Without a usable distance, as in a network without lines, the division for Lx and Ly still
  // needs a positive number.
  if (maxd <= 0) maxd = 1;
  // A group layout works in nearly the whole unit square and puts the user's area back at the end,
  // so the interrupts in between draw with the temporary area.
  VisibleArea saved = env.ds.area;
  SetStartingPositions(env, env.o.StartingPositionMode, group ? first : " ", false, env.o.Givenz1);
  if (group) {
    env.ds.area = {0.001, 0.001, 0.999, 0.999};
    // The fixed flags were read from the signs above, so the signs may go only now. This changes
    // the current partition itself, not a copy.
    for (int v = 1; v <= n; ++v) part->p[v] = std::abs(part->p[v]);
  }
  // Screen length of one unit of graph distance, chosen so that the longest distance spans the
  // area. A width of 0.998 and maxd = 4 give 0.2495.
  kk.Lx = (env.ds.area.XMax - env.ds.area.XMin) / maxd;
  kk.Ly = (env.ds.area.YMax - env.ds.area.YMin) / maxd;
  // Has to follow SetStartingPositions, which places all vertices when no group is given and would
  // overwrite the pins.
  for (const Pin& p : pins) net.vd[p.v].x = p.x, net.vd[p.v].y = p.y;
  kk.fixed = std::move(fixed);
  env.Redraw(true);

  kk.ex.assign(n + 1, 0);
  kk.ey.assign(n + 1, 0);
  kk.g.assign(n + 1, 0);
  st.LastProgressTime = st.platform.Now();
  for (int v = 1; v <= n; ++v) kk.Gradient(v);
  // Upper bound on the rounds in case neither the gradient test nor the repeat test ends the loop:
  // 2000 for 10 vertices.
  const double limit = 20.0 * n * n;
  double iteration = 0;
  int previous = 0, repeats = 0;
  bool stop = false;
  std::vector<datav>& vd = net.vd;
  while (!stop && iteration < limit) {
    ++iteration;
    int i = 0;
    // Picks the free vertex with the largest gradient; on a tie the lowest number stays, since
    // only a strictly larger value replaces it.
    for (int v = 1; v <= n; ++v)
      if (!kk.fixed[v] && (i == 0 || kk.g[v] > kk.g[i])) i = v;
    if (i == 0) break;
    if (i == previous) {
      // The same vertex chosen five times in a row means the run is no longer making progress
      // elsewhere. stop is tested at the loop head, so this last round still moves the vertex.
      if (++repeats > 3) stop = true;
    } else {
      repeats = 0;
      previous = i;
    }
    // This is the largest gradient among the free vertices, so when it is small, so are the rest.
    if (kk.g[i] < 0.0005) {
      stop = true;
      continue;
    }
    if (env.Interrupted()) {
      stop = true;
      continue;
    }
    // The old place is needed after the Newton steps, to take its share out of the other vertices'
    // gradients.
    const double oldx = vd[i].x, oldy = vd[i].y;
    // At most five Newton steps, each using the second derivatives A (xx), B (xy) and C (yy) at
    // the current place. The loop ends early once a step moves the vertex by less than 0.0005
    // along both axes.
    for (int step = 0; step < 5; ++step) {
      const double x0 = vd[i].x, y0 = vd[i].y;
      double A = 0, B = 0, C = 0;
      for (int o = 1; o <= n; ++o) {
        if (o == i) continue;
        const double dd = kk.d(i, o);
        const double dx = x0 - vd[o].x, dy = y0 - vd[o].y;
        double dist = std::sqrt(dx * dx + dy * dy);
        if (dist < 0.0005) dist = 0.0005;
        const double d3 = dd * dist * dist * dist;
        A += 1 / (dd * dd) - kk.Lx * dy * dy / d3;
        C += 1 / (dd * dd) - kk.Ly * dx * dx / d3;
        B += kk.Ly * dx * dy / d3;
      }
      double det = A * C - B * B;
      // Keeps the determinant away from 0 so that a nearly singular system does not throw the
      // vertex far off. The sign is kept; exactly 0 becomes -0.0005.
      if (std::fabs(det) < 0.0005) det = det > 0 ? 0.0005 : -0.0005;
      // Cramer's rule for A * dxs + B * dys = -ex and B * dxs + C * dys = -ey.
      const double dxs = (kk.ey[i] * B - kk.ex[i] * C) / det;
      const double dys = (kk.ex[i] * B - kk.ey[i] * A) / det;
      // Checked before the step is applied, so the vertex keeps its last finite place.
      if (!std::isfinite(dxs) || !std::isfinite(dys)) break;
      vd[i].x += dxs, vd[i].y += dys;
      // The next step needs the gradient at the new place, and the last call leaves it current for
      // the choice of the next vertex.
      kk.Gradient(i);
      if (std::fabs(vd[i].x - x0) < 0.0005 && std::fabs(vd[i].y - y0) < 0.0005) break;
    }
    const long long it = static_cast<long long>(iteration);
    if (it == 10 || it == 20 || it % 30 == 0) env.Redraw(false);
    const double nx = vd[i].x, ny = vd[i].y;
    // Only i has moved, so in every other gradient just the term for i changes: the old one is
    // taken out and the new one put in. That costs n terms per round instead of n squared.
    for (int k = 1; k <= n; ++k) {
      if (k == i) continue;
      double gx = kk.ex[k], gy = kk.ey[k];
      double ox = 0, oy = 0, nx2 = 0, ny2 = 0;
      kk.Term(k, i, vd[k].x, vd[k].y, oldx, oldy, ox, oy);
      kk.Term(k, i, vd[k].x, vd[k].y, nx, ny, nx2, ny2);
      gx += nx2 - ox, gy += ny2 - oy;
      kk.ex[k] = gx, kk.ey[k] = gy, kk.g[k] = std::sqrt(gx * gx + gy * gy);
    }
  }
  if (group) {
    env.ds.area = saved;
    if (first == "G") {
      // Fit the group (not its outside anchors) into the area shown.
      double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
      for (int v = 1; v <= n; ++v) {
        // Vertices of this class neither widen the bounding box nor get rescaled below, so the two
        // tests must stay alike.
        if (part->p[v] == 2147483639) continue;
        minx = std::min(minx, vd[v].x), maxx = std::max(maxx, vd[v].x);
        miny = std::min(miny, vd[v].y), maxy = std::max(maxy, vd[v].y);
      }
      if (minx <= maxx) {
        // The margin keeps the group off the edge and makes both divisors at least 0.02, even when
        // all its vertices share one position.
        minx -= 0.01, maxx += 0.01, miny -= 0.01, maxy += 0.01;
        for (int v = 1; v <= n; ++v) {
          if (part->p[v] == 2147483639) continue;
          vd[v].x = saved.XMin + (vd[v].x - minx) / (maxx - minx) * (saved.XMax - saved.XMin);
          vd[v].y = saved.YMin + (vd[v].y - miny) / (maxy - miny) * (saved.YMax - saved.YMin);
        }
      }
    } else {
      env.Redraw(true);
    }
  } else {
    // Rescales all vertices, pinned ones included, so a pin holds a place relative to the other
    // vertices rather than a final coordinate.
    NormalizeLayoutXY(net);
    env.Redraw(true);
  }
  SanitizeCoordinates(st, net);
  return true;
}

// ------------------------------------------------------ Fruchterman-Reingold

namespace {

struct V3 {
  double x, y, z;
};
// Length of v softened by 0.01 under the root. It is at least 0.1, so dividing by it is defined
// even for a zero vector.
inline double Soft(const V3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + 0.01); }

// An octree over the positions for the repulsion of large networks: far
// groups of vertices act through their centre of mass.
class Octree {
 public:
  // Builds the tree for one set of positions. Centres of mass are not ready afterwards: Masses
  // must run before Force, and the whole sequence is repeated whenever the positions change.
  void Build(const std::vector<V3>& p, int n) {
    nodes_.clear();
    // The vertices of a leaf form a linked list through next_. 0 ends it, which works because
    // vertex numbers start at 1.
    next_.assign(n + 1, 0);
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (int v = 1; v <= n; ++v) {
      lo = {std::min(lo.x, p[v].x), std::min(lo.y, p[v].y), std::min(lo.z, p[v].z)};
      hi = {std::max(hi.x, p[v].x), std::max(hi.y, p[v].y), std::max(hi.z, p[v].z)};
    }
    // The cells are cubes, so the widest axis sets the size. The tiny additions keep it positive
    // when all vertices coincide.
    const double half = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-9}) / 2 + 1e-9;
    nodes_.push_back(Node{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, half});
    for (int v = 1; v <= n; ++v) Insert(p, v);
    Finish(0);
  }
  // Repulsion on u: sum over other vertices w of f(|δ|)·δ, δ = pos(u) − pos(w).
  V3 Force(const std::vector<V3>& p, int u, double k2, double theta2) const {
    // Walks down from the root and stops at cells that look small from u. With theta2 = 0.64 a
    // cell counts as one mass when its side is under 0.8 of its distance: side 0.25 at distance
    // 0.4 qualifies (0.0625 < 0.1024), at distance 0.3 it is opened (0.0625 > 0.0576).
    V3 f{0, 0, 0};
    const V3 pu = p[u];
    stack_.clear();
    stack_.push_back(0);
    while (!stack_.empty()) {
      const Node& nd = nodes_[stack_.back()];
      stack_.pop_back();
      if (nd.count == 0) continue;
      if (nd.leaf) {
        for (int w = nd.first; w; w = next_[w]) {
          if (w == u) continue;
          const V3 d{pu.x - p[w].x, pu.y - p[w].y, pu.z - p[w].z};
          // Must stay the same formula as in the exact loop of FruchtermanReingoldLayout, or the
          // layout would change its character at the size limit.
          const double s = k2 / (d.x * d.x + d.y * d.y + d.z * d.z + 0.01);
          f.x += s * d.x, f.y += s * d.y, f.z += s * d.z;
        }
        continue;
      }
      const V3 d{pu.x - nd.cm.x, pu.y - nd.cm.y, pu.z - nd.cm.z};
      const double r2 = d.x * d.x + d.y * d.y + d.z * d.z;
      const double size = 2 * nd.half;
      if (size * size < theta2 * r2) {
        const double s = nd.count * k2 / (r2 + 0.01);
        f.x += s * d.x, f.y += s * d.y, f.z += s * d.z;
        continue;
      }
      for (int c : nd.child)
        if (c) stack_.push_back(c);
    }
    return f;
  }

 private:
  // count covers the vertices in the whole subtree, first is used by leaves only, and child holds
  // indices into nodes_. Index 0 is the root, which is nobody's child, so 0 can mean "no child".
  struct Node {
    V3 centre;
    double half;
    V3 cm{0, 0, 0};
    int count = 0;
    bool leaf = true;
    int first = 0;
    int depth = 0;
    int child[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  };
  static constexpr int kLeafSize = 8;
  // Vertices on the same position cannot be separated by splitting. At this depth a leaf simply
  // grows beyond kLeafSize.
  static constexpr int kMaxDepth = 24;

  int Octant(const Node& nd, const V3& q) const {
    // Bit 1 stands for the upper half in x, 2 in y and 4 in z; a point exactly on the middle goes
    // to the lower half. Child must read the bits the same way: octant 5 lies at +x, -y, +z.
    return (q.x > nd.centre.x ? 1 : 0) | (q.y > nd.centre.y ? 2 : 0) | (q.z > nd.centre.z ? 4 : 0);
  }
  int Child(int node, int oct) {
    if (nodes_[node].child[oct]) return nodes_[node].child[oct];
    const Node& nd = nodes_[node];
    const double h = nd.half / 2;
    Node c{{nd.centre.x + ((oct & 1) ? h : -h), nd.centre.y + ((oct & 2) ? h : -h),
            nd.centre.z + ((oct & 4) ? h : -h)},
           h};
    c.depth = nd.depth + 1;
    // May move the whole vector, so nd must not be used from here on and the parent is reached by
    // its index again. Insert follows the same rule after its calls to Child.
    nodes_.push_back(c);
    const int idx = static_cast<int>(nodes_.size() - 1);
    nodes_[node].child[oct] = idx;
    return idx;
  }
  // Goes down from the root, counting v in each cell it passes. The ninth vertex of a leaf splits
  // it: the eight members go to the children, then v follows. If they all fall into one child,
  // that one splits in the next turn.
  void Insert(const std::vector<V3>& p, int v) {
    int node = 0;
    for (;;) {
      Node& nd = nodes_[node];
      ++nd.count;
      if (nd.leaf) {
        if (nd.count <= kLeafSize || nd.depth >= kMaxDepth) {
          next_[v] = nd.first;
          nd.first = v;
          return;
        }
        // Split: push the members down.
        nd.leaf = false;
        int w = nd.first;
        nd.first = 0;
        while (w) {
          const int nx = next_[w];
          const int c = Child(node, Octant(nodes_[node], p[w]));
          Node& cn = nodes_[c];
          // Only the members pushed down are counted here. v itself is counted when the loop
          // enters the child.
          ++cn.count;
          next_[w] = cn.first;
          cn.first = w;
          w = nx;
        }
      }
      node = Child(node, Octant(nodes_[node], p[v]));
      (void)p;
    }
  }
  void Finish(int root) {
    // Centres of mass, children before parents (children have larger indices).
    for (int idx = static_cast<int>(nodes_.size()) - 1; idx >= root; --idx) {
      Node& nd = nodes_[idx];
      (void)nd;
    }
  }

 public:
  void Masses(const std::vector<V3>& p) {
    // Children are appended after their parents, so running backwards finds each child's centre
    // finished before its parent averages them by count.
    for (int idx = static_cast<int>(nodes_.size()) - 1; idx >= 0; --idx) {
      Node& nd = nodes_[idx];
      V3 s{0, 0, 0};
      if (nd.leaf) {
        for (int w = nd.first; w; w = next_[w]) s.x += p[w].x, s.y += p[w].y, s.z += p[w].z;
      } else {
        for (int c : nd.child)
          if (c) {
            const Node& cn = nodes_[c];
            s.x += cn.cm.x * cn.count, s.y += cn.cm.y * cn.count, s.z += cn.cm.z * cn.count;
          }
      }
      if (nd.count > 0) nd.cm = {s.x / nd.count, s.y / nd.count, s.z / nd.count};
    }
  }

 private:
  std::vector<Node> nodes_;
  std::vector<int> next_;
  // Kept between calls to save allocations. Because Force changes it although it is const, two
  // threads must not call Force on the same tree.
  mutable std::vector<int> stack_;
};

// Exact repulsion below this many vertices; the octree above it.
constexpr int kExactRepulsionLimit = 1500;

}  // namespace

// Force-directed layout of the current network: in each round all pairs repel, lines attract, and
// every vertex moves by a limited step. It works on copies of the positions and writes them back
// for redraws and at the end.
void FruchtermanReingoldLayout(const LayoutEnv& env, bool is3D) {
  State& st = env.st;
  net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  if (n <= 0) return;
  SetStartingPositions(env, env.o.StartingPositionMode, " ", is3D, env.o.Givenz1);
  // The spacing the forces aim at, shrinking with the root of n: 100 vertices and a factor of 1
  // give 0.1 * 0.62 = 0.062. The repulsion grows with k squared, the attraction falls with k.
  const double k = std::sqrt(1.0 / n) * std::fabs(st.options.FruchtFaktor) * 0.62;
  const double k2 = k * k;
  const char lineMode = env.o.LineValueMode;
  // before and before2 hold the positions one and two rounds back; their starting values are mere
  // fillers until two rounds have passed.
  std::vector<V3> pos(n + 1), disp(n + 1), before(n + 1, V3{1, 1, 1}), before2(n + 1, V3{0, 0, 0});
  // Line ends and attraction weights, once: 1/a^2 by the line-value mode.
  struct Edge {
    int m, l;
    double w;
  };
  std::vector<Edge> edges;
  edges.reserve(net.LineCount());
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop() || r.i() > n || r.j() > n) return;
    // A value that is not finite counts as 1, and the floor of 0.1 comes before the inversion. A
    // line of value 2 pulls with weight 1/4 as a distance and, as a similarity, with weight 4.
    double a = std::isfinite(r.val) ? r.val : 1;
    if (a < 0.1) a = 0.1;
    if (lineMode == 'n') a = 1;
    else if (lineMode == 's') a = 1 / a;
    edges.push_back({std::min(r.i(), r.j()), std::max(r.i(), r.j()), 1 / (a * a)});
  });
  double t = 1.0 / 30;
  st.LastProgressTime = st.platform.Now();
  Octree tree;
  const bool approximate = n > kExactRepulsionLimit;
  auto load = [&]() {
    for (int v = 1; v <= n; ++v) pos[v] = {net.vd[v].x, net.vd[v].y, net.vd[v].z};
  };
  auto store = [&]() {
    for (int v = 1; v <= n; ++v) {
      net.vd[v].x = pos[v].x, net.vd[v].y = pos[v].y;
      // In a flat layout z is not written back, so the network keeps its own.
      if (is3D) net.vd[v].z = pos[v].z;
    }
  };
  // The normalisation works on the network, not on pos, hence the store before and the load after
  // it. Later rounds go on from the rescaled positions.
  auto normalise = [&]() {
    store();
    NormalizeLayoutPerAxis(st, false);
    load();
  };
  load();
  int i = 0;
  bool done = false;
  while (!done) {
    ++i;
    std::fill(disp.begin(), disp.end(), V3{0, 0, 0});
    if (approximate) {
      tree.Build(pos, n);
      tree.Masses(pos);
      for (int u = 1; u <= n; ++u) disp[u] = tree.Force(pos, u, k2, 0.64);
    } else {
      for (int u = 1; u <= n; ++u) {
        const V3 pu = pos[u];
        // Starts from disp[u], not from 0: the lower-numbered vertices have already put their
        // share of the repulsion there.
        V3 du = disp[u];
        for (int v = u + 1; v <= n; ++v) {
          const V3 d{pu.x - pos[v].x, pu.y - pos[v].y, pu.z - pos[v].z};
          const double f = k2 / (d.x * d.x + d.y * d.y + d.z * d.z + 0.01);
          du.x += f * d.x, du.y += f * d.y, du.z += f * d.z;
          // Each pair is visited once, and the opposite force goes to the other vertex.
          disp[v].x -= f * d.x, disp[v].y -= f * d.y, disp[v].z -= f * d.z;
        }
        disp[u] = du;
      }
    }
    for (const Edge& e : edges) {
      const V3 d{pos[e.m].x - pos[e.l].x, pos[e.m].y - pos[e.l].y, pos[e.m].z - pos[e.l].z};
      const double s2 = d.x * d.x + d.y * d.y + d.z * d.z + 0.01;
      const double f = s2 / k * e.w;
      disp[e.l].x += f * d.x, disp[e.l].y += f * d.y, disp[e.l].z += f * d.z;
      disp[e.m].x -= f * d.x, disp[e.m].y -= f * d.y, disp[e.m].z -= f * d.z;
    }
    // Softened step limit. It falls only from about 0.115 to 0.1 as t cools to 0, so the real
    // slow-down comes from the division by 5 after round 30, which brings the longest step to
    // about 0.01.
    const double softT = std::sqrt(3 * t * t + 0.01);
    for (int v = 1; v <= n; ++v) {
      before2[v] = before[v];
      before[v] = pos[v];
      const double sd = Soft(disp[v]);
      double s = 0.5 * std::min(sd, softT);
      if (i > 30) s /= 5;
      // A displacement that overflowed or became NaN leaves the vertex where it is for this round.
      if (s > 0 && std::isfinite(sd)) {
        pos[v].x += disp[v].x * s / sd;
        pos[v].y += disp[v].y * s / sd;
        if (is3D) pos[v].z += disp[v].z * s / sd;
      }
    }
    auto close = [&](const std::vector<V3>& ref) {
      for (int v = 1; v <= n; ++v)
        if (std::fabs(pos[v].x - ref[v].x) > 0.001 || std::fabs(pos[v].y - ref[v].y) > 0.001 ||
            std::fabs(pos[v].z - ref[v].z) > 0.001)
          return false;
      return true;
    };
    // Close to the last round means the layout has settled; close to the one before it means that
    // it swings between two states. Both end the run.
    if (close(before2) || close(before)) done = true;
    t = (1 - i / 1000.0) / 30;
    if (i == 10 || i == 20 || i % 30 == 0) {
      normalise();
      store();
      env.Redraw(false);
    }
    // The network must be current before Interrupted may draw it, and load afterwards picks up the
    // normalised positions if it did.
    store();
    if (env.Interrupted([&]() { normalise(); })) done = true;
    load();
    if (i >= 1000) done = true;
  }
  store();
  NormalizeLayoutPerAxis(st, false);
  SanitizeCoordinates(st, net);
  env.Redraw(true);
}

// Measures how badly the drawn distances fit the graph distances, free of scale: a path of three
// vertices at x = 0, 1, 2 has stress 0, and so has the same path drawn ten times larger. x and y
// are read from index 1 to n. Pairs without a path are left out.
double LayoutStress(const net1& net, const double* x, const double* y) {
  const int n = VertexCount(net);
  const Adjacency adj = BuildAdjacency(net, n);
  // Least-squares scale s minimising sum (s*e/d - 1)^2: s = sum(e/d) / sum(e^2/d^2).
  std::vector<int> dist(n + 1), queue(n);
  double a = 0, b = 0;
  auto bfs = [&](int s) {
    std::fill(dist.begin(), dist.end(), -1);
    dist[s] = 0;
    int head = 0, tail = 0;
    queue[tail++] = s;
    while (head < tail) {
      const int u = queue[head++];
      for (int e = adj.start[u]; e < adj.start[u + 1]; ++e)
        if (dist[adj.to[e]] < 0) dist[adj.to[e]] = dist[u] + 1, queue[tail++] = adj.to[e];
    }
  };
  for (int s = 1; s <= n; ++s) {
    bfs(s);
    for (int v = s + 1; v <= n; ++v) {
      if (dist[v] <= 0) continue;
      // Already divided by the graph distance, so a sums e/d and b its square, as the formula
      // above asks.
      const double e = std::hypot(x[s] - x[v], y[s] - y[v]) / dist[v];
      a += e, b += e * e;
    }
  }
  // b is 0 when no pair counts or all connected vertices coincide; in the second case each pair
  // then adds 1 to the stress.
  const double scale = b > 0 ? a / b : 1;
  double stress = 0;
  for (int s = 1; s <= n; ++s) {
    // The searches run a second time because the scale is known only after all pairs; storing the
    // distances would take n squared places.
    bfs(s);
    for (int v = s + 1; v <= n; ++v) {
      if (dist[v] <= 0) continue;
      const double r = scale * std::hypot(x[s] - x[v], y[s] - y[v]) / dist[v] - 1;
      stress += r * r;
    }
  }
  return stress;
}

// ------------------------------------------------------------- Transforms

void NormalizeLayoutXY(net1& net) {
  // One range serves both axes, so the drawing keeps its proportions; z is not touched. A layout
  // without a finite x or y stays as it is.
  const int n = VertexCount(net);
  if (n <= 0) return;
  double lo = 1e300, hi = -1e300;
  for (int v = 1; v <= n; ++v) {
    const datav& d = net.vd[v];
    if (std::isfinite(d.x)) lo = std::min(lo, d.x), hi = std::max(hi, d.x);
    if (std::isfinite(d.y)) lo = std::min(lo, d.y), hi = std::max(hi, d.y);
  }
  if (lo > hi) return;
  // The margin also keeps hi - lo positive when all coordinates are equal. A range of 0..1 becomes
  // -0.05..1.05, which maps 0 to about 0.045 and 1 to about 0.955.
  lo -= 0.05, hi += 0.05;
  for (int v = 1; v <= n; ++v) {
    datav& d = net.vd[v];
    d.x = (d.x - lo) / (hi - lo);
    d.y = (d.y - lo) / (hi - lo);
  }
}

namespace {
// Calls f once per axis with the range of its finite coordinates and an accessor returning a
// reference. An axis is measured right before its own call, so f may overwrite that axis without
// disturbing the others.
template <class F>
void ForAxis(net1& net, int n, F&& f) {
  for (int axis = 0; axis < 3; ++axis) {
    auto get = [axis](datav& d) -> double& { return axis == 0 ? d.x : axis == 1 ? d.y : d.z; };
    double lo = 1e300, hi = -1e300;
    for (int v = 1; v <= n; ++v) {
      const double c = get(net.vd[v]);
      if (std::isfinite(c)) lo = std::min(lo, c), hi = std::max(hi, c);
    }
    if (lo > hi) lo = hi = 0.5;
    f(axis, lo, hi, get);
  }
}
}  // namespace

// Stretches each axis on its own, which fills the space but changes the proportions. A flat axis
// ends at 0.5: all at 3 gives the range 2.95 to 3.05.
void NormalizeLayoutPerAxis(State& st, bool log) {
  net1* net = st.CurrentNetwork;
  if (!net) return;
  const int n = VertexCount(*net);
  ForAxis(*net, n, [&](int, double lo, double hi, auto get) {
    lo -= 0.05, hi += 0.05;
    for (int v = 1; v <= n; ++v) {
      double& c = get(net->vd[v]);
      c = std::isfinite(c) ? (c - lo) / (hi - lo) : 0.5;
    }
  });
  if (log) LogLine(st, NetPrefix(*net) + "NORMLAYOUT1");
}

// Scales all axes by the same factor and so keeps the proportions. Two passes are needed, because
// the widest range R must be known before the first coordinate is changed.
void NormalizeLayoutUniformly(State& st, bool log) {
  net1* net = st.CurrentNetwork;
  if (!net) return;
  const int n = VertexCount(*net);
  double los[3], his[3], R = 0;
  ForAxis(*net, n, [&](int axis, double lo, double hi, auto) {
    los[axis] = lo - 0.01, his[axis] = hi + 0.01;
    R = std::max(R, his[axis] - los[axis]);
  });
  ForAxis(*net, n, [&](int axis, double, double, auto get) {
    const double lo = los[axis], r = his[axis] - lo;
    for (int v = 1; v <= n; ++v) {
      double& c = get(net->vd[v]);
      // The widest axis, margins included, maps to 0.025..0.975; one half as wide maps to
      // 0.275..0.75, near the middle.
      c = std::isfinite(c) ? 0.525 - r / (2 * R) + 0.95 * (c - lo) / R : 0.5;
    }
  });
  if (log) LogLine(st, NetPrefix(*net) + "NORMLAYOUT2");
}

namespace {
template <class F>
void ForAffected(State& st, const DrawingState& ds, F&& f) {
  net1* net = st.CurrentNetwork;
  if (!net) return;
  const int n = VertexCount(*net);
  // In the full area every vertex is taken, also one whose coordinates lie outside it.
  const bool all = ds.area.Full();
  for (int v = 1; v <= n; ++v) {
    datav& d = net->vd[v];
    if (all || ds.area.Contains(d.x, d.y)) f(d);
  }
}
}  // namespace

namespace {

// The angle in degrees within (-360, 360): the remainder of a division by
// 360 is exact, so that a turn by any finite angle stays a rotation.
double ReducedDegrees(double angle) { return std::fmod(angle, 360.0); }

bool Finite(const std::array<double, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Moves the vertices of the current network that the drawing's area holds
// (all of them in the full area) by `move`, which changes x, y, z of a
// position, as one whole: a move that would give a vertex a coordinate that
// is not finite, or put two vertices that stood apart on one position, is
// refused with a message and leaves the layout as it was. A translation or
// resize also keeps apart the coordinates it moves along each axis of
// `kept` (a coordinate rounded away into the offset or factor would crush
// the layout flat along that axis). A coordinate that was not finite before
// (a damaged file) is left to the clean-up after the move.
template <class F>
bool MoveLayout(State& st, const DrawingState& ds, F&& move, std::array<bool, 3> kept = {}) {
  net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  const bool all = ds.area.Full();
  using Point = std::array<double, 3>;
  // The new positions are collected here first, and the network is written only after all checks.
  // Vertices that do not move are entered too, so the last check also finds a moved vertex landing
  // on one that stayed.
  std::vector<Point> to(static_cast<std::size_t>(n) + 1);
  std::vector<std::int32_t> moved;
  auto from = [&](std::int32_t v) {
    const datav& d = net.vd[v];
    return Point{d.x, d.y, d.z};
  };
  for (int v = 1; v <= n; ++v) {
    Point& p = to[static_cast<std::size_t>(v)];
    p = from(v);
    if (!(all || ds.area.Contains(p[0], p[1])) || !Finite(p)) continue;
    move(p);
    moved.push_back(v);
    if (!Finite(p)) {
      ShowWarning(st, "The layout cannot be moved so far: coordinates would not be finite!");
      return false;
    }
  }
  auto crushed = [&](std::int32_t a, std::int32_t b) {
    ShowWarning(st, "The layout cannot be moved so: vertices " + std::to_string(a) + " and " +
                        std::to_string(b) + ", apart before, would not be after!");
    return false;
  };
  // Along an axis the coordinates keep their order: neighbours in it must stay apart.
  for (int axis = 0; axis < 3; ++axis) {
    if (!kept[static_cast<std::size_t>(axis)]) continue;
    std::vector<std::int32_t> order = moved;
    std::sort(order.begin(), order.end(),
              [&](std::int32_t a, std::int32_t b) { return from(a)[axis] < from(b)[axis]; });
    for (std::size_t k = 1; k < order.size(); ++k) {
      const std::int32_t a = order[k - 1], b = order[k];
      // Differing before and equal after means rounding swallowed the difference: 0.1 and 0.2
      // moved by 1e17 both become 1e17. If distant neighbours in the order collapse, so do those
      // between them, so comparing adjacent ones is enough.
      if (from(a)[axis] != from(b)[axis] &&
          to[static_cast<std::size_t>(a)][axis] == to[static_cast<std::size_t>(b)][axis])
        return crushed(a, b);
    }
  }
  // Vertices that share a position after the move must have shared it before.
  if (!moved.empty() && n > 1) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    for (int v = 1; v <= n; ++v) order[static_cast<std::size_t>(v - 1)] = v;
    // Sorting by x, then y, then z puts equal positions next to each other, which spares comparing
    // all pairs.
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      return to[static_cast<std::size_t>(a)] < to[static_cast<std::size_t>(b)];
    });
    for (std::size_t k = 1; k < order.size(); ++k) {
      const std::int32_t a = order[k - 1], b = order[k];
      const Point& p = to[static_cast<std::size_t>(a)];
      if (p == to[static_cast<std::size_t>(b)] && Finite(p) && from(a) != from(b)) return crushed(a, b);
    }
  }
  for (int v = 1; v <= n; ++v) {
    datav& d = net.vd[v];
    const Point& p = to[static_cast<std::size_t>(v)];
    d.x = p[0], d.y = p[1], d.z = p[2];
  }
  SanitizeCoordinates(st, net);
  return true;
}

}  // namespace

bool ResizeLayout(State& st, const DrawingState& ds, double fx, double fy, double fz) {
  if (!st.CurrentNetwork) return false;
  const double cx = (ds.area.XMin + ds.area.XMax) / 2, cy = (ds.area.YMin + ds.area.YMax) / 2;
  // A factor of 0 puts an axis flat on purpose.
  if (!MoveLayout(
          st, ds,
          [&](std::array<double, 3>& p) {
            // x and y scale about the middle of the shown area, z about 0.5. In the area 0..1 a
            // factor of 2 takes 0.75 to 1; a negative factor mirrors as well.
            p[0] = cx + fx * (p[0] - cx);
            p[1] = cy + fy * (p[1] - cy);
            p[2] = 0.5 + fz * (p[2] - 0.5);
          },
          {fx != 0, fy != 0, fz != 0}))
    return false;
  // Reached only when the move was accepted, so a refused one leaves no line in the log.
  LogLine(st, NetPrefix(*st.CurrentNetwork) + "RESIZELAYOUT " + Logged3(fx) + " " + Logged3(fy) + " " +
                  Logged3(fz));
  return true;
}

bool TranslateLayout(State& st, const DrawingState& ds, double dx, double dy, double dz) {
  if (!st.CurrentNetwork) return false;
  if (!MoveLayout(st, ds, [&](std::array<double, 3>& p) { p[0] += dx, p[1] += dy, p[2] += dz; },
                  {true, true, true}))
    return false;
  LogLine(st,
          NetPrefix(*st.CurrentNetwork) + "TRANSLATELAYOUT " + Logged3(dx) + " " + Logged3(dy) + " " +
              Logged3(dz));
  return true;
}

void ReflectLayoutY(State& st, const DrawingState& ds) {
  if (!st.CurrentNetwork) return;
  // Mirrors at y = 0.5, not at the middle of the shown area: 0.2 becomes 0.8 even when only a part
  // is shown.
  ForAffected(st, ds, [&](datav& d) { d.y = 1 - d.y; });
  LogLine(st, NetPrefix(*st.CurrentNetwork) + "REFLECTYAXIS");
}

bool RotateLayout(State& st, const DrawingState& ds, double angle) {
  if (!st.CurrentNetwork) return false;
  const double cx = (ds.area.XMin + ds.area.XMax) / 2, cy = (ds.area.YMin + ds.area.YMax) / 2;
  const double turn = ReducedDegrees(angle) * M_PI / 180;
  if (!MoveLayout(st, ds, [&](std::array<double, 3>& p) {
        const double u = p[0] - cx, w = p[1] - cy;
        // Turns a vertex about the middle of the area by adding to its polar angle and keeping its
        // radius; z is left alone. No axis is passed as kept, because a rotation may well bring
        // two vertices to the same x or y.
        const double phi = PolarAngle(u, w) + turn, rho = std::sqrt(u * u + w * w);
        p[0] = cx + rho * std::cos(phi);
        p[1] = cy + rho * std::sin(phi);
      }))
    return false;
  LogLine(st, NetPrefix(*st.CurrentNetwork) + "ROTATELAYOUT " + Logged3(angle));
  return true;
}

// Rodrigues' rotation about an axis through (0.5, 0.5, 0.5). The axis must have length 1, or the
// layout is distorted. The cross product is subtracted, so the turn runs against the right-hand
// rule: 90 degrees about (0, 0, 1) take (1, 0.5, 0.5) to (0.5, 0, 0.5).
void Rotate3D(net1& net, double kx, double ky, double kz, double angle) {
  const int n = VertexCount(net);
  const double turn = ReducedDegrees(angle) * M_PI / 180;
  const double c = std::cos(turn), s = std::sin(turn);
  for (int v = 1; v <= n; ++v) {
    datav& d = net.vd[v];
    const double x = d.x - 0.5, y = d.y - 0.5, z = d.z - 0.5;
    const double cxv = ky * z - kz * y, cyv = kz * x - kx * z, czv = kx * y - ky * x;
    const double dot = kx * x + ky * y + kz * z;
    d.x = c * x - s * cxv + (1 - c) * dot * kx + 0.5;
    d.y = c * y - s * cyv + (1 - c) * dot * ky + 0.5;
    d.z = c * z - s * czv + (1 - c) * dot * kz + 0.5;
  }
}

bool SpinStepUsable(State& st, double step) {
  // Sizes below 0.0005 count as 0, and NaN and infinities are refused with the same message.
  // Either sign is accepted.
  if (std::isfinite(step) && std::fabs(step) >= 0.0005) return true;
  ShowWarning(st, "The step in degrees must not be 0!");
  return false;
}

// Stores the axis with length 1, as Rotate3D needs it. On a refusal the previous axis stays.
bool SetSpinNormal(State& st, DrawingState& ds, double x, double y, double z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    ShowWarning(st, "The spin axis must be three finite numbers!");
    return false;
  }
  // Divided by its largest component first, an axis of huge components
  // (1e308 0 1) keeps its direction instead of overflowing into no length.
  const double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
  if (!(largest > 0)) {
    ShowWarning(st, "The spin axis must not be 0 0 0!");
    return false;
  }
  // Squaring a component beyond about 1e154 would overflow, and squares of very small ones would
  // vanish. Ordinary axes skip this division and so its rounding.
  if (largest > 1e150 || largest < 1e-150) x /= largest, y /= largest, z /= largest;
  const double len = std::sqrt(x * x + y * y + z * z);
  // An axis of length 1, as the ROT3D line logs it, is kept as it is:
  // divided by a length that rounding puts an ulp off 1, it would change
  // with every replay of its own line.
  if (std::fabs(len - 1) <= 4 * std::numeric_limits<double>::epsilon()) ds.SpinNormal = {x, y, z};
  else ds.SpinNormal = {x / len, y / len, z / len};
  return true;
}

namespace {

// The whole steps of a spin by `total` degrees in steps of `size` degrees,
// counted as the replay of its log line counts them.
long long SpinSteps(long long total, double size) {
  // Rounds down: 360 degrees in steps of 7 make 51 steps, and SpinLayout turns the remaining 3
  // degrees separately.
  return static_cast<long long>(std::trunc(std::abs(static_cast<double>(total)) / size));
}

// The smallest whole number of degrees, below `total`, whose spin takes at
// least `done` steps; `total` when there is none.
long long WholeDegreesAfter(long long done, double size, long long total) {
  // Three steps of 0.4 degrees make 1.2, so the spin is to end at 2 degrees, which takes 5 steps;
  // the caller then still has two to go.
  auto t = static_cast<long long>(std::ceil(static_cast<double>(done) * size));
  while (t < total && SpinSteps(t, size) < done) ++t;
  return std::min(t, total);
}

}  // namespace

// Turns the current network about ds.SpinNormal in steps, redrawing after each, then by the
// remainder. A total of 0 moves nothing but is still logged. Returns false when refused, before
// any vertex has moved.
bool SpinLayout(const LayoutEnv& env, int total, double step) {
  State& st = env.st;
  net1* net = st.CurrentNetwork;
  if (!net) return false;
  if (!SpinStepUsable(st, step)) return false;
  // A negative step turns as its size: the direction is the sign of the total.
  const double size = std::fabs(step);
  // Widened before taking the absolute value, since the smallest int has no positive counterpart.
  const long long whole = std::llabs(static_cast<long long>(total));
  long long turned = whole;  // the degrees the spin turns, without sign
  long long steps = SpinSteps(whole, size);
  if (steps > kMaxSpinSteps) {
    ShowWarning(st, "A spin takes at most " + std::to_string(kMaxSpinSteps) +
                        " steps: turn by fewer degrees or in larger steps!");
    return false;
  }
  const auto& k = env.ds.SpinNormal;
  if (total != 0) {
    const double sign = total > 0 ? 1 : -1;
    // A long spin shows its progress and asks, every interrupt period,
    // whether to go on. Stopped, it still ends on a whole number of degrees
    // and logs that number, so that the log line replays into the same
    // picture.
    double asked = st.LastProgressTime = st.platform.Now();
    // A spin the user stops puts every vertex back where it was.
    std::vector<std::array<double, 3>> where;
    for (std::size_t v = 1; v < net->vd.size(); ++v) where.push_back({net->vd[v].x, net->vd[v].y, net->vd[v].z});
    struct PlacesBack {
      net1& net;
      const std::vector<std::array<double, 3>>& where;
      bool kept = false;
      // Runs on every way out of the block. Leaving it early, as by an exception, restores the
      // saved positions; a spin stopped at the question still reaches the line that sets kept, and
      // so keeps the degrees it has turned.
      ~PlacesBack() {
        if (kept) return;
        for (std::size_t v = 1; v < net.vd.size() && v <= where.size(); ++v)
          std::tie(net.vd[v].x, net.vd[v].y, net.vd[v].z) = std::tuple(where[v - 1][0], where[v - 1][1], where[v - 1][2]);
      }
    } back{*net, where};
    for (long long s = 0; s < steps; ++s) {
      Rotate3D(*net, k[0], k[1], k[2], size * sign);
      env.Redraw(false);
      // Once a stop has shortened the spin, the few steps left run through without another
      // question; nor is there one after the last step.
      if (turned < whole || s + 1 == steps) continue;
      ReportProgress(st, static_cast<double>(s + 1) / static_cast<double>(steps));
      const double now = st.platform.Now();
      // Asked whatever the interrupt switch (a macro turns it off): a spin of
      // millions of steps must always be stoppable.
      if ((now - asked) * 86400.0 <= env.o.InterruptPeriod) continue;
      if (!env.o.Stopafterfirstinterrupt1 && !st.DrawWindowOff && AskToContinue(st)) {
        asked = st.platform.Now();
        continue;
      }
      turned = WholeDegreesAfter(s + 1, size, whole);
      // Shortens or keeps the running loop's own bound. It is not below s + 1 when the spin was
      // cut, so no step already made has to be undone.
      steps = SpinSteps(turned, size);
      if (turned < whole)
        ReportLine(st, " Spin stopped after " + std::to_string(static_cast<long long>(sign) * turned) +
                           " of " + std::to_string(total) + " degrees.");
    }
    back.kept = true;
    // The part of the angle that whole steps leave over: 10 degrees in steps of 3 leave 1. It is
    // taken from turned, so it is right for a stopped spin too.
    Rotate3D(*net, k[0], k[1], k[2], sign * static_cast<double>(turned) - sign * static_cast<double>(steps) * size);
    env.Redraw(false);
    if (turned < whole) total = (total > 0 ? 1 : -1) * static_cast<int>(turned);
  }
  LogLine(st, NetPrefix(*net) + "ROT3D " + Logged3(k[0]) + " " + Logged3(k[1]) + " " + Logged3(k[2]) + " " +
                  std::to_string(total) + " " + Logged3(step));
  return true;
}

void FisheyeCartesian(State& st, const DrawingState& ds, double fx, double fy, double k) {
  const VisibleArea& a = ds.area;
  // Magnifies around the focus f along one axis. D reaches from f to the border on c's side, and
  // the fraction r of that way becomes (k + 1) * r / (k * r + 1): 0 and 1 stay, and with k = 1 a
  // half becomes 2/3. k = 0 changes nothing.
  auto map = [k](double c, double f, double lo, double hi) {
    const double D = (c > f ? hi : lo) - f;
    if (D == 0) return c;
    const double r = std::fabs((c - f) / D);
    return f + D * (k + 1) * r / (k * r + 1);
  };
  ForAffected(st, ds, [&](datav& d) {
    d.x = map(d.x, fx, a.XMin, a.XMax);
    d.y = map(d.y, fy, a.YMin, a.YMax);
  });
  // Some k make the denominator 0, for example k = -1 at the border, where r = 1; the resulting
  // NaN is replaced here.
  if (st.CurrentNetwork) SanitizeCoordinates(st, *st.CurrentNetwork);
}

// Applies the same magnification along the ray from the focus through the vertex, so directions
// are kept. The work is to find the border point (bx, by) that the ray runs to.
void FisheyePolar(State& st, const DrawingState& ds, double fx, double fy, double k) {
  const VisibleArea& a = ds.area;
  ForAffected(st, ds, [&](datav& d) {
    const double dx = d.x - fx, dy = d.y - fy;
    if (std::fabs(dx) <= 1e-4 && std::fabs(dy) <= 1e-4) return;
    double bx, by;
    // Rays nearly parallel to an axis are taken apart, because the slope below would divide by
    // almost 0 or be almost 0 itself.
    if (std::fabs(dx) < 1e-4) {
      bx = d.x, by = dy > 0 ? a.YMax : a.YMin;
    } else if (std::fabs(dy) < 1e-4) {
      by = d.y, bx = dx > 0 ? a.XMax : a.XMin;
    } else {
      const double slope = dy / dx;
      const double sideX = dx > 0 ? a.XMax : a.XMin;
      const double sideY = dy > 0 ? a.YMax : a.YMin;
      const double yAtSide = fy + slope * (sideX - fx);   // crossing with the vertical side
      const double xAtSide = fx + (sideY - fy) / slope;   // crossing with the horizontal side
      const double d1 = std::hypot(sideX - d.x, yAtSide - d.y);
      const double d2 = std::hypot(xAtSide - d.x, sideY - d.y);
      // The crossing nearer to the vertex is the one on the border. Focus (0.5, 0.5) and vertex
      // (0.7, 0.6) in the unit square give (1, 0.75) and (1.5, 1); the first is nearer and is
      // taken.
      if (d2 <= d1) bx = xAtSide, by = sideY;
      else bx = sideX, by = yAtSide;
    }
    const double rhoB = std::hypot(bx - fx, by - fy);
    if (rhoB <= 0) return;
    const double r = std::hypot(dx, dy) / rhoB;
    const double phi = PolarAngle(bx - fx, by - fy);
    const double rr = rhoB * (k + 1) * r / (k * r + 1);
    d.x = fx + rr * std::cos(phi);
    d.y = fy + rr * std::sin(phi);
  });
  if (st.CurrentNetwork) SanitizeCoordinates(st, *st.CurrentNetwork);
}

// ---------------------------------------------------------------- Circular

void CircularLayout(State& st, net1& net, bool log) {
  const int n = VertexCount(net);
  for (int i = 1; i <= n; ++i) {
    net.vd[i].z = 0.5;
    net.vd[i].x = CircleX(i, n);
    net.vd[i].y = CircleY(i, n);
  }
  if (log) LogLine(st, NetPrefix(net) + "CIRCULAR");
}

void RandomCircularLayout(State& st) {
  net1* net = st.CurrentNetwork;
  if (!net) return;
  const int n = VertexCount(*net);
  st.Randomize();
  std::vector<int> perm(n + 1);
  for (int i = 1; i <= n; ++i) perm[i] = i;
  // A Fisher-Yates shuffle: place m swaps with one of 1..m, itself included, so that each order
  // can come out.
  for (int m = n; m >= 2; --m) {
    const int j = static_cast<int>(std::trunc(st.random.Uniform() * m)) + 1;
    std::swap(perm[m], perm[j]);
  }
  for (int i = 1; i <= n; ++i) {
    net->vd[i].z = 0.5;
    // perm[i] is the vertex that gets place i on the circle. As perm holds each number once, all
    // vertices are placed, and z, set by i, reaches them all as well.
    net->vd[perm[i]].x = CircleX(i, n);
    net->vd[perm[i]].y = CircleY(i, n);
  }
  LogLine(st, NetPrefix(*net) + "RANDOMCIRCULAR");
}

bool PermutationCircularLayout(State& st) {
  net1* net = st.CurrentNetwork;
  const clu1* perm = st.CurrentPermutation;
  if (!net || !perm) return false;
  const int n = VertexCount(*net);
  if (perm->dimen != n || perm->p.size() < static_cast<std::size_t>(n) + 1) {
    ShowWarning(st, "Network and Permutation of equal size needed!");
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    net->vd[i].z = 0.5;
    // The permutation lists vertices by place: p[i] is the vertex that goes to place i, not the
    // place of vertex i.
    const int v = perm->p[i];
    if (v < 1 || v > n) continue;  // a damaged permutation never indexes past the vertices
    net->vd[v].x = CircleX(i, n);
    net->vd[v].y = CircleY(i, n);
  }
  LogLine(st, NetPrefix(*net) + "PERMUTCIRCULAR " + std::to_string(perm->oznaka_tabele));
  return true;
}

// Draws each class as a small circle shifted to the mean of its members' present positions, then
// fits the whole into the unit space. The result therefore depends on the layout before it.
bool PartitionCircularLayout(State& st) {
  net1* net = st.CurrentNetwork;
  const clu1* part = st.CurrentPartition;
  if (!net || !part) return false;
  const int n = VertexCount(*net);
  if (part->dimen != n || part->p.size() < static_cast<std::size_t>(n) + 1) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  // A single NaN would spoil the mean of its class and with it all members' places.
  SanitizeCoordinates(st, *net);
  // Classes by sorting the distinct numbers: any class number, negative or
  // huge, gets its own circle without an array indexed by the number.
  std::vector<std::int32_t> classes(part->p.begin() + 1, part->p.begin() + 1 + n);
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  const std::size_t c = classes.size();
  std::vector<int> count(c, 0), seen(c, 0);
  std::vector<double> sx(c, 0), sy(c, 0);
  std::vector<std::size_t> index(n + 1);
  for (int v = 1; v <= n; ++v) {
    index[v] = static_cast<std::size_t>(
        std::lower_bound(classes.begin(), classes.end(), part->p[v]) - classes.begin());
    ++count[index[v]];
    sx[index[v]] += net->vd[v].x;
    sy[index[v]] += net->vd[v].y;
  }
  // Needs a loop of its own: the sums must be complete before the first position is overwritten.
  for (int v = 1; v <= n; ++v) {
    const std::size_t k = index[v];
    const int m = count[k];
    const int pos = ++seen[k];
    net->vd[v].z = 0.5;
    // The circle grows with the root of the class size, so larger classes get more room: the
    // factor is 0.02 for 4 members and 0.1 for 100. m is at least 1, since v itself is in the
    // class.
    net->vd[v].x = CircleX(pos, m) * std::sqrt(m) / 100 + sx[k] / m;
    net->vd[v].y = CircleY(pos, m) * std::sqrt(m) / 100 + sy[k] / m;
  }
  // The normalisation logs its own line first: a replay normalises again
  // after the circles, as the layout did.
  NormalizeLayoutUniformly(st, true);
  LogLine(st, NetPrefix(*net) + "PARTCIRCULAR " + std::to_string(part->oznaka_tabele));
  return true;
}

}  // namespace vexal
