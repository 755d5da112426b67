// Layouts of networks that fall apart into weak components.
#include "drawing/components_layout.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>

#include "core/arrays.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/drawstate.h"
#include "drawing/layouts.h"

namespace vexal {

namespace {

// Moves the vertices of the current network so that each weak component gets its own place in a
// grid. Breadth-first search numbers the components, Members groups their vertices, ComponentKK
// optimises one group at a time with a spring model, and the tiling scales the groups into their
// cells. The stages share the x and y values in net.vd, which are overwritten in place. Components
// must be numbered before they are grouped, and starting positions must be set before the
// optimiser runs. EnergyLayout chooses between this path and the layouts of the whole network.
constexpr double kInfinity = 999999999.0;

// Vertices count from 1 and entry 0 of vd is unused, hence the minus one. The smaller of the two
// counts keeps loops inside vd when dimen is larger.
int VertexCount(const net1& net) {
  if (!net.HasVertexData()) return 0;
  return std::min<int>(net.dimen, static_cast<int>(net.vd.size()) - 1);
}

std::string NetPrefix(const net1& net) { return "E " + std::to_string(net.oznaka_tabele) + " "; }

// The vertices of every component in increasing number: members[start[c] ..
// start[c+1]) for c in 1..K.
struct Members {
  // start has K + 2 entries so that Size(K) can read start[K + 1]; entry 0 belongs to no
  // component.
  std::vector<int> start, members;
  int Size(int c) const { return start[c + 1] - start[c]; }
};
// Counting sort by component. With comp 1, 2, 1 for vertices 1..3 and K = 2, start becomes 0, 0,
// 2, 3 and members 1, 3, 2. Each comp[v] must lie in 1..K.
Members GroupMembers(const std::vector<std::int32_t>& comp, int n, int K) {
  Members g;
  g.start.assign(K + 2, 0);
  for (int v = 1; v <= n; ++v) ++g.start[comp[v] + 1];
  for (int c = 1; c <= K + 1; ++c) g.start[c] += g.start[c - 1];
  g.members.resize(n);
  // The write cursors are a copy, because start must keep the bounds of the groups.
  std::vector<int> fill(g.start.begin(), g.start.end() - 1);
  for (int v = 1; v <= n; ++v) g.members[fill[comp[v]]++] = v;
  return g;
}

// The interrupt rule of the layouts with the question of this layout; after
// Yes the picture is redrawn.
bool Interrupted(const LayoutEnv& env, const std::string& question) {
  State& st = env.st;
  if (!env.ds.InterruptOn) return false;
  // Now() counts in days and InterruptPeriod in seconds, so the period is divided by 86400.
  if (st.platform.Now() - st.LastProgressTime <= env.o.InterruptPeriod / 86400.0) return false;
  env.Redraw(false);
  if (env.o.Stopafterfirstinterrupt1 || st.DrawWindowOff) return true;
  if (!AskYesNo(st, question)) return true;
  // The clock restarts after the answer, so the time the question stood open does not count
  // towards the next period.
  st.LastProgressTime = st.platform.Now();
  env.Redraw(true);
  return false;
}

// One component's Kamada-Kawai: the distances as a packed upper triangle with
// diagonal, allocated once for the largest component.
class ComponentKK {
 public:
  // pos_ covers the whole network and starts at -1. The reserve is the packed size for the largest
  // component, for example 10 distances for 4 vertices, so smaller ones reuse the memory.
  ComponentKK(const LayoutEnv& env, std::size_t largest)
      : env_(env), net_(*env.st.CurrentNetwork), pos_(VertexCount(net_) + 1, -1) {
    D_.reserve(largest * (largest + 1) / 2);
  }

  // False when the interrupt rule ended the optimisation.
  bool Layout(const int* verts, int m, const std::string& question) {
    // verts is only borrowed and must stay valid until the call returns.
    verts_ = verts;
    m_ = m;
    for (int p = 0; p < m; ++p) pos_[verts[p]] = p;
    Distances();
    const bool done = Optimize(question);
    // Resetting just these m entries leaves pos_ at -1 throughout for the next component, without
    // a pass over the whole network.
    for (int p = 0; p < m; ++p) pos_[verts[p]] = -1;
    return done;
  }

