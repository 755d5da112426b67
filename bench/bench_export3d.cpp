// The 3D exports and the eigenvector layout:
// - vrml, x3d, matrix_eps: 100,000 vertices and 1,000,000 lines against
//   the native network writer on the same network;
// - kinemage_windows: the same network in 1,000 classes with windows of
//   3 neighbouring classes, against the native network writer;
// - eigen_layout: a connected random geometric graph of 10,000 vertices
//   against SciPy's eigsh(B, which="LA") of the same B = c I - L, whose
//   eigenvalues (with the ranks raised past equal ones) and eigenvectors
//   the layout's must match;
// - eigen_layout_repeated: the same on a network whose eigenvalues repeat
//   (vertices without lines, a component twice over);
// - eigen_grid, eigen_cycle, eigen_regular: a grid of 300 x 300, a cycle of
//   5,000 and a random 3-regular network of 100,000 vertices, against
//   eigsh(B, k=ri+1, which="LA", ncv=30) (ri the last rank the layout ends
//   with), the same checks;
// - eigen_cube12, eigen_wheel, eigen_twins: spectra that crowd and repeat
//   (the 12-cube's top ranks, the bottom ranks of a wheel of 3,001 and of a
//   network of 2,000 twins), against the faster of NumPy's eigh and eigsh,
//   the layout checked against eigh's whole spectrum.
// Prints one RATIO line per case.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/eigen_layout.h"
#include "drawing/session.h"
#include "export/kinemage.h"
#include "export/matrixeps.h"
#include "export/scene3d.h"
#include "files/netwrite.h"
#include "objects/partitions.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

namespace fs = std::filesystem;

double NativeWriter(State& st, const net1& net, const fs::path& file) {
  return bench::Best(2, [&] { WriteNetworkFile(st, net, file.string(), 0); });
}

void Exports(State& st, const fs::path& dir) {
  const int n = 100000;
  const long m = 1000000;
  const bench::RandomPicture pic(n, m);
  net1* net = st.NewEmptyNetwork(n, 0);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> depth(0.02, 0.98);
  for (int v = 1; v <= n; ++v) net->vd[v].x = pic.xs[v], net->vd[v].y = pic.ys[v], net->vd[v].z = depth(rng);
  for (const auto& [from, to] : pic.lines) AddLine(*net, from, to, 1, 1, 1.0, true, {}, 0);
  const double native = NativeWriter(st, *net, dir / "bench3d_native.net");
  SceneInputs in;
  in.MarkMode = 2;
  in.FileName = (dir / "bench3d.wrl").string();
  bench::Ratio("vrml", bench::Best(2, [&] { ExportVrml(st, in); }), "native_network_writer", native);
  in.FileName = (dir / "bench3d.x3d").string();
  bench::Ratio("x3d", bench::Best(2, [&] { ExportX3d(st, in); }), "native_network_writer", native);

  // The adjacency matrix picture of the same network: a cell per line and
  // a label per row and column.
  const std::string matrixFile = (dir / "bench3d_matrix.eps").string();
  bench::Ratio("matrix_eps", bench::Best(2, [&] { ExportMatrixEps(st, matrixFile, MatrixEpsOptions{}); }),
               "native_network_writer", native);

  clu1* part = NewPartition(st, n, true);
  for (int v = 1; v <= n; ++v) part->p[v] = 1 + static_cast<int>(rng() % 1000);
  DrawWindowSettings o;
  DrawingSession s(st, o);
  KinemageInputs k;
  k.FileName = (dir / "bench3d.kin").string();
  k.UsePartition = true;
  k.ColourPartition = k.NeighbourPartition = part;
  k.Neighbours = 3;
  k.LabelMode = 2;
  bench::Ratio("kinemage_windows", bench::Best(2, [&] { ExportKinemage(s, k); }), "native_network_writer", native);
  for (const char* f : {"bench3d_native.net", "bench3d.wrl", "bench3d.x3d", "bench3d_matrix.eps", "bench3d.kin"})
    fs::remove(dir / f);
}

