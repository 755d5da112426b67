// Replay of the path, distance and flow lines: a session that used every
// command replays into the same objects and log, each row refuses what its
// menu command refuses with the same message, and the questions of play
// mode.
#include <gtest/gtest.h>

#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/geodesics.h"
#include "analysis/influence.h"
#include "analysis/paths.h"
#include "common/test_folder.h"
#include "core/bracket.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

using test::ReadFile;
using test::WriteFile;

// Arcs 1->2 (2), 2->3 (1), 1->3 (5), 3->4 (1), 4->2 (1), the edge 4-5 (2)
// and vertex 6 alone.
constexpr const char* kNetwork =
    "*Vertices 6\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n5 \"e\"\r\n6 \"f\"\r\n"
    "*Arcs\r\n1 2 2\r\n2 3 1\r\n1 3 5\r\n3 4 1\r\n4 2 1\r\n*Edges\r\n4 5 2\r\n";

// Fixture: each test starts from a state holding network 1, partition 1 and cluster 1 (members 5,
// 1 and 3), and the command lines name these objects by those numbers.
class PathLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    WriteFile(dir / "g.net", kNetwork);
    WriteFile(dir / "p.clu", "*Vertices 6\r\n2\r\n0\r\n0\r\n0\r\n1\r\n0\r\n");
    WriteFile(dir / "s.cls", "5\r\n1\r\n3\r\n");
    Load(st);
  }
  // A read that fails here is a fatal failure during SetUp, and Google Test then skips the test
  // body, so no test runs on a half-loaded state.
  void Load(State& s) {
    int kind = 0;
    std::int32_t first = 0;
    ASSERT_TRUE(ReadNetworkFile(s, Path("g.net"), kind, first));
    ASSERT_TRUE(ReadPartitionFile(s, Path("p.clu"), true));
    ASSERT_TRUE(ReadClusterFile(s, Path("s.cls"), true));
  }
  // Each line gets a fresh MacroRun; what one line leaves for the next is held in st.
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  // Every command of this part once, as the menu runs it.
  void UseEveryCommand(State& s) {
    // These pointers stay valid while the commands add objects: the state owns its objects through
    // unique pointers, so a growing list moves the pointers and not the objects.
    net1* g = s.Networks.front().get();
    clu1* classes = s.Partitions.front().get();
    skupina* members = s.Clusters.front().get();
    // A command can leave its result as the current object. Without putting the inputs back, the
    // next command would work on that result instead of the loaded network.
    auto on = [&] {
      s.CurrentNetwork = g;
      s.CurrentPartition = classes;
      s.CurrentCluster = members;
    };
    // Restores the inputs, then runs the worker between BeginCommand and EndCommand, so that its
    // output falls into a report block under the title.
    auto block = [&](const std::string& title, auto&& worker) {
      on();
      BeginCommand(s, title);
      ASSERT_TRUE(worker());
      EndCommand(s);
    };
    // The two flags are swapped between the calls of a pair, so that the log gets both the 1 and L
    // keywords and both the C and N endings checked for in the replay test.
    block("Searching paths", [&] { return FindShortestPath(s, 1, 4, false, true); });
    block("Searching paths", [&] { return FindShortestPath(s, 1, 4, true, false); });
    block("Searching paths", [&] { return FindAllShortestPaths(s, 1, 3, false, true, 0); });
    block("Searching paths", [&] { return FindAllShortestPaths(s, 1, 3, true, false, 4.5); });
    block("Searching maximum flow", [&] { return ComputeMaximumFlow(s, 1, 5, false, true, nullptr); });
    block("Searching maximum flow", [&] { return ComputeMaximumFlow(s, 1, 5, true, false, nullptr); });
    // With a cluster given, the end vertices are 0 and the flow is computed for its members; this
    // logs MAFL1N instead of a MAXF line.
    block("Searching maximum flow", [&] { return ComputeMaximumFlow(s, 0, 0, false, false, members); });
    on();
    ASSERT_TRUE(ComputeGeodesicsMatrices(s));
    on();
    ASSERT_TRUE(NetworkDiameter(s));
    // KNeighbours takes no direction argument, so the mode has to be set in the state before the
    // call. It stays in force until it is set again.
    s.LineDirectionMode = ModeOutput;
    block("k-Neighbours", [&] { return KNeighbours(s, 2, 2, false); });
    s.LineDirectionMode = ModeAll;
    // Vertex 0 stands for the members of the current cluster. This call logs V 3 NEIS 1 1 [0,2]
    // and makes a vector; the next logs C 8 NEIS 1 1 [1,2] and makes a partition. The brackets
    // hold the distance limit, then the direction.
    block("k-Neighbours", [&] { return KNeighbours(s, 0, 0, true); });
    block("k-Neighbours", [&] { return KNeighbours(s, 0, 1, false); });
    on();
    ASSERT_TRUE(ComputeInfluenceDomains(s, ModeInput, 2));
    s.LineDirectionMode = ModeAll;
    block("Influence", [&] { return InfluencePartition(s); });
    block("Distribution of Distances", [&] { return DistanceDistribution(s, false); });
    block("Distribution of Distances from Vertices in Cluster", [&] { return DistanceDistribution(s, true); });
  }

  MacroInterpreters rows;
};

