// The spectral layout: its eigenvalues and eigenvectors against NumPy's
// dense solver of c I - L (the all-ones direction left out), the answer of
// its question, and the cases that set no positions.
#include <gtest/gtest.h>
#include <lapacke.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/report.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/eigen_layout.h"
#include "drawing/session.h"

namespace vexal {
namespace {

// A network: its lines, and the eigenvalues of its Laplacian (every one,
// with the zeros of its components), known in closed form.
struct Shape {
  int n = 0;
  std::vector<std::pair<int, int>> lines;
  std::vector<double> laplacian;
  std::vector<double> values;  // the lines' values (none: all 1), laid out with mode 's'
};
// A path (open) or a cycle (closed) of n vertices.
Shape Chain(int n, bool closed) {
  const double pi = std::acos(-1.0);
  Shape g;
  g.n = n;
  for (int v = 1; v < n; ++v) g.lines.emplace_back(v, v + 1);
  if (closed) g.lines.emplace_back(n, 1);
  for (int k = 0; k < n; ++k) g.laplacian.push_back(2 - 2 * std::cos((closed ? 2 : 1) * pi * k / n));
  return g;
}
// The product of two chains (a grid of paths, a torus of cycles).
Shape Product(int a, int b, bool closed) {
  const Shape x = Chain(a, closed), y = Chain(b, closed);
  Shape g;
  g.n = a * b;
  for (const auto& [i, j] : x.lines)
    for (int k = 0; k < b; ++k) g.lines.emplace_back((i - 1) * b + k + 1, (j - 1) * b + k + 1);
  for (int i = 0; i < a; ++i)
    for (const auto& [k, l] : y.lines) g.lines.emplace_back(i * b + k, i * b + l);
  for (const double p : x.laplacian)
    for (const double q : y.laplacian) g.laplacian.push_back(p + q);
  return g;
}
Shape Cube(int d) {
  Shape g;
  g.n = 1 << d;
  for (int v = 0; v < g.n; ++v) {
    g.laplacian.push_back(2.0 * __builtin_popcount(static_cast<unsigned>(v)));
    for (int bit = 1; bit < g.n; bit <<= 1)
      if ((v & bit) == 0) g.lines.emplace_back(1 + v, 1 + (v | bit));
  }
  return g;
}
// The complete multipartite network of parts of the sizes given (a complete
// network of n: n parts of 1): 0, N (p - 1 times) and N - a (a - 1 times
// for each part of a).
Shape Multipartite(const std::vector<int>& parts) {
  Shape g;
  std::vector<int> part;
  for (std::size_t k = 0; k < parts.size(); ++k) part.insert(part.end(), static_cast<std::size_t>(parts[k]), static_cast<int>(k));
  g.n = static_cast<int>(part.size());
  for (int i = 1; i <= g.n; ++i)
    for (int j = i + 1; j <= g.n; ++j)
      if (part[static_cast<std::size_t>(i - 1)] != part[static_cast<std::size_t>(j - 1)]) g.lines.emplace_back(i, j);
  g.laplacian.push_back(0);
  g.laplacian.insert(g.laplacian.end(), parts.size() - 1, g.n);
  for (const int a : parts) g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(a - 1), g.n - a);
  return g;
}
Shape Bipartite(int a, int b) { return Multipartite({a, b}); }
Shape Complete(int n) { return Multipartite(std::vector<int>(static_cast<std::size_t>(n), 1)); }
// k complete networks of m vertices that share one vertex: 0, 1 (k - 1
// times), m (k (m - 2) times) and n.
Shape Windmill(int k, int m) {
  Shape g;
  g.n = k * (m - 1) + 1;
  for (int c = 0; c < k; ++c) {
    std::vector<int> v{1};
    for (int i = 0; i < m - 1; ++i) v.push_back(2 + c * (m - 1) + i);
    for (std::size_t a = 0; a < v.size(); ++a)
      for (std::size_t b = a + 1; b < v.size(); ++b) g.lines.emplace_back(v[a], v[b]);
  }
  g.laplacian = {0, static_cast<double>(g.n)};
  g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(k - 1), 1);
  g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(k * (m - 2)), m);
  return g;
}
// The networks side by side (the vertices of each after those before), and
// `alone` vertices without lines.
Shape Union(const std::vector<Shape>& parts, int alone = 0) {
  Shape g;
  for (const Shape& one : parts) {
    for (const auto& [i, j] : one.lines) g.lines.emplace_back(g.n + i, g.n + j);
    g.laplacian.insert(g.laplacian.end(), one.laplacian.begin(), one.laplacian.end());
    g.n += one.n;
  }
  g.n += alone;
  g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(alone), 0.0);
  return g;
}
Shape Copies(const Shape& one, int count, int alone) { return Union(std::vector<Shape>(static_cast<std::size_t>(count), one), alone); }

// A wheel: vertex 1 linked to a cycle of the n - 1 others: 0, n, and
// 3 - 2 cos(2 pi k / (n - 1)) for k = 1 .. n - 2.
Shape Wheel(int n) {
  const Shape rim = Chain(n - 1, true);
  Shape g;
  g.n = n;
  for (const auto& [i, j] : rim.lines) g.lines.emplace_back(i + 1, j + 1);
  for (int v = 2; v <= n; ++v) g.lines.emplace_back(1, v);
  g.laplacian = {0, static_cast<double>(n)};
  for (std::size_t k = 1; k < rim.laplacian.size(); ++k) g.laplacian.push_back(1 + rim.laplacian[k]);
  return g;
}
// The Hamming graph H(d, q): words of d letters of q, linked where they
// differ in one letter. Its Laplacian has q i with multiplicity
// C(d, i) (q - 1)^i for i = 0 .. d: few values of many copies each.
Shape Hamming(int d, int q) {
  Shape g;
  g.n = 1;
  for (int k = 0; k < d; ++k) g.n *= q;
  for (int v = 0; v < g.n; ++v) {
    int changed = 0;
    for (int rest = v, place = 1; place < g.n; rest /= q, place *= q) {
      const int letter = rest % q;
      changed += letter != 0;
      for (int other = letter + 1; other < q; ++other) g.lines.emplace_back(1 + v, 1 + v + (other - letter) * place);
    }
    g.laplacian.push_back(static_cast<double>(q) * changed);
  }
  return g;
}
// The complement of the Johnson graph J(12, 4): the 4-subsets of 12, linked
// unless they share 3 elements. Regular of degree 462, its adjacency has 462,
// 3 (275 times), -3 (154), -11 (54) and -21 (11).
Shape JohnsonComplement() {
  std::vector<unsigned> sets;
  for (unsigned m = 0; m < (1u << 12); ++m)
    if (__builtin_popcount(m) == 4) sets.push_back(m);
  Shape g;
  g.n = static_cast<int>(sets.size());
  for (std::size_t a = 0; a < sets.size(); ++a)
    for (std::size_t b = a + 1; b < sets.size(); ++b)
      if (__builtin_popcount(sets[a] & sets[b]) != 3) g.lines.emplace_back(static_cast<int>(a) + 1, static_cast<int>(b) + 1);
  g.laplacian = {0};
  for (const auto& [theta, copies] : std::vector<std::pair<double, int>>{{3, 275}, {-3, 154}, {-11, 54}, {-21, 11}})
    g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(copies), 462 - theta);
  return g;
}
// Every vertex v of `base` made k twins (vertices (v - 1) k + 1 .. v k) with
// v's neighbours' twins, linked to each other or not. The twins' sums keep
// the base's eigenvectors: k times its eigenvalues; the differences of one
// vertex's twins give k d(v) apart or k d(v) + k linked (k - 1 times each).
Shape Twins(const Shape& base, int k, bool linked) {
  std::vector<int> degree(static_cast<std::size_t>(base.n) + 1, 0);
  Shape g;
  g.n = base.n * k;
  for (const auto& [i, j] : base.lines) {
    ++degree[static_cast<std::size_t>(i)], ++degree[static_cast<std::size_t>(j)];
    for (int a = 1; a <= k; ++a)
      for (int b = 1; b <= k; ++b) g.lines.emplace_back((i - 1) * k + a, (j - 1) * k + b);
  }
  for (const double l : base.laplacian) g.laplacian.push_back(k * l);
  for (int v = 1; v <= base.n; ++v) {
    for (int a = 1; linked && a <= k; ++a)
      for (int b = a + 1; b <= k; ++b) g.lines.emplace_back((v - 1) * k + a, (v - 1) * k + b);
    g.laplacian.insert(g.laplacian.end(), static_cast<std::size_t>(k - 1),
                       k * degree[static_cast<std::size_t>(v)] + (linked ? k : 0));
  }
  return g;
}
// A random network of n vertices and m distinct lines, its Laplacian's
// eigenvalues from LAPACK's dense solver.
Shape RandomShape(int n, int m, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(1, n);
  std::set<std::pair<int, int>> seen;
  Shape g;
  g.n = n;
  std::vector<double> l(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  auto at = [&](int i, int j) -> double& { return l[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j - 1)]; };
  while (static_cast<int>(g.lines.size()) < m) {
    const int a = pick(rng), b = pick(rng);
    if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
    g.lines.emplace_back(a, b);
    at(a, b) -= 1, at(b, a) -= 1, at(a, a) += 1, at(b, b) += 1;
  }
  g.laplacian.resize(static_cast<std::size_t>(n));
  if (LAPACKE_dsyev(LAPACK_COL_MAJOR, 'N', 'L', n, l.data(), n, g.laplacian.data()) != 0) g.laplacian.clear();
  return g;
}