 private:
  // Row p starts after the p longer rows above it. With m = 4, the pair (1, 3) is at 1 * 8 / 2 + 2
  // = 6, the last entry of row 1. The order of p and q does not matter.
  double& d(int p, int q) {
    if (p > q) std::swap(p, q);
    return D_[static_cast<std::size_t>(p) * (2 * m_ - p + 1) / 2 + (q - p)];
  }
  datav& V(int p) { return net_.vd[verts_[p]]; }

  // Calls f with the position inside the component, not the vertex number. Parallel lines give the
  // same position several times and a loop gives p itself, so the callers must deal with both.
  template <class F>
  void Neighbours(int p, F&& f) {
    const int v = verts_[p];
    ForEachLineAtVertex(net_, v, ModeAll, [&](linesp x) {
      const lines& r = net_.L(x);
      const int u = OtherEnd(r, v);
      if (u >= 1 && u < static_cast<int>(pos_.size()) && pos_[u] >= 0) f(pos_[u], r);
    });
  }

  // Fills D_ for the current component: numbers of steps by default, or shortest paths over line
  // values in modes 's' and 'd'.
  void Distances() {
    const int m = m_;
    D_.assign(static_cast<std::size_t>(m) * (m + 1) / 2, 0.0);
    const char mode = env_.o.LineValueMode;
    if (mode != 's' && mode != 'd') {
      // Breadth-first searches over the lines in both directions.
      std::vector<int> dist(m), queue(m);
      for (int s = 0; s < m; ++s) {
        std::fill(dist.begin(), dist.end(), -1);
        dist[s] = 0;
        int head = 0, tail = 0;
        queue[tail++] = s;
        while (head < tail) {
          const int u = queue[head++];
          Neighbours(u, [&](int q, const lines& r) {
            if (r.loop() || dist[q] >= 0) return;
            dist[q] = dist[u] + 1;
            queue[tail++] = q;
          });
        }
        // Only q > s is stored, as the distance is the same both ways. An unreached vertex still
        // has -1 and gets kInfinity.
        for (int q = s + 1; q < m; ++q) d(s, q) = dist[q] > 0 ? dist[q] : kInfinity;
      }
      return;
    }
    // Line values: every line is met from both of its ends and so adds its
    // value (at least 0.1) twice to its pair; similarities are inverted; then
    // shortest paths over these direct distances (one Dijkstra per source:
    // the same distances as a pass of Floyd's algorithm, far cheaper).
    std::vector<std::int64_t> start(m + 1, 0);
    std::vector<std::pair<int, double>> adj;
    for (int p = 0; p < m; ++p) {
      start[p] = static_cast<std::int64_t>(adj.size());
      Neighbours(p, [&](int q, const lines& r) {
        if (q == p) return;
        // The floor also catches NaN, infinite and negative values. It keeps every distance
        // positive and the inversion below finite.
        const double v = std::isfinite(r.val) && r.val > 0.1 ? r.val : 0.1;
        adj.push_back({q, v});
      });
      // Several lines to one neighbour add up (the neighbour's own walk adds
      // the same sum again, hence the doubling below).
      const std::size_t row = static_cast<std::size_t>(start[p]);
      // Sorting puts equal neighbours next to each other, which the merge in place relies on.
      std::sort(adj.begin() + start[p], adj.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      std::size_t w = row;
      for (std::size_t k = row; k < adj.size(); ++k) {
        if (w > row && adj[w - 1].first == adj[k].first)
          adj[w - 1].second += adj[k].second;
        else
          adj[w++] = adj[k];
      }
      adj.resize(w);
      for (std::size_t k = static_cast<std::size_t>(start[p]); k < adj.size(); ++k) {
        double& v = adj[k].second;
        // Two lines of values 2 and 3 to one neighbour merge to 5 and double to 10; mode 's' turns
        // that into a distance of 0.1, mode 'd' keeps 10.
        v *= 2;
        if (mode == 's') v = 1 / v;
      }
    }
    start[m] = static_cast<std::int64_t>(adj.size());
    using Item = std::pair<double, int>;
    std::vector<double> dist(m);
    for (int s = 0; s < m; ++s) {
      std::fill(dist.begin(), dist.end(), kInfinity);
      dist[s] = 0;
      std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
      pq.push({0, s});
      while (!pq.empty()) {
        auto [du, u] = pq.top();
        pq.pop();
        // A vertex is pushed again whenever its distance drops, so older and longer entries remain
        // in the queue and are skipped here.
        if (du > dist[u]) continue;
        for (std::int64_t e = start[u]; e < start[u + 1]; ++e) {
          const auto [q, c] = adj[static_cast<std::size_t>(e)];
          if (du + c < dist[q]) {
            dist[q] = du + c;
            pq.push({dist[q], q});
          }
        }
      }
      for (int q = s + 1; q < m; ++q) d(s, q) = dist[q];
    }
  }

  // Adds the pull of o on a to the gradient: a spring of strength 1 / dd² whose rest length is dd
  // times the scale of the axis. With dd = 2, both scales 0.1, dx = 0.4 and dy = 0, gx grows by
  // 0.4 * (0.5 - 0.25) / 2 = 0.05.
  void Term(int a, int o, double xa, double ya, double xo, double yo, double& gx, double& gy) {
    const double dd = d(a, o);
    const double dx = xa - xo, dy = ya - yo;
    double dist = std::sqrt(dx * dx + dy * dy);
    // Vertices on the same spot would otherwise divide by zero.
    if (dist < 0.0005) dist = 0.0005;
    gx += dx * (1 / dd - Lx_ / dist) / dd;
    gy += dy * (1 / dd - Ly_ / dist) / dd;
  }
  // Sums the gradient of one vertex afresh over all the others, at a cost of m terms.
  void Gradient(int a) {
    double gx = 0, gy = 0;
    const double xa = V(a).x, ya = V(a).y;
    for (int o = 0; o < m_; ++o)
      if (o != a) Term(a, o, xa, ya, V(o).x, V(o).y, gx, gy);
    ex_[a] = gx, ey_[a] = gy, g_[a] = std::sqrt(gx * gx + gy * gy);
  }

  // Moves one vertex at a time, the one with the largest gradient, by Newton steps on its two
  // coordinates while the others stand still. Ends on a small gradient, on repeated choice of one
  // vertex, at the move limit or on an interrupt; only the interrupt returns false.
  bool Optimize(const std::string& question) {
    const int m = m_;
    double maxd = 0;
    for (int p = 0; p < m; ++p)
      for (int q = p + 1; q < m; ++q) {
        const double x = d(p, q);
        // Unreached pairs are left out, as kInfinity would shrink the scale to almost nothing.
        if (x < kInfinity && x > maxd) maxd = x;
      }
    if (maxd <= 0) maxd = 1;
    const VisibleArea& a = env_.ds.area;
    // The longest distance is to span two thirds of the visible area. With a width of 1 and maxd =
    // 4, Lx_ is 1/6.
    Lx_ = (a.XMax - a.XMin) * (2.0 / 3.0) / maxd;
    Ly_ = (a.YMax - a.YMin) * (2.0 / 3.0) / maxd;
    ex_.assign(m, 0), ey_.assign(m, 0), g_.assign(m, 0);
    for (int p = 0; p < m; ++p) Gradient(p);
    // The cap grows with the number of pairs: 10 vertices get at most 2000 moves.
    const double limit = 20.0 * m * m;
    double iteration = 0;
    int previous = -1, repeats = 0;
    bool stop = false, interrupted = false;
    while (!stop && iteration < limit) {
      ++iteration;
      int i = 0;
      for (int p = 1; p < m; ++p)
        if (g_[p] > g_[i]) i = p;
      if (i == previous) {
        // The fifth choice in a row of the same vertex sets stop, but its move is still carried
        // out, since the flag is read only at the top of the loop.
        if (++repeats > 3) stop = true;
      } else {
        repeats = 0;
        previous = i;
      }
      if (g_[i] < 0.0005) {
        stop = true;
        continue;
      }
      // Asked before the move starts, so an interrupt leaves the coordinates as the last complete
      // move put them.
      if (Interrupted(env_, question)) {
        stop = interrupted = true;
        continue;
      }
      datav& vi = V(i);
      // The position before all the steps is needed below to take the old pull of this vertex out
      // of the other gradients.
      const double oldx = vi.x, oldy = vi.y;
      for (int step = 0; step < 5; ++step) {
        const double x0 = vi.x, y0 = vi.y;
        double A = 0, B = 0, C = 0;
        for (int o = 0; o < m; ++o) {
          if (o == i) continue;
          const double dd = d(i, o);
          const double dx = x0 - V(o).x, dy = y0 - V(o).y;
          double dist = std::sqrt(dx * dx + dy * dy);
          if (dist < 0.0005) dist = 0.0005;
          const double d3 = dd * dist * dist * dist;
          // A and C are the second derivatives in x and y, B the mixed one; together they form the
          // 2 x 2 Newton system solved below.
          A += 1 / (dd * dd) - Lx_ * dy * dy / d3;
          C += 1 / (dd * dd) - Ly_ * dx * dx / d3;
          B += Ly_ * dx * dy / d3;
        }
        double det = A * C - B * B;
        // Keeps a nearly singular system from throwing the vertex far away. The sign is kept, and
        // an exact zero becomes -0.0005.
        if (std::fabs(det) < 0.0005) det = det > 0 ? 0.0005 : -0.0005;
        const double dxs = (ey_[i] * B - ex_[i] * C) / det;
        const double dys = (ex_[i] * B - ey_[i] * A) / det;
        if (!std::isfinite(dxs) || !std::isfinite(dys)) break;  // never write NaN back
        vi.x += dxs, vi.y += dys;
        // The next step and the next choice of a vertex both read this gradient, so it must follow
        // the move at once.
        Gradient(i);
        if (std::fabs(vi.x - x0) < 0.0005 && std::fabs(vi.y - y0) < 0.0005) break;
      }
      const long long it = static_cast<long long>(iteration);
      // Redraws at moves 10, 20, 30, 60, 90 and so on.
      if (it == 10 || it == 20 || it % 30 == 0) env_.Redraw(false);
      const double nx = vi.x, ny = vi.y;
      for (int k = 0; k < m; ++k) {
        if (k == i) continue;
        double ox = 0, oy = 0, nx2 = 0, ny2 = 0;
        // Only the share of vertex i in each other gradient has changed, so the old share is
        // swapped for the new one. This costs m terms per move instead of m².
        Term(k, i, V(k).x, V(k).y, oldx, oldy, ox, oy);
        Term(k, i, V(k).x, V(k).y, nx, ny, nx2, ny2);
        ex_[k] += nx2 - ox, ey_[k] += ny2 - oy;
        g_[k] = std::sqrt(ex_[k] * ex_[k] + ey_[k] * ey_[k]);
      }
    }
    return !interrupted;
  }

  const LayoutEnv& env_;
  net1& net_;
  std::vector<int> pos_;  // position of a vertex in the component, -1 outside
  const int* verts_ = nullptr;
  int m_ = 0;
  // ex_ and ey_ hold the gradient of each position and g_ its length; g_ must be refreshed
  // whenever the other two change, because it picks the vertex to move.
  std::vector<double> D_, ex_, ey_, g_;
  // Picture units per unit of distance along each axis.
  double Lx_ = 1, Ly_ = 1;
};

}  // namespace

bool ComponentLayoutReady(State& st) {
  const net1* net = st.CurrentNetwork;
  if (!st.VertexDataKept || !net || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // The count test demands a vd record for each of the n vertices, not merely some vertex data.
  return n > 0 && n <= st.options.MaxDrawVertices && VertexCount(*net) == n &&
         net->LineCount() > 0;
}

// Needs a current network, which it does not check.
int ComponentsBySize(State& st, std::vector<std::int32_t>& comp) {
  const net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  comp.assign(n + 1, 0);
  std::vector<int> queue(n);
  int K = 0;
  for (int s = 1; s <= n; ++s) {
    if (comp[s]) continue;
    comp[s] = ++K;
    int head = 0, tail = 0;
    queue[tail++] = s;
    while (head < tail) {
      const int u = queue[head++];
      ForEachLineAtVertex(net, u, ModeAll, [&](linesp x) {
        const int w = OtherEnd(net.L(x), u);
        // A vertex is numbered when it is queued, not when it is taken out. It therefore enters
        // the queue once, and n places are enough.
        if (w >= 1 && w <= n && !comp[w]) comp[w] = K, queue[tail++] = w;
      });
    }
  }
  // The numbers so far follow the lowest vertex of each component. The grid relies on the new
  // order by size.
  RenumberByDecreasingSize(comp, comp, n);
  return K;
}

bool TileComponentsLayout(State& st, bool log) {
  net1* net = st.CurrentNetwork;
  if (!net || VertexCount(*net) < 1) return false;
  SanitizeCoordinates(st, *net);
  std::vector<std::int32_t> comp;
  const int n = VertexCount(*net);
  const int K = ComponentsBySize(st, comp);
  const Members g = GroupMembers(comp, n, K);
  // The loops correct the rounded root to the smallest cols with cols * cols >= K: 5 components
  // give 3 columns and 2 rows.
  int cols = static_cast<int>(std::sqrt(static_cast<double>(K)));
  while (cols * cols < K) ++cols;
  while (cols > 1 && (cols - 1) * (cols - 1) >= K) --cols;
  // The side of a cell is the square root of the vertex count, so its area grows with the count.
  // Empty cells at the end of the last row count as big as component K.
  auto root = [&](int c) { return std::sqrt(static_cast<double>(g.Size(std::min(c, K)))); };
  const int rows = (K + cols - 1) / cols;
  // Heights above each row and widths of each row.
  std::vector<double> above(rows + 1, 0), width(rows, 0);
  for (int r = 0; r < rows; ++r) {
    // The first component of a row is its largest, so it sets the height.
    above[r + 1] = above[r] + root(1 + r * cols);
    for (int j = r * cols + 1; j <= r * cols + cols; ++j) width[r] += root(j);
  }
  const double H = above[rows];
  std::vector<datav>& vd = net->vd;
  for (int c = 1; c <= K; ++c) {
    const int r = (c - 1) / cols, q = (c - 1) % cols;
    double X = 0;
    for (int j = r * cols + 1; j <= r * cols + q; ++j) X += root(j);
    const double W = width[r];
    X /= W;
    const double Y = above[r] / H;
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    for (int k = g.start[c]; k < g.start[c + 1]; ++k) {
      const datav& d = vd[g.members[k]];
      minx = std::min(minx, d.x), maxx = std::max(maxx, d.x);
      miny = std::min(miny, d.y), maxy = std::max(maxy, d.y);
    }
    // The margin keeps vertices off the cell border and the ranges above zero. A single vertex
    // gets a range of 0.03 and lands in the middle of its cell.
    minx -= 0.015, maxx += 0.015, miny -= 0.015, maxy += 0.015;
    const double s = root(c);
    for (int k = g.start[c]; k < g.start[c + 1]; ++k) {
      datav& d = vd[g.members[k]];
      // With components of 4 and 1 vertices the sides are 2 and 1 and W is 3. The second starts at
      // X = 2/3, so its cell runs from 0.633 to 0.95 after the factor 0.95.
      d.x = (s * (d.x - minx) / (maxx - minx) / W + X) * 0.95;
      d.y = (s * (d.y - miny) / (maxy - miny) / H + Y) * 0.95;
    }
  }
  NormalizeLayoutPerAxis(st, false);
  SanitizeCoordinates(st, *net);
  if (log) LogLine(st, NetPrefix(*net) + "TILE");
  return true;
}

// Needs a current network. Stopping early still leads to the tiling, so components not reached
// keep the shape of their starting positions.
void KamadaKawaiComponentsLayout(const LayoutEnv& env, const ComponentProgress& progress) {
  State& st = env.st;
  net1& net = *st.CurrentNetwork;
  const int n = VertexCount(net);
  if (n < 1) return;
  st.LastProgressTime = st.platform.Now();
  std::vector<std::int32_t> comp;
  const int K = ComponentsBySize(st, comp);
  const Members g = GroupMembers(comp, n, K);
  SetStartingPositions(env, env.o.StartingPositionMode, " ", false, env.o.Givenz1);
  env.Redraw(true);
  const std::string question =
      K < 2 ? "Still want to continue?" : "Continue optimizing this Component?";
  int largest = 0;
  for (int c = 1; c <= K; ++c) largest = std::max(largest, g.Size(c));
  ComponentKK kk(env, static_cast<std::size_t>(largest));
  // The other components step aside (x + 1000) only while a picture can be
  // shown during the optimisation; their x is restored exactly afterwards.
  const bool aside = env.redraw && !st.DrawWindowOff;
  // Adding 1000 and taking it off again would round away low digits of x, so the old values are
  // kept.
  std::vector<double> savedX;
  if (aside) savedX.resize(n + 1);
  std::vector<datav>& vd = net.vd;
  for (int c = 1; c <= K; ++c) {
    const int m = g.Size(c);
    // A single vertex has no distances to optimise; the tiling alone places it.
    if (m < 2) continue;
    if (progress && K >= 2) progress(c, K);
    const int* verts = g.members.data() + g.start[c];
    bool stopped = false;
    if (m == 2) {
      // Only the shape inside the bounding box survives the tiling. Here the vertices end up at
      // 0.625 and 0.375 of the cell's width, and near its opposite edges in height.
      vd[verts[0]].x = static_cast<double>(c) / K + 0.01, vd[verts[0]].y = 0.1;
      vd[verts[1]].x = static_cast<double>(c) / K, vd[verts[1]].y = 0.2;
    } else if (m == 3) {
      // A fixed triangle with sides of about 1, whichever of the three pairs are joined by lines.
      vd[verts[0]].x = 0.48296, vd[verts[0]].y = 0.1294;
      vd[verts[1]].x = -0.2241, vd[verts[1]].y = 0.8365;
      vd[verts[2]].x = -0.48296, vd[verts[2]].y = -0.1294;
    } else {
      if (aside)
        for (int v = 1; v <= n; ++v)
          if (comp[v] != c) savedX[v] = vd[v].x, vd[v].x += 1000;
      stopped = !kk.Layout(verts, m, question);
      if (aside)
        for (int v = 1; v <= n; ++v)
          if (comp[v] != c) vd[v].x = savedX[v];
    }
    // Asked only while components remain. Yes resumes with the next component and restarts the
    // interrupt clock.
    if (stopped && c < K && AskYesNo(st, "Go on and optimize next Component?")) {
      stopped = false;
      st.LastProgressTime = st.platform.Now();
    }
    if (stopped) break;
  }
  if (progress && K >= 2) progress(0, K);
  TileComponentsLayout(st, false);
  env.Redraw(true);
}

bool KamadaKawaiComponentsEnergyLayout(const LayoutEnv& env, const ComponentProgress& progress) {
  State& st = env.st;
  if (!ComponentLayoutReady(st)) return false;
  KamadaKawaiComponentsLayout(env, progress);
  LogLine(st, NetPrefix(*st.CurrentNetwork) + "KAMADACOMP");
  return true;
}

// All checks come before any layout starts. A true result means that the layout was called, not
// that it ran to its end: type 1 returns true even when it logs nothing.
bool EnergyLayout(const LayoutEnv& env, int type, int vertex) {
  State& st = env.st;
  net1* net = st.CurrentNetwork;
  if (!st.VertexDataKept || !net || !net->HasVertexData()) return false;
  const int n = net->dimen;
  if (n <= 0 || n > st.options.MaxDrawVertices || net->vd.size() < 2) return false;
  if (VertexCount(*net) < n || net->LineCount() == 0) return false;
  const std::string prefix = NetPrefix(*net);
  switch (type) {
    case 1:
      if (KamadaKawaiLayout(env, " ")) LogLine(st, prefix + "KAMADA");
      return true;
    case 2:
      // The text lists vertex numbers, each followed by two coordinates. For 10 vertices it reads
      // "1 0.15 0.85 10 0.85 0.15", which puts the first and last vertex in opposite corners.
      KamadaKawaiLayout(env, "1 0.15 0.85 " + std::to_string(n) + " 0.85 0.15");
      return true;
    case 3:
      // The vertex can only be checked here, as the other types ignore it.
      if (vertex < 1 || vertex > n) return false;
      KamadaKawaiLayout(env, std::to_string(vertex) + " 0.5 0.5");
      return true;
    case 4:
      KamadaKawaiLayout(env, "G");
      return true;
    case 5:
      KamadaKawaiLayout(env, "F");
      return true;
    case 6:
      FruchtermanReingoldLayout(env, true);
      LogLine(st, prefix + "FRUCHT3D");
      return true;
    case 7:
      FruchtermanReingoldLayout(env, false);
      LogLine(st, prefix + "FRUCHT");
      return true;
    case 8:
      // Passes no progress callback, so this route reports no component numbers.
      return KamadaKawaiComponentsEnergyLayout(env);
    default:
      return false;
  }
}

}  // namespace vexal