// Compares titles, which carry the object numbers, and values exactly and in order. The sizes are
// asserted first because the loop indexes b by the count of a.
template <class T>
void ExpectSameObjects(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k]->vsebina, b[k]->vsebina);
    EXPECT_EQ(a[k]->p, b[k]->p) << a[k]->vsebina;
  }
}

TEST_F(PathLines, ASessionReplaysIntoTheSameObjectsAndLog) {
  UseEveryCommand(st);
  ASSERT_EQ(p.PendingAnswers(), 0u);
  EXPECT_TRUE(p.messages.empty());

  // The second state logs into a folder of its own, apart from the log it is about to replay.
  test::TempFolder other("b");
  ScriptedPlatform p2;
  State b(p2);
  b.WorkingDirectory = other.path().string();
  ASSERT_TRUE(CreateSessionLogFile(b, other.path().string()));
  // Nothing is loaded into b by hand: its inputs come from the file reads that Load left in the
  // log.
  ASSERT_TRUE(RunMacroFile(b, rows, st.log.FileName(), OffsetsFromCounters(b)))
      << ::testing::PrintToString(p2.MessageTexts());
  EXPECT_TRUE(p2.messages.empty()) << ::testing::PrintToString(p2.MessageTexts());

  ASSERT_EQ(st.Networks.size(), b.Networks.size());
  for (std::size_t k = 0; k < st.Networks.size(); ++k) {
    const net1& x = *st.Networks[k];
    const net1& y = *b.Networks[k];
    EXPECT_EQ(x.vsebina, y.vsebina);
    ASSERT_EQ(x.LineCount(), y.LineCount()) << x.vsebina;
    // Folds each line into one number, so i 2, j 3 and value 1 give 1 + 20 + 3000 = 3021. The
    // vectors are compared in walking order, so the order of the lines has to agree too.
    std::vector<double> vx, vy;
    ForEachLine(x, [&](linesp l) { vx.push_back(x.L(l).val + 10 * x.L(l).i() + 1000 * x.L(l).j()); });
    ForEachLine(y, [&](linesp l) { vy.push_back(y.L(l).val + 10 * y.L(l).i() + 1000 * y.L(l).j()); });
    EXPECT_EQ(vx, vy) << x.vsebina;
  }
  ExpectSameObjects(st.Partitions, b.Partitions);
  ExpectSameObjects(st.Vectors, b.Vectors);
  const auto commands = test::LogCommandLines(st.log.FileName());
  EXPECT_EQ(commands, test::LogCommandLines(b.log.FileName()));
  // One line of each keyword at least.
  std::string all;
  for (const auto& c : commands) all += c + "\n";
  // Equal logs alone would not show that a command was logged at all. The two NEIS lines are
  // spelled out because they share a keyword.
  for (const char* k : {" SHP1C ", " SHPLN ", " SHPA1C ", " SHPALN ", " MAXF1C ", " MAXFLN ", " MAFL1N ",
                        " GEODES ", " DIAMETER ", " NEIG ", "V 3 NEIS 1 1 [0,2] (6)", "C 8 NEIS 1 1 [1,2] (6)", " INFLDOM ",
                        " INFLUENCE ", " DISTRDISTALL ", " DISTRDISTCLS "})
    EXPECT_NE(all.find(k), std::string::npos) << k;
  // The replay opened the same report blocks, but for the distance
  // distributions, which replay without a block of their own.
  std::vector<std::string> blocks = test::LogCommandLines(st.log.FileName(), true);
  // The prefix matches both distribution titles, with and without the cluster. They are taken out
  // of the expected list only, so such a block in the replay would fail the comparison.
  std::erase_if(blocks, [](const std::string& l) { return l.rfind("Msg Distribution of Distances", 0) == 0; });
  EXPECT_EQ(test::LogCommandLines(b.log.FileName(), true), blocks);
}

