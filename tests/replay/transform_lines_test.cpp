// Replay of the transformation lines: a session that runs every command (in
// place and into new networks) and writes each result replays in a fresh
// program into byte-identical files and the same command lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"
#include "transform/linevalues.h"
#include "transform/extract.h"
#include "transform/modes.h"
#include "transform/multiply.h"
#include "transform/relations.h"
#include "transform/shrink.h"
#include "transform/sortlines.h"
#include "core/intlists.h"
#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "objects/subnet.h"
#include "objects/partitions.h"
#include "transform/twonet.h"
#include "transform/single.h"
#include "transform/reductions.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// A valued multigraph with loops, two relations and labels, and a 2-mode
// network of 2 rows and 3 columns.
constexpr const char* kNetwork =
    "*Network g\r\n*Vertices 6\r\n1 \"a\" 0.1 0.2 0.5\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n"
    "5 \"e\"\r\n6 \"f\"\r\n*Arcs :1 \"knows\"\r\n1 2 2\r\n1 2 5 l \"x\"\r\n2 1 3\r\n2 3 -1.5\r\n"
    "3 3 4\r\n5 6 0.25\r\n*Arcs :2 \"likes\"\r\n1 2 7\r\n6 5 1\r\n*Edges :1 \"knows\"\r\n"
    "3 4 2\r\n4 4 1\r\n2 3 6\r\n";
// The header "5 2" makes vertices 1 and 2 the rows and 3 to 5 the columns. Arc 4 to 2 runs from a
// column to a row, and column 5 is tied to both rows, so a network on the rows has a pair to join.
constexpr const char* kTwoMode =
    "*Vertices 5 2\r\n1 \"r1\"\r\n2 \"r2\"\r\n3 \"c1\"\r\n4 \"c2\"\r\n5 \"c3\"\r\n*Arcs\r\n1 3 2\r\n"
    "4 2 3\r\n*Edges\r\n2 5 4\r\n1 5 1\r\n";

// A 1-mode network with a loop at every vertex.
constexpr const char* kLoops =
    "*Vertices 3\r\n*Arcs\r\n1 1 4\r\n2 2 9\r\n3 3 2\r\n1 2 6\r\n3 2 1\r\n*Edges\r\n1 3 5\r\n";

using Step = std::function<bool(State&)>;

// Fixture for comparing two sessions. The source networks and the written results lie in the
// test's own folder, while the sessions log into its subfolders "a" and "b", so the logs stay
// apart and the result files have the same paths in both.
class TransformReplay : public ::testing::Test {
 protected:
  TransformReplay() {
    test::WriteFile(folder / "g.net", kNetwork);
    test::WriteFile(folder / "m.net", kTwoMode);
    test::WriteFile(folder / "l.net", kLoops);
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    // Session A calls the functions directly; this table is what the replay in session B uses to
    // find the function for a logged command.
    RegisterMacroLines(rows);
  }

  // A session is a new State with its working folder and its log in the given subfolder. Callers
  // declare the platform before the state, so the platform is destroyed after it.
  std::unique_ptr<State> Fresh(ScriptedPlatform& p, const std::string& sub) {
    auto st = std::make_unique<State>(p);
    st->WorkingDirectory = (folder / sub).string();
    // The log must be open before the first network is read: the replay starts from empty and gets
    // its source networks from the logged readings.
    CreateSessionLogFile(*st, (folder / sub).string());
    return st;
  }

