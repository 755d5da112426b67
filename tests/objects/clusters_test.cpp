/*
 * Checks clusters, which are rings of vertex numbers: reading and writing them, editing members,
 * deriving them from partitions and hierarchies and back, and disposal. The tests build objects in
 * the fixture's state `st`, call an operation, then compare the member ring, the `vsebina` label
 * and the logged command or message. Order within a test matters, because labels and log lines
 * carry running numbers and several operations act on whichever cluster or partition is current.
 * That is why some tests set `st.CurrentCluster` again between steps.
 */
#include "objects/clusters.h"

#include "objects/hierarchy.h"
#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Ints = std::vector<std::int32_t>;

class ClustersTest : public ObjectTest {};

TEST_F(ClustersTest, ReadsMembersAsWritten) {
  const std::string file =
      Write("c.cls", "% members\r\n         3\r\n         5\r\n3\r\n1-3 (7) -5\r\n*PROPERTIES\r\n9\r\n");
  ASSERT_TRUE(ReadClusterFile(st, file, true));
  const skupina* c = st.CurrentCluster;
  // Order and the repeated 3 are kept. In "1-3 (7) -5" the hyphen directly after a digit only
  // separates, while the one after a space is a sign, giving 1, 3, 7, -5. The line starting with
  // "*" ends the list, so 9 is not a member.
  EXPECT_EQ(RingValues(c->k), (Ints{3, 5, 3, 1, 3, 7, -5}));
  EXPECT_EQ(c->dimen, 7);
  EXPECT_EQ(c->vsebina, "1. " + file + " (7)");
  EXPECT_EQ(Logged(), (std::vector<std::string>{"S 1 RDS \"" + file + "\" (7)"}));
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "   members");
}

TEST_F(ClustersTest, AFailedReadLeavesNoHalfReadCluster) {
  skupina* before = MakeCluster({1});
  const std::string file = Write("bad.cls", "1\n2\nthree\n");
  EXPECT_FALSE(ReadClusterFile(st, file, true));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file!", "Error in line: three"}));
  // The values 1 and 2 were valid before "three" failed, yet nothing of them stays: the earlier
  // cluster is still current and the next number is still 2.
  ASSERT_EQ(st.Clusters.size(), 1u);
  EXPECT_EQ(st.CurrentCluster, before);
  EXPECT_EQ(st.ClusterCounter, 2);
  EXPECT_TRUE(Logged().empty());
  EXPECT_FALSE(ReadClusterFile(st, File("none"), true));
  EXPECT_EQ(Messages().back(), "Cannot open file " + File("none.cls"));
}

TEST_F(ClustersTest, WritesAndReadsBack) {
  skupina* c = MakeCluster({12, 7, -4});
  ASSERT_TRUE(WriteClusterFile(st, c, File("w"), true));
  // The name had no extension, so ".cls" was added. Members are right-aligned in ten columns.
  EXPECT_EQ(ReadBytes(File("w.cls")), "        12\r\n         7\r\n        -4\r\n");
  EXPECT_EQ(Logged().back(), "S 1 WS \"" + File("w.cls") + "\" (3)");
  st.options.SaveUnicode = true;
  ASSERT_TRUE(WriteClusterFile(st, c, File("u.cls"), true));
  EXPECT_EQ(ReadBytes(File("u.cls")).substr(0, 3), "\xEF\xBB\xBF");
  // Reading back must pass over the three-byte UTF-8 mark, or the first member would be lost.
  ASSERT_TRUE(ReadClusterFile(st, File("u.cls"), true));
  EXPECT_EQ(RingValues(st.CurrentCluster->k), (Ints{12, 7, -4}));

  // Open-file mode: one section of a project file, the next header left.
  TextWriter out;
  ASSERT_TRUE(out.Create(File("p.vxp"), false));
  c->vsebina = "1. Gruppe \xC3\xA9 (3)";
  ASSERT_TRUE(WriteClusterFile(st, c, "p.vxp", false, &out));
  out.WriteOutputLine("*Vector next");
  ASSERT_TRUE(out.Close());
  // The header takes the label without its "1. " and " (3)", and the non-ASCII letter becomes a
  // numeric entity. The 25th byte is the first padding blank of member 12.
  EXPECT_EQ(ReadBytes(File("p.vxp")).substr(0, 25), "*Cluster Gruppe &#233;\r\n ");
  TextReader in;
  ASSERT_TRUE(in.Open(File("p.vxp")));
  // The caller consumes the "*Cluster" header before handing over the open reader.
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  const std::size_t logged = Logged().size();
  ASSERT_TRUE(ReadClusterFile(st, "p.vxp", false, &in));
  EXPECT_EQ(RingValues(st.CurrentCluster->k), (Ints{12, 7, -4}));
  EXPECT_EQ(st.CurrentLine, "*Vector next");
  EXPECT_EQ(Logged().size(), logged);
}