TEST_F(PathLines, RowsRefuseWhatTheMenuRefuses) {
  // A second network with a negative value, a third of two vertices, one of
  // a single vertex, a cluster with a member above 6 and an empty one.
  net1* neg = st.NewEmptyNetwork(2, 0);
  AddLine(*neg, 1, 2, 1, 1, -1, false, {}, 0);
  st.NewEmptyNetwork(2, 0);
  st.NewEmptyNetwork(1, 0);
  WriteFile(dir / "t.cls", "2\r\n9\r\n");
  ASSERT_TRUE(ReadClusterFile(st, Path("t.cls"), true));
  NewCluster(st);
  struct Case {
    std::string line, message;
  };
  // Network 2 holds the value -1 and network 4 the single vertex; cluster 2 holds the member 9 and
  // cluster 3 is empty. Vertex 6 has no lines, hence no path to 5. INFLUENCE 2 1 pairs a network
  // of 2 vertices with a partition of 6.
  const Case cases[] = {
      {"N 6 SHP1N 1 [6,5] (6)", "Cannot reach 5 from 6"},
      {"N 6 SHPA1N 1 [6,5,0.0000] (6)", "Cannot reach 5 from 6"},
      {"N 6 SHP1N 1 [1,9] (6)", "The end vertices 1 and 9 are not two different vertices of 1..6!"},
      {"N 6 MAXF1N 1 [3,3] (6)", "The end vertices 3 and 3 are not two different vertices of 1..6!"},
      {"N 6 SHPLN 2 [1,2] (2)", kNegativeLengthsMessage},
      {"N 6 MAXF1C 2 [1,2] (2)", kNegativeCapacitiesMessage},
      {"N 6 MAFL1N 1 2  (2)", "Value in cluster: 9 larger than dimension of network!"},
      {"N 6 MAFL1N 1 3  (0)", "A cluster of more than one member is needed!"},
      {"C 2 NEIG 1 [7,1,1] (6)", "Vertex 7 is not a vertex of 1..6!"},
      {"C 2 NEIS 1 3 [1,1] (6)", "Network and nonempty Cluster needed!"},
      {"V 1 DISTRDISTCLS 1 3 (6)", "Network and nonempty Cluster needed!"},
      {"C 2 INFLDOM 4 [0,1] (1)", "A network of at least 2 vertices is needed!"},
      {"C 2 INFLUENCE 2 1 [1] (2)", "Network and Partition of equal size needed!"},
      {"V 1 DISTRDISTALL 4 (1)", "No vertex reaches another one, so there is no distribution of distances."},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, so that an object left behind is reported under the line that
    // made it.
    const std::size_t networks = st.Networks.size(), partitions = st.Partitions.size(),
                      vectors = st.Vectors.size();
    EXPECT_FALSE(Run(c.line)) << c.line;
    ASSERT_FALSE(p.messages.empty()) << c.line;
    // Messages pile up over the cases, so the last one is compared.
    EXPECT_EQ(p.messages.back().text, c.message) << c.line;
    EXPECT_EQ(st.Networks.size(), networks) << c.line;
    EXPECT_EQ(st.Partitions.size(), partitions) << c.line;
    EXPECT_EQ(st.Vectors.size(), vectors) << c.line;
  }
}

