/*
 * Builds, writes, reads and converts hierarchies, which are trees whose nodes carry names, a type,
 * a level, a count and a ring of member vertices. In a node, naprej leads to the first child and
 * desno to the next sibling; tests follow these links by hand or flatten a tree with Nodes() to
 * compare it. File tests read a written tree back as the current hierarchy and compare nodes or
 * bytes. Others pass in broken text or broken links and expect a refusal.
 */
#include "objects/hierarchy.h"

#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Ints = std::vector<std::int32_t>;

class HierarchyTest : public ObjectTest {
 protected:
  // Root -> "it's" (Close, level -1.5, members 3 1) -> "inner" (plain, 4)
  //      -> "two \"q\" é" (Border, second name `say "S"`, member 2)
  hier* Sample() {
    hier* h = NewHierarchy(st);
    vozel* a = AddHierarchyChild(h->k, "it&#39;s", "", 0, Close, -1.5, 2);
    AddToRing(a->cluster, 3);
    AddToRing(a->cluster, 1);
    vozel* inner = AddHierarchyChild(a, "inner", "", 0, Plain, 0.25, 3);
    AddToRing(inner->cluster, 4);
    vozel* b = AddHierarchyChild(h->k, "two \"q\" \xC3\xA9", "say \"S\"", 0, Border, 2, 4);
    AddToRing(b->cluster, 2);
    // The count 7 matches no real number of members, and being nonzero at the root it keeps the
    // reader from computing new counts. Counts that come back as 7 were therefore read from the
    // file.
    for (vozel* n : {h->k, a, inner, b}) n->num = 7;
    h->dimen = 4;
    h->vsebina = "1. sample (4)";
    return h;
  }

  // The nodes of a tree in preorder with what a test compares.
  struct NodeView {
    std::string name, second;
    int type;
    double level;
    int count;
    Ints members;
    int depth;
    // NaN does not equal itself, so a view with a NaN level is unequal even to its own copy. Such
    // levels have to be checked on the nodes directly.
    bool operator==(const NodeView&) const = default;
  };
  static std::vector<NodeView> Nodes(const hier& h) {
    std::vector<NodeView> out;
    std::vector<std::pair<const vozel*, int>> stack{{h.k, 0}};
    while (!stack.empty()) {
      auto [n, d] = stack.back();
      stack.pop_back();
      out.push_back({n->ime, n->imepov, n->tip, n->nivo, n->num, RingValues(n->cluster), d});
      // The sibling is pushed first so that the child is popped first. The sample gives a, inner,
      // b; the other way round b would come before inner.
      if (n->desno) stack.push_back({n->desno, d});
      if (n->naprej) stack.push_back({n->naprej, d + 1});
    }
    return out;
  }
};

TEST_F(HierarchyTest, WritesTheFileLayout) {
  hier* h = Sample();
  ASSERT_TRUE(WriteHierarchyFile(st, h, File("s"), true));
  // Each level is indented by two more columns. A node's children come before its own members, so
  // member 4 of "inner" stands ahead of 3 and 1.
  EXPECT_EQ(ReadBytes(File("s.hie")),
            " +\"Root\" 0 0.000 7 \"\"\r\n"
            "   +\"it&#39;s\" 1 -1.500 7 \"\"\r\n"
            "     +\"inner\" 0 0.250 7 \"\"\r\n"
            "       *         4\r\n"
            "     *         3\r\n"
            "     *         1\r\n"
            // A second name with a double quote is quoted by another character.
            "   +\"two &#34;q&#34; &#233;\" 3 2.000 7 'say \"S\"'\r\n"
            "     *         2\r\n");
  EXPECT_EQ(Logged().back(), "H 1 WH \"" + File("s.hie") + "\" (4)");
}

TEST_F(HierarchyTest, WrittenAndReadBackInBothEncodings) {
  hier* h = Sample();
  const auto expected = Nodes(*h);
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode);
    st.options.SaveUnicode = unicode;
    ASSERT_TRUE(WriteHierarchyFile(st, h, File("r.hie"), true));
    // Reading finds r.hie from the bare name, yet the description and the log keep the name as it
    // was given.
    ASSERT_TRUE(ReadHierarchyFile(st, File("r"), true));
    const hier* r = st.CurrentHierarchy;
    EXPECT_EQ(Nodes(*r), expected);
    EXPECT_EQ(r->dimen, 4);
    EXPECT_EQ(r->vsebina, std::to_string(r->oznaka_tabele) + ". " + File("r") + " (4)");
    EXPECT_EQ(Logged().back(), "H " + std::to_string(r->oznaka_tabele) + " RDH \"" + File("r") +
                                   "\" (4)");
  }
}

