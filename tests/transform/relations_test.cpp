// Multiple relations: extraction, canonical numbering, values and relation
// numbers, changed numbers and names, relations from a partition, 3-mode
// networks.
#include "core/state.h"
#include "objects/partitions.h"
#include "transform/relations.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using Relations = TransformTest;
using V = std::vector<std::string>;

TEST_F(Relations, ExtractRelations) {
  net1& g = Net(3);
  g.mulnet = "*1* \"a\" *2* \"b\" *3* \"a very long relation name\" ";
  Arc(g, 1, 2, 1, 1);
  Arc(g, 2, 3, 2, 2);
  Arc(g, 3, 1, 3, 3);
  Arc(g, 1, 3, 4, 1);
  Arc(g, 2, 2, 5, 4);
  // The list "[1,3-4]" names relations 1, 3 and 4, and each one found becomes a network of its
  // own, so the source and three results make four.
  ExtractRelations(st, "[1,3-4]");
  ASSERT_EQ(st.Networks.size(), 4u);
  const net1& r1 = *st.Networks[1];
  EXPECT_EQ(Lines(r1), (V{"1->2 1", "1->3 4"}));
  EXPECT_EQ(r1.vsebina, "2. Relation :1 [a] of N1 (3)");
  EXPECT_EQ(r1.mulnet, "*1* \"a\"");
  // The description cuts a relation name to its first 15 characters, so "a very long relation
  // name" gives "a very long rel".
  EXPECT_EQ(st.Networks[2]->vsebina, "3. Relation :3 [a very long rel] of N1 (3)");
  const net1& r4 = *st.Networks[3];
  EXPECT_EQ(Lines(r4), (V{"2->2 5 r4"}));
  EXPECT_EQ(r4.vsebina, "4. Relation :4 of N1 (3)");
  EXPECT_EQ(r4.mulnet, g.mulnet);  // no name of its own: the names copied
  EXPECT_EQ(st.CurrentNetwork, &r4);
  EXPECT_EQ(LastCommand(), "N 4 MULTEXTR 1 [1,3-4] (3)");
  st.CurrentNetwork = &g;
  // No line has relation 9, yet the command is logged, with the number of the network that stayed
  // current; the call above logged 4, the last network it made.
  ExtractRelations(st, "[9]");
  EXPECT_EQ(LastCommand(), "N 1 MULTEXTR 1 [9] (3)");
}

TEST_F(Relations, CanonicalNumbering) {
  struct Case {
    std::vector<int> in;
    bool zeroLegal;
    std::vector<int> out;
    std::string names;
  };
  // In the first row both lines of relation 5 move to 2. With zeroLegal false, relation 0 keeps
  // its number and 4 becomes 1; with true, 0 is numbered like the others, so 0 and 4 become 1 and
  // 2.
  const Case cases[] = {
      {{2, 5, 5, 9}, true, {1, 2, 2, 3}, "*1* \"two\" *2* \"five\" *3* \"nine\" "},
      {{0, 0, 4}, false, {0, 0, 1}, "*0* \"zero\" *1* \"four\" "},
      {{0, 0}, false, {0, 0}, "*0* \"zero\" "},
      {{0, 4}, true, {1, 2}, "*1* \"zero\" *2* \"four\" "},
  };
  for (const Case& c : cases) {
    net1& g = Net(2);
    g.mulnet = "*2* \"two\" *0* \"zero\" *5* \"five\" *4* \"four\" *7* \"unused\" *9* \"nine\" ";
    for (int r : c.in) Arc(g, 1, 2, 1, r);
    CanonicalRelationNumbering(st, false, c.zeroLegal);
    std::vector<int> got;
    ForEachLine(g, [&](linesp x) { got.push_back(g.L(x).nnum); });
    EXPECT_EQ(got, c.out);
    // Names follow their numbers in the order of their entries.
    std::string expected;
    for (const auto& [r, name] : RelationNameEntries(g.mulnet)) expected += "*" + std::to_string(r) + "* \"" + name + "\" ";
    EXPECT_EQ(g.mulnet, expected);
    EXPECT_EQ(LastCommand(), "N " + std::to_string(g.oznaka_tabele) + " CANONREL " +
                                 std::to_string(g.oznaka_tabele) + (c.zeroLegal ? " 0" : " 1") + " (2)");
  }
  net1& g = Net(2);
  g.mulnet = "*2* \"two\" *0* \"zero\" *5* \"five\" *4* \"four\" *7* \"unused\" *9* \"nine\" ";
  for (int r : {2, 5, 9}) Arc(g, 1, 2, 1, r);
  CanonicalRelationNumbering(st, true, true);
  // Relations 0, 4 and 7 have no line here, so their names go; the names left keep the order they
  // had in the old text.
  EXPECT_EQ(st.CurrentNetwork->mulnet, "*1* \"two\" *2* \"five\" *3* \"nine\" ");
}

