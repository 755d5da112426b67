/*
 * Checks AgglomerateClusters against two yardsticks, and HierarchicalClustering through the
 * objects and the picture it leaves behind. RandomStore fills a packed upper triangle, LiteralLoop
 * and the tested call each work on their own copy, and the two merge lists must agree in labels,
 * order and heights. For R's hclust, MergedSets first turns labels into vertex sets, since the two
 * sides name clusters differently. The fixture tests build a small network in the shared state,
 * run the whole command and read back tree, permutation, messages, log line and EPS text.
 */
#include "clustering/hierclust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clustering_fixture.h"
#include "core/intlists.h"
#include "core/objects.h"
#include "objects/hierarchy.h"

namespace vexal {
namespace {

// The merge loop exactly as the program describes it: every comparison
// strict from a starting "infinity" of 1e30, neighbours searched again over
// the whole active list. Slow and plain, the yardstick of the ties. Where no
// candidate is yet the first one met is taken, so that values beyond the
// "infinity" or not numbers still name a neighbour (a slot whose neighbour
// is gone takes the first other active one).
std::vector<ClusterMerge> LiteralLoop(std::vector<double> d, int n, int method, LanceWilliams c) {
  // Vertices count from 1 and the store from 0, hence the minus one. The loop asks for D(e, k)
  // with e on either side of k, so both orders have to lead to the same cell.
  auto D = [&](int i, int j) -> double& { return d[TriangularIndex(i, j, n) - 1]; };
  // All-zero coefficients of the general method settle to 0.625, 0.625, -0.25, 0, as the log line
  // in GeneralDefaultsAndNonmonotonicNotice shows. The average and Ward weights depend on cluster
  // sizes and are worked out per merge below.
  c = SettleCoefficients(method, c);
  std::vector<int> nn(n + 1), label(n + 1), size(n + 1), next(n + 1);
  std::vector<double> nnd(n + 1);
  for (int i = 1; i <= n; ++i) {
    nnd[i] = 1e30;
    // The strict test keeps the lowest-numbered of equal neighbours. A first value that is not a
    // number stays, because no comparison with it is true.
    for (int j = 1; j <= n; ++j)
      if (j != i && (nn[i] == 0 || D(i, j) < nnd[i])) nnd[i] = D(i, j), nn[i] = j;
    label[i] = i, size[i] = 1;
  }
  // The active slots form a ring through the sentinel 0: for n = 3 the links run 0, 1, 2, 3 and
  // back to 0. A slot must still be on the list when it is unlinked, or the search for its
  // predecessor would circle forever.
  for (int i = 0; i < n; ++i) next[i] = i + 1;
  next[n] = 0;
  auto unlink = [&](int s) {
    int p = 0;
    while (next[p] != s) p = next[p];
    next[p] = next[s];
  };
  std::vector<ClusterMerge> out;
  for (int m = 1; m < n; ++m) {
    int e = 0;
    double h = 1e30;
    // List order, not slot number, settles equal distances: the first slot met wins, and each
    // merge changes that order.
    for (int k = next[0]; k != 0; k = next[k])
      if (e == 0 || nnd[k] < h) h = nnd[k], e = k;
    int f = nn[e];
    bool live = false;
    for (int k = next[0]; k != 0; k = next[k]) live = live || (k == f && f != e);
    if (!live) {
      f = next[0] == e ? next[e] : next[0];
      h = D(e, f);
    }
    // Both parts leave the list before the update, so the loops below meet only the other
    // clusters. Slot e returns at the end of the pass as the merged cluster; f does not, and its
    // cells are not read after this pass.
    unlink(e), unlink(f);
    // Each part weighs by its size: sizes 3 and 1 give 0.75 and 0.25.
    if (method == kAverageMethod) c.a1 = double(size[e]) / (size[e] + size[f]), c.a2 = double(size[f]) / (size[e] + size[f]);
    int bestK = 0;
    double bestQ = 1e30;
    for (int k = next[0]; k != 0; k = next[k]) {
      if (method >= kWardMethod) {
        // For three single vertices t is 3, which gives a1 = a2 = 2/3 and b = -1/3. Being a
        // double, t keeps these divisions from being cut to integers.
        const double t = size[e] + size[f] + size[k];
        c.a1 = (size[e] + size[k]) / t, c.a2 = (size[f] + size[k]) / t, c.b = -size[k] / t;
      }
      // The old D(e, k) has to be read before the next line overwrites it, since the merged
      // cluster takes over the cells of slot e.
      const double q = c.a1 * D(e, k) + c.a2 * D(f, k) + c.b * h + c.g * std::fabs(D(e, k) - D(f, k));
      D(e, k) = q;
      if (bestK == 0 || q < bestQ) bestQ = q, bestK = k;
      if (nn[k] == e || nn[k] == f) {
        // The neighbour of k was one of the two parts, so k searches again. Slot e is off the list
        // here, so the merged cluster is offered only by the test after this block, where a tie
        // leaves k with the neighbour it has. If k is the last slot left, the search finds
        // nothing, nn[k] stays 0 and that test takes e.
        nnd[k] = 1e30, nn[k] = 0;
        for (int x = next[0]; x != 0; x = next[x])
          if (x != k && (nn[k] == 0 || D(k, x) < nnd[k])) nnd[k] = D(k, x), nn[k] = x;
      }
      if (q < nnd[k] || nn[k] == 0) nn[k] = e, nnd[k] = q;
    }
    // At the head of the list the merged cluster is met first in the next pass, so it wins among
    // equal distances.
    next[e] = next[0], next[0] = e;
    nn[e] = bestK, nnd[e] = bestQ;
    // The larger part comes first, and e on equal sizes. This needs the labels and sizes from
    // before the merge, so it must precede the line that updates them.
    out.push_back(size[e] >= size[f] ? ClusterMerge{label[e], label[f], h} : ClusterMerge{label[f], label[e], h});
    label[e] = kMergeLabelBase + m, size[e] += size[f];
  }
  return out;
}

enum class Values { kTieFree, kSmallIntegers, kZeroOne, kOddValues, kTenLevels, kSignedAndInfinite, kSigned, kHuge };

// Random upper triangles: reals from 1 to 100 (tie-free), 0..2, 0/1, 0..9,
// 0/1 sprinkled with infinities and values that are not numbers, -3..3
// sprinkled with infinities, -3..3 alone, or 0..2 sprinkled with values so
// large that a sum of a few thousand of them would overflow.
std::vector<double> RandomStore(int n, std::mt19937& rng, Values kind) {
  // The diagonal has cells too, and they stay 0: n = 3 makes 6 cells, of which 3 are filled.
  std::vector<double> d(static_cast<std::size_t>(n) * (n + 1) / 2, 0.0);
  std::uniform_real_distribution<double> real(1, 100);
  std::uniform_int_distribution<int> small(0, 2), odd(0, 19);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      double& x = d[TriangularIndex(i, j, n) - 1];
      switch (kind) {
        case Values::kTieFree: x = real(rng); break;
        case Values::kSmallIntegers: x = small(rng); break;
        // The draws 0, 1, 2 become 0, 1, 0, so zeros turn up about twice as often as ones.
        case Values::kZeroOne: x = small(rng) % 2; break;
        case Values::kTenLevels: x = odd(rng) % 10; break;
        case Values::kSignedAndInfinite: {
          const int r = odd(rng);
          // One draw in twenty is infinite; the others land in -3..3, for example 19 % 7 - 3 = 2.
          x = r == 0 ? HUGE_VAL : r % 7 - 3;
          break;
        }
        case Values::kSigned: x = odd(rng) % 7 - 3; break;
        // Some 1800 values of 1e305 together pass the largest double, about 1.8e308.
        case Values::kHuge: x = odd(rng) == 0 ? 1e305 : small(rng); break;
        case Values::kOddValues: {
          const int r = odd(rng);
          // The finite 1e31 lies above the 1e30 the literal loop starts from, so it too depends on
          // the first candidate being taken without a comparison.
          x = r == 0 ? std::nan("") : r == 1 ? HUGE_VAL : r == 2 ? 1e31 : r % 2;
          break;
        }
      }
    }
  return d;
}
std::vector<double> RandomStore(int n, std::mt19937& rng, bool ties) {
  return RandomStore(n, rng, ties ? Values::kSmallIntegers : Values::kTieFree);
}

// The vertices of each merge, as sets, in merge order.
std::vector<std::set<int>> MergedSets(const std::vector<ClusterMerge>& merges) {
  std::vector<std::set<int>> sets;
  auto of = [&](int label) {
    // Labels up to the base are vertices. Those above it count merges from 1, so the label of the
    // third merge leads to sets[2]. A merge may therefore name only merges recorded before it.
    return label > kMergeLabelBase ? sets[label - kMergeLabelBase - 1] : std::set<int>{label};
  };
  for (const ClusterMerge& m : merges) {
    std::set<int> s = of(m.first);
    const std::set<int> t = of(m.second);
    s.insert(t.begin(), t.end());
    sets.push_back(s);
  }
  return sets;
}

TEST(AgglomerateClusters, TiesFollowTheLiteralLoopForEveryMethod) {
  std::mt19937 rng(7);
  struct Case {
    int method;
    LanceWilliams c;
  };
  // With 0.3 twice the weights sum to less than 1, so a new distance can fall below the height
  // just used: two distances of 10 become 6. The merged cluster may then be the nearest one of
  // all.
  const Case cases[] = {{kGeneralMethod, {}},           {kGeneralMethod, {0.5, 0.5, 0, 0}},
                        {kMinimumMethod, {}},           {kMaximumMethod, {}},
                        {kAverageMethod, {}},           {kWardMethod, {}},
                        {kWardSquaredMethod, {}},       {kGeneralMethod, {0.3, 0.3, 0, 0}},
                        {kGeneralMethod, {0.25, 0.25, 0.1, -0.2}}};
  // One generator serves the whole table, so adding or moving a row changes the random values of
  // the rows after it.
  const std::pair<int, Values> stores[] = {{2, Values::kSmallIntegers}, {3, Values::kSmallIntegers},
                                           {9, Values::kSmallIntegers},  {40, Values::kSmallIntegers},
                                           {150, Values::kZeroOne},      {60, Values::kTieFree},
                                           {12, Values::kOddValues},     {30, Values::kOddValues},
                                           {120, Values::kTenLevels},    {250, Values::kTenLevels},
                                           {100, Values::kSignedAndInfinite}, {257, Values::kSignedAndInfinite},
                                           {90, Values::kSigned},       {70, Values::kHuge}};
  // Equal heights, both not numbers counting as equal.
  auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const auto& [n, kind] : stores) {
    const std::vector<double> d = RandomStore(n, rng, kind);
    for (const Case& c : cases) {
      // A fresh copy per case keeps d as drawn, whatever the clustering does to the store it is
      // handed.
      std::vector<double> work = d;
      const std::vector<ClusterMerge> got = AgglomerateClusters(work, n, c.method, c.c);
      const std::vector<ClusterMerge> want = LiteralLoop(d, n, c.method, c.c);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t j = 0; j < got.size(); ++j) {
        const std::string where = "n " + std::to_string(n) + " values " + std::to_string(static_cast<int>(kind)) +
                                  " method " + std::to_string(c.method) + " merge " + std::to_string(j + 1);
        ASSERT_EQ(got[j].first, want[j].first) << where;
        ASSERT_EQ(got[j].second, want[j].second) << where;
        ASSERT_TRUE(same(got[j].height, want[j].height)) << where << ": " << got[j].height << " vs " << want[j].height;
      }
    }
  }
}

