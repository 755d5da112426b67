// Vectors over networks and networks changed by vectors: one table of cases
// per family, the descriptions and log lines the replay depends on, and the
// inputs that used to read outside their arrays (a 2-mode line inside one
// mode, a vertex without further coordinates, equal values to resize).
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "analysis/vectorops.h"
#include "core/intlists.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "fixture.h"

namespace vexal {
namespace {


std::vector<double> Values(const vec& v) { return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen}; }
std::vector<std::int32_t> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

class VectorOpsTest : public AnalysisTest {
 protected:
  vec& Vector(std::vector<double> values) {
    vec* v = NewVector(st, static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = std::to_string(v->oznaka_tabele) + ". test (" + std::to_string(values.size()) + ")";
    return *v;
  }
  clu1& Partition(std::vector<std::int32_t> values, bool partition = true) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), partition);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    return *c;
  }
  // Every line as "tail head value" (E for an edge), oldest first.
  static std::vector<std::string> LinesOf(const net1& g) {
    std::vector<std::string> out;
    ForEachLine(g, [&](linesp x) {
      const lines& l = g.L(x);
      int t, h;
      LineTailHead(l, t, h);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s%d %d %g", l.edge() ? "E" : "", t, h, l.val);
      out.push_back(buf);
    });
    return out;
  }
  // The distance of a vertex from the centre of the drawing, and its angle.
  static double Radius(const datav& d) { return std::hypot(d.x - 0.5, d.y - 0.5); }
};

// The neighbourhood network: an arc 1->2 (2), an edge 2-3 (5), an arc loop
// at 4 (3), two parallel edges 1-3 (1), vertex 5 alone; V = 10 .. 50.
TEST_F(VectorOpsTest, NeighbourhoodsAndLines) {
  struct Case {
    const char* what;  // sum, min, max
    bool neighbours, include;
    int mode;
    std::vector<double> expected;
  };
  const double inf = 999999999;
  const Case cases[] = {
      {"sum", false, false, ModeInput, {2, 7, 7, 3, 0}},
      {"sum", false, false, ModeOutput, {4, 5, 7, 3, 0}},
      {"sum", false, false, ModeAll, {4, 7, 7, 3, 0}},
      {"sum", true, false, ModeInput, {60, 40, 40, 40, 0}},
      {"sum", true, false, ModeOutput, {80, 30, 40, 40, 0}},
      {"sum", true, true, ModeAll, {90, 60, 70, 80, 50}},
      {"max", false, false, ModeInput, {1, 5, 5, 3, 0}},
      {"min", false, false, ModeOutput, {1, 5, 1, 3, 0}},
      {"max", true, false, ModeInput, {30, 30, 20, 40, -inf}},
      {"max", true, false, ModeAll, {30, 30, 20, 40, -inf}},
      {"min", true, false, ModeAll, {20, 10, 10, 40, inf}},
      {"min", true, true, ModeAll, {10, 10, 10, 40, 50}},
  };
  net1& g = Net(5);
  Arc(g, 1, 2, 2);
  Edge(g, 2, 3, 5);
  Arc(g, 4, 4, 3);
  Edge(g, 1, 3, 1);
  Edge(g, 3, 1, 1);
  vec& v = Vector({10, 20, 30, 40, 50});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " neighbours=" + std::to_string(c.neighbours) +
                 " include=" + std::to_string(c.include) + " mode=" + std::to_string(c.mode));
    st.CurrentVector = &v;
    st.LineDirectionMode = c.mode;
    const bool sum = std::string(c.what) == "sum";
    ASSERT_TRUE(sum ? ComputeNeighbourSum(st, c.include, c.neighbours)
                    : ComputeNeighbourMinMax(st, c.include, std::string(c.what) == "max", c.neighbours));
    EXPECT_EQ(Values(*st.CurrentVector), c.expected);
  }
  // Titles and lines as the replay reads them.
  st.CurrentVector = &v;
  st.LineDirectionMode = ModeInput;
  ComputeNeighbourSum(st, true, true);
  EXPECT_EQ(st.CurrentVector->vsebina,
            "14. Summing up V1 according to input  (vertex incl.)neighbours in N1 (5)");
  EXPECT_EQ(LogLines().back(), "V 14 VECSUM 1 1 [0] TRUE (5)");
  st.LineDirectionMode = ModeOutput;
  ComputeNeighbourMinMax(st, false, true, false);
  EXPECT_EQ(st.CurrentVector->vsebina, "15. Maximum of values of outgoing lines in N1 (5)");
  EXPECT_EQ(LogLines().back(), "V 15 LINEMAX 1 [1] (5)");
}