// Whether the layout's result agrees with the peer's eigenvalues (`values`,
// largest first, the trivial one left out, each as often as it occurs) and
// eigenvectors (by rank, 0-based elements): the ranks as the layout's rule
// raises them past equal eigenvalues of the peer's list, the values, and,
// where an eigenvalue is simple, the direction of its vector (their signs
// depend on the start vectors). `lastSimple`: the peer's last value is known
// to have no copy after it. Prints what differs.
bool PeerAgrees(const char* name, const EigenResult& result, int n, int ra, int rj, int ri,
                const std::vector<double>& values, const std::map<int, const std::vector<double>*>& vectors,
                bool lastSimple) {
  const std::size_t count = values.size();
  // The ranks as the layout's rule raises them past equal eigenvalues of
  // the peer's list.
  auto peerValue = [&](int rank) { return rank <= static_cast<int>(count) ? values[static_cast<std::size_t>(rank - 1)] : -1e300; };
  int ej = rj, ei = ri;
  for (;;) {
    int nj = ej, ni = ei;
    if (ra != ej && std::fabs(peerValue(ra) - peerValue(ej)) < 1e-7) ++nj, ++ni;
    if (nj != ni && std::fabs(peerValue(ei) - peerValue(ej)) < 1e-7) ++ni;
    const bool raised = nj != ej || ni != ei;
    ej = nj, ei = ni;
    if (!raised || ei > n) break;
  }
  if (result.failed) {
    std::printf("MISMATCH %s: the eigensolver did not converge\n", name);
    return false;
  }
  if (result.ra != ra || result.rj != ej || result.ri != ei || ei > static_cast<int>(count) || !result.positionsSet) {
    std::printf("MISMATCH %s: ranks %d %d %d, the peer's %d %d %d\n", name, result.ra, result.rj, result.ri, ra, ej, ei);
    return false;
  }
  const int ranks[3] = {ra, ej, ei};
  bool agree = true;
  for (int k = ra > 0 ? 0 : 1; k < 3; ++k) {
    const std::size_t at = static_cast<std::size_t>(ranks[k] - 1);
    const double value = values[at];
    const double difference = std::fabs(result.values[static_cast<std::size_t>(k)] - value);
    const bool simple = (at == 0 || values[at - 1] - value > 1e-6) &&
                        (at + 1 >= count ? lastSimple : value - values[at + 1] > 1e-6);
    double cosine = 1;
    const auto peerVector = vectors.find(ranks[k]);
    if (simple && peerVector != vectors.end()) {
      double dot = 0, ours = 0, theirs = 0;
      for (int v = 1; v <= n; ++v) {
        const double a = result.vectors[static_cast<std::size_t>(k)].at(static_cast<std::size_t>(v));
        const double b = (*peerVector->second)[static_cast<std::size_t>(v - 1)];
        dot += a * b;
        ours += a * a;
        theirs += b * b;
      }
      cosine = std::fabs(dot) / std::sqrt(ours * theirs);
    }
    if (!(difference < 1e-6) || !(cosine > 0.999)) {
      agree = false;
      std::printf("MISMATCH %s: rank %d eigenvalue %.10f, the peer's %.10f, cosine %.6f\n", name, ranks[k],
                  result.values[static_cast<std::size_t>(k)], value, cosine);
    }
  }
  return agree;
}