// Levels that are infinities or NaN (a clustering of unreachable vertices)
// were written "+Inf", "-Inf" and "Nan", which the reader refused: the
// hierarchy file could not be read again. They now read back as themselves.
TEST_F(HierarchyTest, InfiniteAndNanLevelsReadBack) {
  hier* h = Sample();
  h->k->nivo = std::numeric_limits<double>::infinity();
  h->k->naprej->nivo = -std::numeric_limits<double>::infinity();
  h->k->naprej->naprej->nivo = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(WriteHierarchyFile(st, h, File("inf.hie"), true));
  const std::string bytes = ReadBytes(File("inf.hie"));
  EXPECT_NE(bytes.find(" +\"Root\" 0 +Inf 7 "), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(" +\"inner\" 0 Nan 7 "), std::string::npos) << bytes;
  ASSERT_TRUE(ReadHierarchyFile(st, File("inf.hie"), true)) << testing::PrintToString(Messages());
  const vozel* root = st.CurrentHierarchy->k;
  EXPECT_EQ(root->nivo, std::numeric_limits<double>::infinity());
  EXPECT_EQ(root->naprej->nivo, -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(root->naprej->naprej->nivo));
  EXPECT_EQ(root->naprej->desno->nivo, 2);
}

// Names whose text looks like an entity, or holds one, come back as they
// were in both encodings (the text of an entity is kept as that text), and
// the file written from what was read is the file read.
TEST_F(HierarchyTest, NamesThatLookLikeEntitiesReadBackAsWritten) {
  const std::vector<std::string> names = {
      "a&#38;b", "a&#38;#38\xC3\x8B\xC3\xBF", "&#", "x&#12", "&#65;&#039;&#0;",
      "&#55357;&#56832;", "&&#", "caf&#233; &#39;", "x&#38;#39;y"};
  for (const std::string& name : names) {
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(name + (unicode ? " utf8" : " 8-bit"));
      st.options.SaveUnicode = unicode;
      hier* h = NewHierarchy(st);
      // The name is put straight into the field, so that exactly this text reaches the writer.
      AddHierarchyChild(h->k, "", "", 0, Plain, 1, 2)->ime = name;
      h->vsebina = "1. names (0)";
      ASSERT_TRUE(WriteHierarchyFile(st, h, File("first.hie"), true));
      ASSERT_TRUE(ReadHierarchyFile(st, File("first.hie"), true));
      // For example, the text &#65; must not come back as the letter A.
      EXPECT_EQ(st.CurrentHierarchy->k->naprej->ime, name);
      ASSERT_TRUE(WriteHierarchyFile(st, st.CurrentHierarchy, File("second.hie"), true));
      EXPECT_EQ(ReadBytes(File("second.hie")), ReadBytes(File("first.hie")));
    }
  }
  // The file the fuzzer found: a name holding "&#38;#38" and bytes that are
  // no UTF-8 read from 8-bit text.
  const std::string found =
      " +\"R [3R [3]\" 0 0.000 6 \"\"     000    1oot\" 0 0.000 0 \"\"\r\n"
      "   +\"a&#38;b\" 1 1.50000 0 \"\"\r\n   \n"
      "   +\"a&#38;#38\xCB\x9D\xFF\xFF\" 1 1.500 0 +\"Root\"     6\r";
  st.options.SaveUnicode = false;
  ASSERT_TRUE(ReadHierarchyFile(st, Write("found.hie", found), true));
  ASSERT_TRUE(WriteHierarchyFile(st, st.CurrentHierarchy, File("first.hie"), true));
  ASSERT_TRUE(ReadHierarchyFile(st, File("first.hie"), true));
  ASSERT_TRUE(WriteHierarchyFile(st, st.CurrentHierarchy, File("second.hie"), true));
  EXPECT_EQ(ReadBytes(File("second.hie")), ReadBytes(File("first.hie")));
  // &#38; is read as an ampersand, and #38 follows as plain text. After that each byte becomes the
  // character of the same number, which takes two bytes in UTF-8: CB gives C3 8B and FF gives C3
  // BF. CB 9D is not joined into one character, though it would form a valid UTF-8 pair.
  EXPECT_EQ(st.CurrentHierarchy->k->naprej->desno->ime, "a&#38\xC3\x8B\xC2\x9D\xC3\xBF\xC3\xBF");
}