// The Laplacian's eigenvalues of a shape with values, from LAPACK's dense
// solver (a loop adds to the degree what it adds to the adjacency, so L
// does not see it).
void SolveLaplacian(Shape& g) {
  const std::size_t n = static_cast<std::size_t>(g.n);
  std::vector<double> l(n * n, 0.0);
  for (std::size_t k = 0; k < g.lines.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(g.lines[k].first) - 1, j = static_cast<std::size_t>(g.lines[k].second) - 1;
    const double w = g.values.empty() ? 1.0 : g.values[k];
    if (i == j) continue;
    l[i * n + j] -= w, l[j * n + i] -= w, l[i * n + i] += w, l[j * n + j] += w;
  }
  g.laplacian.resize(n);
  if (LAPACKE_dsyev(LAPACK_COL_MAJOR, 'N', 'L', g.n, l.data(), g.n, g.laplacian.data()) != 0) g.laplacian.clear();
}

// A random geometric network: n points in the unit square, linked when
// closer than r, and a chain through them in the order of x so that it is
// connected; its Laplacian's eigenvalues from LAPACK's dense solver. Its top
// eigenvalues of B are spread and simple, so the Lanczos steps on B converge
// and the copies are counted on a sparse factor.
Shape Geometric(int n, double r, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> place(0, 1);
  std::vector<std::pair<double, double>> at(static_cast<std::size_t>(n));
  for (auto& [x, y] : at) x = place(rng), y = place(rng);
  Shape g;
  g.n = n;
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      const auto [xa, ya] = at[static_cast<std::size_t>(a)];
      const auto [xb, yb] = at[static_cast<std::size_t>(b)];
      if (std::hypot(xa - xb, ya - yb) < r) g.lines.emplace_back(a + 1, b + 1);
    }
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) order[static_cast<std::size_t>(v)] = v;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return at[static_cast<std::size_t>(a)].first < at[static_cast<std::size_t>(b)].first; });
  for (std::size_t k = 1; k < order.size(); ++k) g.lines.emplace_back(order[k - 1] + 1, order[k] + 1);
  SolveLaplacian(g);
  return g;
}

// The eigenvalues of B = c I - L of a shape, largest first, one c left out.
std::vector<double> SpectrumOfB(const Shape& g, double c) {
  std::vector<double> ref;
  for (const double l : g.laplacian) ref.push_back(c - l);
  std::sort(ref.rbegin(), ref.rend());
  ref.erase(ref.begin());
  return ref;
}

// The ranks as the menu's rule raises them past equal eigenvalues of a
// list (largest first): while rank a's and j's values are equal, j and i
// rise; then while j's and i's are, i rises; for as long as i stays within
// the n vertices (the raise that takes it beyond is kept).
std::array<int, 3> RaisedRanks(const std::vector<double>& values, double c, int n, int ra, int rj, int ri) {
  auto value = [&](int rank) {
    return rank == 0 ? c : rank <= static_cast<int>(values.size()) ? values[static_cast<std::size_t>(rank) - 1] : -1e300;
  };
  for (;;) {
    int nj = rj, ni = ri;
    if (ra != rj && std::fabs(value(ra) - value(rj)) < 1e-7) ++nj, ++ni;
    if (nj != ni && std::fabs(value(ri) - value(rj)) < 1e-7) ++ni;
    const bool raised = nj != rj || ni != ri;
    rj = nj, ri = ni;
    if (!raised || ri > n) break;
  }
  return {ra, rj, ri};
}

// A network of known spectrum with the sets of ranks to lay it out by.
struct NamedShape {
  const char* name;
  Shape shape;
};
struct RankedShape {
  const char* name;
  Shape shape;
  std::vector<std::array<int, 3>> ranks;
};

class EigenLayoutTest : public test::FolderTest {
 protected:
  std::string ReportText() const {
    std::string t;
    for (const std::string& line : st.report.Lines()) t += line + "\n";
    return t;
  }
  // A connected random network: a path through all vertices and extra lines,
  // with values in [0.5, 3).
  net1* RandomNet(int n, int extra, std::uint64_t seed) {
    net1* net = st.NewNetwork(n, 0);
    Random rnd;
    rnd.Seed(seed);
    for (int v = 1; v < n; ++v) AddLine(*net, v, v + 1, 1, 1, 0.5 + 2.5 * rnd.Uniform(), true, {}, 0);
    for (int k = 0; k < extra; ++k) {
      const int a = 1 + rnd.Below(n), b = 1 + rnd.Below(n);
      if (a != b) AddLine(*net, a, b, 1, 1, 0.5 + 2.5 * rnd.Uniform(), rnd.Below(2) == 0, {}, 0);
    }
    for (int v = 1; v <= n; ++v) net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
    return net;
  }

