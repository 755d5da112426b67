/*
 * Checks the editing helpers for partitions, vectors, permutations and hierarchies: column widths,
 * parsing of typed values, logging of changed vector values, and moves of hierarchy nodes. Most
 * checks build a small object in memory and call the helper directly. The vector test also reads
 * the session log back, because the exact text written there is what it is about.
 */
#include "objects/objectedit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/test_folder.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

TEST(ObjectEdit, ValueWidths) {
  struct P { std::vector<std::int32_t> values; int width; };
  // The expected width is the digits of the largest value plus one: 9 needs 2, 10 needs 3 and 9999
  // needs 5.
  for (const P& c : {P{{0, 9, 1}, 2}, P{{0, 10}, 3}, P{{0, 9999}, 5}, P{{0, 123456789}, 10}}) {
    clu1 p;
    p.p = c.values;
    p.dimen = static_cast<int>(c.values.size()) - 1;
    EXPECT_EQ(PartitionValueWidth(p), c.width) << c.values[1];
  }
  struct V { std::vector<double> values; int width; };
  // Here the expected width is the digits before the decimal point plus ten: 123.4 gives 3 + 10 =
  // 13, and -1e18 with its 19 digits gives 29. NaN has no digits to count and is expected to get
  // 29 as well.
  for (const V& c : {V{{0, 123.4, -1}, 13}, V{{0, 9.99}, 11}, V{{0, 0, 0}, 11}, V{{0, -1e18}, 29},
                     V{{0, std::nan("")}, 29}}) {
    vec v;
    v.p = c.values;
    v.dimen = static_cast<int>(c.values.size()) - 1;
    EXPECT_EQ(VectorValueWidth(v), c.width) << c.values[1];
  }
  std::int32_t x = 0;
  EXPECT_TRUE(PartitionValueFromText(" 12 ", x));
  EXPECT_EQ(x, 12);
  // The whole text must be a number: blanks around it are accepted, but trailing letters and empty
  // text are refused.
  EXPECT_FALSE(PartitionValueFromText("12x", x));
  EXPECT_FALSE(PartitionValueFromText("", x));
}

class VectorEdit : public test::FolderTest {};

// An edited value is logged with the digits that read back: six decimals
// would log 1e-7 as 0 and 1/3 as 0.333333. Ordinary values keep their form,
// right-aligned in 30 columns.
TEST_F(VectorEdit, ValuesAreLoggedWithTheDigitsTheyHave) {
  vec* v = NewVector(st, 3);
  v->vsebina = "1. edited (3)";
  ASSERT_TRUE(SetVectorValue(st, *v, 1, 2.5));
  ASSERT_TRUE(SetVectorValue(st, *v, 2, 1e-7));
  ASSERT_TRUE(SetVectorValue(st, *v, 3, 1.0 / 3));
  const std::string log = Log();
  // The blanks and the number add up to 30 columns, here 22 + 8. The line end is part of the
  // search, so extra digits would not go unnoticed.
  EXPECT_NE(log.find("V 1 PUT 1 " + std::string(22, ' ') + "2.500000\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("V 1 PUT 2 " + std::string(21, ' ') + "0.0000001\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("V 1 PUT 3 " + std::string(12, ' ') + "0.3333333333333333\r\n"), std::string::npos) << log;
}

TEST(ObjectEdit, ExchangeAndHierarchyNodes) {
  ScriptedPlatform platform;
  State st(platform);
  clu1* p = NewPartition(st, 3, false);
  p->p = {0, 1, 1, 3};  // not a permutation: nobody holds 2
  int other = 0;
  EXPECT_FALSE(ExchangePermutationVertices(st, *p, 1, 2, other));
  // Vertex 9 lies outside 1..3. Both refusals must leave the values as they were.
  EXPECT_FALSE(ExchangePermutationVertices(st, *p, 1, 9, other));
  EXPECT_EQ(p->p, (std::vector<std::int32_t>{0, 1, 1, 3}));

  hier* h = NewHierarchy(st);
  vozel* a = AddHierarchyChild(h->k, "a", "", 0, Plain, 0, 2);
  vozel* b = AddHierarchyChild(h->k, "b", "", 0, Plain, 0, 3);
  vozel* c = AddHierarchyChild(h->k, "c", "", 0, Plain, 0, 4);
  // With true a node moves towards the front and with false towards the end. The first child, the
  // last child and the root therefore have nowhere to go.
  EXPECT_FALSE(PushHierarchyNode(*h, *a, true));
  EXPECT_FALSE(PushHierarchyNode(*h, *c, false));
  EXPECT_FALSE(PushHierarchyNode(*h, *h->k, true));
  EXPECT_TRUE(PushHierarchyNode(*h, *a, false));  // b a c
  EXPECT_TRUE(PushHierarchyNode(*h, *c, true));   // b c a
  EXPECT_EQ(h->k->naprej, b);
  EXPECT_EQ(b->desno, c);
  EXPECT_EQ(c->desno, a);
  EXPECT_EQ(a->desno, nullptr);
  EXPECT_TRUE(CheckHierarchyTree(*h));
  // Appending after the moves shows that the end of the child list is still found once a different
  // node has become last.
  vozel* d = AddHierarchyChild(h->k, "d", "", 0, Plain, 0, 5);  // appended after a
  EXPECT_EQ(a->desno, d);
  b->tip = Cut;
  EXPECT_EQ(HierarchyNodeCaption(*b), " b (0) (Cut)");
  b->tip = 7;
  EXPECT_EQ(HierarchyNodeCaption(*b), "0");
}

}  // namespace
}  // namespace vexal