TEST_F(HierarchyTest, OpenFileModeReadsAndWritesOneSection) {
  hier* h = Sample();
  TextWriter out;
  ASSERT_TRUE(out.Create(File("p.vxp"), true));
  // With false the hierarchy becomes a section of a file that the caller has opened. The writer
  // puts a header line first and leaves the file open for the next section.
  ASSERT_TRUE(WriteHierarchyFile(st, h, "p.vxp", false, &out));
  out.WriteOutputLine("*Vector next");
  ASSERT_TRUE(out.Close());
  const std::string bytes = ReadBytes(File("p.vxp"));
  const std::string head = "\xEF\xBB\xBF*Hierarchy sample\r\n +\"Root\" 0 0.000 7 \"\"\r\n";
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  TextReader in;
  ASSERT_TRUE(in.Open(File("p.vxp")));
  // The reader starts from the line in st.CurrentLine, so the caller has to read the section's
  // header line before the call.
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  ASSERT_TRUE(ReadHierarchyFile(st, "p.vxp", false, &in));
  EXPECT_EQ(Nodes(*st.CurrentHierarchy), Nodes(*h));
  // The line that ended the section stays in st.CurrentLine, so whoever reads the next section
  // must not read a new line first.
  EXPECT_EQ(st.CurrentLine, "*Vector next");
  EXPECT_TRUE(Logged().empty());
}

TEST_F(HierarchyTest, CountsAreComputedWhenTheRootsCountIsZero) {
  const std::string file = Write("c.hie",
                                 "% comment\n"
                                 " +\"Root\" 0 0.000 0 \"\"\n"
                                 "   +\"a\" 0 1.000 0 \"\"\n"
                                 "     +\"b\" 0 2.000 10 \"\"\n"
                                 "       *         5\n"
                                 "       *         6\n"
                                 "     *         7\n"
                                 "   +\"c\" 0 1.000 0 \"\"\n"
                                 "     *         1\n"
                                 "\n"
                                 "   *   99\n");
  ASSERT_TRUE(ReadHierarchyFile(st, file, true));
  // Each member adds one to its node and to the nodes above, on top of the count in the file. Node
  // a has 5, 6 and 7 below it, so 3; b starts from 10 and has two members, so 12; the root gets 3
  // + 1 = 4. The stored 10 is not passed up.
  std::vector<int> counts;
  for (const auto& n : Nodes(*st.CurrentHierarchy)) counts.push_back(n.count);
  // Preorder: Root, a, b, c.
  EXPECT_EQ(counts, (std::vector<int>{4, 3, 12, 1}));
  // The dimension is the highest member read. Member 99 stands after the empty line and is not
  // reached.
  EXPECT_EQ(st.CurrentHierarchy->dimen, 7);  // the empty line ended the file
}