  // Runs a Python script (of `module`) on the network's lines, each with its
  // weight in `mode` ("<n>" then "<i> <j> <weight>" lines); its output, or
  // false where Python, the module or the script fails.
  bool RunPython(const net1& net, char mode, const char* module, const std::string& script, std::string& out) {
    if (std::system(("/usr/bin/python3 -c 'import " + std::string(module) + "' >/dev/null 2>&1").c_str()) != 0)
      return false;
    const auto lines = dir / "lines.txt";
    {
      std::ofstream f(lines);
      f.precision(17);
      f << net.dimen << "\n";
      ForEachLine(net, [&](linesp x) {
        const double v = net.L(x).val;
        f << net.L(x).i() << " " << net.L(x).j() << " " << (mode == 'n' ? 1.0 : mode == 's' ? v : 1 / v) << "\n";
      });
    }
    std::ofstream(dir / "ref.py") << script;
    FILE* p = popen(("/usr/bin/python3 '" + (dir / "ref.py").string() + "' '" + lines.string() + "'").c_str(), "r");
    if (!p) return false;
    out.clear();
    char buf[4096];
    std::size_t k;
    while ((k = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, k);
    return pclose(p) == 0;
  }

  // The Python lines that read the network RunPython writes (its order, then
  // the ends and weight of each line) into the dense Laplacian L.
  static constexpr const char* kDenseLaplacian =
        "import numpy as np,sys\n"
        "r=open(sys.argv[1]).read().split()\n"
        "n=int(r[0]);L=np.zeros((n,n))\n"
        "for k in range(1,len(r),3):\n"
        "  i,j,w=int(r[k])-1,int(r[k+1])-1,float(r[k+2])\n"
        "  L[i,j]-=w;L[j,i]-=w;L[i,i]+=w;L[j,j]+=w\n";

  // NumPy's eigenvalues (largest first, the trivial one left out) and
  // eigenvectors of c I - L with the weights of mode 's'.
  bool Reference(const net1& net, std::vector<double>& values, std::vector<std::vector<double>>& vectors) {
    const std::string script =
        std::string(kDenseLaplacian) +
        "c=max(np.diag(L));w,V=np.linalg.eigh(c*np.eye(n)-L)\n"
        "o=np.argsort(-w)[1:]\n"
        "print(' '.join(repr(float(x)) for x in w[o]))\n"
        "for k in o: print(' '.join(repr(float(x)) for x in V[:,k]))\n";
    std::string out;
    if (!RunPython(net, 's', "numpy", script, out)) return false;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    std::istringstream vl(line);
    for (double x; vl >> x;) values.push_back(x);
    while (std::getline(in, line)) {
      std::istringstream l(line);
      vectors.emplace_back();
      for (double x; l >> x;) vectors.back().push_back(x);
    }
    return true;
  }

  // NumPy's eigenvalues of c I - L (largest first, each as often as it
  // occurs, the trivial one left out) with the weights of `mode`; of a
  // large network, the largest fifteen from SciPy's eigsh.
  bool ReferenceValues(const net1& net, char mode, std::vector<double>& values) {
    const std::string dense =
        std::string(kDenseLaplacian) +
        "c=max(np.diag(L));w=np.sort(np.linalg.eigvalsh(c*np.eye(n)-L))[::-1]\n"
        "print(' '.join(repr(float(x)) for x in w[1:]))\n";
    const std::string sparse =
        "import numpy as np,scipy.sparse as sp,sys\n"
        "from scipy.sparse.linalg import eigsh\n"
        "r=np.array(open(sys.argv[1]).read().split(),dtype=float)\n"
        "n=int(r[0]);i=r[1::3].astype(int)-1;j=r[2::3].astype(int)-1;w=r[3::3]\n"
        "A=sp.coo_matrix((np.concatenate([w,w]),(np.concatenate([i,j]),np.concatenate([j,i]))),shape=(n,n)).tocsr()\n"
        "d=np.asarray(A.sum(axis=1)).ravel();c=d.max()\n"
        "v=np.sort(eigsh(A+sp.diags(c-d),k=16,which='LA',return_eigenvectors=False))[::-1]\n"
        "print(' '.join(repr(float(x)) for x in v[1:]))\n";
    const bool large = net.dimen > 2000;
    std::string out;
    if (!RunPython(net, mode, large ? "scipy" : "numpy", large ? sparse : dense, out)) return false;
    std::istringstream in(out);
    values.clear();
    for (double x; in >> x;) values.push_back(x);
    return !values.empty();
  }

  // Lays out a network of known spectrum for each set of ranks from `runs`
  // seeds: the ranks the rule gives on the whole spectrum (no bound on the
  // raises), no failure, the eigenvalues within 1e-8, and unit eigenvectors
  // of them, orthogonal to each other; where the ranks leave the network or
  // an eigenvalue has too few copies, its message and nothing placed.
  // A new network of the shape's lines (values 1 where it has none).
  net1* NetworkOf(const Shape& shape) {
    net1* net = st.NewNetwork(shape.n, 0);
    for (std::size_t k = 0; k < shape.lines.size(); ++k)
      AddLine(*net, shape.lines[k].first, shape.lines[k].second, 1, 1, shape.values.empty() ? 1.0 : shape.values[k], true,
              {}, 0);
    return net;
  }

  void ExpectWholeSpectrumRanks(const Shape& shape, const std::vector<std::array<int, 3>>& rankSets, int runs,
                                std::uint64_t seed) {
    net1* net = NetworkOf(shape);
    const char mode = shape.values.empty() ? 'n' : 's';
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, mode));
    const std::vector<double> ref = SpectrumOfB(shape, op.c());
    auto value = [&](int rank) { return rank == 0 ? op.c() : ref[static_cast<std::size_t>(rank) - 1]; };
    for (const auto& [ra0, rj0, ri0] : rankSets) {
      const std::array<int, 3> ranks = RaisedRanks(ref, op.c(), shape.n, ra0, rj0, ri0);
      // Equal ranks need as many copies of their eigenvalue.
      auto copies = [&](int rank) {
        return std::count_if(ref.begin(), ref.end(), [&](double x) { return std::fabs(x - value(rank)) < 1e-7; });
      };
      const auto [ra, rj, ri] = ranks;
      const bool exists = ri <= shape.n - 1;
      const bool enough = exists && (ra != rj || copies(ra) >= (rj == ri ? 3 : 2)) &&
                          (rj != ri || copies(rj) >= (ra == rj ? 3 : 2));
      for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("ranks " + std::to_string(ra0) + " " + std::to_string(rj0) + " " + std::to_string(ri0) +
                     " run " + std::to_string(run));
        p.seed = seed + 13 * static_cast<std::uint64_t>(run);
        for (int v = 1; v <= shape.n; ++v) net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
        st.report.Clear();
        const EigenResult r = EigenvectorLayout(st, ra0, rj0, ri0, 0, mode);
        ASSERT_FALSE(r.failed) << ReportText();
        ASSERT_EQ((std::array<int, 3>{r.ra, r.rj, r.ri}), ranks) << ReportText();
        ASSERT_EQ(r.positionsSet, enough) << ReportText();
        if (!enough) {
          EXPECT_NE(ReportText().find(exists ? "Not enough eigenvectors for specified (multiple?) eigenvalue"
                                             : "Selected eigenvalue does not exist!"),
                    std::string::npos)
              << ReportText();
          EXPECT_EQ(net->vd[1].x, 0.25);
          continue;
        }
        for (int k = ra > 0 ? 0 : 1; k < 3; ++k) {
          EXPECT_NEAR(r.values[k], value(ranks[k]), 1e-8) << "rank " << ranks[k];
          const std::vector<double>& e = r.vectors[k];
          std::vector<double> be;
          op.ApplyB(e, be);
          double residual = 0, length = 0;
          for (int v = 1; v <= shape.n; ++v) {
            residual += (be[v] - value(ranks[k]) * e[v]) * (be[v] - value(ranks[k]) * e[v]);
            length += e[v] * e[v];
          }
          EXPECT_LT(std::sqrt(residual), 1e-7 * (2 * op.c() + 1)) << "vector " << k + 1;
          EXPECT_NEAR(length, 1, 1e-12) << "vector " << k + 1;
          for (int l = 0; l < k; ++l) {
            double dot = 0;
            for (int v = 1; v <= shape.n; ++v) dot += e[v] * r.vectors[l][v];
            EXPECT_NEAR(dot, 0, 1e-9) << "vectors " << l + 1 << " and " << k + 1;
          }
        }
      }
    }
  }

  void ExpectCases(const std::vector<RankedShape>& cases, int runs, std::uint64_t seed) {
    for (const RankedShape& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectWholeSpectrumRanks(c.shape, c.ranks, runs, seed);
    }
  }

  static double Cosine(const std::vector<double>& ours, const std::vector<double>& ref) {
    double d = 0, a = 0, b = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
      d += ours[i + 1] * ref[i];
      a += ours[i + 1] * ours[i + 1];
      b += ref[i] * ref[i];
    }
    return std::fabs(d) / std::sqrt(a * b);
  }
};

TEST_F(EigenLayoutTest, AgreesWithNumPy) {
  const struct {
    int n, extra;
    std::uint64_t seed;
  } cases[] = {{6, 4, 1}, {12, 10, 2}, {40, 60, 3}, {120, 200, 4}};
  for (const auto& c : cases) {
    net1* net = RandomNet(c.n, c.extra, c.seed);
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    if (!Reference(*net, values, vectors)) GTEST_SKIP() << "NumPy not installed: apt-get install python3-numpy";
    ASSERT_GE(values.size(), 3u);
    const EigenResult r = EigenvectorLayout(st, 1, 2, 3, 0, 's');
    ASSERT_TRUE(r.positionsSet) << c.n;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(r.values[k], values[k], 1e-6) << "n " << c.n << " rank " << k + 1;
      // Simple eigenvalues only: a multiple one has no single direction.
      const bool simple = (k == 0 || values[k - 1] - values[k] > 1e-6) && values[k] - values[k + 1] > 1e-6;
      if (simple) {
        EXPECT_GT(Cosine(r.vectors[k], vectors[k]), 0.999) << "n " << c.n << " rank " << k + 1;
      }
    }
    // The positions are the vectors.
    EXPECT_EQ(net->vd[2].x, r.vectors[0][2]);
    EXPECT_EQ(net->vd[2].z, r.vectors[2][2]);
  }
  EXPECT_NE(Log().find("E 4 EIGEN 1 2 3 s 0"), std::string::npos) << Log();
}

// A team of threads shares the rows of B and the kept Lanczos vectors; each
// number is still summed in the order of one thread, so the values, vectors
// and positions are the same bit for bit with any number of threads.
TEST_F(EigenLayoutTest, ThreadsGiveTheSameLayoutBitForBit) {
  net1* net = RandomNet(3001, 9000, 5);
  st.CurrentNetwork = net;
  std::vector<EigenResult> runs;
  std::vector<std::vector<double>> xs;
  for (int threads : {1, 3, 8}) {
    runs.push_back(EigenvectorLayout(st, 1, 2, 3, 0, 's', threads));
    ASSERT_TRUE(runs.back().positionsSet) << threads;
    xs.emplace_back();
    for (int v = 1; v <= net->dimen; ++v) xs.back().push_back(net->vd[v].x);
  }
  for (std::size_t r = 1; r < runs.size(); ++r) {
    EXPECT_EQ(runs[r].values, runs[0].values) << r;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(runs[r].vectors[k] == runs[0].vectors[k]) << r << " vector " << k;
    EXPECT_TRUE(xs[r] == xs[0]) << r;
  }
}

TEST_F(EigenLayoutTest, TwoRanksLayOutInThePlane) {
  net1* net = RandomNet(10, 8, 7);
  const EigenResult r = EigenvectorLayout(st, 0, 2, 3, 0, 'n');
  ASSERT_TRUE(r.positionsSet);
  for (int v = 1; v <= 10; ++v) EXPECT_EQ(net->vd[v].z, 0.5);
  EXPECT_EQ(net->vd[4].x, r.vectors[1][4]);
  EXPECT_NE(ReportText().find("  2. Eigenvalue    "), std::string::npos);
  EXPECT_EQ(ReportText().find("  0. Eigenvalue"), std::string::npos);
}