// Times the layout of ranks ra, rj, ri (mode 'n') on a network of n vertices
// and `edges` against SciPy's eigsh of the same B = c I - L, and checks that
// the layout's eigenvalues are the peer's (each counted as often as it
// occurs, the trivial one left out) and, where an eigenvalue is simple, its
// eigenvectors point the same way (their signs depend on the start vectors).
// The peer computes the `wanted` largest eigenvalues: the trivial one, those
// up to the last rank the layout ends with, and one more, so that a simple
// last eigenvalue is known to be simple (and ARPACK's last vector is not
// its least accurate).
// With `wanted` 0 the peer computes ri + 1 eigenvalues, ri the last rank
// the layout ends with, as eigsh(k=ri+1, ncv=30).
void EigenCase(State& st, const fs::path& dir, const char* name, int n, const std::vector<std::pair<int, int>>& edges,
               int ra, int rj, int ri, int wanted) {
  net1* net = st.NewEmptyNetwork(n, 0);
  for (const auto& [a, b] : edges) AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);
  EigenResult result;
  const double vexal = bench::Best(2, [&] { result = EigenvectorLayout(st, ra, rj, ri, 0, 'n'); });
  const int ncv = wanted > 0 ? 0 : 30;
  // With k = ri + 1 the peer does not show whether the last value has a
  // copy after it: its vector is then not compared.
  const bool lastSimple = wanted > 0;
  if (wanted == 0) wanted = result.ri + 1;
  {
    std::ofstream f(dir / "bench3d_eigen.txt");
    f << n << " " << edges.size() << " " << wanted << " " << ncv << "\n";
    for (const auto& [a, b] : edges) f << a << " " << b << "\n";
  }
  // The peer prints its seconds, then the eigenvalues below the trivial one
  // (largest first) and their eigenvectors, one per line.
  const std::string out = bench::PythonPeerOutput(dir, "bench3d_eigen", R"PY(
import time
import numpy as np
import scipy.sparse as sp
from scipy.sparse.linalg import eigsh
with open('bench3d_eigen.txt') as f:
    n, m, k, ncv = map(int, f.readline().split())
    e = np.loadtxt(f, dtype=np.int64, ndmin=2) - 1
A = sp.coo_matrix((np.ones(len(e)), (e[:, 0], e[:, 1])), shape=(n, n))
A = (A + A.T).tocsr()
deg = np.asarray(A.sum(axis=1)).ravel()
c = deg.max()
t0 = time.perf_counter()
B = A + sp.diags(c - deg)
w, V = eigsh(B, k=k, which='LA', ncv=ncv) if ncv > 0 else eigsh(B, k=k, which='LA')
print('%.6f' % (time.perf_counter() - t0))
o = np.argsort(-w)[1:]
print(len(o))
print(' '.join(repr(float(x)) for x in w[o]))
for k in o: print(' '.join(repr(float(x)) for x in V[:, k]))
)PY");
  fs::remove(dir / "bench3d_eigen.txt");
  std::istringstream in(out);
  double peer = -1;
  std::size_t count = 0;
  in >> peer >> count;
  std::vector<double> values(count);
  for (double& x : values) in >> x;
  std::vector<std::vector<double>> vectors(count, std::vector<double>(static_cast<std::size_t>(n)));
  for (auto& v : vectors)
    for (double& x : v) in >> x;
  if (!in || peer <= 0 || count < static_cast<std::size_t>(ri)) {
    std::fprintf(stderr, "%s: peer failed (python3-scipy needed)\n", name);
    return;
  }
  std::map<int, const std::vector<double>*> byRank;
  for (std::size_t k = 0; k < count; ++k) byRank[static_cast<int>(k) + 1] = &vectors[k];
  if (!PeerAgrees(name, result, n, ra, rj, ri, values, byRank, lastSimple)) return;
  bench::Ratio(name, vexal, "scipy_eigsh", peer);
}

