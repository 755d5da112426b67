// Degree reduction and identification against igraph and NetworkX on
// fixed-seed random simple networks: the recursive reduction keeps exactly
// the vertices whose coreness (by input, output or all degree) is at least k
// (NetworkX: the k-core of an undirected network), one pass those whose
// degree is; identification gives the same multiset of lines as contracting
// the vertices by the partition. Each check skips when its client is missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "core/random.h"
#include "core/state.h"
#include "transform/reductions.h"
#include "transform_fixture.h"

#ifdef VEXAL_HAVE_IGRAPH
#include <igraph.h>
#endif

namespace vexal {
namespace {

// Reads rounds of "<n> <m> <edges...>" up to the end; prints, per round and
// for k = 1..4, the vertices of the k-core and ".".
constexpr const char* kCoreScript = R"(
import sys
import networkx as nx
data = [int(x) for x in sys.stdin.read().split()]
at = 0
while at < len(data):
    n, m = data[at], data[at + 1]
    G = nx.Graph()
    G.add_nodes_from(range(1, n + 1))
    for e in range(m):
        G.add_edge(data[at + 2 + 2 * e], data[at + 3 + 2 * e])
    at += 2 + 2 * m
    for k in range(1, 5):
        print(" ".join(str(v) for v in sorted(nx.k_core(G, k).nodes())) + " .")
)";

// Own suite name, so that the Python based check is listed and skipped apart from the igraph ones.
class ReductionsNetworkX : public TransformTest {};

TEST_F(ReductionsNetworkX, RecursiveAllDegreeReductionIsTheKCore) {
  // The shell's exit status is not 0 both when the interpreter is absent and when the import
  // fails, so one test covers both.
  if (std::system("/usr/bin/python3 -c 'import networkx' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "NetworkX missing: /usr/bin/python3 -c 'import networkx' failed";
  Random rnd;
  // A fixed seed gives the same networks in every run, so a failing round can be repeated.
  rnd.Seed(2209);
  std::vector<std::pair<int, std::set<std::pair<int, int>>>> rounds(15);
  std::ostringstream input;
  for (auto& [n, edges] : rounds) {
    n = 5 + rnd.Below(40);
    for (int e = rnd.Below(3 * n); e > 0; --e) {
      // Relies on Below(n) staying under n: 1 + Below(n) has to be a vertex number from 1 to n.
      const int a = 1 + rnd.Below(n), b = 1 + rnd.Below(n);
      // Ordering the ends makes 3-1 and 1-3 the same set element. nx.Graph merges parallel lines,
      // while the network would count both in the degrees, so duplicates must go before either
      // side sees them.
      if (a != b) edges.insert({std::min(a, b), std::max(a, b)});
    }
    // The size is taken after duplicates are dropped: the script uses it to find where the next
    // round starts.
    input << n << " " << edges.size() << "\n";
    for (auto [a, b] : edges) input << a << " " << b << "\n";
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Python opens it.
  std::ofstream(Path("core.py")) << kCoreScript;
  std::ofstream(Path("core.in")) << input.str();
  // A pipe opened with "r" goes one way only, hence the input comes from a file.
  FILE* pipe = ::popen(("/usr/bin/python3 " + Path("core.py") + " < " + Path("core.in") + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  ::pclose(pipe);
  std::istringstream lines(out);
  // One run of the script answers all rounds, so the answers must be read in the order it prints
  // them: by round, then k from 1 to 4.
  for (std::size_t round = 0; round < rounds.size(); ++round) {
    const auto& [n, edges] = rounds[round];
    for (int k = 1; k <= 4; ++k) {
      std::vector<std::int32_t> expected;
      // An empty core is printed as a lone ".", which leaves expected empty.
      for (std::string word; lines >> word && word != ".";) expected.push_back(std::stoi(word));
      net1& g = Net(n);
      for (auto [a, b] : edges) Edge(g, a, b);
      st.LineDirectionMode = ModeAll;
      std::vector<std::int32_t> kept;
      // A false result means that no vertex would stay; kept is then empty, like the empty core.
      if (ReduceByDegree(st, k, true, true, false))
        for (int v = 1; v <= n; ++v)
          if (st.CurrentPartition->p[v] == 1) kept.push_back(v);
      EXPECT_EQ(kept, expected) << "round " << round << " k " << k << "; NetworkX said: " << out;
      // The current pointers are reset together with the lists, so that they do not keep pointing
      // at dropped objects.
      st.Networks.clear();
      st.Partitions.clear();
      st.CurrentNetwork = nullptr;
      st.CurrentPartition = nullptr;
    }
  }
}

#ifdef VEXAL_HAVE_IGRAPH

// One description from which both the network and the igraph graph are built, so that they have
// the same lines.
struct RandomNet {
  int n = 0;
  bool directed = true;
  std::vector<std::pair<int, int>> lines;  // 1-based ends, simple
};

// The drawn m is only an upper bound on the lines, because loops and repeated pairs are dropped.
RandomNet MakeRandom(Random& rnd, bool directed) {
  RandomNet r;
  r.directed = directed;
  r.n = 5 + rnd.Below(40);
  const int m = rnd.Below(3 * r.n);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < m; ++i) {
    int a = 1 + rnd.Below(r.n), b = 1 + rnd.Below(r.n);
    if (a == b) continue;
    // Only undirected pairs are ordered: the arcs 1->3 and 3->1 are two different lines and may
    // both stay.
    if (!directed && a > b) std::swap(a, b);
    if (seen.insert({a, b}).second) r.lines.push_back({a, b});
  }
  return r;
}

// Owns the igraph graph for the length of a scope. A copy would destroy the same graph twice, so
// build it in place.
class Igraph {
 public:
  explicit Igraph(const RandomNet& r) {
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(2 * r.lines.size()));
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
      VECTOR(ends)[2 * i] = r.lines[i].first - 1;
      VECTOR(ends)[2 * i + 1] = r.lines[i].second - 1;
    }
    // Passing the vertex count keeps vertices without lines. The graph has its own copy of the
    // ends, so the vector can go right after.
    igraph_create(&g, &ends, r.n, r.directed);
    igraph_vector_int_destroy(&ends);
  }
  ~Igraph() { igraph_destroy(&g); }
  igraph_t g;
};

class ReductionsIgraph : public TransformTest {
 protected:
  net1& Load(const RandomNet& r) {
    net1& g = Net(r.n);
    for (auto [a, b] : r.lines) AddLine(g, a, b, 1, 1, 1, !r.directed, {}, 0);
    return g;
  }
  // Drops every object, so that the lists stay short over many rounds.
  void Forget() {
    st.Networks.clear();
    st.Partitions.clear();
    st.CurrentNetwork = nullptr;
    st.CurrentPartition = nullptr;
  }
};

TEST_F(ReductionsIgraph, RecursiveDegreeReductionIsTheCore) {
  Random rnd;
  rnd.Seed(2207);
  for (int round = 0; round < 60; ++round) {
    // Rounds 0, 3, 6 and so on are undirected.
    const bool directed = round % 3 != 0;
    const RandomNet r = MakeRandom(rnd, directed);
    Igraph ig(r);
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      // igraph ignores the direction mode for undirected graphs, so one mode is enough there.
      if (!directed && mode != ModeAll) continue;
      igraph_vector_int_t cores, degrees;
      igraph_vector_int_init(&cores, 0);
      igraph_vector_int_init(&degrees, 0);
      const igraph_neimode_t m = mode == ModeInput ? IGRAPH_IN : mode == ModeOutput ? IGRAPH_OUT : IGRAPH_ALL;
      // The coreness of a vertex is the largest k whose k-core holds it, so one call serves every
      // k below.
      igraph_coreness(&ig.g, &cores, m);
      igraph_degree(&ig.g, &degrees, igraph_vss_all(), m, true);
      for (int k = 1; k <= 4; ++k)
        for (bool recursive : {true, false}) {
          SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode) + " k " +
                       std::to_string(k) + (recursive ? " recursive" : " once"));
          // The partition is indexed from vertex 1; element 0 is a filler.
          std::vector<std::int32_t> expected{0};
          int kept = 0;
          for (int v = 0; v < r.n; ++v) {
            const igraph_integer_t x = recursive ? VECTOR(cores)[v] : VECTOR(degrees)[v];
            expected.push_back(x >= k ? 1 : 0);
            kept += x >= k ? 1 : 0;
          }
          Load(r);
          st.LineDirectionMode = mode;
          const bool made = ReduceByDegree(st, k, recursive, true, false);
          // The reduction must report false exactly when no vertex reaches k.
          EXPECT_EQ(made, kept > 0);
          if (made) {
            EXPECT_EQ(st.CurrentPartition->p, expected);
            EXPECT_EQ(st.CurrentNetwork->dimen, kept);
          }
          Forget();
        }
      igraph_vector_int_destroy(&cores);
      igraph_vector_int_destroy(&degrees);
    }
  }
}