TEST_F(VectorOpsTest, CoordinatesToVectorsAndBack) {
  net1& g = Net(3);
  const double xs[] = {0.9, 0.5, 0.3}, ys[] = {0.5, 0.1, 0.7};
  for (int v = 1; v <= 3; ++v) {
    g.vd[v].x = xs[v - 1];
    g.vd[v].y = ys[v - 1];
    g.vd[v].z = 0.1 * v;
  }
  ASSERT_TRUE(VectorFromCoordinate(st, kCoordY));
  EXPECT_EQ(st.CurrentVector->vsebina, "1. y-coordinate of N1 (3)");
  EXPECT_EQ(LogLines().back(), "V 1 GETCOORD 1 [2] (3)");
  for (int v = 1; v <= 3; ++v) g.vd[v].y = 0;
  ASSERT_TRUE(CoordinatesFromVector(st, kCoordY, true));
  const net1& copy = *st.CurrentNetwork;
  ASSERT_NE(&copy, &g);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(copy.vd[v].y, ys[v - 1]);
  EXPECT_EQ(g.vd[2].y, 0);  // the source keeps its coordinates
  EXPECT_EQ(copy.vsebina, "2. y-coordinate from V1 in N1 (3)");
  EXPECT_EQ(LogLines().back(), "N 2 PUTCOORD 1 1 [2,1] (3)");
}

// Radii and angles: each vertex keeps its direction (radius) or its distance
// (angle) from the centre; the vector ends as it began.
TEST_F(VectorOpsTest, RadiusAndAngle) {
  struct Case {
    int type;
    std::vector<double> values;
    std::vector<double> radii;
  };
  const Case cases[] = {
      {kRadiusLowHigh, {0, 1, 2}, {0, 0.2, 0.4}},
      {kRadiusLowHigh, {0, 0, 2}, {0.4 / 3, 0.4 / 3, 0.4}},
      {kRadiusHighLow, {0, 1, 2}, {0.4, 0.8 / 3, 0.4 / 3}},
  };
  for (const Case& c : cases) {
    net1& g = Net(3);
    for (int v = 1; v <= 3; ++v) {
      g.vd[v].x = 0.5 + 0.1 * v;  // all to the right of the centre
      g.vd[v].y = 0.5;
    }
    vec& V = Vector(c.values);
    ASSERT_TRUE(CoordinatesFromVector(st, c.type, false));
    for (int v = 1; v <= 3; ++v) {
      EXPECT_NEAR(Radius(g.vd[v]), c.radii[v - 1], 1e-12);
      if (c.radii[v - 1] > 0) { EXPECT_GE(g.vd[v].x, 0.5); }
      EXPECT_NEAR(g.vd[v].y, 0.5, 1e-12);
    }
    EXPECT_EQ(Values(V), c.values);
  }
  // Angle 90 puts the vertex straight above the centre at its distance.
  net1& g = Net(1);
  g.vd[1].x = 0.8;
  g.vd[1].y = 0.5;
  Vector({90});
  ASSERT_TRUE(CoordinatesFromVector(st, kAngle, false));
  EXPECT_NEAR(g.vd[1].x, 0.5, 1e-12);
  EXPECT_NEAR(g.vd[1].y, 0.2, 1e-12);
  EXPECT_EQ(g.vsebina, "4. Angle from V4 in N4 (1)");
}