TEST_F(Relations, ValuesAndRelationNumbers) {
  net1& g = Net(2);
  g.mulnet = "*1* \"a\" ";
  Arc(g, 1, 2, 2.7);
  Arc(g, 2, 1, -3.2);
  ASSERT_TRUE(LineValuesToRelationNumbers(st, true));
  // The relation number is the value without sign and fraction: 2.7 gives 2 and -3.2 gives 3. The
  // values themselves stay, while the old names are dropped.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 2.7 r2", "2->1 -3.2 r3"}));
  EXPECT_EQ(st.CurrentNetwork->mulnet, "");
  EXPECT_EQ(LastCommand(), "N 2 LINVALTORELNUM 1 (2)");
  RelationNumbersToLineValues(st, false);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 2 r2", "2->1 3 r3"}));
  EXPECT_EQ(LastCommand(), "N 2 RELNUMTOLINVAL 2 (2)");

  // A value beyond 65535 gives no relation number: nothing changes.
  st.CurrentNetwork = &g;
  Arc(g, 1, 1, 70000);
  EXPECT_FALSE(LineValuesToRelationNumbers(st, false));
  EXPECT_EQ(Messages().back(), "The line value 70000.0000 gives no relation number (0..65535)!");
  // The value 2.7 would have been accepted, but its arc still shows no r2: a refused call must not
  // leave the lines before the bad value renumbered.
  EXPECT_EQ(Lines(g)[0], "1->2 2.7");
}

TEST_F(Relations, ChangeRelationNumberAndName) {
  net1& g = Net(2);
  g.mulnet = "*1* \"old\" ";
  Arc(g, 1, 2, 1, 1);
  Arc(g, 2, 1, 1, 2);
  Arc(g, 1, 1, 1, 3);
  ASSERT_TRUE(ChangeRelationNumberLabel(st, 5, "[1-2]", "x &#38; \"y\"", false));
  EXPECT_EQ(Lines(g), (V{"1->2 1 r5", "2->1 1 r5", "1->1 1 r3"}));
  // The label came in with &#38; and is stored as plain text, while the logged command writes &
  // and the quotes as character references. The new entry goes first, and the name of relation 1
  // stays although its line is now in 5.
  EXPECT_EQ(g.mulnet, "*5* \"x & \"y\"\" *1* \"old\" ");
  EXPECT_EQ(g.vsebina, "1. Relation numbers [1-2] changed to 5 [x & \"y\"] in N1 (2)");
  EXPECT_EQ(LastCommand(), "N 1 CHRELNUMLAB 1 [1-2] 5 \"x &#38; &#34;y&#34;\"");
  EXPECT_FALSE(ChangeRelationNumberLabel(st, 65536, "[1]", "z", true));
  EXPECT_EQ(Messages().back(), "The relation number 65536 is outside 0..65535!");
  // The call asked for a copy, so one network here means that the refusal left no copy behind.
  EXPECT_EQ(st.Networks.size(), 1u);
}

TEST_F(Relations, PartitionToRelations) {
  net1& g = Net(3);
  Arc(g, 1, 2, 1, 4);
  Arc(g, 2, 3, 1, 4);
  clu1* c = NewPartition(st, 3, true);
  c->p = {0, 1, 1, 2};
  ASSERT_TRUE(PartitionToMultipleRelations(st, true));
  // Vertices 1 and 2 share class 1, so their arc gets relation 1; the arc from 2 to 3 joins
  // classes 1 and 2 and gets 0. The former relation 4 is overwritten.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 1", "2->3 1 r0"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Multiple relations network obtained from N1 using C1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 PARTTOMRN 1 1 (3)");
  c->p = {0, -1, -1, 2};
  st.CurrentNetwork = &g;
  EXPECT_FALSE(PartitionToMultipleRelations(st, true));
  EXPECT_EQ(Messages().back(), "The class -1 of vertex 1 is no relation number (0..65535)!");
}

TEST_F(Relations, ThreeModeNetworks) {
  net1& g = Net(2);
  g.mulnet = "*1* \"likes\" ";
  Arc(g, 1, 2, 1, 1);
  ASSERT_TRUE(MultipleRelationsToThreeMode(st));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 5);
  // Two vertices, a second copy of them (3 and 4) and one vertex for relation 1 make five. The arc
  // 1->2 turns into a triangle of 1, the copy of 2 (2 + 2 = 4) and the relation vertex 5.
  EXPECT_EQ(Lines(r), (V{"1->4 1", "1->5 1", "4->5 1"}));
  EXPECT_EQ(r.vd[5].id, "likes");
  EXPECT_EQ(r.mulnet, "");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. 3-Mode Partition of N2 (5)");
  EXPECT_EQ(LastCommand(), "N 2 MRNTO3MODE 1 (5)");

  net1& m = Net(3, 1);  // a 2-mode network: row 1, columns 2 and 3
  Arc(m, 1, 3, 2, 2);
  ASSERT_TRUE(MultipleRelationsToThreeMode(st));
  // A 2-mode network needs no second copy of its vertices: relation 2 becomes vertex 3 + 2 = 5.
  // Vertex 4 belongs to relation 1, which has no line but still takes its place.
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->3 2", "1->5 2", "3->5 2"}));
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 2, 2, 3, 3}));

  Arc(m, 1, 2, 1, 0);
  st.CurrentNetwork = &m;
  EXPECT_FALSE(MultipleRelationsToThreeMode(st));
  EXPECT_EQ(Messages().back(), "Lines of relation 0 cannot be placed in a 3-Mode network!");
}

}  // namespace
}  // namespace vexal