  // Session A reads the three networks, then runs each step on network 1 (or
  // another, where the step makes it current itself) and writes the
  // current network after it. The log replays in a fresh session B, which
  // must write the same files and log the same command lines.
  void ExpectReplays(const std::vector<Step>& steps) {
    ScriptedPlatform pa;
    auto a = Fresh(pa, "a");
    int kind = 0;
    std::int32_t m = 0;
    // The order of the three readings fixes the indexes the steps rely on: Networks[0] is g,
    // Networks[1] the 2-mode m and Networks[2] the l with loops.
    ASSERT_TRUE(ReadNetworkFile(*a, (folder / "g.net").string(), kind, m));
    ASSERT_TRUE(ReadNetworkFile(*a, (folder / "m.net").string(), kind, m));
    ASSERT_TRUE(ReadNetworkFile(*a, (folder / "l.net").string(), kind, m));
    std::map<std::string, std::string> written;
    // The steps share one state, so networks pile up from step to step, and a step that works in
    // place changes what the later ones start from.
    for (std::size_t k = 0; k < steps.size(); ++k) {
      // Without this reset a step would start from whatever its predecessor left current, often a
      // network just made. Steps for another source set it themselves.
      a->CurrentNetwork = a->Networks[0].get();
      ASSERT_TRUE(steps[k](*a)) << "step " << k << ": " << ::testing::PrintToString(pa.MessageTexts());
      const std::string file = (folder / ("r" + std::to_string(k) + ".net")).string();
      // The writing goes through the session too, so its line is in the log and makes session B
      // write a file of the same name.
      ASSERT_TRUE(WriteNetworkFile(*a, *a->CurrentNetwork, file, 0));
      written[file] = ReadFile(file);
      // The bytes are kept in memory and the file is removed, so a file found after the replay can
      // come from session B alone.
      fs::remove(file);
    }
    ScriptedPlatform pb;
    auto b = Fresh(pb, "b");
    ASSERT_TRUE(RunMacroFile(*b, rows, a->log.FileName(), OffsetsFromCounters(*b)))
        << ::testing::PrintToString(pb.MessageTexts());
    // Bytes are compared, not parsed networks, so a changed order of lines or a last digit that
    // differs counts as a failure.
    for (const auto& [file, bytes] : written) EXPECT_EQ(ReadFile(file), bytes) << file;
    EXPECT_EQ(Commands(a->log.FileName()), Commands(b->log.FileName()));
    // The replay must run without the user: no scripted answer is left over and no question was
    // asked.
    EXPECT_EQ(pb.PendingAnswers(), 0u);
    EXPECT_TRUE(pb.queries.empty());
  }

  // Reduces a log to its command lines: skips the header up to and including the first empty line,
  // then drops empty lines and messages. A file with no empty line counts as header throughout and
  // gives an empty list.
  static std::vector<std::string> Commands(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(file));
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
      // getline splits at the line feed and leaves the carriage return of "\r\n". Unless it is
      // removed, the empty line that ends the header would not look empty.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (header) {
        if (line.empty()) header = false;
        continue;
      }
      // rfind with position 0 matches at the start of the line only, so "Msg text" is dropped
      // while a command that contains "Msg " further on is kept.
      if (!line.empty() && line.rfind("Msg ", 0) != 0) out.push_back(line);
    }
    return out;
  }

  test::TempFolder folder;
  MacroInterpreters rows;
};

// Turns a function of the state and the makeNew flag into a step. It reports success whatever f
// does, so a wrong result shows up only when the files or logs are compared.
Step Both(std::function<void(State&, bool)> f, bool makeNew) {
  return [f, makeNew](State& st) {
    f(st, makeNew);
    return true;
  };
}

TEST_F(TransformReplay, OneNetworkTransforms) {
  std::vector<Step> steps;
  // The round into new networks comes first because the second one changes network 1 itself. There
  // the effects add up: step 6 converts the edges of the network that step 5 has already
  // transposed.
  for (bool n : {true, false}) {
    steps.push_back(Both([](State& st, bool m) { TransposeNetwork(st, m); }, n));
    steps.push_back(Both([](State& st, bool m) { ConvertEdgesToArcs(st, m); }, n));
    steps.push_back(Both([](State& st, bool m) { ConvertArcsToEdges(st, m); }, n));
    steps.push_back(Both([](State& st, bool m) { RemoveTriangle(st, m, true); }, n));
    steps.push_back(Both([](State& st, bool m) { RemoveEdgesOrArcs(st, m, false, true); }, n));
  }
  steps.push_back([](State& st) {
    st.CurrentNetwork = st.Networks[1].get();
    TransposeTwoModeNetwork(st);
    return true;
  });
  ExpectReplays(steps);
}

