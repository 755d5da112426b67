/*
 * Checks degree counts, sums of line values and the extraction of a subnetwork by classes or by
 * the current cluster. Kept vertices are renumbered from 1 in their old order, and lines survive
 * only when both ends are kept. An extraction can build a new network, which becomes the current
 * one, or change the given network in place. Expected lines are compared as short texts or, for
 * the large case, record by record with a network built by adding lines one at a time.
 */
#include "objects/subnet.h"

#include "common/line_records.h"
#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Ints = std::vector<std::int32_t>;

class SubnetTest : public ObjectTest {
 protected:
  // Lines of a network as "tail>head" (arcs) or "i-j" (edges) with values,
  // oldest first.
  static std::vector<std::string> LinesOf(const net1& net) {
    std::vector<std::string> out;
    ForEachLine(net, [&](linesp x) {
      const lines& r = net.L(x);
      int t, h;
      LineTailHead(r, t, h);
      // An arc from 2 to 1 with value 1 reads "2>1:1.0", an edge between 2 and 3 with value 3
      // reads "2-3:3.0".
      out.push_back(std::to_string(t) + (r.edge() ? "-" : ">") + std::to_string(h) + ":" +
                    RealToStr(0, 1, r.val));
    });
    return out;
  }
};

TEST_F(SubnetTest, DegreesAndSumsByMode) {
  net1* net = st.NewEmptyNetwork(4, 0);
  AddLine(*net, 1, 2, 1, 1, 2.0, false, "", 0);
  AddLine(*net, 1, 3, 1, 1, 3.0, false, "", 0);
  AddLine(*net, 2, 3, 1, 1, 5.0, true, "", 0);
  Ints d;
  EXPECT_TRUE(CountDegrees(*net, d, ModeInput));
  // Entry 0 is unused. Vertex 2 gets one arc from 1 and the edge to 3, so 2; an edge counts as
  // input and as output at both its ends.
  EXPECT_EQ(d, (Ints{0, 0, 2, 2, 0}));
  CountDegrees(*net, d, ModeOutput);
  EXPECT_EQ(d, (Ints{0, 2, 1, 1, 0}));
  CountDegrees(*net, d, ModeAll);
  EXPECT_EQ(d, (Ints{0, 2, 2, 2, 0}));
  std::vector<double> sums;
  SumIncidentLineValues(*net, sums, ModeInput);
  // Vertex 2 receives 2 from its arc and 5 from the edge, vertex 3 receives 3 and 5.
  EXPECT_EQ(sums, (std::vector<double>{0, 0, 7, 8, 0}));

  AddLine(*net, 4, 4, 1, 1, 1.0, false, "", 0);  // an arc loop
  AddLine(*net, 4, 4, 1, 1, 1.0, true, "", 0);   // an edge loop
  CountDegrees(*net, d, ModeInput);
  // The arc loop enters once and the edge loop counts at both ends: 1 + 2 = 3. With all lines the
  // arc loop counts twice as well, which gives 4.
  EXPECT_EQ(d[4], 3);
  CountDegrees(*net, d, ModeAll);
  EXPECT_EQ(d[4], 4);

  net1* edges = st.NewEmptyNetwork(2, 0);
  AddLine(*edges, 1, 2, 1, 1, 1.0, true, "", 0);
  // The result is false for a network of edges only; with arcs present the first call returned
  // true.
  EXPECT_FALSE(CountDegrees(*edges, d, ModeAll));
}

TEST_F(SubnetTest, ExtractionKeepsOrderAndLinesAmongTheKept) {
  net1* net = st.NewEmptyNetwork(10, 0);
  net->mulnet = "*1* \"likes\" ";
  AddLine(*net, 7, 4, 1, 1, 1.0, false, "", 0);
  AddLine(*net, 4, 1, 1, 1, 2.0, false, "", 0);  // to a vertex left out
  AddLine(*net, 9, 7, 1, 2, 3.0, true, "", 0);
  AddLine(*net, 9, 9, 1, 1, 4.0, false, "", 0);
  net->vd[7].id = "seven";
  net->vd[7].x = 0.25;
  net->AddExtraCoordinate(7, 0.75);
  // Entry 0 is unused. Class 2 holds vertices 4, 7 and 9, which become 1, 2 and 3.
  Ints classes{0, 1, 1, 1, 2, 1, 1, 2, 1, 2, 3};
  net1* sub = ExtractSubnetwork(st, *net, classes, 10, "[2]", false);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->dimen, 3);
  EXPECT_EQ(sub->dimen2, 0);
  EXPECT_EQ(sub->mulnet, net->mulnet);
  // The arc 7>4 becomes 2>1 and the loop at 9 becomes 3>3. The edge was added as 9, 7 but shows
  // its smaller end first, and the arc from 4 to 1 is gone because vertex 1 was left out.
  EXPECT_EQ(LinesOf(*sub), (std::vector<std::string>{"2>1:1.0", "2-3:3.0", "3>3:4.0"}));
  EXPECT_EQ(sub->L(sub->l).nnum, 1);
  EXPECT_EQ(sub->vd[2].id, "seven");  // old vertex 7 is vertex 2
  EXPECT_EQ(sub->vd[2].x, 0.25);
  EXPECT_EQ(sub->VertexDescription(2), "  7");  // not shared: its old number
  EXPECT_EQ(sub->ExtraCoordinates(2), (std::vector<double>{0.75}));
  net->AddExtraCoordinate(7, 0.5);
  EXPECT_EQ(sub->ExtraCoordinates(2).size(), 1u);  // a copy of its own
  EXPECT_EQ(st.CurrentNetwork, sub);

  // Bad input: a word in the list, classes that do not cover the network.
  EXPECT_EQ(ExtractSubnetwork(st, *net, classes, 10, "[2,b]", false), nullptr);
  // The count says 9 while the network has 10 vertices.
  EXPECT_EQ(ExtractSubnetwork(st, *net, classes, 9, "[2]", false), nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Selection list [2,b] holds an element that is not a number!",
                            "Network and Partition of equal size needed!"}));
  EXPECT_EQ(st.Networks.size(), 2u);
}