// Times the layout of ranks ra, rj, ri (mode 'n') on a network small enough
// for NumPy's dense eigh, against the faster of eigh (the whole spectrum
// and its vectors) and SciPy's eigsh(B, k, which) of the same B = c I - L,
// eigsh only where its k values are eigh's. The layout must agree with
// eigh's spectrum (PeerAgrees).
void SpectrumCase(State& st, const fs::path& dir, const char* name, int n, const std::vector<std::pair<int, int>>& edges,
                  int ra, int rj, int ri, int k, const char* which) {
  net1* net = st.NewEmptyNetwork(n, 0);
  for (const auto& [a, b] : edges) AddLine(*net, a, b, 1, 1, 1.0, true, {}, 0);
  EigenResult result;
  const double vexal = bench::Best(2, [&] { result = EigenvectorLayout(st, ra, rj, ri, 0, 'n'); });
  // The peer prints the eigenvectors of the ranks near those asked for
  // (the raises move them a little).
  const int first = std::max(1, std::min(ra > 0 ? ra : rj, result.ra > 0 ? result.ra : result.rj) - 3);
  const int last = std::min(n - 1, std::max(ri, result.ri) + 3);
  {
    std::ofstream f(dir / "bench3d_spectrum.txt");
    f << n << " " << edges.size() << " " << k << " " << which << " " << first << " " << last << "\n";
    for (const auto& [a, b] : edges) f << a << " " << b << "\n";
  }
  // The peer prints the seconds of eigh and of eigsh, the largest
  // difference of eigsh's values from eigh's, then eigh's eigenvalues below
  // the trivial one (largest first) and the vectors of ranks first .. last.
  const std::string out = bench::PythonPeerOutput(dir, "bench3d_spectrum", R"PY(
import time
import numpy as np
import scipy.sparse as sp
from scipy.sparse.linalg import eigsh
with open('bench3d_spectrum.txt') as f:
    n, m, k, which, first, last = f.readline().split()
    n, m, k, first, last = int(n), int(m), int(k), int(first), int(last)
    e = np.loadtxt(f, dtype=np.int64, ndmin=2) - 1
A = sp.coo_matrix((np.ones(len(e)), (e[:, 0], e[:, 1])), shape=(n, n))
A = (A + A.T).tocsr()
deg = np.asarray(A.sum(axis=1)).ravel()
c = deg.max()
B = A + sp.diags(c - deg)
D = B.toarray()
t0 = time.perf_counter()
w, V = np.linalg.eigh(D)
dense = time.perf_counter() - t0
t0 = time.perf_counter()
ws = eigsh(B, k=k, which=which, return_eigenvectors=False)
sparse = time.perf_counter() - t0
ref = np.sort(w)[::-1][:k] if which == 'LA' else np.sort(w)[:k]
ws = np.sort(ws)[::-1] if which == 'LA' else np.sort(ws)
print('%.6f %.6f %.3g' % (dense, sparse, np.max(np.abs(ws - ref))))
o = np.argsort(-w)[1:]
print(len(o))
print(' '.join(repr(float(x)) for x in w[o]))
for r in range(first, last + 1): print(' '.join(repr(float(x)) for x in V[:, o[r - 1]]))
)PY");
  fs::remove(dir / "bench3d_spectrum.txt");
  std::istringstream in(out);
  double dense = -1, sparse = -1, apart = 1;
  std::size_t count = 0;
  in >> dense >> sparse >> apart >> count;
  std::vector<double> values(count);
  for (double& x : values) in >> x;
  std::vector<std::vector<double>> vectors(static_cast<std::size_t>(last - first + 1), std::vector<double>(static_cast<std::size_t>(n)));
  for (auto& v : vectors)
    for (double& x : v) in >> x;
  if (!in || dense <= 0 || sparse <= 0 || count != static_cast<std::size_t>(n - 1)) {
    std::fprintf(stderr, "%s: peer failed (python3-numpy and python3-scipy needed)\n", name);
    return;
  }
  std::map<int, const std::vector<double>*> byRank;
  for (int r = first; r <= last; ++r) byRank[r] = &vectors[static_cast<std::size_t>(r - first)];
  if (!PeerAgrees(name, result, n, ra, rj, ri, values, byRank, true)) return;
  // eigsh may miss copies of an eigenvalue (its values then differ from
  // eigh's): it has not given the answer, and only eigh times the case.
  const bool sparseRight = apart < 1e-6;
  std::printf("CHECK %s: the layout agrees with eigh%s\n", name,
              sparseRight ? ", and eigsh's values with eigh's" : "; eigsh missed copies of eigenvalues");
  if (dense < sparse || !sparseRight) {
    bench::Ratio(name, vexal, "numpy_eigh", dense);
  } else {
    bench::Ratio(name, vexal, "scipy_eigsh", sparse);
  }
}

// eigen_cube12: the 12-cube (4,096 vertices), ranks 1 2 3, which end as
// 1 13 79 past the copies of its eigenvalues 10 (12 times) and 8 (66).
void EigenCube(State& st, const fs::path& dir) {
  const int d = 12, n = 1 << d;
  std::vector<std::pair<int, int>> edges;
  for (int v = 0; v < n; ++v)
    for (int bit = 1; bit < n; bit <<= 1)
      if ((v & bit) == 0) edges.emplace_back(v + 1, (v | bit) + 1);
  SpectrumCase(st, dir, "eigen_cube12", n, edges, 1, 2, 3, 81, "LA");
}

// eigen_wheel: a wheel of 3,001 vertices (one linked to a cycle of the
// others), its bottom ranks 2998 2999 3000.
void EigenWheel(State& st, const fs::path& dir) {
  const int n = 3001;
  std::vector<std::pair<int, int>> edges;
  for (int v = 2; v <= n; ++v) {
    edges.emplace_back(1, v);
    edges.emplace_back(v, v == n ? 2 : v + 1);
  }
  SpectrumCase(st, dir, "eigen_wheel", n, edges, n - 3, n - 2, n - 1, 4, "SA");
}

