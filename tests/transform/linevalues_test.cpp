// Line values: recoding rules with their refusals, removal by kind, value and
// rank, values as labels, and reals in log lines.
#include <cmath>

#include "core/objects.h"
#include "core/state.h"
#include "transform/frame.h"
#include "transform/linevalues.h"
#include "transform_fixture.h"

namespace vexal {
namespace {

using LineValues = TransformTest;
using V = std::vector<std::string>;
using R = LineValueRule;

TEST_F(LineValues, RecodingRules) {
  struct Case {
    R rule;
    double x;
    std::vector<double> in;
    V out;
    const char* log;  // with the result 2 made from network 1
  };
  // MinConst takes the smaller of value and constant, so 8 becomes 5, and MaxConst raises 3 to 5.
  // AbsSqrt takes the root of the absolute value, Truncate cuts towards zero, and NormSum divides
  // by 1 + 3 here. Rules without a constant log none.
  const Case cases[] = {
      {R::Multiply, 2, {1, -3}, {"1->2 2", "1->2 -6"}, "N 2 MULLINVAL 1 by 2.0000 1 (2)"},
      {R::Add, -0.5, {1, 2}, {"1->2 0.5", "1->2 1.5"}, "N 2 ADDLINVAL 1 -0.5000 1 (2)"},
      {R::MinConst, 5, {3, 8}, {"1->2 3", "1->2 5"}, "N 2 MINCONSTLINVAL 1 5.0000 1 (2)"},
      {R::MaxConst, 5, {3, 8}, {"1->2 5", "1->2 8"}, "N 2 MAXCONSTLINVAL 1 5.0000 1 (2)"},
      {R::Absolute, 0, {-2, 3}, {"1->2 2", "1->2 3"}, "N 2 ABSLINVAL 1 1 (2)"},
      {R::AbsSqrt, 0, {-4, 9}, {"1->2 2", "1->2 3"}, "N 2 ABSSQRTLINVAL 1 1 (2)"},
      {R::Truncate, 0, {-2.7, 2.7}, {"1->2 -2", "1->2 2"}, "N 2 TRUNCLINVAL 1 1 (2)"},
      {R::Exp, 0, {0, 24.9}, {"1->2 1", "1->2 " + Value(std::exp(24.9))}, "N 2 EXPLINVAL 1 1 (2)"},
      {R::Ln, 0, {1, 1}, {"1->2 0", "1->2 0"}, "N 2 LNLINVAL 1 1 (2)"},
      {R::Power, 0.5, {4, 9}, {"1->2 2", "1->2 3"}, "N 2 POWERLINVAL 1 to 0.5000 1 (2)"},
      {R::NormSum, 0, {1, 3}, {"1->2 0.25", "1->2 0.75"}, "N 2 NORSUMLINVAL 1 1 (2)"},
      {R::NormMax, 0, {-1, 4}, {"1->2 -0.25", "1->2 1"}, "N 2 NORMAXLINVAL 1 1 (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Each case expects network 1 and result 2 in its log line, so the counter is set back before
    // Net makes the input.
    st.Networks.clear();
    st.NetworkCounter = 1;
    net1& g = Net(2);
    for (double v : c.in) Arc(g, 1, 2, v);
    ASSERT_TRUE(RecodeLineValues(st, c.rule, true, c.x));
    EXPECT_EQ(Lines(*st.CurrentNetwork), c.out);
    EXPECT_EQ(LastCommand(), c.log);
  }
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Normalize line values of N1 according to their Max (2)");
}

TEST_F(LineValues, TitlesCarryTheValues) {
  net1& g = Net(2);
  Arc(g, 1, 2, 1);
  // With false the rules change g itself, one after the other. Each title is built afresh from N1
  // and does not grow out of the last one.
  ASSERT_TRUE(RecodeLineValues(st, R::Multiply, false, 2));
  EXPECT_EQ(g.vsebina, "1. Multiplying lines of N1 by 2.0000 (2)");
  EXPECT_EQ(LastCommand(), "N 1 MULLINVAL 1 by 2.0000 0 (2)");
  ASSERT_TRUE(RecodeLineValues(st, R::Power, false, 1.5));
  EXPECT_EQ(g.vsebina, "1. Power (1.500) of line values of N1 (2)");
  ASSERT_TRUE(RecodeLineValues(st, R::Add, false, 3));
  EXPECT_EQ(g.vsebina, "1. Adding constant 3.0000 to line values of N1 (2)");
}

TEST_F(LineValues, RefusalsChangeNothing) {
  struct Case {
    R rule;
    double x;
    double value;
    const char* warning;
  };
  // 25 itself is refused while 24.9 passes in the recoding table, 0 has no logarithm, a negative
  // base is refused even for the exponent 2, and 3 to the power 30 is about 2e14.
  const Case cases[] = {{R::Exp, 0, 25, "Line values must be smaller than 25!"},
                        {R::Ln, 0, 0, "Line values must be positive!"},
                        {R::Power, 2, -1, "Line values must be positive!"},
                        {R::Power, 30, 3, "Line value or exponent too large!"}};
  net1& g = Net(2);
  Arc(g, 1, 2, 1);
  linesp x = Arc(g, 2, 1, 0);
  for (const Case& c : cases) {
    g.L(x).val = c.value;
    EXPECT_FALSE(RecodeLineValues(st, c.rule, true, c.x));
    EXPECT_EQ(Messages().back(), c.warning);
    EXPECT_EQ(st.Networks.size(), 1u);
    EXPECT_EQ(g.L(x).val, c.value);
  }
  EXPECT_EQ(LastCommand(), "");
}

TEST_F(LineValues, NormalisingByZeroTakesTheOptionValues) {
  net1& g = Net(2);
  Arc(g, 1, 2, 0);
  Arc(g, 2, 1, 0);
  // 0 divided by the sum 0 has no result, so the option supplies it. The message is a warning and
  // no refusal: the call returns true and both lines get 7.
  st.options.ZeroByZeroResult = 7;
  ASSERT_TRUE(RecodeLineValues(st, R::NormSum, false));
  EXPECT_EQ(Messages().back(), "Sum of line values is 0!");
  EXPECT_EQ(Lines(g), (V{"1->2 7", "2->1 7"}));
}

TEST_F(LineValues, LoggedRealsReadBack) {
  // The second argument is the usual number of decimals, given up when the text would not read
  // back exactly: 1/3 needs sixteen. The third is a width filled with blanks on the left, so 0.500
  // with width 6 gets one.
  EXPECT_EQ(LoggedReal(2, 4), "2.0000");
  EXPECT_EQ(LoggedReal(-0.125, 3), "-0.125");
  EXPECT_EQ(LoggedReal(1.0 / 3, 4), "0.3333333333333333");
  EXPECT_EQ(StrToDoubleOrZero(LoggedReal(1.0 / 3, 4)), 1.0 / 3);
  EXPECT_EQ(LoggedReal(1e-20, 4), "0.00000000000000000001");
  // Hundreds of digits become an exponent, which reads back as well.
  EXPECT_EQ(LoggedReal(1e308, 4), "1e+308");
  EXPECT_EQ(LoggedReal(-1e-300, 3, 8), " -1e-300");
  EXPECT_EQ(LoggedReal(1.0 / 3 * 1e200, 4), "3.333333333333333e+199");
  EXPECT_EQ(StrToDoubleOrZero(LoggedReal(1.0 / 3 * 1e200, 4)), 1.0 / 3 * 1e200);
  EXPECT_EQ(LoggedReal(1e20, 4), "100000000000000000000.0000");
  EXPECT_EQ(LoggedReal(0.5, 3, 6), " 0.500");
}

TEST_F(LineValues, RemovalByKindAndValue) {
  net1& g = Net(3);
  Arc(g, 1, 2, 1);
  Edge(g, 2, 3, 2);
  Arc(g, 3, 1, 3);
  // The third argument picks edges when true and arcs when false. The fourth turns the log line
  // on, so after the second call the last command is still that of network 2.
  RemoveEdgesOrArcs(st, true, true, true);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 1", "3->1 3"}));
  EXPECT_EQ(LastCommand(), "N 2 REMEDG 1 (3)");
  st.CurrentNetwork = &g;
  RemoveEdgesOrArcs(st, true, false, false);
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"2-3 2"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Removed arcs of N1 (3)");
  EXPECT_EQ(LastCommand(), "N 2 REMEDG 1 (3)");  // not logged

  struct Case {
    double low, high;
    V kept;
    std::string title, log;
  };
  // The one-sided removals keep a line that equals the limit 2, but the interval from 1 to 2 takes
  // both its ends along. An infinite bound selects the one-sided title and log line.
  const Case cases[] = {
      {-RealInfinity, 2, {"2-3 2", "3->1 3"}, "Removed lines with values lower than 2.0000 in N1",
       "REMLINL 1 2.0000"},
      {2, RealInfinity, {"1->2 1", "2-3 2"}, "Removed lines with values higher than 2.0000 in N1",
       "REMLINH 1 2.0000"},
      {1, 2, {"3->1 3"}, "Removed lines with values within interval [1.0000, 2.0000] in N1",
       "REMLININT 1 1.0000 2.0000"}};
  for (const Case& c : cases) {
    st.CurrentNetwork = &g;
    RemoveLinesByValue(st, true, c.low, c.high);
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(Lines(r), c.kept);
    EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". " + c.title + " (3)");
    EXPECT_EQ(LastCommand(), "N " + std::to_string(r.oznaka_tabele) + " " + c.log + " (3)");
  }
}

TEST_F(LineValues, KeepKArcsAroundEachVertex) {
  net1& g = Net(4);
  Arc(g, 1, 2, 5);
  Arc(g, 1, 3, 3);
  Arc(g, 1, 4, 3);
  Arc(g, 2, 1, 1);
  // Only arcs leaving a vertex compete: vertex 1 has 5, 3, 3 and vertex 2 has 1. The last argument
  // also keeps lines equal to the last value kept, so one place then holds both 3s.
  ASSERT_TRUE(KeepKArcsPerVertex(st, true, 1, true, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->4 3", "2->1 1"}));  // the later of the equal
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Lines with Lowest 1 Values around Vertices in N1 (4)");
  EXPECT_EQ(LastCommand(), "N 2 REMLINVALVERT 1 1 1 0 (4)");
  st.CurrentNetwork = &g;
  ASSERT_TRUE(KeepKArcsPerVertex(st, true, 1, true, true));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->3 3", "1->4 3", "2->1 1"}));
  st.CurrentNetwork = &g;
  ASSERT_TRUE(KeepKArcsPerVertex(st, true, 1, false, false));
  EXPECT_EQ(Lines(*st.CurrentNetwork), (V{"1->2 5", "2->1 1"}));
  st.CurrentNetwork = &g;
  // With 0 no line goes and only the sorting remains. The ring of vertex 1 also holds the incoming
  // arc: neighbour 2 with value 1, then 4 and 3 with 3 each, then 2 with 5.
  ASSERT_TRUE(KeepKArcsPerVertex(st, false, 0, true, false));
  EXPECT_EQ(Lines(g).size(), 4u);
  EXPECT_EQ(RingFromFirst(g, 1), (std::vector<int>{2, 4, 3, 2}));  // sorted by value

  net1& u = Net(2);
  // One edge is enough for a refusal, and no result may be left in the list.
  Edge(u, 1, 2);
  const std::size_t networks = st.Networks.size();
  EXPECT_FALSE(KeepKArcsPerVertex(st, true, 1, true, false));
  EXPECT_EQ(st.Networks.size(), networks);
}

TEST_F(LineValues, ValuesBecomeLabels) {
  net1& g = Net(3);
  Arc(g, 3, 1, 2.5, 1, " l \"a\" c Red");
  Edge(g, 1, 2, 1, 2);
  Arc(g, 2, 3, 0.125, 1, " l b c Blue");
  // The value with two decimals replaces an old label, while the colour stays and the line value
  // is not rounded. 0.125 lies exactly halfway and comes out as 0.12.
  LineValuesToLabels(st);
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(Lines(r), (V{"3->1 2.5 [ l \"2.50\" c Red]", "1-2 1 r2 [ l \"1.00\"]",
                         "2->3 0.125 [ l \"0.12\" c Blue]"}));
  EXPECT_EQ(r.vsebina, "2. Line Values of N1 used as Line Labels (3)");
  EXPECT_EQ(LastCommand(), "N 2 VALTOLAB 1 (3)");
}

}  // namespace
}  // namespace vexal