// A rank without an eigenvalue and a zero line with dissimilarities are
// reports: nothing is placed, and the line is logged (with the ranks as
// given, since nothing was adjusted) so that a replay goes on after it.
TEST_F(EigenLayoutTest, NothingIsPlacedWhenItCannotBeAndTheLineIsLogged) {
  const struct {
    int ra, rj, ri;
    char mode;
    bool zeroLine;
    const char* report;
  } cases[] = {
      {1, 2, 9, 'n', false, "Selected eigenvalue does not exist!"},
      {1, 2, 3, 'd', true, "Value of line 0 exists - cannot use dissimilarities!"},
  };
  for (const auto& c : cases) {
    net1* net = RandomNet(6, 3, 11);
    if (c.zeroLine) AddLine(*net, 1, 3, 1, 1, 0.0, true, {}, 0);
    const EigenResult r = EigenvectorLayout(st, c.ra, c.rj, c.ri, 0, c.mode);
    EXPECT_FALSE(r.positionsSet);
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(net->vd[v].x, 0.25);
    EXPECT_NE(ReportText().find(c.report), std::string::npos) << c.report;
    EXPECT_EQ(std::vector<int>({r.ra, r.rj, r.ri}), std::vector<int>({c.ra, c.rj, c.ri}));
    EXPECT_NE(Log().find("E " + std::to_string(net->oznaka_tabele) + " EIGEN " + std::to_string(c.ra) + " " +
                         std::to_string(c.rj) + " " + std::to_string(c.ri) + " " + c.mode + " 0\r\n"),
              std::string::npos)
        << Log();
  }
  // The network with the zero line is laid out without dissimilarities.
  EXPECT_TRUE(EigenvectorLayout(st, 1, 2, 3, 0, 'n').positionsSet);
}

// The ranks count every eigenvalue as often as it occurs (as SciPy's eigsh
// and NumPy list them), and equal ranks ask for several orthogonal
// eigenvectors of one. A cycle's eigenvalues are double: "1 1" lays it out
// as a regular polygon (any rotation of it, since the start vectors are
// random), "3 3" as one that goes round twice, a third vector of a double
// eigenvalue does not exist, and "1 1 2" raises its last rank past the
// second copy. In a complete graph every non-trivial eigenvalue is the same:
// "1 2 3" is raised to "1 3 5", where the raised ranks meet the last
// eigenvalue.
TEST_F(EigenLayoutTest, RepeatedEigenvaluesGiveOrthogonalVectorsOrTheirMessage) {
  const double pi = std::acos(-1.0);
  const struct {
    bool complete;
    int n, ra, rj, ri;
    // The eigenvalues of B = c I - L of the first two vectors and of the
    // third (0 when no positions are set), the ranks as logged, and how
    // often the polygon goes round.
    double value, last;
    int endJ, endI, turns;
    const char* report;
  } cases[] = {
      {false, 12, 0, 1, 1, 2 * std::cos(2 * pi / 12), 2 * std::cos(2 * pi / 12), 1, 1, 1, "  1. Eigenvalue    "},
      {false, 12, 0, 3, 3, 2 * std::cos(4 * pi / 12), 2 * std::cos(4 * pi / 12), 3, 3, 2, "  3. Eigenvalue    "},
      {false, 12, 1, 1, 2, 2 * std::cos(2 * pi / 12), 2 * std::cos(4 * pi / 12), 1, 3, 1, "  2. Eigenvalue    "},
      {false, 12, 1, 1, 1, 0, 0, 1, 1, 0, "Not enough eigenvectors for specified (multiple?) eigenvalue"},
      {true, 6, 1, 1, 1, -1, -1, 1, 1, 0, "  1. Eigenvalue    "},
      {true, 6, 0, 1, 1, -1, -1, 1, 1, 0, "  1. Eigenvalue    "},
      // Every value but the first equal: the last rank is raised beyond the
      // network, and that raise is kept.
      {true, 6, 1, 2, 3, 0, 0, 4, 7, 0, "Selected eigenvalue does not exist!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.complete ? "complete " : "cycle ") + std::to_string(c.n) + " ranks " +
                 std::to_string(c.ra) + " " + std::to_string(c.rj) + " " + std::to_string(c.ri));
    st.report.Clear();
    net1* net = st.NewNetwork(c.n, 0);
    for (int v = 1; v <= c.n; ++v) {
      if (c.complete) {
        for (int u = v + 1; u <= c.n; ++u) AddLine(*net, v, u, 1, 1, 1.0, true, {}, 0);
      } else {
        AddLine(*net, v, v % c.n + 1, 1, 1, 1.0, true, {}, 0);
      }
      net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
    }
    const std::size_t logged = Log().size();
    const EigenResult r = EigenvectorLayout(st, c.ra, c.rj, c.ri, 0, 'n');
    EXPECT_NE(ReportText().find(c.report), std::string::npos) << ReportText();
    EXPECT_EQ(r.rj, c.endJ);
    EXPECT_EQ(r.ri, c.endI);
    EXPECT_NE(Log().find(" EIGEN " + std::to_string(c.ra) + " " + std::to_string(c.endJ) + " " +
                             std::to_string(c.endI) + " n 0",
                         logged),
              std::string::npos);
    if (c.value == 0) {
      EXPECT_FALSE(r.positionsSet);
      for (int v = 1; v <= c.n; ++v) EXPECT_EQ(net->vd[v].x, 0.25);
      continue;
    }
    ASSERT_TRUE(r.positionsSet);
    EXPECT_NEAR(r.values[1], c.value, 1e-6);
    EXPECT_NEAR(r.values[2], c.last, 1e-6);
    if (c.turns > 0) {
      // A regular polygon: every vertex at the same distance from the centre,
      // neighbours at the same angle.
      const double radius = std::hypot(net->vd[1].x, net->vd[1].y);
      for (int v = 1; v <= c.n; ++v) {
        const int u = v % c.n + 1;
        EXPECT_NEAR(std::hypot(net->vd[v].x, net->vd[v].y), radius, 1e-4) << v;
        const double turn = std::atan2(net->vd[v].x * net->vd[u].y - net->vd[v].y * net->vd[u].x,
                                       net->vd[v].x * net->vd[u].x + net->vd[v].y * net->vd[u].y);
        EXPECT_NEAR(std::fabs(turn), 2 * pi * c.turns / c.n, 1e-4) << v;
      }
    }
  }
}