// Large enough for the rows to be filled and first searched on several
// threads: without ties and with ties (the first nearest of equals found by
// pieces of rows read on different threads).
TEST(AgglomerateClusters, ALargeNetworkFollowsTheLiteralLoop) {
  const int n = 2000;
  auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const Values kind : {Values::kTieFree, Values::kZeroOne, Values::kSignedAndInfinite}) {
    // Seeding inside the loop makes the values of each kind independent of the kinds before it.
    std::mt19937 rng(11);
    const std::vector<double> d = RandomStore(n, rng, kind);
    std::vector<double> work = d;
    const std::vector<ClusterMerge> got = AgglomerateClusters(work, n, kAverageMethod, {});
    const std::vector<ClusterMerge> want = LiteralLoop(d, n, kAverageMethod, {});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t j = 0; j < got.size(); ++j) {
      const std::string where = "values " + std::to_string(static_cast<int>(kind)) + " merge " + std::to_string(j + 1);
      ASSERT_EQ(got[j].first, want[j].first) << where;
      ASSERT_EQ(got[j].second, want[j].second) << where;
      ASSERT_TRUE(same(got[j].height, want[j].height)) << where;
    }
  }
}

// Slot 1 joins 2 first and then heads the list 1, 3, 4, 5, 6 with all distances still 4, so it is
// picked again with 3 as its first neighbour. Merge j + 1 thus joins the cluster of merge j with
// vertex j + 2.
TEST(AgglomerateClusters, EqualDissimilaritiesChainInVertexOrder) {
  const int n = 6;
  std::vector<double> d(n * (n + 1) / 2, 4.0);
  const std::vector<ClusterMerge> m = AgglomerateClusters(d, n, kMinimumMethod, {});
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].first, 1);
  EXPECT_EQ(m[0].second, 2);
  for (int j = 1; j < 5; ++j) {
    EXPECT_EQ(m[j].first, kMergeLabelBase + j);
    EXPECT_EQ(m[j].second, j + 2);
    EXPECT_EQ(m[j].height, 4.0);
  }
}