TEST_F(TransformReplay, MergesAndBidirectedArcs) {
  std::vector<Step> steps;
  // Steps 0 to 4, one for each merging rule. They make new networks, so each rule meets the
  // multiple lines of network 1 unmerged.
  for (int rule = 1; rule <= 5; ++rule)
    steps.push_back([rule](State& st) { return RemoveLoopsOrMultipleLines(st, true, false, rule, true); });
  steps.push_back([](State& st) { return RemoveLoopsOrMultipleLines(st, true, true, 1, true); });
  for (int rule = 1; rule <= 3; ++rule)
    steps.push_back(Both([rule](State& st, bool m) { ConvertBidirectedArcsToEdges(st, m, rule, true); }, true));
  // The same merging in place, after the steps that need the multiple lines. It leaves network 1
  // merged for the rest of the test.
  steps.push_back([](State& st) { return RemoveLoopsOrMultipleLines(st, false, false, 1, true); });
  steps.push_back([](State& st) {
    st.CurrentNetwork = st.Networks[1].get();
    return ConvertBidirectedArcsToArc(st, true, true);
  });
  steps.push_back([](State& st) {
    st.CurrentNetwork = st.Networks[1].get();
    return ConvertBidirectedArcsToArc(st, false, false);
  });
  // Repeats the call of step 9 on the network which that step merged. It now returns false, and
  // the negation makes this the expected outcome.
  steps.push_back([](State& st) {
    // Nothing left to merge: in place the line is still written.
    return !RemoveLoopsOrMultipleLines(st, false, false, 1, true);
  });
  steps.push_back([](State& st) {
    st.CurrentNetwork = st.Networks[1].get();
    // One third has no finite decimal form, so the logged number must carry enough digits for the
    // replay to write the same bytes.
    return AddSourceAndSink(st, -1.0 / 3);
  });
  ExpectReplays(steps);
}

TEST_F(TransformReplay, LineValues) {
  using R = LineValueRule;
  std::vector<Step> steps;
  // Each rule runs twice, first into a new network and then in place, which makes 20 steps. From
  // the second rule on, the values are those left by the earlier in-place passes, so reordering
  // the table changes the numbers tested.
  const std::pair<R, double> rules[] = {{R::Multiply, 1.0 / 3}, {R::Add, -2.5}, {R::MinConst, 2},
                                        {R::MaxConst, -1},      {R::Absolute, 0}, {R::AbsSqrt, 0},
                                        {R::Truncate, 0},       {R::Exp, 0},      {R::NormSum, 0},
                                        {R::NormMax, 0}};
  for (const auto& [rule, x] : rules)
    for (bool n : {true, false})
      steps.push_back([rule, x, n](State& st) { return RecodeLineValues(st, rule, n, x); });
  steps.push_back([](State& st) { return RecodeLineValues(st, R::Power, true, 0.5); });
  // An infinite limit must survive the way through the log as well as a finite one; this step has
  // it at the lower end and the next at the upper end.
  steps.push_back(Both([](State& st, bool m) { RemoveLinesByValue(st, m, -RealInfinity, -0.2); }, true));
  steps.push_back(Both([](State& st, bool m) { RemoveLinesByValue(st, m, 1.0 / 7, RealInfinity); }, true));
  steps.push_back(Both([](State& st, bool m) { RemoveLinesByValue(st, m, -1, 0.3); }, false));
  // Two commands in one step: the first works in place, so the second continues from its result,
  // and the one file written afterwards shows their joint effect.
  steps.push_back([](State& st) {
    RemoveEdgesOrArcs(st, false, true, true);
    return KeepKArcsPerVertex(st, true, 1, false, true);
  });
  steps.push_back([](State& st) { return KeepKArcsPerVertex(st, false, 1, true, false); });
  steps.push_back([](State& st) {
    LineValuesToLabels(st);
    return true;
  });
  steps.push_back([](State& st) {
    SortLineRingsByNeighbour(st, true, true, true);
    return true;
  });
  ExpectReplays(steps);
}