// Networks whose eigenvalues repeat (several components, each with its copy
// of the top eigenvalue; regular and symmetric graphs; two copies of one
// component), each laid out twenty times from other random start vectors:
// every run takes the eigenvalues NumPy gives, counted with their copies,
// raises the ranks past equal eigenvalues as the menu's rule does, and
// logs the same ranks; the vectors are eigenvectors of their values,
// orthogonal where the ranks are equal.
TEST_F(EigenLayoutTest, RepeatedEigenvaluesAreFoundEveryTime) {
  struct Case {
    const char* name;
    std::function<void(net1&)> lines;
    int n;
    char mode;
    int ra, rj, ri;
  };
  auto randomLines = [](net1& net, int first, int last, int count, std::uint64_t seed, bool values) {
    Random rnd;
    rnd.Seed(seed);
    const int size = last - first + 1;
    // A path keeps the vertices in one component.
    for (int v = first; v < last; ++v) AddLine(net, v, v + 1, 1, 1, values ? 0.5 + 2.5 * rnd.Uniform() : 1.0, true, {}, 0);
    for (int k = 0; k < count; ++k) {
      const int a = first + rnd.Below(size), b = first + rnd.Below(size);
      if (a != b) AddLine(net, a, b, 1, 1, values ? 0.5 + 2.5 * rnd.Uniform() : 1.0, rnd.Below(2) == 0, {}, 0);
    }
  };
  // The shape of a network that once took a ghost copy of its top
  // eigenvalue: 9,000 vertices, valued arcs and edges at random, two
  // vertices without lines.
  auto ghostShape = [](net1& net) {
    Random rnd;
    rnd.Seed(77);
    const int n = 9000, linked = n - 2;
    const double arcValues[] = {1, 2, 3, 1.5, 4, 5}, edgeValues[] = {1, 2, 3, 0.5};
    for (const auto& [a, b, v] : std::vector<std::tuple<int, int, double>>{{1, 2, 1}, {2, 3, 2}, {3, 1, 1}, {4, 5, 3}})
      AddLine(net, a, b, 1, 1, v, false, {}, 0);
    for (int k = 0; k < 30000; ++k)
      AddLine(net, 1 + rnd.Below(linked), 1 + rnd.Below(linked), 1, 1, arcValues[rnd.Below(6)], false, {}, 0);
    AddLine(net, 5, 6, 1, 1, 1, true, {}, 0);
    AddLine(net, 1, 4, 1, 1, 2, true, {}, 0);
    for (int k = 0; k < 10000; ++k)
      AddLine(net, 1 + rnd.Below(linked), 1 + rnd.Below(linked), 1, 1, edgeValues[rnd.Below(4)], true, {}, 0);
  };
  auto cycle = [](int n) {
    return [n](net1& net) {
      for (int v = 1; v <= n; ++v) AddLine(net, v, v % n + 1, 1, 1, 1.0, true, {}, 0);
    };
  };
  auto torus = [](net1& net) {
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b) {
        AddLine(net, 1 + 6 * a + b, 1 + 6 * a + (b + 1) % 6, 1, 1, 1.0, true, {}, 0);
        AddLine(net, 1 + 6 * a + b, 1 + 6 * ((a + 1) % 6) + b, 1, 1, 1.0, true, {}, 0);
      }
  };
  auto petersen = [](net1& net) {
    for (int v = 0; v < 5; ++v) {
      AddLine(net, 1 + v, 1 + (v + 1) % 5, 1, 1, 1.0, true, {}, 0);
      AddLine(net, 1 + v, 6 + v, 1, 1, 1.0, true, {}, 0);
      AddLine(net, 6 + v, 6 + (v + 2) % 5, 1, 1, 1.0, true, {}, 0);
    }
  };
  auto hypercube = [](net1& net) {
    for (int v = 0; v < 32; ++v)
      for (int bit = 1; bit < 32; bit <<= 1)
        if ((v & bit) == 0) AddLine(net, 1 + v, 1 + (v | bit), 1, 1, 1.0, false, {}, 0);
  };
  auto bipartite = [](net1& net) {
    for (int a = 1; a <= 3; ++a)
      for (int b = 4; b <= 8; ++b) AddLine(net, a, b, 1, 1, 1.0, true, {}, 0);
  };
  // Four random components of different sizes, three vertices left alone.
  auto fourComponents = [&](net1& net) {
    randomLines(net, 1, 100, 150, 1, true);
    randomLines(net, 101, 160, 90, 2, true);
    randomLines(net, 161, 200, 50, 3, true);
    randomLines(net, 201, 230, 30, 4, true);
  };
  const Case cases[] = {
      {"ghost shape 2 3 4", ghostShape, 9000, 'n', 2, 3, 4},
      {"components 1 1 1", fourComponents, 233, 's', 1, 1, 1},
      {"components 6 7 8", fourComponents, 233, 's', 6, 7, 8},
      {"two copies of a component 1 2 3", [&](net1& net) {
         randomLines(net, 1, 40, 60, 5, true);
         randomLines(net, 41, 80, 60, 5, true);
       }, 80, 'd', 1, 2, 3},
      {"cycle 30 1 2 3", cycle(30), 30, 'n', 1, 2, 3},
      {"torus 2 3 4", torus, 36, 'n', 2, 3, 4},
      {"Petersen 1 1 6", petersen, 10, 'n', 1, 1, 6},
      {"Petersen 1 2 3", petersen, 10, 'n', 1, 2, 3},
      {"hypercube 1 1 1", hypercube, 32, 'n', 1, 1, 1},
      {"hypercube 5 6 16", hypercube, 32, 'n', 5, 6, 16},
      {"complete bipartite 1 2 3", bipartite, 8, 'n', 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1* net = st.NewNetwork(c.n, 0);
    c.lines(*net);
    for (int v = 1; v <= c.n; ++v) net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
    std::vector<double> ref;
    if (!ReferenceValues(*net, c.mode, ref))
      GTEST_SKIP() << "NumPy or SciPy not installed: apt-get install python3-numpy python3-scipy";
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, c.mode));
    // The ranks as the rule raises them past equal eigenvalues of the list.
    auto value = [&](int rank) { return rank == 0 ? op.c() : rank <= static_cast<int>(ref.size()) ? ref[rank - 1] : -1e300; };
    const auto [ra, rj, ri] = RaisedRanks(ref, op.c(), c.n, c.ra, c.rj, c.ri);
    const bool exists = ri <= static_cast<int>(ref.size());
    const int ranks[3] = {c.ra, rj, ri};
    for (int run = 0; run < 20; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      p.seed = 1000 + static_cast<std::uint64_t>(run);
      st.report.Clear();
      const std::size_t logged = Log().size();
      const EigenResult r = EigenvectorLayout(st, c.ra, c.rj, c.ri, 0, c.mode);
      ASSERT_EQ(std::vector<int>({r.ra, r.rj, r.ri}), std::vector<int>({c.ra, rj, ri}));
      EXPECT_NE(Log().find(std::string(" EIGEN ") + std::to_string(c.ra) + " " + std::to_string(rj) + " " +
                               std::to_string(ri) + " " + c.mode + " 0",
                           logged),
                std::string::npos);
      ASSERT_EQ(r.positionsSet, exists) << ReportText();
      if (!exists) {
        EXPECT_NE(ReportText().find("Selected eigenvalue does not exist!"), std::string::npos);
        continue;
      }
      for (int k = c.ra > 0 ? 0 : 1; k < 3; ++k) {
        ASSERT_NEAR(r.values[k], value(ranks[k]), 1e-6) << "rank " << ranks[k];
        const std::vector<double>& e = r.vectors[k];
        std::vector<double> be;
        op.ApplyB(e, be);
        double residual = 0, length = 0;
        for (int v = 1; v <= c.n; ++v) {
          residual = std::max(residual, std::fabs(be[v] - r.values[k] * e[v]));
          length += e[v] * e[v];
        }
        EXPECT_LT(residual, 1e-4) << "vector " << k + 1;
        EXPECT_NEAR(length, 1, 1e-9);
        for (int l = 0; l < k; ++l) {
          if (ranks[l] != ranks[k]) continue;
          double dot = 0;
          for (int v = 1; v <= c.n; ++v) dot += e[v] * r.vectors[l][v];
          EXPECT_NEAR(dot, 0, 1e-6) << "vectors " << l + 1 << " and " << k + 1;
        }
      }
    }
  }
}

// Networks whose spectra are known in closed form, laid out from several
// seeds each: grids and tori below and above 4,096 vertices, cycles, paths,
// hypercubes, complete bipartite graphs, a star and disjoint copies. The
// Laplacian's eigenvalues of a path of n are 2 - 2 cos(pi k / n), of a cycle
// 2 - 2 cos(2 pi k / n), of a grid or torus the sums of those of its two
// sides, of the d-cube 2i with multiplicity C(d, i), of K(a, b) 0, a (b - 1
// times), b (a - 1 times) and a + b. Every run must take the values of the
// ranks with all their copies: the ranks raised past equal eigenvalues and
// logged, the values reported, and equal ranks given orthogonal
// eigenvectors exactly where the eigenvalue has copies enough.
TEST_F(EigenLayoutTest, ClosedFormSpectraWithEveryCopy) {
  const std::vector<RankedShape> cases = {
      {"grid 64x64", Product(64, 64, false), {{1, 2, 3}, {2, 2, 3}}},
      {"grid 65x65", Product(65, 65, false), {{1, 2, 3}, {1, 1, 4}}},
      {"grid 30x50", Product(30, 50, false), {{1, 2, 3}, {4, 5, 6}}},
      {"torus 8x8", Product(8, 8, true), {{1, 2, 3}, {1, 1, 1}, {5, 5, 5}}},
      {"torus 70x60", Product(70, 60, true), {{1, 2, 3}, {3, 3, 3}}},
      {"cycle 600", Chain(600, true), {{1, 2, 3}, {1, 1, 1}, {2, 2, 3}}},
      {"path 500", Chain(500, false), {{1, 2, 3}, {1, 1, 2}}},
      {"10-cube", Cube(10), {{1, 2, 3}, {1, 1, 1}, {10, 11, 12}}},
      {"K(100,200)", Bipartite(100, 200), {{1, 2, 3}, {199, 200, 201}}},
      {"star of 5000 leaves", Bipartite(1, 5000), {{1, 2, 3}, {1, 1, 1}}},
      {"two 50x90 grids and 4 vertices alone", Copies(Product(50, 90, false), 2, 4), {{1, 2, 3}, {6, 6, 6}}},
      {"20 cycles of 9", Copies(Chain(9, true), 20, 0), {{19, 20, 21}, {20, 20, 20}}},
  };
  for (const RankedShape& c : cases) {
    SCOPED_TRACE(c.name);
    net1* net = st.NewNetwork(c.shape.n, 0);
    for (const auto& [i, j] : c.shape.lines) AddLine(*net, i, j, 1, 1, 1.0, true, {}, 0);
    for (int v = 1; v <= c.shape.n; ++v) net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, 'n'));
    const std::vector<double> ref = SpectrumOfB(c.shape, op.c());
    auto value = [&](int rank) { return rank == 0 ? op.c() : rank <= static_cast<int>(ref.size()) ? ref[rank - 1] : -1e300; };
    auto multiplicity = [&](int rank) {
      int m = 0;
      for (const double x : ref) m += std::fabs(x - ref[rank - 1]) < 1e-9;
      return m;
    };
    for (const auto& [ra, rj0, ri0] : c.ranks) {
      const auto [ra_, rj, ri] = RaisedRanks(ref, op.c(), c.shape.n, ra, rj0, ri0);
      // Equal ranks need as many copies of their eigenvalue.
      const bool enough = ri <= c.shape.n - 1 && (ra != rj || multiplicity(ra) >= (rj == ri ? 3 : 2)) &&
                          (rj != ri || multiplicity(rj) >= (ra == rj ? 3 : 2));
      const int ranks[3] = {ra, rj, ri};
      for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("ranks " + std::to_string(ra) + " " + std::to_string(rj0) + " " + std::to_string(ri0) + " run " +
                     std::to_string(run));
        p.seed = 500 + 7 * static_cast<std::uint64_t>(run);
        st.report.Clear();
        const std::size_t logged = Log().size();
        const EigenResult r = EigenvectorLayout(st, ra, rj0, ri0, 0, 'n');
        EXPECT_NE(Log().find(" EIGEN " + std::to_string(ra) + " " + std::to_string(rj) + " " + std::to_string(ri) + " n 0",
                             logged),
                  std::string::npos);
        if (std::vector<int>({r.ra, r.rj, r.ri}) != std::vector<int>({ra, rj, ri}) || r.positionsSet != enough) {
          ADD_FAILURE() << "ranks " << r.ra << " " << r.rj << " " << r.ri << ", expected " << ra << " " << rj << " "
                        << ri << (r.positionsSet ? ", placed" : ", not placed") << "\n"
                        << ReportText();
          continue;
        }
        if (!enough) {
          EXPECT_NE(ReportText().find(ri > c.shape.n - 1 ? "Selected eigenvalue does not exist!"
                                                         : "Not enough eigenvectors for specified (multiple?) eigenvalue"),
                    std::string::npos);
          continue;
        }
        for (int k = ra > 0 ? 0 : 1; k < 3; ++k) {
          EXPECT_NEAR(r.values[k], value(ranks[k]), 1e-7) << "rank " << ranks[k];
          const std::vector<double>& e = r.vectors[k];
          std::vector<double> be;
          op.ApplyB(e, be);
          double residual = 0;
          for (int v = 1; v <= c.shape.n; ++v) residual = std::max(residual, std::fabs(be[v] - value(ranks[k]) * e[v]));
          EXPECT_LT(residual, 1e-4) << "vector " << k + 1;
          for (int l = 0; l < k; ++l) {
            double dot = 0;
            for (int v = 1; v <= c.shape.n; ++v) dot += e[v] * r.vectors[l][v];
            EXPECT_NEAR(dot, 0, 1e-6) << "vectors " << l + 1 << " and " << k + 1;
          }
        }
      }
    }
  }
}