// Values that are not numbers leave no slot without a neighbour: the loop
// still ends with a whole tree instead of reading slot 0.
TEST(AgglomerateClusters, NotANumberStillGivesAWholeTree) {
  const int n = 4;
  std::vector<double> d(n * (n + 1) / 2, std::nan(""));
  const std::vector<ClusterMerge> m = AgglomerateClusters(d, n, kWardMethod, {});
  ASSERT_EQ(m.size(), 3u);
  // The last merge has to cover all four vertices; which pairs were joined on the way is left
  // open.
  EXPECT_EQ(MergedSets(m).back(), (std::set<int>{1, 2, 3, 4}));
}

// Tie-free random dissimilarities against R's hclust: the same merged vertex
// sets in the same order with the same heights.
TEST(AgglomerateClusters, AgreesWithRHclust) {
  if (!HaveR()) GTEST_SKIP() << "Rscript not found: the check against hclust needs R";
  test::TempFolder folder;
  std::mt19937 rng(2026);
  struct Case {
    const char* r;
    int method;
    LanceWilliams c;
    bool squared;  // compare with the squared matrix (Ward^2 = ward.D on squares)
  };
  // The methods mcquitty and median have no number of their own here: they run as the general
  // method with their coefficients given.
  const Case cases[] = {{"single", kMinimumMethod, {}, false},
                        {"complete", kMaximumMethod, {}, false},
                        {"average", kAverageMethod, {}, false},
                        {"mcquitty", kGeneralMethod, {0.5, 0.5, 0, 0}, false},
                        {"median", kGeneralMethod, {0.5, 0.5, -0.25, 0}, false},
                        {"ward.D", kWardMethod, {}, false},
                        {"ward.D2", kWardSquaredMethod, {}, true}};
  for (const int n : {25, 300}) {
    const std::vector<double> d = RandomStore(n, rng, false);
    const std::string data = (folder / ("d" + std::to_string(n) + ".txt")).string();
    {
      std::ofstream out(data);
      // Seventeen significant digits bring a double back from text unchanged, so R clusters the
      // same values. The enclosing block closes the file before R opens it.
      out.precision(17);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) out << (i == j ? 0.0 : d[TriangularIndex(i, j, n) - 1]) << (j == n ? '\n' : ' ');
    }
    const std::string script = (folder / "h.R").string();
    {
      std::ofstream r(script);
      r << "m <- as.matrix(read.table('" << data << "'))\noptions(digits=17)\n";
      for (const Case& c : cases)
        r << "h <- hclust(as.dist(m), method='" << c.r << "')\n"
          << "cat('M', '" << c.r << "', '\\n'); for (k in 1:nrow(h$merge)) cat(h$merge[k,1], h$merge[k,2], "
          << "sprintf('%.17g', h$height[k]), '\\n')\n";
    }
    std::istringstream in(RunR(script));
    for (const Case& c : cases) {
      std::string tag, name;
      // The answers are read in the order in which the script printed them, so a missing or
      // misplaced method stops the test here instead of shifting the numbers of the next one.
      ASSERT_TRUE(in >> tag >> name) << "R gave no result for " << c.r;
      ASSERT_EQ(name, c.r);
      std::vector<std::set<int>> rsets;
      std::vector<double> rheights;
      for (int k = 0; k < n - 1; ++k) {
        int a, b;
        double h;
        in >> a >> b >> h;
        // In hclust's merge table a negative entry is a single vertex and a positive one an
        // earlier row counted from 1: -5 is vertex 5, and 2 is rsets[1].
        std::set<int> s = a < 0 ? std::set<int>{-a} : rsets[a - 1];
        const std::set<int> t = b < 0 ? std::set<int>{-b} : rsets[b - 1];
        s.insert(t.begin(), t.end());
        rsets.push_back(s);
        // For ward.D2 R reports heights on the scale of the plain distances, while the store below
        // holds squares, so the height is squared to match.
        rheights.push_back(c.squared ? h * h : h);
      }
      std::vector<double> work = d;
      if (c.squared)
        for (double& x : work) x *= x;
      const std::vector<ClusterMerge> got = AgglomerateClusters(work, n, c.method, c.c);
      const std::vector<std::set<int>> sets = MergedSets(got);
      for (int k = 0; k < n - 1; ++k) {
        ASSERT_EQ(sets[k], rsets[k]) << c.r << " n " << n << " merge " << k + 1;
        // The tolerance is relative above 1 and absolute below it: a height of 5000 may differ by
        // 5e-6, one of 0.2 by 1e-9.
        EXPECT_NEAR(got[k].height, rheights[k], 1e-9 * std::max(1.0, std::fabs(rheights[k])))
            << c.r << " n " << n << " merge " << k + 1;
      }
    }
  }
}