// The row of the geodesics matrices has no size limit: the menu refuses a
// network above 5000 vertices, a macro gets its matrices (n * n lengths).
TEST_F(PathLines, GeodesicsReplayAboveTheMenusLimit) {
  constexpr int n = kGeodesicsLimit + 1;
  net1* big = st.NewEmptyNetwork(n, 0);
  // The chain 1, 2, 5001 leaves three ordered pairs with a path: 1 to 2, 2 to 5001 and 1 to 5001.
  // The matrix of counts therefore has 3 lines, while that of lengths has one for each of the 5001
  // * 5001 pairs.
  AddLine(*big, 1, 2, 1, 1, 1, false, {}, 0);
  AddLine(*big, 2, n, 1, 1, 1, false, {}, 0);
  ASSERT_TRUE(Run("N 3 GEODES 2 (5001)"));
  EXPECT_TRUE(p.messages.empty());
  ASSERT_EQ(st.Networks.size(), 4u);
  EXPECT_EQ(st.Networks[2]->LineCount(), static_cast<std::size_t>(n) * n);
  const net1& counts = *st.Networks[3];
  EXPECT_EQ(st.CurrentNetwork, &counts);
  EXPECT_EQ(counts.LineCount(), 3u);
  // Two networks are made, 3 and 4, and the log names the last, although the line that was run
  // said N 3.
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()).back(), "N 4 GEODES 2 (5001)");
}

TEST_F(PathLines, TheFlowLettersAndTheQuestionsOfPlayMode) {
  // "L" counts every line as capacity 1, "1" takes the values.
  ASSERT_TRUE(Run("N 2 MAXFLN 1 [1,3] (3)"));
  // Two paths share no line: 1-3 and 1-2-3.
  EXPECT_EQ(st.CommandResults[0], 2.0);
  ASSERT_TRUE(Run("N 3 MAXF1N 1 [1,3] (3)"));
  // By values, 1-3 carries 5 and 1-2-3 carries min(2, 1) = 1, together 6.
  EXPECT_EQ(st.CommandResults[0], 6.0);
  EXPECT_TRUE(p.queries.empty());

  st.PlayingMacroFile = true;
  // The end vertices are asked again with the logged ones offered.
  p.AnswerText("1").AnswerText("4");
  // The answers replace the logged ends, and the third number is not asked. From 1 to 4 the fewest
  // lines are two, over 3, so the result has the 3 vertices 1, 3 and 4.
  ASSERT_TRUE(Run("N 4 SHPA1N 1 [1,3,2.0000] (4)"));
  ASSERT_EQ(p.queries.size(), 2u);
  EXPECT_EQ(p.queries[0].text, "1");
  EXPECT_EQ(p.queries[1].text, "3");
  EXPECT_EQ(st.CurrentNetwork->vsebina, "4. All shortest Paths (lines) in N1 from 1 to 4 (3)");
  // Cancelling the second question fails the line even though the first was answered.
  p.AnswerText("1").AnswerCancel();
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(Run("N 5 SHPA1N 1 [1,3,2.0000] (4)"));
  EXPECT_EQ(st.Networks.size(), networks);
  // k-neighbours: only the vertex is asked.
  p.AnswerText("5");
  // The answer 5 replaces vertex 2; the distance 1 and the direction 2 (All) are taken as written.
  ASSERT_TRUE(Run("C 2 NEIG 1 [2,1,2] (6)"));
  EXPECT_EQ(p.queries.back().caption, "Select vertex");
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. 1-All neighbours of vertex 5 in N1 (6)");
  // An answer left over would mean that a row asked fewer questions than expected.
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace vexal