// A solver that does not converge within its bound of work (here a bound
// far too small for a ring's tightly packed eigenvalues) is reported and
// places nothing; the line is logged and the run says it failed, so that a
// macro stops there.
TEST_F(EigenLayoutTest, ASolverThatDoesNotConvergeIsToldAndPlacesNothing) {
  const int n = 600;
  net1* net = st.NewNetwork(n, 0);
  for (int v = 1; v <= n; ++v) {
    AddLine(*net, v, v % n + 1, 1, 1, 1.0, true, {}, 0);
    net->vd[v].x = net->vd[v].y = net->vd[v].z = 0.25;
  }
  const EigenResult r = EigenvectorLayout(st, 1, 2, 3, 0, 'n', 0, 1.0);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.positionsSet);
  EXPECT_NE(ReportText().find("The eigenvalues did not converge: nothing is placed."), std::string::npos) << ReportText();
  EXPECT_EQ(ReportText().find("Eigenvalue    "), std::string::npos) << ReportText();
  for (int v = 1; v <= n; ++v) EXPECT_EQ(net->vd[v].x, 0.25);
  EXPECT_NE(Log().find(" EIGEN 1 2 3 n 0"), std::string::npos) << Log();
  // With the program's own bound the same ring is laid out.
  const EigenResult again = EigenvectorLayout(st, 1, 2, 3, 0, 'n');
  EXPECT_FALSE(again.failed);
  EXPECT_TRUE(again.positionsSet);
}