TEST_F(TransformReplay, TwoNetworksProductsAndAffiliations) {
  // Hands networks 1 and 2 to f as operands, whichever network is current. Results of f are
  // dropped, so a bool that it returns is not checked.
  auto two = [](std::function<void(State&, net1&, net1&)> f) {
    return [f](State& st) {
      f(st, *st.Networks[0], *st.Networks[1]);
      return true;
    };
  };
  // Several calls swap a and b, so that the 6-vertex and the 5-vertex network each appear as first
  // operand. The product takes network 1 twice and leaves the second parameter unnamed.
  std::vector<Step> steps = {
      two([](State& st, net1& a, net1& b) { IntersectNetworks(st, a, b, true, RuleSub); }),
      two([](State& st, net1& a, net1& b) { IntersectNetworks(st, b, a, false, RuleDiv); }),
      two([](State& st, net1& a, net1& b) { DifferenceOfNetworks(st, a, b, true); }),
      two([](State& st, net1& a, net1& b) { DifferenceOfNetworks(st, b, a, false); }),
      two([](State& st, net1& a, net1& b) { UniteNetworksByLines(st, b, a); }),
      two([](State& st, net1& a, net1& b) { UniteNetworksByVertices(st, a, b); }),
      two([](State& st, net1& a, net1&) { MultiplyNetworks(st, a, a, ProductOneMode); }),
  };
  // Inside these loops rows is a bool that hides the fixture's table of the same name. The four
  // combinations give two steps each.
  for (bool rows : {true, false})
    for (bool loops : {true, false}) {
      steps.push_back([rows, loops](State& st) {
        st.CurrentNetwork = st.Networks[1].get();
        return AffiliationToOneModeValued(st, rows, loops);
      });
      // Passing !loops as the fourth argument varies it without a third loop, but the two flags
      // are then never equal in these steps.
      steps.push_back([rows, loops](State& st) {
        st.CurrentNetwork = st.Networks[1].get();
        return AffiliationToOneModeMultipleLines(st, rows, loops, !loops, false);
      });
    }
  ExpectReplays(steps);
}

TEST_F(TransformReplay, ModesRelationsAndLineOrder) {
  // Makes the 2-mode network current and passes on the result of f, so a false return fails the
  // step.
  auto onTwoMode = [](std::function<bool(State&)> f) {
    return [f](State& st) {
      st.CurrentNetwork = st.Networks[1].get();
      return f(st);
    };
  };
  std::vector<Step> steps = {
      [](State& st) { OneModeToTwoMode(st); return true; },
      onTwoMode([](State& st) { TwoModeToOneModeColsZero(st, true); return true; }),
      [](State& st) {
        // 6 vertices with 3 rows: a square 2-mode network, then back.
        st.CurrentNetwork->dimen2 = 3;
        // Network 1 has lines such as 1 to 2 and 2 to 3 among its first three vertices, now taken
        // as rows, so the conversion must return false.
        const bool made = TwoModeToOneModeRowsEqualCols(st);
        // dimen2 was set by hand, which no log line records. It goes back to 0 before the network
        // is written, or the file would differ from that of the replay.
        st.Networks[0]->dimen2 = 0;
        return !made;  // lines between rows: refused, nothing logged
      },
      Both([](State& st, bool m) { SetDefaultVertexLabels(st, m); }, true),
      Both([](State& st, bool m) { SetDefaultVertexLabels(st, m); }, false),
      [](State& st) { return DefaultLabelsPartition(st, 9); },
      Both([](State& st, bool m) { SortLinesByValue(st, m, true); }, true),
      Both([](State& st, bool m) { SortLinesByValue(st, m, false); }, false),
      [](State& st) { return AddSiblingEdges(st, true); },
      [](State& st) { return AddSiblingEdges(st, false); },
      [](State& st) { ExtractRelations(st, "[1-2]"); return true; },
      Both([](State& st, bool m) { CanonicalRelationNumbering(st, m, false); }, true),
      [](State& st) { return LineValuesToRelationNumbers(st, true); },
      Both([](State& st, bool m) { RelationNumbersToLineValues(st, m); }, true),
      [](State& st) { return ChangeRelationNumberLabel(st, 7, "[2]", "n \"q\" &#233;", true); },
      [](State& st) { return MultipleRelationsToThreeMode(st); },
      [this](State& st) {
        // The file stays in the shared folder, where the logged reading finds it again in session
        // B. Vertices 1 and 2 are in class 1, 3 and 4 in class 2, 5 in class 0 and 6 in class 3.
        test::WriteFile(folder / "c.clu", "*Vertices 6\r\n1\r\n1\r\n2\r\n2\r\n0\r\n3\r\n");
        if (!ReadPartitionFile(st, (folder / "c.clu").string(), true)) return false;
        // Set again after the reading, so that the relations are made from network 1 whatever the
        // reading left current.
        st.CurrentNetwork = st.Networks[0].get();
        return PartitionToMultipleRelations(st, true);
      },
  };
  for (int rule = 1; rule <= 7; ++rule)
    steps.push_back([rule](State& st) {
      // Network l has loops valued 4, 9 and 2, so no vertex has an empty diagonal cell under any
      // of the seven rules.
      st.CurrentNetwork = st.Networks[2].get();
      return NormalizeOneModeNetwork(st, rule);
    });
  ExpectReplays(steps);
}