// eigen_twins: a random network of 200 vertices and 600 lines whose every
// vertex is made 10 twins (unlinked, each with all the twins of its
// neighbours): 2,000 vertices, bottom ranks 1997 1998 1999.
void EigenTwins(State& st, const fs::path& dir) {
  const int base = 200, twins = 10, n = base * twins;
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> pick(0, base - 1);
  std::vector<std::pair<int, int>> lines;
  while (lines.size() < 600) {
    const int a = pick(rng), b = pick(rng);
    const std::pair<int, int> line{std::min(a, b), std::max(a, b)};
    if (a != b && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  std::vector<std::pair<int, int>> edges;
  for (const auto& [a, b] : lines)
    for (int i = 1; i <= twins; ++i)
      for (int j = 1; j <= twins; ++j) edges.emplace_back(a * twins + i, b * twins + j);
  SpectrumCase(st, dir, "eigen_twins", n, edges, n - 3, n - 2, n - 1, 4, "SA");
}

// eigen_layout: a connected random geometric graph of 10,000 vertices.
void Eigen(State& st, const fs::path& dir) {
  const int n = 10000;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> place(0, 1);
  std::vector<double> xs(n + 1), ys(n + 1);
  for (int v = 1; v <= n; ++v) xs[v] = place(rng), ys[v] = place(rng);
  // Pairs closer than r (a grid of cells of side r), and a chain through the
  // vertices in the order of x so that the graph is connected.
  const double r = 1.5 * std::sqrt(std::log(n) / (3.14159 * n));
  const int cells = static_cast<int>(1 / r) + 1;
  std::vector<std::vector<int>> grid(static_cast<std::size_t>(cells * cells));
  auto cell = [&](double x) { return std::min(cells - 1, static_cast<int>(x / r)); };
  for (int v = 1; v <= n; ++v) grid[static_cast<std::size_t>(cell(xs[v]) * cells + cell(ys[v]))].push_back(v);
  std::vector<std::pair<int, int>> edges;
  for (int v = 1; v <= n; ++v)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int cx = cell(xs[v]) + dx, cy = cell(ys[v]) + dy;
        if (cx < 0 || cy < 0 || cx >= cells || cy >= cells) continue;
        for (int u : grid[static_cast<std::size_t>(cx * cells + cy)])
          if (u > v && std::hypot(xs[u] - xs[v], ys[u] - ys[v]) < r) edges.emplace_back(v, u);
      }
  std::vector<int> order(n);
  for (int v = 1; v <= n; ++v) order[v - 1] = v;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return xs[a] < xs[b]; });
  for (int k = 1; k < n; ++k) edges.emplace_back(order[k - 1], order[k]);
  EigenCase(st, dir, "eigen_layout", n, edges, 1, 2, 3, 4);
}

// eigen_layout_repeated: eigenvalues that repeat, where one start vector
// alone sees each once. 9,000 vertices of random lines (40,000 and a path,
// 9 a vertex on average) but for 2 vertices without lines, and a random
// network of 300 vertices twice over (each of its eigenvalues twice): five
// components, so the top eigenvalue four times over; ranks 4 5 6, which
// end as 4 5 7 past the second copy of the fifth.
void EigenRepeated(State& st, const fs::path& dir) {
  const int big = 9000, quiet = 2, small = 300, n = big + 2 * small;
  std::mt19937_64 rng(77);
  std::vector<std::pair<int, int>> edges;
  std::uniform_int_distribution<int> pick(1, big - quiet), pickSmall(1, small);
  for (int v = 1; v < big - quiet; ++v) edges.emplace_back(v, v + 1);
  for (int k = 0; k < 40000; ++k) {
    const int a = pick(rng), b = pick(rng);
    if (a != b) edges.emplace_back(a, b);
  }
  for (int v = 1; v < small; ++v) edges.emplace_back(big + v, big + v + 1);
  for (int k = 0; k < 600; ++k) {
    const int a = pickSmall(rng), b = pickSmall(rng);
    if (a != b) edges.emplace_back(big + a, big + b);
  }
  const std::size_t copied = edges.size();
  for (std::size_t k = 0; k < copied; ++k)
    if (edges[k].first > big) edges.emplace_back(edges[k].first + small, edges[k].second + small);
  EigenCase(st, dir, "eigen_layout_repeated", n, edges, 4, 5, 6, 9);
}