// The solver keeps some tens of vectors of n values each (its Krylov basis
// and Ritz vectors). A network whose vectors cannot be had in the memory the
// process may use gets a message; nothing is placed or logged and the
// program goes on. Run in a child process with its address space limited to
// 512 MB more than it uses.
TEST_F(EigenLayoutTest, TooLargeForTheMemoryIsToldAndChangesNothing) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const int n = 3000000;  // 30 and more vectors of 3,000,001 x 8 bytes: 720 MB and more
  net1* net = st.NewNetwork(n, 0);
  for (int v = 1; v < n; ++v) AddLine(*net, v, v + 1, 1, 1, 1.0, true, {}, 0);
  for (int v = 1; v <= n; ++v) net->vd[v].x = 0.25;
  const std::string message = "Not enough memory for the eigenvectors of 3000000 vertices!";
  const test::ChildEnd end = test::RunLimited(RLIMIT_AS, std::uint64_t{512} << 20, [&] {
    const EigenResult res = EigenvectorLayout(st, 1, 2, 3, 0, 'n');
    int failed = 0;
    if (res.positionsSet) failed |= 1;
    if (ReportText().find(message) == std::string::npos) failed |= 2;
    if (net->vd[7].x != 0.25) failed |= 4;
    if (Log().find(" EIGEN ") != std::string::npos) failed |= 8;
    if (p.MessageTexts() != std::vector<std::string>{message}) failed |= 16;
    return failed;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 positions set, 2 not reported, 4 a position changed, 8 logged, 16 no message";
}

// Networks with few distinct eigenvalues, where the Krylov space of a start
// vector closes after a step or three (complete networks from 65 to 2,000
// vertices, complete bipartite and multipartite ones, stars, windmills, and
// unions of these with cycles and grids), each laid out from three seeds:
// the ranks the rule gives on the whole spectrum (no bound on the raises),
// the eigenvalues within 1e-8, and unit eigenvectors of them, orthogonal
// to each other; where the ranks leave the network, its message.
TEST_F(EigenLayoutTest, FewDistinctEigenvaluesGiveTheWholeSpectrumsRanks) {
  const std::vector<RankedShape> cases = {
      {"K65", Complete(65), {{1, 2, 3}, {1, 1, 1}, {4, 4, 9}}},
      {"K300", Complete(300), {{1, 2, 3}}},
      {"K2000", Complete(2000), {{1, 2, 3}}},
      {"K80 and 3 vertices alone", Union({Complete(80)}, 3), {{1, 2, 3}, {3, 3, 3}}},
      {"K(40,40)", Bipartite(40, 40), {{1, 2, 3}, {79, 79, 79}}},
      {"K(500,500)", Bipartite(500, 500), {{1, 2, 3}}},
      {"K(3,5,7,9)", Multipartite({3, 5, 7, 9}), {{1, 2, 3}, {1, 1, 1}, {2, 5, 22}}},
      {"K(60,70,80)", Multipartite({60, 70, 80}), {{1, 2, 3}, {100, 100, 100}}},
      {"star of 700 leaves", Bipartite(1, 700), {{1, 2, 3}, {699, 700, 700}}},
      {"windmill of 12 K5", Windmill(12, 5), {{1, 2, 3}, {11, 12, 13}}},
      {"windmill of 40 triangles", Windmill(40, 3), {{1, 1, 1}, {39, 40, 41}}},
      {"K70 beside a 10-cycle", Union({Complete(70), Chain(10, true)}), {{1, 2, 3}, {1, 1, 4}}},
      {"K(30,30), a 20x20 grid, a star and K70", Union({Bipartite(30, 30), Product(20, 20, false), Bipartite(1, 9), Complete(70)}),
       {{1, 2, 3}, {2, 2, 2}, {6, 6, 7}}},
      {"windmill beside a 30-cycle and 2 vertices alone", Union({Windmill(9, 4), Chain(30, true)}, 2), {{1, 2, 3}, {3, 4, 4}}},
      // Components of two vertices: the order-2 eigenproblems of the dense solver.
      {"K2, a path of 4 and K2", Union({Complete(2), Chain(4, false), Complete(2)}), {{3, 4, 5}, {4, 4, 4}, {5, 6, 7}}},
  };
  ExpectCases(cases, 3, 900);
}

// Spectra that crowd and repeat, where iterations from a random start see
// one copy of each eigenvalue and converge slowly or not at all: disjoint
// lattices and hypercubes, twins apart and linked, a wheel, the complement
// of a Johnson graph (four values of hundreds of copies each), at the top,
// in the middle and at the bottom of the spectrum, from two seeds each.
// Every answer is given, each eigenvalue counted with all its copies.
TEST_F(EigenLayoutTest, CrowdedAndRepeatedSpectraAreSolvedWithEveryCopy) {
  const Shape random = RandomShape(200, 600, 7);
  ASSERT_EQ(random.laplacian.size(), 200u);
  const std::vector<RankedShape> cases = {
      {"four 30x30 grids", Copies(Product(30, 30, false), 4, 0), {{3597, 3598, 3599}, {1, 2, 3}, {1800, 1801, 1802}}},
      {"10-cube", Cube(10), {{1022, 1022, 1022}, {1, 2, 3}, {500, 501, 502}}},
      {"two 10-cubes", Copies(Cube(10), 2, 0), {{2045, 2046, 2047}, {1, 2, 3}, {12, 12, 12}}},
      {"G(200,600) with twins apart", Twins(random, 2, false), {{397, 398, 399}, {1, 2, 3}, {200, 200, 200}}},
      {"G(200,600) with twins linked", Twins(random, 2, true), {{397, 398, 399}, {1, 2, 3}}},
      {"path of 50 20-cliques", Twins(Chain(50, false), 20, true), {{997, 998, 999}, {1, 2, 3}, {500, 500, 500}}},
      {"wheel of 1000", Wheel(1000), {{997, 998, 999}, {1, 2, 3}, {500, 501, 502}}},
      {"complement of J(12,4)", JohnsonComplement(), {{1, 2, 3}, {276, 276, 276}, {492, 493, 494}}},
      // Too large for the dense count and too wide for a sparse factor: the
      // steps' space closes on four values, and the dense solver gives
      // their copies.
      {"H(4,7)", Hamming(4, 7), {{1, 2, 3}}},
  };
  ExpectCases(cases, 2, 300);
}

// Components of a few thousand vertices whose top eigenvalues the Lanczos
// steps on B find: their count runs on another core while the steps go on,
// or once they have converged while the vectors are made. Alone, twice over
// (every eigenvalue of a copy twice, so that the count must show each
// copy), and beside vertices without lines, at the top of the spectrum and
// a little below it, from three seeds each.
TEST_F(EigenLayoutTest, CountsMadeBesideTheStepsGiveEveryCopy) {
  const Shape one = Geometric(2500, 0.12, 21);
  ASSERT_EQ(one.laplacian.size(), 2500u);
  const std::vector<RankedShape> cases = {
      {"geometric 2500", one, {{1, 2, 3}, {2, 2, 3}}},
      {"two copies of it", Copies(one, 2, 0), {{1, 2, 3}, {1, 3, 3}}},
      {"it and 3 vertices alone", Copies(one, 1, 3), {{4, 5, 6}}},
  };
  ExpectCases(cases, 3, 700);
}

// The analysis of a sparse factor is made on another core while the first
// steps run, and tells how many steps they may take before they go on the
// factor's shifted inverse. The steps do not wait for it: where it comes
// late, the steps they took past that share are taken back. The layout is
// the same bit for bit however late it comes: on time, a little after its
// step, after the steps passed their share (a lattice, whose share is short
// and whose steps go on the inverse), after the values converged, and only
// at the bound kept until then.
TEST_F(EigenLayoutTest, TheLayoutDoesNotDependOnWhenTheSparseAnalysisComes) {
  const NamedShape cases[] = {
      {"geometric 2500", Geometric(2500, 0.12, 21)},
      {"grid 50 x 50", Product(50, 50, false)},
      {"cycle 3000", Chain(3000, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net1* net = NetworkOf(c.shape);
    std::vector<EigenResult> runs;
    std::vector<std::vector<double>> xs;
    for (const int hold : {0, 41, 80, 150, 300, 1000}) {
      p.seed = 4242;
      runs.push_back(EigenvectorLayout(st, 1, 2, 3, 0, 'n', 0, 0, hold));
      ASSERT_TRUE(runs.back().positionsSet) << hold;
      xs.emplace_back();
      for (int v = 1; v <= net->dimen; ++v) xs.back().push_back(net->vd[v].x);
      const EigenResult& r = runs.back();
      const EigenResult& first = runs.front();
      EXPECT_EQ((std::array<int, 3>{r.ra, r.rj, r.ri}), (std::array<int, 3>{first.ra, first.rj, first.ri})) << hold;
      EXPECT_EQ(r.values, first.values) << hold;
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(r.vectors[k] == first.vectors[k]) << hold << " vector " << k;
      EXPECT_TRUE(xs.back() == xs.front()) << hold;
    }
  }
}

// The counts that verify the layout's eigenvalues: the negative pivots of
// the sparse factor made for counting must be the number of eigenvalues of B
// above the bound, exactly, on spectra with many copies (a grid, a
// hypercube, twins linked and not), on many components with vertices
// alone, and on a network whose fronts are large; between every pair of
// neighbouring values sampled, beyond both ends, and at values themselves
// (a zero pivot), where the count may be refused or fall on either side.
// The hypercube's pivots put off for stability need more room at some
// bounds than the library foresees, even for the whole factor, so its
// counts are also made again in larger rooms.
TEST_F(EigenLayoutTest, SparseCountsAreExact) {
  const NamedShape cases[] = {
      {"geometric 1500", Geometric(1500, 0.15, 5)},
      {"grid 40 x 40", Product(40, 40, false)},
      {"10-cube", Cube(10)},
      {"components and 4 vertices alone",
       Union({Geometric(500, 0.2, 7), Product(20, 30, false), Cube(7), Chain(300, true)}, 4)},
      {"linked twins", Twins(RandomShape(150, 450, 3), 4, true)},
      {"twins not linked", Twins(RandomShape(150, 450, 4), 3, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.shape.laplacian.size(), static_cast<std::size_t>(c.shape.n));
    net1* net = NetworkOf(c.shape);
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, 'n'));
    std::vector<double> values;  // of B, largest first, every copy
    for (const double l : c.shape.laplacian) values.push_back(op.c() - l);
    std::sort(values.rbegin(), values.rend());
    auto above = [&](double x) { return static_cast<int>(std::count_if(values.begin(), values.end(), [&](double v) { return v > x; })); };
    std::vector<double> distinct;
    for (const double v : values)
      if (distinct.empty() || distinct.back() - v > 1e-6) distinct.push_back(v);
    std::vector<double> bounds{values.front() + 1, values.back() - 1};
    const std::size_t step = std::max<std::size_t>(1, distinct.size() / 40);
    for (std::size_t k = 0; k + 1 < distinct.size(); k += step) bounds.push_back(0.5 * (distinct[k] + distinct[k + 1]));
    for (const double x : bounds) {
      int count = -1;
      ASSERT_TRUE(CountEigenvaluesAbove(st, op, x, count)) << x;
      EXPECT_EQ(count, above(x)) << x;
    }
    for (std::size_t k = 0; k < distinct.size(); k += step) {
      const double x = distinct[k];
      int count = -1;
      if (!CountEigenvaluesAbove(st, op, x, count)) continue;
      EXPECT_GE(count, above(x + 1e-7)) << x;
      EXPECT_LE(count, above(x - 1e-7)) << x;
    }
  }
}

// Where a bound lies far from every eigenvalue (a ten-thousandth of the
// norm of B or more), the layout counts on a factor in single precision: its
// count must be the exact one, on networks of spread, crowded and repeated
// spectra, with twins and with components, at bounds between neighbouring
// eigenvalues so far apart and beyond both ends of the spectrum.
TEST_F(EigenLayoutTest, SinglePrecisionCountsFarFromEigenvaluesAreExact) {
  const NamedShape cases[] = {
      {"geometric 2500", Geometric(2500, 0.12, 21)},
      {"grid 40 x 40", Product(40, 40, false)},
      {"10-cube", Cube(10)},
      {"components and 4 vertices alone", Union({Geometric(500, 0.2, 7), Product(20, 30, false), Chain(300, true)}, 4)},
      {"twins not linked", Twins(RandomShape(150, 450, 4), 3, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net1* net = NetworkOf(c.shape);
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, 'n'));
    double rho = 0;
    for (int v = 1; v <= op.n(); ++v) rho = std::max(rho, op.RowAbsSum(v));
    std::vector<double> values;  // of B, largest first, every copy
    for (const double l : c.shape.laplacian) values.push_back(op.c() - l);
    std::sort(values.rbegin(), values.rend());
    auto above = [&](double x) { return static_cast<int>(std::count_if(values.begin(), values.end(), [&](double v) { return v > x; })); };
    std::vector<double> bounds{values.front() + 1, values.back() - 1};
    for (std::size_t k = 0; k + 1 < values.size(); ++k)
      if (values[k] - values[k + 1] >= 2e-4 * rho) bounds.push_back(0.5 * (values[k] + values[k + 1]));
    ASSERT_GE(bounds.size(), 6u);
    const std::size_t step = std::max<std::size_t>(1, bounds.size() / 40);
    for (std::size_t k = 0; k < bounds.size(); k += k < 2 ? 1 : step) {
      int count = -1;
      ASSERT_TRUE(CountEigenvaluesAbove(st, op, bounds[k], count, true)) << bounds[k];
      EXPECT_EQ(count, above(bounds[k])) << bounds[k];
    }
  }
}

// Line values far beyond single precision's range scale
// the eigenvalues and leave the layout as it is: the counts go in double
// precision where single precision cannot hold the matrix.
TEST_F(EigenLayoutTest, ValuesBeyondSinglePrecisionScaleTheLayout) {
  Shape shape = Geometric(2500, 0.12, 21);
  shape.values.assign(shape.lines.size(), 1.0);
  LaplacianOperator op;  // of the values 1
  ASSERT_TRUE(op.Build(*NetworkOf(shape), 's'));
  const EigenResult unit = EigenvectorLayout(st, 1, 2, 3, 0, 's');
  ASSERT_TRUE(unit.positionsSet);
  for (const double scale : {1e3, 1e40}) {
    SCOPED_TRACE(scale);
    shape.values.assign(shape.lines.size(), scale);
    NetworkOf(shape);
    const EigenResult r = EigenvectorLayout(st, 1, 2, 3, 0, 's');
    ASSERT_TRUE(r.positionsSet);
    EXPECT_EQ((std::array<int, 3>{r.ra, r.rj, r.ri}), (std::array<int, 3>{unit.ra, unit.rj, unit.ri}));
    for (int k = 0; k < 3; ++k) {
      const double value = r.values[k] / scale;
      EXPECT_NEAR(value, unit.values[k], 1e-8 * op.c()) << k;
      // An eigenvector of the values 1 too.
      std::vector<double> bx;
      op.ApplyB(r.vectors[k], bx);
      double residual = 0;
      for (int v = 1; v <= op.n(); ++v) residual += std::pow(bx[v] - value * r.vectors[k][v], 2);
      EXPECT_LT(std::sqrt(residual), 1e-7 * op.c()) << k;
    }
  }
}

// Twins (vertices with the same neighbours and weights, linked to each other
// or not) give eigenvalues with many copies and vectors that are differences
// of twins; the rest of the spectrum is that of the network shrunk to one
// vertex per class of twins. Vertices that are nearly twins (a line of
// another value, another weight between twins, a loop) and twins in several
// components of their own, at the top, in the middle and at the bottom of
// the spectrum, from three seeds each: every copy counted, every value and
// vector right.
TEST_F(EigenLayoutTest, TwinsGiveEveryEigenvalueWithItsCopies) {
  const Shape random = RandomShape(60, 150, 11);
  ASSERT_EQ(random.laplacian.size(), 60u);
  auto base = [](int x) { return (x - 1) / 3 + 1; };  // the vertex of `random` a twin of Twins(random, 3, ...) comes from
  // The first of three twins of every third vertex has its lines of twice
  // the value: the other two stay twins.
  Shape unequal = Twins(random, 3, false);
  for (const auto& [x, y] : unequal.lines) {
    double w = 1;
    for (const int end : {x, y})
      if (end % 3 == 1 && base(end) % 3 == 0) w *= 2;
    unequal.values.push_back(w);
  }
  SolveLaplacian(unequal);
  // Twins linked by lines of 2.5, linked to the others by lines of 1.
  Shape linked = Twins(random, 3, true);
  for (const auto& [x, y] : linked.lines) linked.values.push_back(base(x) == base(y) ? 2.5 : 1);
  SolveLaplacian(linked);
  // Loops of 2 at each of the twins of vertices 1 .. 10, a loop of 1.5 at the
  // first twin only of vertices 11 .. 20, and a loop of 40 at one vertex,
  // which makes it the one of the largest degree.
  Shape loops = Twins(random, 3, true);
  loops.values.assign(loops.lines.size(), 1.0);
  for (int x = 1; x <= 30; ++x) loops.lines.emplace_back(x, x), loops.values.push_back(2);
  for (int v = 11; v <= 20; ++v) loops.lines.emplace_back(3 * v - 2, 3 * v - 2), loops.values.push_back(1.5);
  loops.lines.emplace_back(100, 100), loops.values.push_back(40);
  SolveLaplacian(loops);
  // Vertices 1 and 2 linked, with the same neighbours 3 and 4 and the same
  // values of lines, but crossed: 1-3 and 2-4 of 1, 1-4 and 2-3 of 2; they
  // are no twins. Beside them 20 twins of the same kind with the values alike.
  Shape crossed;
  crossed.n = 27;
  crossed.lines = {{1, 2}, {1, 3}, {2, 4}, {1, 4}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
  crossed.values = {1, 1, 1, 2, 2, 1, 1, 1, 1};
  for (int x = 8; x <= 27; ++x) {
    crossed.lines.emplace_back(7, x), crossed.values.push_back(1.5);
    crossed.lines.emplace_back(6, x), crossed.values.push_back(0.5);
  }
  SolveLaplacian(crossed);
  const Shape smaller = RandomShape(40, 90, 12);
  ASSERT_EQ(smaller.laplacian.size(), 40u);
  const std::vector<RankedShape> cases = {
      {"twins apart, some with lines of other values", unequal, {{177, 178, 179}, {1, 2, 3}, {60, 60, 60}, {1, 1, 1}}},
      {"twins linked by other values", linked, {{177, 178, 179}, {1, 2, 3}, {100, 100, 100}}},
      {"twins with loops", loops, {{177, 178, 179}, {1, 2, 3}, {1, 1, 1}, {120, 121, 122}}},
      {"twins in several components",
       Union({Twins(smaller, 4, false), Twins(Chain(30, false), 3, true), Complete(6), Bipartite(1, 7), Complete(2),
              Complete(2)},
             2),
       {{267, 268, 269}, {1, 2, 3}, {5, 5, 5}, {100, 101, 102}}},
      {"K300", Complete(300), {{297, 298, 299}, {1, 1, 1}, {150, 151, 152}}},
      {"neighbours alike, values crossed", crossed, {{24, 25, 26}, {1, 2, 3}, {20, 21, 22}, {3, 3, 3}}},
  };
  ExpectCases(cases, 3, 700);
}

// The dense solver's matrix of a component of 3,001 vertices (72 MB), which
// many ranks ask for, does not fit in the 48 MB the process may still take:
// the steps, which keep a few vectors only, solve it (a windmill of 1,500
// triangles has three values besides the trivial one).
TEST_F(EigenLayoutTest, WhereTheDenseMatrixDoesNotFitTheStepsSolve) {
  p.memory.availProcess = std::uint64_t{48} << 20;
  ExpectWholeSpectrumRanks(Windmill(1500, 3), {{49, 50, 51}}, 1, 40);
}

// Painting lays a network out on a circle only when it was never placed
// (every vertex at 0, 0). The layout of 200 disjoint K5 by the ranks
// 999 999 999 (copies of the top eigenvalue, whose vectors are constant on
// each component) may put vertex 1 at exactly (0, 0), as may a file: the
// painting keeps such positions.
TEST_F(EigenLayoutTest, PaintingKeepsThePositionsThatWereSet) {
  DrawWindowSettings options;
  DrawingSession session{st, options};
  auto positions = [&](const net1& net) {
    std::vector<std::array<double, 3>> xyz;
    for (int v = 1; v <= net.dimen; ++v) xyz.push_back({net.vd[v].x, net.vd[v].y, net.vd[v].z});
    return xyz;
  };
  const Shape k5s = Copies(Complete(5), 200, 0);
  for (const std::uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    net1* net = st.NewNetwork(k5s.n, 0);
    for (const auto& [i, j] : k5s.lines) AddLine(*net, i, j, 1, 1, 1.0, true, {}, 0);
    p.seed = seed;
    const EigenResult r = EigenvectorLayout(st, 999, 999, 999, 0, 'n');
    ASSERT_TRUE(r.positionsSet) << ReportText();
    // The vectors lie in the last components: vertex 1 is at (0, 0).
    ASSERT_EQ(net->vd[1].x, 0);
    ASSERT_EQ(net->vd[1].y, 0);
    const auto laidOut = positions(*net);
    session.DrawNetwork(0, true);
    EXPECT_TRUE(positions(*net) == laidOut);
  }
  // Positions as a file gives them, vertex 1 at (0, 0).
  net1* read = st.NewNetwork(4, 0);
  const double xs[] = {0, 0.2, 0.9, 0.4}, ys[] = {0, 0.7, 0.1, 0.4};
  for (int v = 1; v <= 4; ++v) read->vd[v].x = xs[v - 1], read->vd[v].y = ys[v - 1], read->vd[v].z = 0.5;
  const auto fromFile = positions(*read);
  session.DrawNetwork(0, true);
  EXPECT_TRUE(positions(*read) == fromFile);
  // A network never placed goes on the circle.
  net1* fresh = st.NewNetwork(6, 0);
  for (int v = 1; v <= 6; ++v) fresh->vd[v].x = fresh->vd[v].y = 0;
  session.DrawNetwork(0, true);
  for (int v = 1; v <= 6; ++v) {
    EXPECT_NEAR(fresh->vd[v].x, CircleX(v, 6), 1e-12) << v;
    EXPECT_NEAR(fresh->vd[v].y, CircleY(v, 6), 1e-12) << v;
  }
}

TEST_F(EigenLayoutTest, AnswersOfTheQuestion) {
  const struct {
    const char* answer;
    bool ok;
    int ra, rj, ri, steps;
  } cases[] = {
      {"1 1 1", true, 1, 1, 1, 0},   {"3 2", true, 0, 2, 3, 0},      {"2 3", true, 0, 2, 3, 0},
      {"1 2 3 s 40", true, 1, 2, 3, 40}, {"2 1 s 10", true, 0, 1, 2, 10}, {"1", false, 0, 0, 0, 0},
      {"1 0 2", false, 0, 0, 0, 0},  {"a b", false, 0, 0, 0, 0},     {"1 2 3 4", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EigenRequest rq;
    ASSERT_EQ(ParseEigenRequest(c.answer, rq), c.ok) << c.answer;
    if (!c.ok) continue;
    EXPECT_EQ(rq.ra, c.ra) << c.answer;
    EXPECT_EQ(rq.rj, c.rj) << c.answer;
    EXPECT_EQ(rq.ri, c.ri) << c.answer;
    EXPECT_EQ(rq.steps, c.steps) << c.answer;
  }
}

}  // namespace
}  // namespace vexal