TEST_F(ReductionsIgraph, IdentifyIsContraction) {
  Random rnd;
  rnd.Seed(2208);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const bool directed = round % 2 == 0;
    RandomNet r = MakeRandom(rnd, directed);
    // Loops and parallel lines too: identification keeps them all.
    r.lines.push_back({1, 1});
    // The loop pushed above guarantees a first element; if no other line was drawn, the loop
    // itself is doubled.
    r.lines.push_back(r.lines.front());
    Load(r);
    // At most n classes, since identification refuses a class number above n. Some classes may
    // stay without members.
    const int classes = 1 + rnd.Below(r.n);
    std::vector<std::int32_t> map{0};
    igraph_vector_int_t mapping;
    igraph_vector_int_init(&mapping, r.n);
    for (int v = 1; v <= r.n; ++v) {
      map.push_back(1 + rnd.Below(classes));
      // The same class counted from 0, as igraph wants it.
      VECTOR(mapping)[v - 1] = map.back() - 1;
    }
    Partition(std::vector<std::int32_t>(map.begin() + 1, map.end()));
    ASSERT_EQ(IdentifyVertices(st), IdentifyProblem::None);
    std::multiset<std::pair<int, int>> ours, theirs;
    const net1& t = *st.CurrentNetwork;
    ForEachLine(t, [&](linesp x) {
      const lines& l = t.L(x);
      int a, b;
      LineTailHead(l, a, b);
      // The two ends of an edge have no order, so both sides store the smaller first before
      // comparing.
      if (l.edge() && a > b) std::swap(a, b);
      ours.insert({a, b});
    });
    Igraph ig(r);
    // Contracts in place and keeps the loops and parallel lines that arise, which is what makes
    // the multisets comparable.
    igraph_contract_vertices(&ig.g, &mapping, nullptr);
    for (igraph_integer_t e = 0; e < igraph_ecount(&ig.g); ++e) {
      int a = static_cast<int>(IGRAPH_FROM(&ig.g, e)) + 1, b = static_cast<int>(IGRAPH_TO(&ig.g, e)) + 1;
      if (!directed && a > b) std::swap(a, b);
      theirs.insert({a, b});
    }
    EXPECT_EQ(ours, theirs);
    igraph_vector_int_destroy(&mapping);
    Forget();
  }
}

#else

// Keeps the suite visible as skipped in a build without igraph; the fixture of the same name is
// not compiled then.
TEST(ReductionsIgraph, Skipped) { GTEST_SKIP() << "igraph (libigraph-dev) is not installed"; }

#endif

}  // namespace
}  // namespace vexal