// Files of the other kinds, made by a session of their own so that session
// A reads them (and logs the reading).
void WriteObjectFiles(const std::filesystem::path& folder) {
  // A separate session with no log file of its own; it ends with this function, and what it made
  // lives on in the files alone.
  ScriptedPlatform p;
  State st(p);
  clu1* perm = NewPartition(st, 6, false);
  // Vertices count from 1, so p[0] is a filler: vertex 1 gets number 6, vertex 2 gets 1, and so on
  // to vertex 6 with 3. The numbers 1 to 6 must each occur once.
  perm->p = {0, 6, 1, 5, 2, 4, 3};
  WritePartitionFile(st, *perm, (folder / "p.per").string(), false);
  skupina* c = NewCluster(st);
  // Added out of order on purpose of the ring, the members are vertices 1, 3 and 5; dimen below is
  // their count, not the size of the network.
  for (int v : {5, 1, 3}) AddToRing(c->k, v);
  c->dimen = 3;
  WriteClusterFile(st, c, (folder / "s.cls").string(), true);
  hier* h = NewHierarchy(st);
  h->dimen = 6;
  vozel* close = AddHierarchyChild(h->k, "pair", "", 0, Close, 0, 2);
  vozel* border = AddHierarchyChild(h->k, "rim", "", 0, Border, 0, 3);
  AddToRing(close->cluster, 1);
  AddToRing(close->cluster, 2);
  AddToRing(border->cluster, 5);
  WriteHierarchyFile(st, h, (folder / "h.hie").string(), true);
  test::WriteFile(folder / "c.clu", "*Vertices 6\r\n1\r\n1\r\n2\r\n2\r\n0\r\n3\r\n");
}