// A large extraction is record for record (rings included) the network
// made by adding the lines between kept vertices one by one, oldest first:
// lines in several blocks of slots, some slots dead, loops, edges, arcs of
// two relations and line labels.
TEST_F(SubnetTest, ExtractionEqualsAddingTheKeptLinesInOrder) {
  constexpr int n = 3000;
  net1* net = st.NewEmptyNetwork(n, 0);
  std::mt19937 rng(8);
  for (int k = 0; k < 150000; ++k) {
    // Every fortieth line is a loop.
    const int a = 1 + static_cast<int>(rng() % n), b = k % 40 == 0 ? a : 1 + static_cast<int>(rng() % n);
    AddLine(*net, a, b, 1, 1 + static_cast<int>(rng() % 2), static_cast<double>(k % 9), rng() % 3 == 0,
            k % 15 == 0 ? "l" + std::to_string(k % 4) : std::string(), 0);
  }
  // The field k serves as a mark: about one line in five gets 0 and is removed below. The
  // survivors keep 1, the value they were added with, and the removed ones leave the dead slots
  // the next check asks for.
  ForEachLine(*net, [&](linesp x) { net->L(x).k = rng() % 5 == 0 ? 0 : 1; });
  RemoveLinesMarkedBelow(*net, 1);
  ASSERT_GT(net->pool.dead(), 0u);
  Ints classes(n + 1, 0);
  for (int v = 1; v <= n; ++v) classes[static_cast<std::size_t>(v)] = 1 + static_cast<int>(rng() % 3);
  net1* sub = ExtractSubnetwork(st, *net, classes, n, "[1,3]", true);
  ASSERT_NE(sub, nullptr);
  // Maps an old vertex to its new number, with 0 for a vertex left out. Classes 1, 2, 3 for the
  // first three vertices would give 1, 0, 2.
  Ints map(n + 1, 0);
  int kept = 0;
  for (int v = 1; v <= n; ++v)
    if (classes[static_cast<std::size_t>(v)] != 2) map[static_cast<std::size_t>(v)] = ++kept;
  net1* want = st.NewEmptyNetwork(kept, 0);
  // The order of adding matters, because the comparison covers the rings as well as the values.
  ForEachLine(*net, [&](linesp x) {
    const lines& r = net->L(x);
    int t, h;
    LineTailHead(r, t, h);
    if (map[t] != 0 && map[h] != 0)
      AddLine(*want, map[t], map[h], r.k, r.nnum, r.val, r.edge(), "", net->LineOpis(x));
  });
  // Proves that the lines really fill more than two blocks; with fewer lines the test would pass
  // without crossing them.
  ASSERT_GT(net->pool.top(), 2 * LinePool::kBlock);
  test::ExpectSameLineRecords(*sub, *want);
}

TEST_F(SubnetTest, TwoModeNetworks) {
  net1* net = st.NewEmptyNetwork(5, 3);  // first mode 1..3
  AddLine(*net, 1, 4, 1, 1, 1.0, true, "", 0);
  Ints classes{0, 1, 1, 1, 2, 2};
  net1* first = ExtractSubnetwork(st, *net, classes, 5, "[1]", true);
  EXPECT_EQ(first->dimen, 3);
  EXPECT_EQ(first->dimen2, 0);  // first-mode vertices only: 1-mode
  net1* mixed = ExtractSubnetwork(st, *net, classes, 5, "[1-2]", true);
  // Vertices of both modes are kept, so the result stays two-mode and dimen2 counts the kept
  // vertices of the first mode, here all 3.
  EXPECT_EQ(mixed->dimen2, 3);
  st.CurrentNetwork = net;
  net1* second = ExtractSubnetwork(st, *net, Ints{0, 2, 1, 1, 2, 2}, 5, "[2]", true);
  EXPECT_EQ(second->dimen, 3);  // vertices 1, 4, 5
  // Of the kept vertices 1, 4 and 5 only vertex 1 belongs to the first mode. Vertex 4 becomes 2,
  // so the edge reads 1-2.
  EXPECT_EQ(second->dimen2, 1);
  EXPECT_EQ(LinesOf(*second), (std::vector<std::string>{"1-2:1.0"}));
}