TEST_F(HierarchyTest, MalformedFilesAreRefusedWithTheLine) {
  hier* before = Sample();
  struct Case {
    const char* what;
    // The offending line with its indentation, since the message quotes it whole.
    std::string bytes, line;
  } cases[] = {
      {"a member before any node", "   *    1\n +\"Root\" 0 0 0 \"\"\n", "   *    1"},
      {"a node two levels down", " +\"Root\" 0 0 0 \"\"\n     +\"a\" 0 0 0 \"\"\n",
       "     +\"a\" 0 0 0 \"\""},
      {"a second root", " +\"Root\" 0 0 0 \"\"\n +\"R2\" 0 0 0 \"\"\n", " +\"R2\" 0 0 0 \"\""},
      {"a type that is not a number", " +\"Root\" x 0 0 \"\"\n", " +\"Root\" x 0 0 \"\""},
      {"a type out of range", " +\"Root\" 7 0 0 \"\"\n", " +\"Root\" 7 0 0 \"\""},
      {"a level that is not a number", " +\"Root\" 0 high 0 \"\"\n", " +\"Root\" 0 high 0 \"\""},
      {"a member that is not a number", " +\"Root\" 0 0 0 \"\"\n   *  one\n", "   *  one"},
      {"a member that is not a vertex", " +\"Root\" 0 0 0 \"\"\n   *    0\n", "   *    0"},
      {"a member below the root's members", " +\"Root\" 0 0 0 \"\"\n     *    2\n",
       "     *    2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.messages.clear();
    EXPECT_FALSE(ReadHierarchyFile(st, Write("bad.hie", c.bytes), true));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error reading file!", "Error in line: " + c.line}));
    // The half-read hierarchy must be gone, the earlier one still current and the counter still at
    // 2, so the next hierarchy is numbered as if nothing had been read.
    ASSERT_EQ(st.Hierarchies.size(), 1u);
    EXPECT_EQ(st.CurrentHierarchy, before);
    EXPECT_EQ(st.HierarchyCounter, 2);
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(HierarchyTest, DamagedTreesAreRefusedNotWalkedForever) {
  hier* h = Sample();
  vozel* a = h->k->naprej;
  vozel* inner = a->naprej;
  vozel* saved = inner->naprej;
  inner->naprej = h->k;  // a child link back to the root
  std::string problem;
  EXPECT_FALSE(CheckHierarchyTree(*h, &problem));
  EXPECT_EQ(problem, "node \"inner\" (3) has a first child that does not link back");
  // A plain walk would go round the loop without end. The count stops and gives the four real
  // nodes.
  EXPECT_EQ(CountHierarchyNodes(h->k), 4);
  EXPECT_FALSE(WriteHierarchyFile(st, h, File("d.hie"), true));
  EXPECT_FALSE(fs::exists(File("d.hie")));
  EXPECT_EQ(PermutationFromHierarchy(st), nullptr);
  inner->naprej = saved;
  EXPECT_TRUE(CheckHierarchyTree(*h));
}

TEST_F(HierarchyTest, DeepChainsNeedNoRecursion) {
  hier* h = NewHierarchy(st);
  vozel* n = h->k;
  // One call frame per level could exhaust the stack at this depth, so converting, searching and
  // disposing must not recurse down the tree.
  const int depth = 200000;
  for (int i = 1; i <= depth; ++i) {
    n = AddHierarchyChild(n, "n" + std::to_string(i), "", 0, Plain, i, i + 1);
    AddToRing(n->cluster, i);
  }
  h->dimen = depth;
  clu1* p = PermutationFromHierarchy(st);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->p[1], depth);  // the deepest node's members come first
  // A node's own members follow those of its children, so vertex 1, held by the topmost node below
  // the root, comes last.
  EXPECT_EQ(p->p[depth], 1);
  vozel* found = nullptr;
  FindHierarchyNodeByName(h->k, found, "n" + std::to_string(depth));
  EXPECT_EQ(found, n);
  hier* var = h;
  DisposeHierarchy(st, var, false, true);
  EXPECT_TRUE(st.Hierarchies.empty());
}

TEST_F(HierarchyTest, HierarchiesFromAPartition) {
  MakePart({1, 2, 1, 3});
  // With all flags off the tree is flat: the root has one child for each class, and the vertices
  // are its members.
  hier* h = HierarchyFromPartition(st, false, false, false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Nodes(*h), (std::vector<NodeView>{{"Root", "", 0, 0, 4, {}, 0},
                                              {"1", "", 0, 1, 2, {1, 3}, 1},
                                              {"2", "", 0, 1, 1, {2}, 1},
                                              {"3", "", 0, 1, 1, {4}, 1}}));
  EXPECT_EQ(h->vsebina, "1. From partition C1 (4)");
  EXPECT_EQ(Logged().back(), "H 1 MHIE 1 2 (4)");

  // The first flag nests the classes in a chain. A count covers the node and what lies below it:
  // class 3 has 1, class 2 has 1 + 1 = 2 and class 1 has 2 + 2 = 4.
  h = HierarchyFromPartition(st, true, true, false);
  EXPECT_EQ(Nodes(*h), (std::vector<NodeView>{{"Root", "", 0, 0, 4, {}, 0},
                                              {"1", "", 0, 1, 4, {1, 3}, 1},
                                              {"2", "", 0, 2, 2, {2}, 2},
                                              {"3", "", 0, 3, 1, {4}, 3}}));
  EXPECT_EQ(h->vsebina, "2. From partition C1 (UP) (4)");
  EXPECT_EQ(Logged().back(), "H 2 MHIEUP 1 2 (4)");

  MakePart({5, -1, 5, 999999998});
  // With the second flag off the highest class is on top, and the third flag gives vertices nodes
  // of their own. The missing value is an ordinary class here, so 999999998 stands above 5 and its
  // count of 3 covers v4, v1 and v3.
  h = HierarchyFromPartition(st, true, false, true);
  const auto nodes = Nodes(*h);
  ASSERT_EQ(nodes.size(), 6u);  // Root, 999999998, its v4, 5, its v1 and v3
  EXPECT_EQ(nodes[1].name, "999999998");
  EXPECT_EQ(nodes[1].count, 3);
  EXPECT_EQ(nodes[2].name, "v4");
  EXPECT_EQ(nodes[2].level, 2);
  EXPECT_EQ(nodes[3].name, "5");
  EXPECT_EQ(nodes[3].level, 2);
  EXPECT_EQ(Logged().back(), "H 3 MHIEDN 2 1 (4)");
  EXPECT_EQ(h->k->num, 3);  // the negative class is left out
}

TEST_F(HierarchyTest, PartitionAndPermutationFromAHierarchy) {
  hier* h = NewHierarchy(st);
  h->dimen = 4;
  vozel* a = AddHierarchyChild(h->k, "a", "", 0, Close, 1, 2);
  AddToRing(a->cluster, 1);
  AddToRing(a->cluster, 2);
  vozel* b = AddHierarchyChild(h->k, "b", "", 0, Close, 1, 3);
  AddToRing(b->cluster, 3);
  clu1* c = PartitionFromHierarchy(st);
  ASSERT_NE(c, nullptr);
  // The Close nodes are numbered in tree order, a then b. Vertex 4 is in neither and gets 0.
  EXPECT_EQ(ValuesOf(c->p, 4), (Ints{1, 1, 2, 0}));
  EXPECT_EQ(c->vsebina, "1. From Hierarchy 1 (4)");
  EXPECT_EQ(Logged().back(), "C 1 HIEPAR 1 (4)");

  AddToRing(b->cluster, 5);  // beyond the dimension
  EXPECT_EQ(PartitionFromHierarchy(st), nullptr);
  EXPECT_EQ(Messages().back(), "Error in hierarchy!");
  EXPECT_EQ(st.Partitions.size(), 1u);

  hier* q = NewHierarchy(st);
  q->dimen = 3;
  AddToRing(q->k->cluster, 3);
  vozel* child = AddHierarchyChild(q->k, "c", "", 0, Plain, 1, 2);
  AddToRing(child->cluster, 1);
  AddToRing(child->cluster, 2);
  clu1* p = PermutationFromHierarchy(st);
  ASSERT_NE(p, nullptr);
  // The root's member 3 comes last although it was added first, because the child's members go
  // ahead of it.
  EXPECT_EQ(ValuesOf(p->p, 3), (Ints{1, 2, 3}));
  EXPECT_EQ(Logged().back(), "P 1 HIEPERM 2 (3)");

  RemoveFromRing(child->cluster, 2);
  // There are still three entries for three places, so counting them would not reveal the fault.
  // The repeated vertex itself has to be noticed.
  AddToRing(child->cluster, 1);  // 1 twice, 2 never
  EXPECT_EQ(PermutationFromHierarchy(st), nullptr);
  EXPECT_EQ(Messages().back(), "Hierarchy does not define permutation!");
  EXPECT_EQ(st.Permutations.size(), 1u);
}

TEST_F(HierarchyTest, TypeAndNameChangesAreLoggedEncoded) {
  hier* h = Sample();
  ASSERT_TRUE(SetHierarchyNodeType(st, h, "inner", Cut));
  // The old name is given in its stored, encoded form. The new one is stored as typed, and the log
  // line carries its ampersand as an entity.
  ASSERT_TRUE(RenameHierarchyNode(st, h, "it&#39;s", "fin & done"));
  EXPECT_EQ(h->k->naprej->ime, "fin & done");
  EXPECT_EQ(h->k->naprej->naprej->tip, Cut);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"H 1 CHTYPE [inner,2] (4)",
                                                "H 1 CHNAME [it&#39;s,fin &#38; done] (4)"}));
  EXPECT_FALSE(SetHierarchyNodeType(st, h, "nobody", 1));
  // Types run from 0 to 3, so 4 is the first value past the end.
  EXPECT_FALSE(SetHierarchyNodeType(st, h, "inner", 4));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Node nobody not found!",
                                                  "Type of node must be 0, 1, 2 or 3!"}));
}

}  // namespace
}  // namespace vexal::objtest