TEST_F(TransformReplay, ShrinkingExtractionAndReordering) {
  WriteObjectFiles(folder.path());
  const std::string dir = folder.path().string() + "/";
  // The && chain stops at the first reading that fails. Run as step 0, it gives the later steps
  // their partition, permutation, cluster and hierarchy and puts the readings into the log.
  auto read = [dir](State& st) {
    return ReadPartitionFile(st, dir + "c.clu", true) && ReadPartitionFile(st, dir + "p.per", false) &&
           ReadClusterFile(st, dir + "s.cls", true) && ReadHierarchyFile(st, dir + "h.hie", true);
  };
  std::vector<Step> steps = {
      [read](State& st) { return read(st); },
      [](State& st) { return ShrinkNetworkByPartition(st, 1, 0, 0, true, true); },
      [](State& st) {
        // A shrinking leaves the partition of the shrunk network current, so the class partition
        // read in step 0 has to be chosen again before the next one.
        st.CurrentPartition = st.Partitions[0].get();
        return ShrinkNetworkByPartition(st, 0, 2, 0, false, true);
      },
      [](State& st) {
        st.CurrentPartition = st.Partitions[0].get();
        return ShrinkNetworkByPartition(st, -10, 0, 1.0 / 3, true, true);
      },
  };
  // Connection types are passed as negative numbers, thresholds as positive ones. type % 3 takes
  // the next argument through 1, 2 and 0, so types 1, 4 and 7 share the value 1.
  for (int type = 1; type <= 9; ++type)
    steps.push_back([type](State& st) {
      st.CurrentPartition = st.Partitions[0].get();
      return ShrinkNetworkByPartition(st, -type, type % 3, 0, false, true);
    });
  steps.push_back([](State& st) { return ShrinkNetworkByHierarchy(st, 0, 0); });
  steps.push_back([](State& st) { return ShrinkNetworkByHierarchy(st, -7, 0); });
  steps.push_back([](State& st) {
    // The shrunk network of step 2 (number 4) and its coordinates back.
    st.CurrentPartition = st.Partitions[0].get();
    // Index 3 is right because step 1 is the first to add a network to the three sources. A step
    // put before it that makes a network would shift the index. The shrunk network comes first
    // here.
    return CoordinatesFromShrunkNetwork(st, *st.Networks[3], *st.Networks[0], false, 0);
  });
  steps.push_back([](State& st) {
    st.CurrentPartition = st.Partitions[0].get();
    // The arguments stand the other way round than in the call before: first the source network,
    // then the shrunk one.
    return ExtendNetworkByShrunk(st, *st.Networks[0], *st.Networks[3]);
  });
  steps.push_back([](State& st) {
    st.CurrentPartition = st.Partitions[0].get();
    net1* net = st.CurrentNetwork;
    clu1* c = st.CurrentPartition;
    // The call can set the network pointer it is given to the extracted network, hence the named
    // variables. Classes 1 and 3 hold vertices 1, 2 and 6.
    return ExtractSubnetworkByPartition(st, net, c, "[1,3]", true);
  });
  steps.push_back([](State& st) {
    st.CurrentPartition = st.Partitions[0].get();
    // The first range takes vertices 1 and 2, the second 3, 4 and 6. Vertex 5 has class 0 and is
    // in neither.
    ExtractTwoModeNetwork(st, "[1]", "[2-3]");
    return true;
  });
  steps.push_back([](State& st) { return ExtractSubnetworkByCluster(st, true); });
  steps.push_back([](State& st) { return ReorderNetwork(st); });
  steps.push_back([](State& st) { return AddArcsBetweenVertexAndCluster(st, 2, true); });
  steps.push_back([](State& st) { return AddArcsBetweenVertexAndCluster(st, 6, false); });
  steps.push_back([](State& st) {
    // The list mixes a single number and a range: it names vertices 2, 4 and 5, which leaves 1, 3
    // and 6.
    RemoveSelectedVertices(st, "[2,4-5]", true);
    return true;
  });
  steps.push_back([](State& st) {
    // Vertex 6 goes this late because earlier steps use it, as the arcs between vertex 6 and the
    // cluster do. The last step needs just the cluster's vertices 1, 3 and 5.
    RemoveSelectedVertices(st, "[6]", false);
    return true;
  });
  steps.push_back([](State& st) { return ExtractSubnetworkByCluster(st, false); });
  ExpectReplays(steps);
}

TEST_F(TransformReplay, ReductionsAndLayers) {
  WriteObjectFiles(folder.path());
  const std::string dir = folder.path().string() + "/";
  auto degree = [](int mode, int k, bool recursive, bool makeNew, bool cluster) {
    return [=](State& st) {
      // The direction is a setting of the state, not an argument. Session B never runs this
      // assignment, so it can learn the direction from the log alone.
      st.LineDirectionMode = mode;
      return ReduceByDegree(st, k, recursive, makeNew, cluster);
    };
  };
  const std::vector<Step> steps = {
      [dir](State& st) {
        return ReadPartitionFile(st, dir + "c.clu", true) && ReadClusterFile(st, dir + "s.cls", true);
      },
      [](State& st) { return ReduceSubdivisions(st); },
      [](State& st) {
        // Chosen again so that this reduction starts from the class partition, whatever the step
        // before left current.
        st.CurrentPartition = st.Partitions[0].get();
        return ReduceMcCabe(st);
      },
      degree(ModeAll, 2, true, true, false),
      degree(ModeOutput, 1, false, true, true),
      degree(ModeInput, 1, true, false, false),
  };
  ExpectReplays(steps);
}