TEST_F(SubnetTest, ExtractionCommandNewAndInPlace) {
  net1* net = st.NewEmptyNetwork(5, 0);
  net->vsebina = "1. net (5)";
  AddLine(*net, 1, 5, 1, 1, 1.0, false, "", 0);
  AddLine(*net, 2, 5, 1, 1, 2.0, false, "", 0);
  AddLine(*net, 3, 4, 1, 1, 3.0, false, "", 0);
  net->vd[5].id = "five";
  clu1* part = MakePart({1, 2, 3, 3, 1});
  // The command replaces the pointers it is given, so it works on copies and the originals stay at
  // hand for the second run.
  net1* n = net;
  clu1* p = part;
  ASSERT_TRUE(ExtractSubnetworkByPartition(st, n, p, "[1]", true));
  EXPECT_NE(n, net);
  EXPECT_EQ(n->vsebina, "2. Extracting N1 according to C1 [1] (2)");
  EXPECT_EQ(LinesOf(*n), (std::vector<std::string>{"1>2:1.0"}));
  EXPECT_EQ(n->vd[2].id, "five");
  EXPECT_EQ(p->vsebina, "2. Extracting from C1 vertices determined by C1 [1] (2)");
  // The partition is cut down with the network: vertices 1 and 5 are kept, both of class 1.
  EXPECT_EQ(ValuesOf(p->p, 2), (Ints{1, 1}));
  EXPECT_EQ(st.CurrentPartition, p);
  // The number before the size is the flag: 1 for a new network, 0 for a change in place.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"N 2 EXT 1 1 [1] 1 (2)"}));

  // In place: the network keeps its number; the log line names it twice.
  n = net;
  p = part;
  ASSERT_TRUE(ExtractSubnetworkByPartition(st, n, p, "[2-3]", false));
  EXPECT_EQ(n, net);
  EXPECT_EQ(net->dimen, 3);
  // One entry per vertex plus the unused entry 0, so the array has to shrink together with the
  // dimension.
  EXPECT_EQ(net->vl.size(), 4u);
  // Vertices 2, 3 and 4 become 1, 2 and 3, so the arc from 3 to 4 is now 2>3. The arcs to vertex 5
  // are dropped with it.
  EXPECT_EQ(LinesOf(*net), (std::vector<std::string>{"2>3:3.0"}));
  EXPECT_EQ(Logged().back(), "N 1 EXT 1 1 [2-3] 0 (3)");
  EXPECT_EQ(net->vd[1].id, "v2");
  // The rings still work after the renumbering.
  int seen = 0;
  ForEachLineAtVertex(*net, 3, ModeAll, [&](linesp) { ++seen; });
  EXPECT_EQ(seen, 1);

  // The network has 3 vertices by now, so a partition of 2 does not fit.
  p = MakePart({1, 2});
  EXPECT_FALSE(ExtractSubnetworkByPartition(st, n, p, "[1]", true));
  EXPECT_EQ(Messages().back(), "Network and Partition of equal size needed!");
}

TEST_F(SubnetTest, SubnetworkOfTheCurrentCluster) {
  net1* net = st.NewEmptyNetwork(4, 2);
  AddLine(*net, 1, 3, 1, 1, 1.0, false, "", 0);
  AddLine(*net, 2, 4, 1, 1, 1.0, false, "", 0);
  net->vd[3].id = "three";
  // The order within the cluster has no effect: vertex 1 still becomes 1 and vertex 3 becomes 2.
  MakeCluster({3, 1});
  net1* sub = SubnetworkOfCluster(st, true);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->dimen, 2);
  EXPECT_EQ(sub->dimen2, 1);
  EXPECT_EQ(sub->vd[2].id, "three");
  EXPECT_EQ(LinesOf(*sub), (std::vector<std::string>{"1>2:1.0"}));
  // The function works on the current network, and the extraction has just made its result
  // current, so the original is put back first.
  st.CurrentNetwork = net;
  // With false the vertices are extracted without their lines.
  EXPECT_EQ(SubnetworkOfCluster(st, false)->l, NilLine);

  st.CurrentNetwork = net;
  MakeCluster({2, 5});
  const std::size_t count = st.Networks.size();
  // Vertex 5 is beyond the 4 vertices, so the whole request is refused, although vertex 2 alone
  // would be valid.
  EXPECT_EQ(SubnetworkOfCluster(st, true), nullptr);
  EXPECT_EQ(st.Networks.size(), count);
  EXPECT_EQ(Messages().back(),
            "Cluster 2. cls (2) holds vertex 5, which is not a vertex of the network (1..4)!");
}

}  // namespace
}  // namespace vexal::objtest
