// k-neighbours, the diameter and the distribution of distances: values,
// ties decided by the rings, the report, titles and log lines, networks
// without vertices or reachable pairs, and results that do not depend on the
// number of threads.
#include <random>

#include "analysis/distances.h"
#include "objects/partitions.h"
#include "fixture.h"

namespace vexal {
namespace {

// Element 0 is left out because vertices and distances are counted from 1, so p must hold at least
// n + 1 elements.
template <class T>
std::vector<T> Values(const std::vector<T>& p, int n) { return {p.begin() + 1, p.begin() + 1 + n}; }

// The report lines after the last one that begins with the prefix.
std::vector<std::string> Since(const std::vector<std::string>& lines, const std::string& prefix) {
  // The scan runs backwards and stops with k just past the last matching line, so the matching
  // line itself is not returned. When no line matches, k falls to 0 and the whole report comes
  // back.
  std::size_t k = lines.size();
  while (k > 0 && lines[k - 1].rfind(prefix, 0) != 0) --k;
  return {lines.begin() + static_cast<long>(k), lines.end()};
}

using Distances = AnalysisTest;

// The arcs form the chain 1->2->3->4 with vertex 5 apart. A limit b of 2 leaves vertex 4, at
// distance 3, as missing, while b = 0 reaches it; b = -1 sets no limit either, but the title
// prints it as a number instead of "Complete".
TEST_F(Distances, KNeighboursOfOneVertex) {
  const std::int32_t M = MissingClass;
  struct Case {
    int start, b, mode;
    std::vector<std::int32_t> values;
    std::string title;
  };
  // The cases run on one state and each adds a partition, so the numbers in the titles run on from
  // 2 and depend on the order of the cases.
  const Case cases[] = {
      {1, 2, ModeOutput, {0, 1, 2, M}, "2. 2-Output neighbours of vertex 1 in N1 (5)"},
      {1, 0, ModeOutput, {0, 1, 2, 3}, "3. Complete-Output neighbours of vertex 1 in N1 (5)"},
      {1, 0, ModeInput, {0, M, M, M}, "4. Complete-Input neighbours of vertex 1 in N1 (5)"},
      {3, -1, ModeAll, {2, 1, 0, 1}, "5. -1-All neighbours of vertex 3 in N1 (5)"},
      {5, 1, ModeAll, {M, M, M, M}, "6. 1-All neighbours of vertex 5 in N1 (5)"},
  };
  net1& g = Net(5);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 4);
  Arc(g, 4, 4);  // a loop changes no distance
  // Takes number 1, which is why the first title below starts with 2 and the final count is 1 + 5
  // = 6.
  NewPartition(st, 5, true);
  for (const Case& c : cases) {
    st.LineDirectionMode = c.mode;
    ASSERT_TRUE(KNeighbours(st, c.start, c.b, false));
    const clu1& p = *st.CurrentPartition;
    EXPECT_EQ(Values(p.p, 4), c.values) << c.title;
    // Vertex 5 has no lines, so it is at distance 0 from itself and missing from every other
    // start.
    EXPECT_EQ(p.p[5], c.start == 5 ? 0 : M);
    EXPECT_EQ(p.vsebina, c.title);
  }
  EXPECT_EQ(LogLines().back(), "C 6 NEIG 1 [5,1,2] (5)");
  // Vertex 6 lies outside 1..5: the call fails and the partition count stays as it was.
  EXPECT_FALSE(KNeighbours(st, 6, 0, false));
  EXPECT_EQ(st.Partitions.size(), 6u);
}

TEST_F(Distances, KNeighboursOfClusterMembers) {
  net1& g = Net(4);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Arc(g, 3, 4);
  Cluster({4, 9, 2});
  st.LineDirectionMode = ModeOutput;
  ASSERT_TRUE(KNeighbours(st, 0, 1, true));
  ASSERT_EQ(st.Vectors.size(), 2u);  // member 9 is passed over
  const double M = MissingClass;
  // Vectors follow the ring order of the cluster, so the first belongs to member 4, which has no
  // outgoing arc and reaches only itself. The second belongs to member 2: vertex 3 is at distance
  // 1, and vertex 4, at distance 2, is over the limit of 1.
  EXPECT_EQ(Values(st.Vectors[0]->p, 4), (std::vector<double>{M, M, M, 0}));
  EXPECT_EQ(Values(st.Vectors[1]->p, 4), (std::vector<double>{M, 0, 1, M}));
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. 1-Output neighbours of vertex 4 in N1 (4)");
  EXPECT_EQ(LogLines().back(), "V 2 NEIS 1 1 [1,1] (4)");
  // With the last argument false the same two members give partitions instead of vectors.
  ASSERT_TRUE(KNeighbours(st, 0, 0, false));
  EXPECT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(LogLines().back(), "C 2 NEIS 1 1 [0,1] (4)");
  // No member is a vertex: nothing is made or logged.
  Cluster({7, 8});
  const std::size_t logged = LogLines().size();
  EXPECT_FALSE(KNeighbours(st, 0, 0, false));
  EXPECT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(LogLines().size(), logged);
}

TEST_F(Distances, Diameter) {
  struct Case {
    int n;
    std::vector<std::pair<int, int>> arcs;
    std::string result;
    double slot;
  };
  // Among pairs equally far apart the first start vertex is kept: in the cycle of four each vertex
  // has another at distance 3, and v1 is reported. Pairs that cannot reach each other are passed
  // over, so two separate parts still give a finite diameter.
  const Case cases[] = {
      {3, {{1, 2}, {2, 3}}, " The longest shortest path from v1 (1) to v3 (3). Diameter is 2.", 2},
      {3, {{3, 2}, {2, 1}}, " The longest shortest path from v3 (3) to v1 (1). Diameter is 2.", 2},
      {4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, " The longest shortest path from v1 (1) to v4 (4). Diameter is 3.", 3},
      {5, {{1, 2}, {3, 4}, {4, 5}}, " The longest shortest path from v3 (3) to v5 (5). Diameter is 2.", 2},
      // Of the vertices equally far, the one taken last: 1 -> 3 is the newest
      // line of 1, so 3 is taken before 2.
      {3, {{1, 2}, {1, 3}}, " The longest shortest path from v1 (1) to v2 (2). Diameter is 1.", 1},
      {3, {}, " The longest shortest path from v1 (1) to v1 (1). Diameter is 0.", 0},
      {0, {}, " The network has no vertices, so it has no diameter.", -999999999},
  };
  for (const Case& c : cases) {
    net1& g = Net(c.n);
    for (auto [a, b] : c.arcs) Arc(g, a, b);
    ASSERT_TRUE(NetworkDiameter(st, 2));
    // The report grows over all the cases, so only the lines after the newest heading belong to
    // this run.
    const auto lines = Since(st.report.Lines(), "Searching the longest shortest path in ");
    ASSERT_EQ(lines.size(), 7u);  // dashes, " Working...", the result, the time twice
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "           Result:   ");
    EXPECT_EQ(lines[4], c.result);
    EXPECT_EQ(lines[5], " Time spent:  0:00:00");
    EXPECT_EQ(st.CommandResults[0], c.slot);
    EXPECT_EQ(LogLines().back(), "N " + std::to_string(g.oznaka_tabele) + " DIAMETER " +
                                     std::to_string(g.oznaka_tabele) + " (" + std::to_string(c.n) + ")");
  }
  ExpectNoNanInf();
}