// Names lists a tree parent first, each node followed by its whole subtree, so one vector
// comparison checks both names and shape. It keeps its own stack instead of recursing and tests
// every link before following it.
class HierarchicalClusteringTest : public ClusteringTest {
 protected:
  std::string Picture(const std::string& name) const { return test::ReadFile(dir / name); }
  static std::vector<std::string> Names(const vozel* node) {
    std::vector<std::string> out;
    std::vector<const vozel*> stack{node};
    while (!stack.empty()) {
      const vozel* x = stack.back();
      stack.pop_back();
      out.push_back(x->ime);
      if (ChildLinkOk(x, x->naprej)) {
        std::vector<const vozel*> kids;
        for (const vozel* c = x->naprej; c != nullptr; c = SiblingLinkOk(c, c->desno) ? c->desno : nullptr)
          kids.push_back(c);
        // Siblings are linked forwards only, so they are gathered first and pushed in reverse; the
        // leftmost child is then popped first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
      }
    }
    return out;
  }
};

TEST_F(HierarchicalClusteringTest, TwoVerticesMakeRootLeavesPermutationAndLogLine) {
  net1& g = Net(2);
  Edge(g, 1, 2, 3);
  // The argument after the path picks the leaf texts: with 1 the picture shows vertex labels, with
  // 2 vertex numbers, as the later tests show.
  ASSERT_TRUE(HierarchicalClustering(st, kWardMethod, Path("tree"), 1, {}));
  const hier* h = st.CurrentHierarchy;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Names(h->k), (std::vector<std::string>{"Root [3.00]", "v1", "v2"}));
  EXPECT_EQ(h->k->num, 2);
  EXPECT_EQ(h->vsebina, "1. Hierarchical Clustering [Ward] of N1 (2)");
  const clu1* p = st.CurrentPermutation;
  EXPECT_EQ(p->vsebina, "1. Hierarchical Clustering Permutation [Ward] of N1 (2)");
  // Entry 0 of p is not part of the permutation; vertices start at 1.
  EXPECT_EQ(std::vector<int>(p->p.begin() + 1, p->p.end()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Commands().back(), "H 1 HIERCL 1 5 1 " + Path("tree") + " (2)");
  EXPECT_TRUE(std::filesystem::exists(dir / "tree.eps"));
  std::string problem;
  EXPECT_TRUE(CheckHierarchyTree(*h, &problem)) << problem;
}