// Resizing equal values to 0..360 would divide by 0: refused with a message
// before a copy is made. A vertex with fewer further coordinates than vertex
// 1 gets the missing value instead of a value read past its list.
TEST_F(VectorOpsTest, EqualAnglesAndMissingFurtherCoordinates) {
  net1& g = Net(3);
  Vector({5, 5, 5});
  EXPECT_FALSE(CoordinatesFromVector(st, kAngleResized, true));
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(p.MessageTexts().size(), 1u);

  g.AddExtraCoordinate(1, 0.25);
  g.AddExtraCoordinate(1, 0.75);
  g.AddExtraCoordinate(2, 0.5);
  ASSERT_TRUE(VectorsFromAllCoordinates(st));
  ASSERT_EQ(st.Vectors.size(), 6u);
  EXPECT_EQ(Values(*st.Vectors[4]), (std::vector<double>{0.25, 0.5, 999999998}));
  EXPECT_EQ(Values(*st.Vectors[5]), (std::vector<double>{0.75, 999999998, 999999998}));
  EXPECT_EQ(st.Vectors[5]->vsebina, "6. 5. coordinate of N1 (3)");
  EXPECT_EQ(LogLines().back(), "V 2 GETALLCOORD 1 (3)");
}

// A vector holding an infinity or NaN gave coordinates that cannot be drawn
// and that a network file reads back as a word of the description: every
// kind of coordinate is refused with the vertex named, before a copy is made.
TEST_F(VectorOpsTest, CoordinatesMustBeFinite) {
  net1& g = Net(3);
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::string shown;
  } cases[] = {{inf, "+Inf"}, {-inf, "-Inf"}, {std::numeric_limits<double>::quiet_NaN(), "Nan"}};
  for (const Case& c : cases) {
    Vector({0.5, c.value, 0.25});
    for (const int type : {kCoordX, kCoordZ, kRadiusLowHigh, kRadiusHighLow, kAngle, kAngleResized}) {
      SCOPED_TRACE(c.shown + " " + std::to_string(type));
      p.messages.clear();
      EXPECT_FALSE(CoordinatesFromVector(st, type, true));
      EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"The value " + c.shown +
                                                           " of vertex 2 cannot be a coordinate: "
                                                           "coordinates are finite numbers!"});
      EXPECT_EQ(st.Networks.size(), 1u);
      EXPECT_EQ(st.CurrentNetwork, &g);
      for (int v = 1; v <= 3; ++v) EXPECT_TRUE(std::isfinite(g.vd[v].x) && std::isfinite(g.vd[v].y));
    }
  }
}

TEST_F(VectorOpsTest, NetworkTimesVector) {
  net1& g = Net(3);
  Edge(g, 1, 2);
  Edge(g, 2, 3);
  Vector({1, 0, 0});
  ASSERT_TRUE(MultiplyNetworkByVector(st, 2));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(st.CurrentVector->vsebina, "2. Multiplying N1 by V1 [2*] (3)");
  EXPECT_EQ(LogLines().back(), "V 2 NETVEC 1 1 [2] (3)");

  // A 2-mode network: rows 1, 2 times columns 3, 4, once whatever k says; an
  // arc from a column to a row has no place in that product.
  net1& t = Net(4, 2);
  Edge(t, 1, 3, 1);
  Edge(t, 1, 4, 2);
  Edge(t, 2, 4, 1);
  Arc(t, 3, 2, 7);
  Vector({1, 10});
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(MultiplyNetworkByVector(st, 5));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{21, 10}));
  EXPECT_EQ(Report(from), std::vector<std::string>{"Lines not from a row to a column left out of N2 * V3: 1"});
  EXPECT_EQ(LogLines().back(), "V 4 NETVEC 2 3 [1] (2)");
  Vector({1, 2, 3});
  EXPECT_FALSE(MultiplyNetworkByVector(st, 1));
  EXPECT_EQ(p.MessageTexts().back(), "Network and compatible Vector needed!");

  // Counts of millions: the values soon settle (to infinity, to 0) and the
  // result is there at once, as if every product had been made.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const auto& [value, want] : {std::pair{2.0, kInf}, std::pair{0.5, 0.0}}) {
    net1& two = Net(2);
    Edge(two, 1, 2, value);
    Vector({1, 1});
    ASSERT_TRUE(MultiplyNetworkByVector(st, 2147483647));
    EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{want, want}));
    EXPECT_NE(LogLines().back().find(" [2147483647] (2)"), std::string::npos) << LogLines().back();
  }
}