TEST_F(Distances, DiameterProgressAndTheLargeNetworkQuestion) {
  // Without lines each distance is 0 and only the progress matters: 40% and 80% of 2500 are 1000
  // and 2000 vertices.
  Net(2500);
  ASSERT_TRUE(NetworkDiameter(st, 3));
  std::vector<std::string> progress;
  for (const auto& l : st.report.Lines())
    if (l.find("% finished.") != std::string::npos) progress.push_back(l);
  EXPECT_EQ(progress, (std::vector<std::string>{"40% finished. From v1(1) to v1(1) is distance 0.",
                                                "80% finished. From v1(1) to v1(1) is distance 0."}));
  st.options.LargeNetworkLimit = 2000;
  const std::size_t lines = st.report.Lines().size();
  // The answer is set before the call because the question is asked inside it. Yes means cancel:
  // nothing is reported, and the 0 left in the result slot by the first run gives way to
  // -999999999.
  p.Answer(Button::Yes);
  EXPECT_FALSE(NetworkDiameter(st));
  EXPECT_EQ(st.report.Lines().size(), lines);
  EXPECT_EQ(st.CommandResults[0], -999999999.0);
  p.Answer(Button::No);
  EXPECT_TRUE(NetworkDiameter(st));
  EXPECT_EQ(p.messages.back().text,
            "Network has more than 2000 vertices - Operation may take some time. Cancel operation?");
}

