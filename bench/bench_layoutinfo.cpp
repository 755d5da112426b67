// The layout measurements of the drawing window's Info menu:
// - layout_closest_pair: 1,000,000 vertices at random places, the closest
//   pair against scipy's cKDTree (build and query of the two nearest);
// - layout_crossings: 5,000 random lines, the number of crossing pairs
//   against a NumPy vectorised count over all pairs with the same crossing
//   test (its tolerance for ends on the other line included); the counts are
//   printed side by side.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_common.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/layoutinfo.h"
#include "platform/scripted.h"

using namespace vexal;
namespace fs = std::filesystem;

namespace {

// Both sides work on the same points: they are drawn into the network and written to the file, and
// the peer loads that file before starting its clock.
void ClosestPairCase(const fs::path& dir) {
  ScriptedPlatform pf;
  State st(pf);
  const int n = 1000000;
  std::mt19937_64 rng(20261212);
  std::uniform_real_distribution<double> u(0, 1);
  net1* net = st.NewEmptyNetwork(n, 0);
  {
    std::ofstream f(dir / "bench_closest.txt");
    // 17 significant digits bring a double back unchanged from text, so the peer gets exactly
    // these coordinates.
    f.precision(17);
    for (int v = 1; v <= n; ++v) {
      // The commas fix the order of the draws, x before y, so the seed gives the same points each
      // time. z is equal for all vertices and adds nothing to a distance.
      net->vd[v].x = u(rng), net->vd[v].y = u(rng), net->vd[v].z = 0.5;
      f << net->vd[v].x << " " << net->vd[v].y << " " << net->vd[v].z << "\n";
    }
  }
  ClosestPair found;
  const double vexal = bench::Best(2, [&] { found = FindClosestVertices(*net); });
  // k=2 because the nearest point to each vertex in the tree is the vertex itself, at distance 0;
  // the second is its real neighbour. The script opens the file by its bare name, so it depends on
  // running in dir.
  const double peer = bench::PythonPeerSeconds(dir, "bench_closest", R"PY(
import time
import numpy as np
from scipy.spatial import cKDTree
p = np.loadtxt('bench_closest.txt')
t0 = time.perf_counter()
d, i = cKDTree(p).query(p, k=2)
print('%.6f' % (time.perf_counter() - t0))
)PY");
  // Removed before the result is looked at, so a failed peer leaves no file behind.
  fs::remove(dir / "bench_closest.txt");
  // The search gives the squared distance, hence the root.
  std::printf("NOTE layout_closest_pair %d and %d, distance %.3g\n", found.u, found.v, std::sqrt(found.distance2));
  if (peer <= 0) {
    std::fprintf(stderr, "layout_closest_pair: peer failed (python3-scipy needed)\n");
    return;
  }
  bench::Ratio("layout_closest_pair", vexal, "scipy_cKDTree", peer);
}

void CrossingsCase(const fs::path& dir) {
  ScriptedPlatform pf;
  State st(pf);
  const int n = 10000, m = 5000;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<int> vertex(1, n);
  net1* net = st.NewEmptyNetwork(n, 0);
  for (int v = 1; v <= n; ++v) net->vd[v].x = u(rng), net->vd[v].y = u(rng);
  std::ofstream f(dir / "bench_crossings.txt");
  f.precision(17);
  for (int k = 0; k < m; ++k) {
    int a = vertex(rng), b = vertex(rng);
    // A line needs two different ends: a = b = 5 gives b = 6, and a = b = 10000 wraps round to 1,
    // so b stays within 1..n.
    if (a == b) b = a % n + 1;
    AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);
    f << net->vd[a].x << " " << net->vd[a].y << " " << net->vd[b].x << " " << net->vd[b].y << "\n";
  }
  // Closing flushes the last lines to disk; the peer would otherwise read a file cut short.
  f.close();
  std::int64_t count = 0;
  const double vexal = bench::Best(3, [&] { count = CountLineCrossings(*net); });
  // Blocks of 500 lines are tested against all 5,000, so each array holds 2.5 million values
  // instead of 25 million. Two lines cross when each has its ends on opposite sides of the other
  // (products of -1), or when an end lies on the other line. Only columns greater than the row
  // count, so each pair is taken once and no line meets itself.
  const std::string out = bench::PythonPeerOutput(dir, "bench_crossings", R"PY(
import time
import numpy as np
s = np.loadtxt('bench_crossings.txt')
t0 = time.perf_counter()
E = 1e-4  # the crossing test's tolerance for collinear ends
def orient(px, py, qx, qy, rx, ry):
    v = (qy - ry) * (px - rx) - (py - ry) * (qx - rx)
    return np.where(np.abs(v) < E, 0, np.sign(v))
def sb(v, a, b):
    return ((a < v) & (v < b)) | ((b < v) & (v < a))
def bt(v, a, b):
    return (np.minimum(a, b) <= v) & (v <= np.maximum(a, b))
def onseg(px, py, ax, ay, bx, by):
    return (sb(px, ax, bx) & bt(py, ay, by)) | (sb(py, ay, by) & bt(px, ax, bx))
X1, Y1, X2, Y2 = s[:, 0], s[:, 1], s[:, 2], s[:, 3]
count = 0
for lo in range(0, len(s), 500):
    hi = min(lo + 500, len(s))
    x1, y1, x2, y2 = X1[lo:hi, None], Y1[lo:hi, None], X2[lo:hi, None], Y2[lo:hi, None]
    x3, y3, x4, y4 = X1[None, :], Y1[None, :], X2[None, :], Y2[None, :]
    o1 = orient(x2, y2, x3, y3, x4, y4)
    o2 = orient(x1, y1, x3, y3, x4, y4)
    o3 = orient(x4, y4, x1, y1, x2, y2)
    o4 = orient(x3, y3, x1, y1, x2, y2)
    cross = ((o1 * o2 == -1) & (o3 * o4 == -1)) | ((o1 == 0) & onseg(x2, y2, x3, y3, x4, y4)) | \
            ((o2 == 0) & onseg(x1, y1, x3, y3, x4, y4)) | ((o3 == 0) & onseg(x4, y4, x1, y1, x2, y2)) | \
            ((o4 == 0) & onseg(x3, y3, x1, y1, x2, y2))
    rows = np.arange(lo, hi)[:, None]
    count += int((cross & (np.arange(len(s))[None, :] > rows)).sum())
print('%.6f %d' % (time.perf_counter() - t0, count))
)PY");
  fs::remove(dir / "bench_crossings.txt");
  double peer = -1;
  long long peerCount = -1;
  // Both the time and the count must be read; empty output gives EOF, which is not 2 either.
  if (std::sscanf(out.c_str(), "%lf %lld", &peer, &peerCount) != 2 || peer <= 0) {
    std::fprintf(stderr, "layout_crossings: peer failed (python3-numpy needed)\n");
    return;
  }
  // The counts are only shown, not compared: a difference does not stop the ratio from being
  // printed.
  std::printf("NOTE layout_crossings vexal=%lld numpy=%lld\n", static_cast<long long>(count), peerCount);
  bench::Ratio("layout_crossings", vexal, "numpy_all_pairs", peer);
}

}  // namespace

// Each case has a state of its own; the scratch files go to the current folder.
int main() {
  ClosestPairCase(fs::current_path());
  CrossingsCase(fs::current_path());
}