// Macro rows of two networks of different sizes, of the R-enumeration and
// of the rank correlation, on small files, with the results as defined:
// the smaller network gives x and the difference; the step that fails to
// lower the criterion is the result; Spearman's 1 - 6 D / ((m^2 - 1) m).
TEST_F(TransformReplay, RowsGiveTheResultsOfTheirRules) {
  const fs::path d = folder.path();
  test::WriteFile(d / "a.net", "*Vertices 5\r\n*Arcs\r\n1 2 1\r\n4 5 1\r\n");
  test::WriteFile(d / "b.net", "*Vertices 3\r\n*Arcs\r\n1 2 10\r\n2 3 4\r\n");
  test::WriteFile(d / "r5.net", "*Vertices 5\r\n*Edges\r\n1 2\r\n1 3\r\n1 4\r\n2 5\r\n3 5\r\n");
  test::WriteFile(d / "r5.per", "*Vertices 5\r\n3\r\n1\r\n2\r\n4\r\n5\r\n");
  test::WriteFile(d / "a.clu", "*Vertices 6\r\n1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
  test::WriteFile(d / "b.clu", "*Vertices 6\r\n6\r\n5\r\n4\r\n3\r\n2\r\n1\r\n");
  // Holds the opening quote and the folder; each macro row adds the file name and the closing
  // quote.
  const std::string q = "\"" + d.string() + "/";
  // Numbers count separately for each kind of object, from 1: N 3 to N 5 are made from networks 1
  // and 2, and P 2 from network 6 and permutation 1. The tests below find them one index lower.
  test::WriteFile(d / "rules.mcr",
                  "N 1 RDN " + q + "a.net\" (5)\r\nN 2 RDN " + q + "b.net\" (3)\r\n"
                  "N 3 INTERSECT 1 2 2 (3)\r\nN 4 INTERSECT 1 2 7 (3)\r\nN 5 DIFFERENCE 1 2 (3)\r\n"
                  "N 6 RDN " + q + "r5.net\" (5)\r\nP 1 RDP " + q + "r5.per\" (5)\r\n"
                  "P 2 RENUM 6 1 [50] (5)\r\n"
                  "C 1 RDC " + q + "a.clu\" (6)\r\nC 2 RDC " + q + "b.clu\" (6)\r\n"
                  "C 1 INFO2CLU2 1 2 (6)\r\n");
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  ASSERT_TRUE(RunMacroFile(*st, rows, (d / "rules.mcr").string(), OffsetsFromCounters(*st)))
      << ::testing::PrintToString(p.MessageTexts());
  // Three networks read and three made. The assertion ends the test before an index below could
  // run past the end.
  ASSERT_EQ(st->Networks.size(), 6u);
  auto lines = [](const net1& g) {
    std::vector<std::string> out;
    ForEachLine(g, [&](linesp x) {
      int tail, head;
      LineTailHead(g.L(x), tail, head);
      out.push_back(std::to_string(tail) + "->" + std::to_string(head) + " " + RealToStr(0, 1, g.L(x).val));
    });
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(lines(*st->Networks[2]), (V{"1->2 9.0"}));
  EXPECT_EQ(lines(*st->Networks[3]), (V{"1->2 10.0"}));
  EXPECT_EQ(st->Networks[4]->dimen, 3);
  // Of b's two lines, 1 to 2 is also in a, so 2 to 3 with its value 4 remains, on b's 3 vertices.
  // Taking a first would have left 4 to 5.
  EXPECT_EQ(lines(*st->Networks[4]), (V{"2->3 4.0"}));
  const clu1& renumbered = *st->Permutations[1];
  // The numbers start at p[1], so the filler at index 0 is skipped.
  EXPECT_EQ(std::vector<std::int32_t>(renumbered.p.begin() + 1, renumbered.p.end()),
            (std::vector<std::int32_t>{1, 3, 4, 5, 2}));
  // The tied 1s of the first partition share rank 1.5, so the ranks are 1.5, 1.5, 3, 4, 5, 6
  // against 6, 5, 4, 3, 2, 1. Then D = 20.25 + 12.25 + 1 + 1 + 9 + 25 = 68.5, and 1 - 411 / 210 =
  // -0.957142857. The tolerance is half a unit of the eighth decimal.
  EXPECT_NEAR(st->CommandResults[0], -0.95714286, 5e-9);
  const std::vector<std::string>& report = st->report.Lines();
  // 34 is the sum of squared number differences over the five edges under the result 1, 3, 4, 5,
  // 2: 4 + 9 + 16 + 1 + 4. The starting permutation gives 4 + 1 + 1 + 16 + 9 = 31, so step 1 does
  // not lower it and the run ends there.
  EXPECT_NE(std::find(report.begin(), report.end(), "          1                   34"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), "Spearman Rank Correlation Coefficient: -0.95714286"),
            report.end());
}

}  // namespace
}  // namespace vexal