TEST_F(Distances, DistributionOfDistances) {
  struct Case {
    bool edges;
    std::vector<double> counts;
    std::string unreachable;
  };
  // As arcs, the chain has distances 1, 1 and 2, so 3 of the 6 ordered pairs are unreachable and
  // the average is 4/3. As edges, each pair counts in both directions, which doubles the counts to
  // 4 and 2 but leaves the average at 8/6, the same number.
  const Case cases[] = {{false, {2, 1}, " Number of unreachable pairs: 3"},
                        {true, {4, 2}, " Number of unreachable pairs: 0"}};
  for (const Case& c : cases) {
    net1& g = Net(3);
    g.vd[1].id = "one";
    g.vd[2].id = "two";
    g.vd[3].id = "three";
    AddLine(g, 1, 2, 1, 1, 1, c.edges, {}, 0);
    AddLine(g, 2, 3, 1, 1, 1, c.edges, {}, 0);
    AddLine(g, 2, 3, 1, 1, 1, c.edges, {}, 0);  // a second line and a loop count nothing
    AddLine(g, 3, 3, 1, 1, 1, c.edges, {}, 0);
    ASSERT_TRUE(DistanceDistribution(st, false, 2));
    const vec& v = *st.CurrentVector;
    EXPECT_EQ(Values(v.p, v.dimen), c.counts);
    const auto& r = st.report.Lines();
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[r.size() - 3], c.unreachable);
    EXPECT_EQ(r[r.size() - 2], " Average distance among reachable pairs: 1.33333");
    EXPECT_EQ(r[r.size() - 1], " The most distant vertices: one (1) and three (3). Distance is 2.");
    // The title ends with the length of the vector, here the greatest distance 2, whereas the log
    // line ends with the 3 vertices of the network.
    EXPECT_EQ(v.vsebina, std::to_string(v.oznaka_tabele) + ". Distribution of Distances in N" +
                             std::to_string(g.oznaka_tabele) + " (2)");
    EXPECT_EQ(LogLines().back(), "V " + std::to_string(v.oznaka_tabele) + " DISTRDISTALL " +
                                     std::to_string(g.oznaka_tabele) + " (3)");
    EXPECT_NEAR(st.CommandResults[0], 4.0 / 3, 1e-12);
    EXPECT_EQ(st.CommandResults[1], 2);
  }
}

TEST_F(Distances, DistributionFromClusterMembers) {
  st.VertexDataKept = false;  // the most distant pair is named by numbers
  net1& g = Net(3);
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  Cluster({3, 7, 1});
  ASSERT_TRUE(DistanceDistribution(st, true, 2));
  // Vertex 3 has no outgoing arc and 7 is not a vertex, so both counts come from vertex 1: vertex
  // 2 at distance 1 and vertex 3 at distance 2.
  EXPECT_EQ(Values(st.CurrentVector->p, 2), (std::vector<double>{1, 1}));
  const auto& r = st.report.Lines();
  // Searched from 3 and 1: 2 * (3 - 1) pairs, 2 of them reached.
  EXPECT_EQ(r[r.size() - 3], " Number of unreachable pairs: 2");
  EXPECT_EQ(r[r.size() - 1], " The most distant vertices: 1 and 3. Distance is 2.");
  EXPECT_EQ(st.CurrentVector->vsebina, "1. Distribution of Distances in N1 for vertices in S1 (2)");
  EXPECT_EQ(LogLines().back(), "V 1 DISTRDISTCLS 1 1 (3)");
}

TEST_F(Distances, NoReachablePairSaysSoAndMakesNothing) {
  // The average here is 0 divided by 0. A value of -1 cannot be mistaken for a real average, so
  // the checks below show that the option is used.
  st.options.ZeroByZeroResult = -1;
  for (int n : {0, 1, 3}) {
    Net(n);
    const std::size_t logged = LogLines().size();
    EXPECT_FALSE(DistanceDistribution(st, false, 2));
    const auto& r = st.report.Lines();
    // Three vertices give 3 * 2 = 6 ordered pairs; the condition keeps the count at 0 for an empty
    // network.
    EXPECT_EQ(r[r.size() - 3], " Number of unreachable pairs: " + std::to_string(n * (n > 0 ? n - 1 : 0)));
    EXPECT_EQ(r[r.size() - 2], " Average distance among reachable pairs: -1.00000");
    EXPECT_EQ(r.back(), " No vertex reaches another one, so there is no distribution of distances.");
    EXPECT_EQ(st.CommandResults[0], -1.0);
    EXPECT_EQ(st.CommandResults[1], 0.0);
    EXPECT_TRUE(st.Vectors.empty());
    EXPECT_EQ(LogLines().size(), logged);
  }
  ExpectNoNanInf();
}

TEST_F(Distances, ResultsDoNotDependOnTheNumberOfThreads) {
  // A fixed seed gives the same network in each test run, and both thread counts search that one
  // network.
  std::mt19937 rng(7);
  net1& g = Net(700);
  for (int e = 0; e < 1400; ++e) Arc(g, 1 + static_cast<int>(rng() % 700), 1 + static_cast<int>(rng() % 700));
  std::vector<std::vector<std::string>> reports;
  std::vector<std::vector<double>> vectors;
  for (int threads : {1, 5}) {
    const std::size_t from = st.report.Lines().size();
    NetworkDiameter(st, threads);
    ASSERT_TRUE(DistanceDistribution(st, false, threads));
    auto lines = Report(from);
    // Elapsed time may differ between runs, so its lines are dropped before the reports are
    // compared.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("Time spent") != std::string::npos; }),
                lines.end());
    reports.push_back(lines);
    vectors.push_back(st.CurrentVector->p);
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_EQ(vectors[0], vectors[1]);
}

}  // namespace
}  // namespace vexal