// The leaves in dendrogram order: the first part of a merge (the larger, the
// one found first on equal sizes) above the second. The newest cluster heads
// the active list, so the last merge finds the pair {3, 4} first.
TEST_F(HierarchicalClusteringTest, TreeNamesHeightsAndLeafOrder) {
  net1& g = Net(4);
  // 1-2 close, 3-4 close, the pairs far apart.
  const double d[5][5] = {{}, {0, 0, 1, 9, 9}, {0, 1, 0, 8, 8}, {0, 9, 8, 0, 2}, {0, 9, 8, 2, 0}};
  for (int i = 1; i <= 4; ++i)
    for (int j = i + 1; j <= 4; ++j) Edge(g, i, j, d[i][j]);
  ASSERT_TRUE(HierarchicalClustering(st, kMaximumMethod, Path("t.eps"), 2, {}));
  // Inner nodes carry the merge label and the height with two decimals, and the last merge is
  // called Root instead of 100003. Its height is the largest distance between the pairs, 9; the
  // minimum method would give 8 and the average 8.5.
  EXPECT_EQ(Names(st.CurrentHierarchy->k),
            (std::vector<std::string>{"Root [9.00]", "100002 [2.00]", "v3", "v4", "100001 [1.00]", "v1", "v2"}));
  const clu1* p = st.CurrentPermutation;
  EXPECT_EQ(std::vector<int>(p->p.begin() + 1, p->p.end()), (std::vector<int>{3, 4, 1, 2}));
  const std::string eps = Picture("t.eps");
  EXPECT_NE(eps.find("(Vexal - Maximum [0.00,9.00]) show"), std::string::npos) << eps;
  // Numbers as labels, right-aligned in the label length plus one.
  EXPECT_NE(eps.find("moveto  (          1) show "), std::string::npos) << eps;
}