TEST_F(ClustersTest, ListingAndMemberEdits) {
  net1* net = st.NewEmptyNetwork(5, 0);
  net->vd[5].id = "five";
  skupina* c = MakeCluster({5, 9});
  std::vector<std::string> lines;
  ASSERT_TRUE(ViewCluster(st, *c, lines));
  // Vertex 9 lies beyond the network's 5 vertices, so it is listed without a label.
  EXPECT_EQ(lines, (std::vector<std::string>{"         1.          5 - five", "         2.          9"}));

  EXPECT_TRUE(AddVertexToCurrentCluster(st, 2));
  EXPECT_FALSE(AddVertexToCurrentCluster(st, 5));  // already a member
  EXPECT_FALSE(AddVertexToCurrentCluster(st, 0));
  EXPECT_EQ(c->vsebina, "1. cls (3)");
  EXPECT_TRUE(RemoveVertexFromCurrentCluster(st, 5));
  EXPECT_FALSE(RemoveVertexFromCurrentCluster(st, 5));
  EXPECT_EQ(RingValues(c->k), (Ints{9, 2}));
  EXPECT_EQ(c->vsebina, "1. cls (2)");
  // Only the edits that succeeded are logged; the three refused ones leave no trace.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"S 1 ADDCLS 2", "S 1 DELCLS 5"}));
}

