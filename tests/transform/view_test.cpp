// The text view of a network: matrices for small networks, lists otherwise.
#include "core/state.h"
#include "transform/view.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using View = TransformTest;
using V = std::vector<std::string>;

// Turns networks into text lines and checks these to the character. The answers a user would give
// are queued in p before the call, which takes them in turn while p.queries records the questions.
// Three vertices lead to a choice between two matrices, 100 to lists without a question, and 120
// to lists after a range has been asked.
TEST_F(View, BinaryAndValuedMatrices) {
  net1& g = Net(3);
  g.vd[1].id = "a";
  Arc(g, 1, 2);
  Arc(g, 2, 3);
  NetworkView view;
  p.AnswerText("1");
  ASSERT_TRUE(MakeNetworkView(st, g, view));
  EXPECT_EQ(p.queries.back().text, "1");  // binary offered
  EXPECT_EQ(view.caption, "Viewing Network as a Matrix  ---    1. test (3)");
  EXPECT_EQ(view.lines, (V{"", "            ", "       1 2 3   Label", "----------------------",
                           "   1.  . # .   a", "   2.  . . #   v2", "   3.  . . .   v3"}));
  // A value other than 1 changes the offered answer to 2. The same view is filled afresh, so it
  // has six lines again.
  Arc(g, 3, 1, 2.5);
  p.AnswerText("2");
  ASSERT_TRUE(MakeNetworkView(st, g, view));
  EXPECT_EQ(p.queries.back().text, "2");  // valued, with 2 decimals
  ASSERT_EQ(view.lines.size(), 6u);
  EXPECT_EQ(view.lines[1], "           1    2    3  Label");
  EXPECT_EQ(view.lines[5], "   3.   2.50 0.00 0.00  v3");
  p.AnswerCancel();
  EXPECT_FALSE(MakeNetworkView(st, g, view));
}

TEST_F(View, ListsWithContinuationLines) {
  net1& g = Net(120);
  for (int v = 2; v <= 20; ++v) Arc(g, 1, v);
  Edge(g, 5, 3);
  Edge(g, 7, 7);
  NetworkView view;
  // 0 is refused and 1 taken as the start; 200 exceeds 120 and 7 is taken as the end.
  p.AnswerText("0").AnswerText("1").AnswerText("200").AnswerText("7");
  ASSERT_TRUE(MakeNetworkView(st, g, view));
  EXPECT_EQ(p.queries.size(), 4u);  // 0 and 200 are asked again
  EXPECT_EQ(p.queries[0].caption, " Network has 120 vertices. ");
  EXPECT_EQ(p.queries[3].prompt, "Show vertices from 1 to");
  EXPECT_TRUE(view.complete);
  ASSERT_EQ(view.lines.size(), 9u);
  EXPECT_EQ(view.lines[0], "Arcslist");
  std::string first = " " + std::string(9, ' ') + "1  --";
  for (int v = 2; v <= 20; ++v) first += IntToStrWidth(v, 10);
  // The head takes 15 characters and each neighbour 10, so this row holds 18 of the 19 and vertex
  // 20 goes to the next line.
  EXPECT_EQ(view.lines[2], first.substr(0, 15 + 180));
  EXPECT_EQ(view.lines[3], "." + std::string(33, ' ') + first.substr(195));
  EXPECT_EQ(view.lines[5], "Edgeslist");
  // An edge is listed once, under its smaller end.
  EXPECT_EQ(view.lines[7], "          3  --         5");
  EXPECT_EQ(view.lines[8], "          7  --         7");
}

TEST_F(View, OneHundredVerticesAreListedWhole) {
  net1& g = Net(100);
  Arc(g, 100, 1);
  NetworkView view;
  ASSERT_TRUE(MakeNetworkView(st, g, view));
  EXPECT_TRUE(p.queries.empty());
  EXPECT_EQ(view.lines[2], "        100  --         1");
}

}  // namespace
}  // namespace vexal