// The line matrix: an edge stands in both rows, an edge loop twice on the
// diagonal and an arc loop once. Networks of many rows are multiplied in
// stretches of rows; with whole values every sum is exact, so the product
// must equal the lines' own contributions added one by one.
TEST_F(VectorOpsTest, NetworkTimesVectorFollowsTheLineMatrix) {
  net1& small = Net(2);
  Edge(small, 1, 1, 3);
  Arc(small, 2, 2, 5);
  Arc(small, 1, 2, 1);
  Vector({1, 10});
  ASSERT_TRUE(MultiplyNetworkByVector(st, 1));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{3 + 3 + 10, 50}));

  const int n = 20000;
  for (const bool edgeLoops : {false, true}) {
    net1& g = Net(n);
    std::mt19937 rng(edgeLoops ? 5 : 4);
    struct Line { int t, h; double v; bool edge; };
    std::vector<Line> lines;
    for (int e = 0; e < 150000; ++e) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const bool edge = rng() % 3 == 0;
      if (a == b && edge && !edgeLoops) continue;
      lines.push_back({a, b, static_cast<double>(1 + rng() % 5), edge});
      AddLine(g, a, b, 1, 1, lines.back().v, edge, {}, 0);
    }
    std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> start;
    for (int v = 1; v <= n; ++v) start.push_back(static_cast<double>(rng() % 4));
    std::copy(start.begin(), start.end(), x.begin() + 1);
    for (int rep = 0; rep < 2; ++rep) {
      std::vector<double> r(x.size(), 0.0);
      for (const Line& l : lines) {
        r[static_cast<std::size_t>(l.t)] += l.v * x[static_cast<std::size_t>(l.h)];
        if (l.edge) r[static_cast<std::size_t>(l.h)] += l.v * x[static_cast<std::size_t>(l.t)];
      }
      x = r;
    }
    Vector(start);
    st.CurrentNetwork = &g;
    ASSERT_TRUE(MultiplyNetworkByVector(st, 2));
    EXPECT_EQ(Values(*st.CurrentVector), std::vector<double>(x.begin() + 1, x.end())) << edgeLoops;
  }
}

TEST_F(VectorOpsTest, HarmonicFunction) {
  net1& g = Net(4);
  Edge(g, 1, 2);
  Edge(g, 2, 3);
  Vector({0, 5, 1, 7});
  Partition({1, 0, 1, 0});
  Partition({4, 3, 2, 1}, false);
  st.LineDirectionMode = ModeAll;
  ASSERT_TRUE(ComputeHarmonicFunction(st, false, false));
  const std::vector<double> r = Values(*st.CurrentVector);
  EXPECT_EQ(r[0], 0);
  EXPECT_NEAR(r[1], 0.5, 1e-3);
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(r[3], 7);  // no lines: keeps its value
  EXPECT_EQ(st.CurrentVector->vsebina,
            "2. Harmonic of V1 acc. to  (it., new) all neighbours in N1, using P1 and C1 (4)");
  EXPECT_EQ(LogLines().back(), "V 2 HARMFUNC 1 1 1 1 [2] FALSE FALSE (4)");
  // Once: vertex 2 becomes the mean of its neighbours' old values.
  st.CurrentVector = st.Vectors[0].get();
  ASSERT_TRUE(ComputeHarmonicFunction(st, true, true));
  EXPECT_EQ(Values(*st.CurrentVector)[1], 0.5);
}