TEST_F(ClustersTest, ClustersMadeFromOtherObjects) {
  MakePart({1, 2, 3, 2, 0});
  skupina* c = ClusterFromPartition(st, *st.CurrentPartition, "[2,0]");
  ASSERT_NE(c, nullptr);
  // Vertices 2 and 4 have class 2 and vertex 5 has class 0, so the result holds positions in the
  // partition, not class values.
  EXPECT_EQ(RingValues(c->k), (Ints{2, 4, 5}));
  EXPECT_EQ(c->vsebina, "1. From Partition C1 [2,0] (3)");
  EXPECT_EQ(Logged().back(), "S 1 MCLS 1 [2,0] (3)");
  EXPECT_EQ(ClusterFromPartition(st, *st.CurrentPartition, "[2,zwei]"), nullptr);
  EXPECT_EQ(st.Clusters.size(), 1u);

  c = CreateCompleteCluster(st, 4);
  EXPECT_EQ(RingValues(c->k), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(c->vsebina, "2. Complete Cluster (4)");
  c = CreateEmptyCluster(st);
  EXPECT_EQ(c->vsebina, "3. Empty Cluster  (0)");
  EXPECT_EQ(Logged().back(), "S 3 EMPTYCLS  (0)");
  EXPECT_FALSE(InCurrentCluster(st, 1));
  st.CurrentCluster = nullptr;
  // No current cluster means no restriction, so the answer is true, whereas an empty current
  // cluster contains nothing.
  EXPECT_TRUE(InCurrentCluster(st, 1));
  st.CurrentCluster = st.Clusters[0].get();
  EXPECT_TRUE(InCurrentCluster(st, 4));
  EXPECT_FALSE(InCurrentCluster(st, 3));
  // The mask is indexed by vertex number, so 5 vertices need 6 entries and entry 0 stays unused.
  EXPECT_EQ(CurrentClusterMask(st, 5), (std::vector<char>{0, 0, 1, 0, 1, 1}));
}

TEST_F(ClustersTest, ClusterFromAHierarchyNodePassesOverCloseAndCut) {
  // Root -> A (plain, {1}) -> [B (Close, {2}) , C (plain, {3}) -> D (Cut, {4})]
  //                           , E (Cut, {6}), F (Border, {7})
  hier* h = NewHierarchy(st);
  h->dimen = 7;
  vozel* a = AddHierarchyChild(h->k, "A", "", 0, Plain, 1, 2);
  AddToRing(a->cluster, 1);
  vozel* b = AddHierarchyChild(a, "B", "", 0, Close, 2, 3);
  AddToRing(b->cluster, 2);
  vozel* c = AddHierarchyChild(a, "C", "", 0, Plain, 2, 4);
  AddToRing(c->cluster, 3);
  vozel* d = AddHierarchyChild(c, "D", "", 0, Cut, 3, 5);
  AddToRing(d->cluster, 4);
  vozel* e = AddHierarchyChild(a, "E", "", 0, Cut, 2, 6);
  AddToRing(e->cluster, 6);
  vozel* f = AddHierarchyChild(a, "F", "", 0, Border, 2, 7);
  AddToRing(f->cluster, 7);

  ASSERT_TRUE(ClusterFromHierarchyNode(st, "A"));
  // B, D and E are passed over with their members 2, 4 and 6, while the Border node F still
  // contributes 7.
  EXPECT_EQ(RingValues(st.CurrentCluster->k), (Ints{1, 3, 7}));
  EXPECT_EQ(st.CurrentCluster->vsebina, "1. From hierarchy 1 [A] (3)");
  EXPECT_EQ(Logged().back(), "S 1 HIECLS 1 [A] (3)");

  // A Close node reached as the next sibling of a passed-over node is walked.
  b->tip = Cut;
  c->tip = Close;
  ASSERT_TRUE(ClusterFromHierarchyNode(st, "A"));
  // Member 3 is gone now that C is Close, yet 7 shows that F, later among the siblings, is still
  // reached.
  EXPECT_EQ(RingValues(st.CurrentCluster->k), (Ints{1, 7}));

  EXPECT_FALSE(ClusterFromHierarchyNode(st, "Z"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Cluster Z not found!"}));
}

TEST_F(ClustersTest, ClusterAsAVertexOnlyNetwork) {
  MakeCluster({5, 9});
  ASSERT_TRUE(WriteClusterAsNetwork(st, File("part")));
  // Vertices are renumbered from 1, and the original numbers survive only in the labels v5 and v9.
  EXPECT_EQ(ReadBytes(File("part.net")), "*Vertices 2\r\n1 v5\r\n2 v9\r\n\r\n");
  EXPECT_EQ(Logged().back(), "S 1 WDEFLC \"" + File("part.net") + "\" (2)");
  ASSERT_TRUE(WriteClusterAsNetwork(st, File("x.n")));  // a "." among the last characters
  EXPECT_TRUE(fs::exists(File("x.n")));
}

TEST_F(ClustersTest, TheClusterWithAPartition) {
  MakeCluster({7, 3, 9});
  clu1* p = PartitionFromCluster(st, 8);  // 9 lies beyond: left out
  EXPECT_EQ(ValuesOf(p->p, 8), (Ints{0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(p->vsebina, "1. From cluster 1 (8)");
  EXPECT_EQ(Logged().back(), "C 1 MPAR 1 (8)");
  // The dimension is typed or read from a log line: one that does not fit is
  // refused with a message instead of ending the program.
  platform.memory.totalPhys = std::uint64_t{8} << 30;
  // Even at one byte a value, 2000000000 values exceed the 1073741824 bytes reported as free.
  platform.memory.availPhys = std::uint64_t{1} << 30;
  EXPECT_EQ(PartitionFromCluster(st, 2000000000), nullptr);
  EXPECT_EQ(Messages().back().rfind("The partition does not fit in memory: 2000000000 values", 0), 0u);
  EXPECT_EQ(st.Partitions.size(), 1u);

  MakeCluster({2, 5});
  MakePart({1, 2, 5, 2, 0});
  clu1* b = BinarizePartitionByCluster(st);
  // Cluster members serve as class numbers here, not vertices: classes 2 and 5 mark vertices 2, 3
  // and 4. Vertex 5 gets 0 because its class is 0.
  EXPECT_EQ(ValuesOf(b->p, 5), (Ints{0, 1, 1, 1, 0}));
  EXPECT_EQ(b->vsebina, "3. Binarized C2 according to Cluster2 (5)");
  EXPECT_EQ(Logged().back(), "C 3 BINCLS 2 2 (5)");

  st.CurrentCluster = st.Clusters[0].get();
  const clu1* c = MakePart({1, 2, 1});
  skupina* s = SubclusterByPartition(st, *c, "[1]");
  ASSERT_NE(s, nullptr);
  // Partition values pair with members by position: 7, 3, 9 against 1, 2, 1 keeps the first and
  // third.
  EXPECT_EQ(RingValues(s->k), (Ints{7, 9}));
  EXPECT_EQ(s->vsebina, "3. Cluster S1 adjusted to Partition C4 [1] (2)");
  EXPECT_EQ(Logged().back(), "S 3 CLSADJ 1 4 [1] (2)");

  st.CurrentCluster = st.Clusters[0].get();
  s = SubclusterByPartition(st, *c, "[5]");
  // When no member matches, the result is a real cluster with a null ring, unlike the null pointer
  // returned for a size mismatch.
  EXPECT_EQ(s->dimen, 0);
  EXPECT_EQ(s->k, nullptr);

  // The partition must have one value per member.
  st.CurrentCluster = st.Clusters[1].get();
  const std::size_t count = st.Clusters.size();
  EXPECT_EQ(SubclusterByPartition(st, *c, "[1]"), nullptr);
  EXPECT_EQ(Messages().back(), "Partition and Cluster of equal size needed!");
  EXPECT_EQ(st.Clusters.size(), count);
}

TEST_F(ClustersTest, Disposal) {
  MakeCluster({1});
  skupina* var = MakeCluster({1, 2});
  DisposeCluster(st, var, true, true);
  EXPECT_EQ(st.ClusterCounter, 2);
  EXPECT_EQ(st.CurrentCluster, st.Clusters[0].get());
  // The answer has to be queued before the call, since the confirmation asks during it.
  platform.Answer(Button::Yes);
  ASSERT_TRUE(ConfirmDisposeCluster(st, var));
  // The same `var` now leads to cluster 1, so after the first disposal it no longer stands for the
  // cluster it was made with.
  EXPECT_EQ(Messages().back(), "Dispose cluster 1. cls (1) ?");
  EXPECT_EQ(st.CurrentCluster, nullptr);
  // The first disposal took the next number back from 3 to 2, but this one leaves it at 2.
  EXPECT_EQ(st.ClusterCounter, 2);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"S 2 DS1  (2)", "S 1 DS  (1)"}));
}

}  // namespace
}  // namespace vexal::objtest