// The log line keeps the coefficients exactly (0.625, not the 0.62 of the
// title), so that its replay clusters the same way.
TEST_F(HierarchicalClusteringTest, GeneralDefaultsAndNonmonotonicNotice) {
  // The notice does not wait for a height that drops. With 0.3 twice, the heights here are 1 and
  // then 0.3 * 2 + 0.3 * 3 = 1.5, which rise, yet it is expected. The defaults sum to 0.625 +
  // 0.625 - 0.25 = 1 and give none.
  for (const bool zero : {true, false}) {
    net1& g = Net(3);
    Edge(g, 1, 2, 1), Edge(g, 1, 3, 2), Edge(g, 2, 3, 3);
    // Counted after the network is built, so that a notice from an earlier pass is not taken for
    // one of this call.
    const std::size_t shown = p.messages.size();
    const LanceWilliams c = zero ? LanceWilliams{} : LanceWilliams{0.3, 0.3, 0, 0};
    ASSERT_TRUE(HierarchicalClustering(st, kGeneralMethod, Path("g"), 1, c));
    const std::string text = zero ? "General 0.62 0.62 -0.25 0.00" : "General 0.30 0.30 0.00 0.00";
    const std::string logged = zero ? "0.625 0.625 -0.25 0.00" : "0.30 0.30 0.00 0.00";
    EXPECT_NE(st.CurrentHierarchy->vsebina.find("[" + text + "]"), std::string::npos);
    EXPECT_EQ(Commands().back(), "H " + std::to_string(st.CurrentHierarchy->oznaka_tabele) + " HIERCL " +
                                     std::to_string(g.oznaka_tabele) + " 1 " + logged + " 1 " +
                                     Path("g") + " (3)");
    const bool notice = p.messages.size() > shown && p.messages.back().text == "Nonmonotonic method!";
    EXPECT_EQ(notice, !zero);
  }
}

TEST_F(HierarchicalClusteringTest, PictureNameGetsEpsOnlyWithoutThreeLetterExtension) {
  const struct {
    const char* given;
    const char* written;
  } cases[] = {{"tree", "tree.eps"}, {"tree.eps", "tree.eps"}, {"tree.ps", "tree.ps.eps"}};
  // The extension .ps has only two letters, so .eps is still added. The log keeps the name as it
  // was given.
  for (const auto& c : cases) {
    net1& g = Net(2);
    Edge(g, 1, 2, 1);
    ASSERT_TRUE(HierarchicalClustering(st, kAverageMethod, Path(c.given), 1, {}));
    EXPECT_TRUE(std::filesystem::exists(dir / c.written)) << c.given;
    EXPECT_NE(Commands().back().find(" " + Path(c.given) + " (2)"), std::string::npos);
  }
}