TEST_F(VectorOpsTest, CentersAndDiffusion) {
  net1& star = Net(4);
  for (int v = 2; v <= 4; ++v) Edge(star, 1, v);
  ASSERT_TRUE(ComputeCenters(st, 'u', 'u'));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{4, 0, 0, 0}));
  EXPECT_EQ(st.CurrentVector->vsebina, "1. Centers in N1 [u,u ] (4)");
  EXPECT_EQ(LogLines().back(), "V 1 CENTERS 1 u u");
  EXPECT_TRUE(ReportHas(" 100.00% finished."));

  net1& path = Net(3);
  Edge(path, 1, 2);
  Edge(path, 2, 3);
  Vector({0, 0.5, 0.5});
  Cluster({1});
  ASSERT_TRUE(DiffusionPartition(st));
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(LogLines().back(), "C 1 DIFFUS 2 2 1 (3)");
  Cluster({1, 4});
  EXPECT_FALSE(DiffusionPartition(st));
  EXPECT_EQ(p.MessageTexts().back(), "Value in Cluster: 4 larger than dimension of network!");
}

TEST_F(VectorOpsTest, LoopsAndLineValuesFromVectors) {
  net1& g = Net(3);
  Edge(g, 1, 2, 3);
  Arc(g, 3, 2, 1);
  Arc(g, 1, 1, 4);
  Vector({2, 5, 0});
  ASSERT_TRUE(VectorFromLoops(st));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{4, 0, 0}));
  st.CurrentVector = st.Vectors[0].get();

  ASSERT_TRUE(LoopsFromVector(st, true, true));
  EXPECT_EQ(LinesOf(*st.CurrentNetwork),
            (std::vector<std::string>{"E1 2 3", "3 2 1", "1 1 4", "E1 1 2", "E2 2 5"}));
  EXPECT_EQ(LogLines().back(), "N 2 PUTLOOPSE 1 1 1 (3)");

  st.CurrentNetwork = &g;
  ASSERT_TRUE(MultiplyLinesByVector(st, true));
  EXPECT_EQ(LinesOf(*st.CurrentNetwork), (std::vector<std::string>{"1 2 6", "3 2 0", "1 1 8", "2 1 15"}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. Rows of N1 \"multiplied\" by V1 (3)");
  EXPECT_EQ(LogLines().back(), "N 3 VECNET1 1 1 (3)");

  struct Case {
    int operation;
    std::vector<std::string> lines;
  };
  st.options.ZeroByZeroResult = -1;
  st.options.DivByZeroResult = -2;
  const Case cases[] = {
      {1, {"E1 2 7", "3 2 5", "1 1 4"}},
      {2, {"E1 2 3", "3 2 -5", "1 1 0"}},  // the edge's difference is absolute
      {3, {"E1 2 10", "3 2 0", "1 1 4"}},
      {4, {"E1 2 0.4", "3 2 0", "1 1 1"}},
  };
  for (const Case& c : cases) {
    st.CurrentNetwork = &g;
    vec& v = *st.Vectors[0];
    ASSERT_TRUE(LineValuesFromVectors(st, &v, &v, c.operation, true));
    EXPECT_EQ(LinesOf(*st.CurrentNetwork), c.lines) << c.operation;
  }
  st.CurrentNetwork = &g;
  vec& zeros = Vector({0, 0, 0});
  ASSERT_TRUE(LineValuesFromVectors(st, st.Vectors[0].get(), &zeros, 4, true));
  EXPECT_EQ(LinesOf(*st.CurrentNetwork), (std::vector<std::string>{"E1 2 -2", "3 2 -1", "1 1 -2"}));
  EXPECT_TRUE(ReportHas(" Different vectors for initial and terminal vertices used."));
}