// eigen_grid: a grid of 300 x 300, ranks 1 2 3 (which end as 1 3 4: its
// smallest eigenvalues but one are double).
void EigenGrid(State& st, const fs::path& dir) {
  const int side = 300;
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const int v = i * side + j + 1;
      if (i + 1 < side) edges.emplace_back(v, v + side);
      if (j + 1 < side) edges.emplace_back(v, v + 1);
    }
  EigenCase(st, dir, "eigen_grid", side * side, edges, 1, 2, 3, 0);
}

// eigen_cycle: a cycle of 5,000, ranks 1 2 3 (its eigenvalues are double).
void EigenCycle(State& st, const fs::path& dir) {
  const int n = 5000;
  std::vector<std::pair<int, int>> edges;
  for (int v = 1; v <= n; ++v) edges.emplace_back(v, v % n + 1);
  EigenCase(st, dir, "eigen_cycle", n, edges, 1, 2, 3, 0);
}

// eigen_regular: a random 3-regular network of 100,000 vertices (the ends
// of three stubs per vertex paired at random, pairs that would make a loop
// or a second line between two vertices paired anew), ranks 1 2 3. Its
// eigenvalues crowd at the wanted end, and no sparse factor fits.
void EigenRegular(State& st, const fs::path& dir) {
  const int n = 100000, degree = 3;
  std::mt19937_64 rng(3);
  std::vector<int> stubs;
  for (int v = 1; v <= n; ++v)
    for (int k = 0; k < degree; ++k) stubs.push_back(v);
  std::vector<std::pair<int, int>> edges;
  std::vector<std::vector<int>> seen;
  // Pairs the stubs in their order; those that would make a loop or a second
  // line are left in `left`.
  auto pairUp = [&](const std::vector<int>& list, std::vector<int>& left) {
    left.clear();
    for (std::size_t k = 0; k + 1 < list.size(); k += 2) {
      const int a = std::min(list[k], list[k + 1]), b = std::max(list[k], list[k + 1]);
      auto& s = seen[static_cast<std::size_t>(a)];
      if (a == b || std::find(s.begin(), s.end(), b) != s.end()) {
        left.push_back(a), left.push_back(b);
        continue;
      }
      s.push_back(b);
      edges.emplace_back(a, b);
    }
  };
  for (;;) {
    edges.clear();
    seen.assign(static_cast<std::size_t>(n) + 1, {});
    std::shuffle(stubs.begin(), stubs.end(), rng);
    std::vector<int> left, still;
    pairUp(stubs, left);
    // The few stubs left are paired again among themselves until they fit.
    for (int tries = 0; !left.empty() && tries < 1000; ++tries) {
      std::shuffle(left.begin(), left.end(), rng);
      pairUp(left, still);
      left.swap(still);
    }
    if (left.empty()) break;
  }
  EigenCase(st, dir, "eigen_regular", n, edges, 1, 2, 3, 0);
}

}  // namespace

// With arguments, only the cases named ("eigen_layout", "eigen_layout_repeated", "eigen_grid",
// "eigen_cycle", "eigen_regular", "eigen_cube12", "eigen_wheel", "eigen_twins"; any of the export
// cases runs the four of them), for profiling one of them.
int main(int argc, char** argv) {
  const fs::path dir = fs::current_path();
  ScriptedPlatform pf;
  State st(pf);
  st.WorkingDirectory = dir.string();
  CreateSessionLogFile(st, dir.string());
  auto wanted = [&](std::initializer_list<std::string_view> names) {
    if (argc < 2) return true;
    for (int k = 1; k < argc; ++k)
      for (const std::string_view name : names)
        if (argv[k] == name) return true;
    return false;
  };
  if (wanted({"eigen_layout"})) Eigen(st, dir);
  if (wanted({"eigen_layout_repeated"})) EigenRepeated(st, dir);
  if (wanted({"eigen_grid"})) EigenGrid(st, dir);
  if (wanted({"eigen_cycle"})) EigenCycle(st, dir);
  if (wanted({"eigen_regular"})) EigenRegular(st, dir);
  if (wanted({"eigen_cube12"})) EigenCube(st, dir);
  if (wanted({"eigen_wheel"})) EigenWheel(st, dir);
  if (wanted({"eigen_twins"})) EigenTwins(st, dir);
  if (wanted({"vrml", "x3d", "matrix_eps", "kinemage_windows"})) Exports(st, dir);
  return 0;
}
