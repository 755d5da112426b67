// The spectral layout: its eigenvalues and eigenvectors against NumPy's
// dense solver of c I - L (the all-ones direction left out), the answer of
// its question, and the cases that set no positions.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/report.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/eigen_layout.h"

namespace vexal {
namespace {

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

  // NumPy's eigenvalues (largest first, the trivial one left out) and
  // eigenvectors of c I - L with the weights of mode 's'.
  bool Reference(const net1& net, std::vector<double>& values, std::vector<std::vector<double>>& vectors) {
    static const bool haveNumPy = std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
    if (!haveNumPy) return false;
    const auto lines = dir / "lines.txt";
    {
      std::ofstream f(lines);
      f.precision(17);
      f << net.dimen << "\n";
      ForEachLine(net, [&](linesp x) { f << net.L(x).i() << " " << net.L(x).j() << " " << net.L(x).val << "\n"; });
    }
    const std::string script =
        "import numpy as np,sys\n"
        "r=open(sys.argv[1]).read().split()\n"
        "n=int(r[0]);L=np.zeros((n,n))\n"
        "for k in range(1,len(r),3):\n"
        "  i,j,w=int(r[k])-1,int(r[k+1])-1,float(r[k+2])\n"
        "  L[i,j]-=w;L[j,i]-=w;L[i,i]+=w;L[j,j]+=w\n"
        "c=max(np.diag(L));w,V=np.linalg.eigh(c*np.eye(n)-L)\n"
        "o=np.argsort(-w)[1:]\n"
        "print(' '.join(repr(float(x)) for x in w[o]))\n"
        "for k in o: print(' '.join(repr(float(x)) for x in V[:,k]))\n";
    std::ofstream(dir / "ref.py") << script;
    FILE* p = popen(("/usr/bin/python3 '" + (dir / "ref.py").string() + "' '" + lines.string() + "'").c_str(), "r");
    if (!p) return false;
    std::string out;
    char buf[4096];
    std::size_t k;
    while ((k = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, k);
    if (pclose(p) != 0) return false;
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

// Multiple eigenvalues: the Krylov space of one start vector holds each
// eigenvalue once, so the ranks count distinct eigenvalues, and equal ranks
// ask for several orthogonal eigenvectors of one. A cycle's eigenvalues are
// double: "1 1" lays it out as a regular polygon (any rotation of it, since
// the start vectors are random), a third vector of that eigenvalue does not
// exist. In a complete graph every non-trivial eigenvalue is the same.
TEST_F(EigenLayoutTest, RepeatedEigenvaluesGiveOrthogonalVectorsOrTheirMessage) {
  const double pi = std::acos(-1.0);
  const struct {
    bool complete;
    int n, ra, rj, ri;
    // The eigenvalues of B = c I - L of the first two vectors and of the
    // third (0 when no positions are set).
    double value, last;
    const char* report;
  } cases[] = {
      {false, 12, 0, 1, 1, 2 * std::cos(2 * pi / 12), 2 * std::cos(2 * pi / 12), "  1. Eigenvalue    "},
      {false, 12, 0, 2, 2, 2 * std::cos(4 * pi / 12), 2 * std::cos(4 * pi / 12), "  2. Eigenvalue    "},
      {false, 12, 1, 1, 2, 2 * std::cos(2 * pi / 12), 2 * std::cos(4 * pi / 12), "  2. Eigenvalue    "},
      {false, 12, 1, 1, 1, 0, 0, "Not enough eigenvectors for specified (multiple?) eigenvalue"},
      {true, 6, 1, 1, 1, -1, -1, "  1. Eigenvalue    "},
      {true, 6, 0, 1, 1, -1, -1, "  1. Eigenvalue    "},
      {true, 6, 1, 2, 3, 0, 0, "Selected eigenvalue does not exist!"},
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
    if (c.value == 0) {
      EXPECT_FALSE(r.positionsSet);
      for (int v = 1; v <= c.n; ++v) EXPECT_EQ(net->vd[v].x, 0.25);
      EXPECT_NE(Log().find(" EIGEN " + std::to_string(r.ra) + " " + std::to_string(r.rj) + " " +
                               std::to_string(r.ri) + " n 0",
                           logged),
                std::string::npos);
      continue;
    }
    ASSERT_TRUE(r.positionsSet);
    EXPECT_EQ(r.ra, c.ra);
    EXPECT_EQ(r.rj, c.rj);
    EXPECT_EQ(r.ri, c.ri);
    EXPECT_NEAR(r.values[1], c.value, 1e-6);
    EXPECT_NEAR(r.values[2], c.last, 1e-6);
    // Each vector is one of its eigenvalue (B E = value E), of length 1,
    // orthogonal to the others and to the all-ones direction.
    LaplacianOperator op;
    ASSERT_TRUE(op.Build(*net, 'n'));
    const int first = c.ra > 0 ? 0 : 1;
    for (int k = first; k < 3; ++k) {
      const std::vector<double>& e = r.vectors[k];
      std::vector<double> be;
      op.ApplyB(e, be);
      double residual = 0, length = 0, sum = 0;
      for (int v = 1; v <= c.n; ++v) {
        residual = std::max(residual, std::fabs(be[v] - (k == 2 ? c.last : c.value) * e[v]));
        length += e[v] * e[v];
        sum += e[v];
      }
      EXPECT_LT(residual, 1e-4) << "vector " << k + 1;
      EXPECT_NEAR(length, 1, 1e-9);
      EXPECT_NEAR(sum, 0, 1e-6);
      for (int l = first; l < k; ++l) {
        double dot = 0;
        for (int v = 1; v <= c.n; ++v) dot += e[v] * r.vectors[l][v];
        EXPECT_NEAR(dot, 0, 1e-6) << "vectors " << l + 1 << " and " << k + 1;
      }
    }
    if (!c.complete) {
      // A regular polygon: every vertex at the same distance from the centre,
      // neighbours at the same angle (once or twice round for ranks 1 and 2).
      const double radius = std::hypot(net->vd[1].x, net->vd[1].y);
      for (int v = 1; v <= c.n; ++v) {
        const int u = v % c.n + 1;
        EXPECT_NEAR(std::hypot(net->vd[v].x, net->vd[v].y), radius, 1e-4) << v;
        const double turn = std::atan2(net->vd[v].x * net->vd[u].y - net->vd[v].y * net->vd[u].x,
                                       net->vd[v].x * net->vd[u].x + net->vd[v].y * net->vd[u].y);
        EXPECT_NEAR(std::fabs(turn), 2 * pi * c.rj / c.n, 1e-4) << v;
      }
    }
    EXPECT_NE(Log().find(" EIGEN " + std::to_string(c.ra) + " " + std::to_string(c.rj) + " " +
                             std::to_string(c.ri) + " n 0",
                         logged),
              std::string::npos);
  }
}

// The Lanczos vectors are kept, up to 501 of n values each. A network whose
// vectors cannot be had in the memory the process may use gets a message;
// nothing is placed or logged and the program goes on. Run in a child
// process with its address space limited to 512 MB more than it uses.
TEST_F(EigenLayoutTest, TooLargeForTheMemoryIsToldAndChangesNothing) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const int n = 300000;  // 501 x 300,001 x 8 bytes: 1.2 GB
  net1* net = st.NewNetwork(n, 0);
  for (int v = 1; v < n; ++v) AddLine(*net, v, v + 1, 1, 1, 1.0, true, {}, 0);
  for (int v = 1; v <= n; ++v) net->vd[v].x = 0.25;
  const std::string message = "Not enough memory for the eigenvectors of 300000 vertices!";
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