TEST_F(VectorOpsTest, TwoModeLinesAndTwoModeNetworks) {
  net1& t = Net(4, 2);
  Edge(t, 1, 3, 1);
  Edge(t, 2, 4, 2);
  Edge(t, 1, 2, 9);  // inside the rows
  Vector({3, 5});
  ASSERT_TRUE(MultiplyTwoModeLinesByVector(st, false));
  EXPECT_EQ(LinesOf(*st.CurrentNetwork), (std::vector<std::string>{"E1 3 3", "E2 4 10", "E1 2 9"}));
  EXPECT_EQ(p.MessageTexts().size(), 1u);
  EXPECT_EQ(LogLines().back(), "N 2 VEC2MNET0 1 1 (4)");

  Vector({1, 0, 2.5});
  ASSERT_TRUE(VectorToTwoModeNetwork(st, true));
  const net1& r = *st.CurrentNetwork;
  EXPECT_EQ(r.dimen, 4);
  EXPECT_EQ(r.dimen2, 1);
  EXPECT_EQ(LinesOf(r), (std::vector<std::string>{"E1 2 1", "E1 4 2.5"}));
  EXPECT_EQ(r.vsebina, "3. 2-Mode Network (Row) obtained from V2 (4)");
  ASSERT_TRUE(VectorToTwoModeNetwork(st, false));
  EXPECT_EQ(st.CurrentNetwork->dimen2, 3);
  EXPECT_EQ(LinesOf(*st.CurrentNetwork), (std::vector<std::string>{"E1 4 1", "E3 4 2.5"}));
}

// Lines inside class c whose value is below the threshold c go; a line that
// carried a stale mark below 1 stays when its value keeps it.
TEST_F(VectorOpsTest, RemoveLinesInsideClustersByVector) {
  net1& g = Net(4);
  Edge(g, 1, 2, 1);
  Edge(g, 1, 2, 5);
  Edge(g, 3, 4, 1);
  Arc(g, 2, 3, 0);
  ForEachLine(g, [&](linesp x) { g.L(x).k = 0; });
  Partition({1, 1, 2, 2});
  Vector({2, 0.5});
  ASSERT_TRUE(RemoveLinesInsideClustersByVector(st, true, true));
  EXPECT_EQ(LinesOf(*st.CurrentNetwork), (std::vector<std::string>{"E1 2 5", "E3 4 1", "2 3 0"}));
  EXPECT_EQ(LogLines().back(), "N 2 REMLINCLUVLOWER 1 1 1 [1] (4)");
  st.CurrentNetwork = &g;
  Vector({2, 0.5, 9});
  EXPECT_FALSE(RemoveLinesInsideClustersByVector(st, true, false));
  EXPECT_EQ(p.MessageTexts().back(),
            "Dimension of Vector must be equal to the highest cluster number in Partition!");
}

// Child 3 of parents 1 (class 1) and 2 (class 2); child 4 of 3 and 2.
TEST_F(VectorOpsTest, GeneInfluence) {
  net1& g = Net(4);
  Arc(g, 1, 3);
  Arc(g, 2, 3);
  Arc(g, 3, 4);
  Arc(g, 2, 4);
  Partition({1, 2, 0, 0});
  ASSERT_TRUE(ComputeGeneInfluence(st));
  ASSERT_EQ(st.Vectors.size(), 3u);
  EXPECT_EQ(Values(*st.Vectors[0]), (std::vector<double>{1, 0, 0.5, 0.25}));
  EXPECT_EQ(Values(*st.Vectors[1]), (std::vector<double>{0, 1, 0.5, 0.75}));
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. Gene Influence of cluster containing vertex 1 according to C1 in N1 (4)");
  EXPECT_EQ(Values(*st.CurrentPartition), (std::vector<std::int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(Values(*st.Vectors[2]), (std::vector<double>{1, 1, 0.5, 0.75}));
  EXPECT_EQ(LogLines().back(), "V 3 GENETIC 1 1 (4)");

  Arc(g, 4, 1);
  EXPECT_FALSE(ComputeGeneInfluence(st));
  EXPECT_EQ(p.MessageTexts().back(), "Network is not acyclic!");
  net1& h = Net(2);
  Arc(h, 1, 2);
  Partition({0, 0});
  EXPECT_FALSE(ComputeGeneInfluence(st));
  EXPECT_EQ(p.MessageTexts().back(), "No first vertex selected in the Partition!");
  EXPECT_EQ(st.Vectors.size(), 3u);
}

}  // namespace
}  // namespace vexal