TEST_F(HierarchicalClusteringTest, DefaultGeometryOfAHundredVertices) {
  net1& g = Net(100);
  for (int i = 1; i < 100; ++i) Edge(g, i, i + 1, i);
  ASSERT_TRUE(HierarchicalClustering(st, kMinimumMethod, Path("big"), 1, {}));
  const std::string eps = Picture("big.eps");
  // The line end is part of the search text, so that a step of 80 would not pass for 8.
  EXPECT_NE(eps.find("% step = 8\r\n"), std::string::npos);
  EXPECT_NE(eps.find("% h = 7\r\n"), std::string::npos);
  EXPECT_NE(eps.find("%%BoundingBox: 0 0 465 880\r\n"), std::string::npos);
}

// Labels are PostScript strings: parentheses become braces, a backslash is
// escaped; the picture renders.
TEST_F(HierarchicalClusteringTest, LabelsAreSafePostScriptStrings) {
  net1& g = Net(3);
  g.vd[1].id = "a(b";
  g.vd[2].id = "c)d";
  g.vd[3].id = "e\\f";
  Edge(g, 1, 2, 1), Edge(g, 1, 3, 2), Edge(g, 2, 3, 2);
  ASSERT_TRUE(HierarchicalClustering(st, kAverageMethod, Path("lab.eps"), 1, {}));
  const std::string eps = Picture("lab.eps");
  // Cut or padded to the label length, then right-aligned in one more.
  EXPECT_NE(eps.find("( a{b       ) show"), std::string::npos) << eps;
  EXPECT_NE(eps.find("( c}d       ) show"), std::string::npos) << eps;
  // Padding counts the label before escaping: the backslash takes two characters in the file, yet
  // as many blanks follow as after a{b.
  EXPECT_NE(eps.find("( e\\\\f       ) show"), std::string::npos) << eps;
  // The text checks above have run by now, so without Ghostscript only the rendering goes
  // untested.
  if (std::system("gs -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript (gs) not found";
  EXPECT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage " + Path("lab.eps") +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
}

// A maximum distance equal to the minimum has no scale: every merge stands
// at the dendrogram start instead of dividing by zero.
TEST_F(HierarchicalClusteringTest, EqualMinimumAndMaximumDrawAtTheStart) {
  // Both limits are 2, so their span is 0, while the merges themselves have heights 1 and 5.
  st.options.Edit5 = "2";
  st.options.Edit9 = "2";
  net1& g = Net(3);
  Edge(g, 1, 2, 1), Edge(g, 1, 3, 5), Edge(g, 2, 3, 5);
  ASSERT_TRUE(HierarchicalClustering(st, kMaximumMethod, Path("flat.eps"), 2, {}));
  const std::string eps = Picture("flat.eps");
  EXPECT_EQ(eps.find("nan"), std::string::npos);
  // Both brackets stand at x0 = 95.
  std::size_t at = 0, brackets = 0;
  while ((at = eps.find(" moveto 95 ", at)) != std::string::npos) ++brackets, ++at;
  // Three vertices make two merges, hence two brackets. Stepping at forward after each hit keeps
  // the search from finding the same one again.
  EXPECT_EQ(brackets, 2u) << eps;
}

TEST_F(HierarchicalClusteringTest, RefusalsMakeNothing) {
  const struct {
    int n;
    const char* message;
  } cases[] = {{0, "At least two vertices are needed for clustering!"},
               {1, "At least two vertices are needed for clustering!"},
               {100000, "Hierarchical clustering works on networks with fewer than 100000 vertices!"}};
  // No network exists yet at this point, so this call has to come before the loop that makes some.
  EXPECT_FALSE(HierarchicalClustering(st, kWardMethod, Path("x"), 1, {}));
  EXPECT_EQ(p.messages.back().text, "Input is network (matrix) of dissimilarities!");
  for (const auto& c : cases) {
    Net(c.n);
    EXPECT_FALSE(HierarchicalClustering(st, kWardMethod, Path("x"), 1, {}));
    EXPECT_EQ(p.messages.back().text, c.message);
  }
  Net(3);
  st.CurrentNetwork->dimen = 3;
  // The folder does not exist, so the picture cannot be written. The checks below show that such a
  // failure, like the refusals before it, leaves no hierarchy, no permutation and no log line.
  EXPECT_FALSE(HierarchicalClustering(st, kWardMethod, (dir / "no" / "such" / "x.eps").string(), 1, {}));
  EXPECT_TRUE(st.Hierarchies.empty());
  EXPECT_TRUE(st.Permutations.empty());
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace vexal
