// Generalized cores of the twelve vertex functions: the small cases that fix
// the rules (loops, isolated vertices, negative maxima, edges counted twice),
// and on random multigraphs the defining property of a core number c(v):
// v belongs to the p-core at level c(v) and not to the p-core just above it.
#include "analysis/pcores.h"

#include "analysis/degrees.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <random>
#include <set>
#include <string>

#include "core/store.h"
#include "fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

using Cores = AnalysisTest;

struct Line {
  int a, b;
  double v;
  bool edge;
};

net1& Build(net1& g, const std::vector<Line>& lines) {
  for (const Line& l : lines) AddLine(g, l.a, l.b, 1, 1, l.v, l.edge, {}, 0);
  return g;
}

TEST_F(Cores, SmallCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Line> lines;
    int code;
    std::vector<double> cores;
  };
  const std::vector<Line> trianglePendant{{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {3, 4, 1, true}};
  // A directed 3-cycle and an arc from 4 into it.
  const std::vector<Line> cycleIn{{1, 2, 1, false}, {2, 3, 1, false}, {3, 1, 1, false}, {4, 1, 1, false}};
  const std::vector<Line> star{{1, 2, 1, true}, {1, 3, 2, true}, {1, 4, 5, true}};
  const Case cases[] = {
      {"ordinary cores", 4, trianglePendant, PCoreAllDegree, {2, 2, 2, 1}},
      {"sums drop as leaves go", 4, star, PCoreInSum, {5, 1, 2, 5}},
      {"all values negative: maxima 0", 3, {{1, 2, -1, false}, {2, 3, -4, true}}, PCoreInMax, {0, 0, 0}},
      {"one edge counts twice, no update", 2, {{1, 2, 1, true}}, PCoreInOutDegree, {2, 2}},
      {"arc: in and out once each", 2, {{1, 2, 1, false}}, PCoreInOutDegree, {1, 1}},
      {"a loop is never subtracted", 2, {{1, 1, 3, false}, {1, 2, 1, true}}, PCoreAllSum, {3, 1}},
      {"an arc loop is input and output", 1, {{1, 1, 1, false}}, PCoreInOutDegree, {2}},
      {"input degree follows arcs", 4, cycleIn, PCoreInDegree, {1, 1, 1, 0}},
      {"output degree follows arcs", 4, cycleIn, PCoreOutDegree, {1, 1, 1, 1}},
      {"max of in and out degree", 4, cycleIn, PCoreMaxInOutDegree, {1, 1, 1, 1}},
      {"all max keeps the strongest tie", 3, {{1, 2, 4, true}, {2, 3, 1, true}}, PCoreAllMax, {4, 4, 1}},
      {"parallel lines each count", 2, {{1, 2, 1, true}, {1, 2, 1, true}}, PCoreAllDegree, {2, 2}},
      {"max of in and out sums", 3, {{1, 2, 2, false}, {3, 2, 5, false}}, PCoreMaxInOutSum, {2, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Build(Net(c.n), c.lines);
    const std::vector<double> got = GeneralizedCoreNumbers(g, c.code);
    EXPECT_EQ(std::vector<double>(got.begin() + 1, got.end()), c.cores);
  }
}

TEST_F(Cores, IsolatedVerticesAndEmptyNetworksGiveZeros) {
  net1& g = Build(Net(3), {{1, 2, 3, false}});
  net1& empty = Net(4);
  for (int code = PCoreInDegree; code <= PCoreMaxInOutSum; ++code) {
    EXPECT_EQ(GeneralizedCoreNumbers(g, code)[3], 0) << code;
    const std::vector<double> zeros = GeneralizedCoreNumbers(empty, code);
    EXPECT_EQ(std::vector<double>(zeros.begin() + 1, zeros.end()), std::vector<double>(4, 0.0)) << code;
  }
}

// p(v) on the subnetwork induced by `in`, straight from the definition.
double P(const net1& g, int code, int v, const std::vector<char>& in) {
  double cnt[2] = {0, 0}, sum[2] = {0, 0}, max[2] = {0, 0}, all[3] = {0, 0, 0};
  for (int m : {ModeInput, ModeOutput}) {
    ForEachLineAtVertex(g, v, m, [&](linesp x) {
      const lines& r = g.L(x);
      if (!in[OtherEnd(r, v)]) return;
      cnt[m] += 1;
      sum[m] += r.val;
      max[m] = std::max(max[m], r.val);
    });
  }
  ForEachLineAtVertex(g, v, ModeAll, [&](linesp x) {
    const lines& r = g.L(x);
    if (!in[OtherEnd(r, v)]) return;
    all[0] += 1;
    all[1] += r.val;
    all[2] = std::max(all[2], r.val);
  });
  switch (code) {
    case 1: return cnt[0];
    case 2: return cnt[1];
    case 3: return all[0];
    case 4: return cnt[0] + cnt[1];
    case 5: return sum[0];
    case 6: return sum[1];
    case 7: return all[1];
    case 8: return max[0];
    case 9: return max[1];
    case 10: return all[2];
    case 11: return std::max(cnt[0], cnt[1]);
    default: return std::max(sum[0], sum[1]);
  }
}

// The p-core at level t: peel every vertex below t until none is.
std::vector<char> CoreAt(const net1& g, int code, double t) {
  std::vector<char> in(static_cast<std::size_t>(g.dimen) + 1, 1);
  for (bool changed = true; changed;) {
    changed = false;
    for (int v = 1; v <= g.dimen; ++v)
      if (in[v] && P(g, code, v, in) < t) {
        in[v] = 0;
        changed = true;
      }
  }
  return in;
}

TEST_F(Cores, RandomMultigraphsMeetTheDefinition) {
  std::mt19937 rng(19);
  for (int round = 0; round < 12; ++round) {
    const int n = 6 + round;
    net1& g = Net(n);
    std::uniform_int_distribution<int> vertex(1, n), value(0, 8), kind(0, 5);
    for (int k = 0; k < 3 * n; ++k) {
      const int a = vertex(rng), b = kind(rng) == 0 ? a : vertex(rng);
      // Values in halves: sums stay exact; non-negative so that removing a
      // vertex never raises a sum (the functions are monotone).
      AddLine(g, a, b, 1, 1, value(rng) / 2.0, kind(rng) < 2, {}, 0);
    }
    for (int code = PCoreInDegree; code <= PCoreMaxInOutSum; ++code) {
      const std::vector<double> c = GeneralizedCoreNumbers(g, code);
      for (int v = 1; v <= n; ++v) {
        EXPECT_TRUE(CoreAt(g, code, c[v])[v]) << "round " << round << " code " << code << " vertex " << v;
        EXPECT_FALSE(CoreAt(g, code, c[v] + 1e-9)[v])
            << "round " << round << " code " << code << " vertex " << v;
      }
    }
  }
}

TEST_F(Cores, MakesDescribedVectorAndLogLine) {
  Build(Net(4), {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {3, 4, 1, true}});
  ASSERT_TRUE(ComputeGeneralizedCores(st, PCoreAllDegree));
  ASSERT_NE(st.CurrentVector, nullptr);
  EXPECT_EQ(st.CurrentVector->vsebina, "1. All Degree Pcore of N1 (4)");
  EXPECT_EQ(st.CurrentVector->p[4], 1);
  ASSERT_TRUE(ComputeGeneralizedCores(st, PCoreMaxInOutSum));
  EXPECT_EQ(st.CurrentVector->vsebina, "2. Max(InSum,OutSum) Pcore of N1 (4)");
  std::vector<std::string> rows;
  for (const std::string& l : LogLines())
    if (l.find(" PCORE ") != std::string::npos) rows.push_back(l);
  EXPECT_EQ(rows, (std::vector<std::string>{"V 1 PCORE 1 3 (4)", "V 2 PCORE 1 12 (4)"}));
  EXPECT_FALSE(ComputeGeneralizedCores(st, 13));
  EXPECT_EQ(st.Vectors.size(), 2u);
}

TEST_F(Cores, CoreDegreeNumberingPutsLowCoresLast) {
  // A triangle with a path 1-4-5 hanging at 1: cores 2, 2, 2, 1, 1; d = 2,
  // 2, 2, 2, 1; keys 8, 8, 8, 5, 4.
  Build(Net(5), {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}, {4, 5, 1, false}});
  st.LineDirectionMode = ModeInput;
  ASSERT_TRUE(CoreDegreeNumbering(st));
  const clu1& perm = *st.CurrentPermutation;
  EXPECT_EQ(std::set<std::int32_t>(perm.p.begin() + 1, perm.p.begin() + 4), (std::set<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(perm.p[4], 4);
  EXPECT_EQ(perm.p[5], 5);
  EXPECT_EQ(st.LineDirectionMode, ModeAll);
  EXPECT_EQ(perm.vsebina, "1.  Core + Degree Numbering of N1 (5)");
  bool logged = false;
  for (const std::string& l : LogLines()) logged = logged || l == "P 1 NUMBCD 1 (5)";
  EXPECT_TRUE(logged);
}

// ---- Valued cores ----

std::vector<std::int32_t> Classes(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

TEST_F(Cores, ValuedCoreCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<Line> lines;
    bool useMax;
    std::vector<double> vector;  // empty: first 0, step `step`
    double first, step;
    std::vector<std::int32_t> classes;
    std::vector<std::string> rows;  // report rows expected among the lines
  };
  const std::vector<Line> triangle{{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}};
  const std::vector<Line> path{{1, 2, 1, true}, {2, 3, 4, true}};
  const Case cases[] = {
      {"empty classes are passed over", 3, triangle, false, {}, 0, 1, {2, 2, 2},
       {"            0           0     0.000 or less", "            2           3    (1.000-2.000]"}},
      {"max: no lines is -1e15", 3, {{1, 2, 5, true}}, true, {}, 0, 1, {5, 5, 0},
       {"            0           1     0.000 or less", "            5           2    (4.000-5.000]"}},
      {"vector: the rest above the last value", 3, path, false, {1, 3}, -1, -1, {0, 2, 2},
       {"            0           1     1.000 or less", "            2           2     more than 3.000"}},
      {"vector: peeling at the next value", 3, path, false, {1, 4}, -1, -1, {0, 1, 1},
       {"            1           2    (1.000-4.000]"}},
      {"removal at once acts on later vertices", 3, {{1, 2, 1, true}, {2, 3, 1, true}}, false, {}, 1, 2, {0, 0, 0},
       {"            0           3     1.000 or less"}},
      // A step far too small for the gap to the next value would count
      // classes past the missing value: the peeling ends instead of running
      // for ages.
      {"step too small", 2, {{1, 2, 1e6, true}}, false, {}, 0, 1e-12, {MissingClass, MissingClass},
       {"    999999998           2     step too small for more classes"}},
      // Negative values: removing 1 raises 2's sum from 2 to 3, so 2 and 3
      // wait for the threshold 3 (the scans run in vertex order).
      {"a negative line raises a sum", 3, {{1, 2, -1, true}, {2, 3, 3, true}}, false, {}, 0, 1, {0, 3, 3},
       {"            0           1     0.000 or less", "            3           2    (2.000-3.000]"}},
      // From far below, the steps run out of precision: the jump to the
      // next value ends anyway.
      {"steps below the precision of the threshold", 2, {{1, 2, 1, true}}, false, {}, -1e17, 1,
       {MissingClass, MissingClass}, {}},
      {"many small steps", 2, {{1, 2, 1000, true}}, false, {}, 0, 0.5, {2000, 2000}, {}},
      // Sums beyond 1e15: the thresholds rise to them (they once stopped at
      // 1e15 and peeled nothing there for ever).
      {"sums beyond 1e15", 3, {{1, 2, 3e15, true}, {2, 3, 1, true}}, false, {}, 0, 1e15, {3, 3, 1}, {}},
      {"sums beyond 1e15, vector", 2, {{1, 2, 3e15, true}}, false, {0.5, 2e15, 5e15}, -1, -1, {2, 2}, {}},
      {"maxima beyond 1e15", 2, {{1, 2, 3e15, true}}, true, {}, 1, 1e15, {3, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(Net(c.n), c.lines);
    ValuedCoreThresholds th;
    vec* v = nullptr;
    if (!c.vector.empty()) {
      v = NewVector(st, static_cast<int>(c.vector.size()));
      std::copy(c.vector.begin(), c.vector.end(), v->p.begin() + 1);
      th.vector = v;
    }
    th.first = c.first;
    th.step = c.step;
    const std::size_t from = st.report.Lines().size();
    ASSERT_TRUE(ValuedCorePartition(st, ModeAll, c.useMax, th));
    EXPECT_EQ(Classes(*st.CurrentPartition), c.classes);
    const std::vector<std::string> report = Report(from);
    for (const std::string& row : c.rows)
      EXPECT_NE(std::find(report.begin(), report.end(), row), report.end()) << row;
  }
}

// The peeling as the rule states it: cyclic scans in vertex order that
// recount every value over the lines to vertices not yet peeled.
std::vector<std::int32_t> PlainValuedCore(const net1& g, int mode, bool useMax, double first, double step) {
  const int n = g.dimen;
  std::vector<char> removed(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> cls(static_cast<std::size_t>(n) + 1, 0);
  auto value = [&](int v) {
    double x = useMax ? -1e15 : 0;
    ForEachLineAtVertex(g, v, mode, [&](linesp e) {
      const lines& r = g.L(e);
      if (!removed[OtherEnd(r, v)]) x = useMax ? std::max(x, r.val) : x + r.val;
    });
    return x;
  };
  double t = first;
  int k = 0, left = n;
  for (;;) {
    double next = 1e15;
    for (bool again = true; again;) {
      again = false;
      next = 1e15;
      for (int v = 1; v <= n; ++v) {
        if (removed[v]) continue;
        const double x = value(v);
        if (x <= t) {
          removed[v] = 1;
          cls[v] = k;
          --left;
          again = true;
        } else {
          next = std::min(next, x);
        }
      }
    }
    if (left == 0) break;
    while (t < next) t += step, ++k;
  }
  return cls;
}

TEST_F(Cores, ValuedCoresMatchPlainScansOnRandomNetworks) {
  std::mt19937 rng(11);
  for (int round = 0; round < 18; ++round) {
    const int n = 8 + round;
    net1& g = Net(n);
    const bool negative = round % 3 == 0;
    // Some rounds give every line one value, also a negative one, whose
    // sums rise as vertices go.
    const bool oneValue = round % 3 == 1;
    const double only = round % 6 == 1 ? 1.5 : -0.5;
    std::uniform_int_distribution<int> vertex(1, n), value(negative ? -3 : 0, 6), kind(0, 4);
    for (int k = 0; k < 3 * n; ++k) {
      const int a = vertex(rng), b = kind(rng) == 0 ? a : vertex(rng);
      AddLine(g, a, b, 1, 1, oneValue ? only : value(rng) / 2.0, kind(rng) < 2, {}, 0);
    }
    for (int mode : {ModeInput, ModeOutput, ModeAll})
      for (bool useMax : {false, true}) {
        ValuedCoreThresholds th;
        th.first = -1;
        th.step = 0.5;
        st.CurrentNetwork = &g;
        ASSERT_TRUE(ValuedCorePartition(st, mode, useMax, th));
        const std::vector<std::int32_t> want = PlainValuedCore(g, mode, useMax, -1, 0.5);
        EXPECT_EQ(Classes(*st.CurrentPartition), std::vector<std::int32_t>(want.begin() + 1, want.end()))
            << "round " << round << " mode " << mode << (useMax ? " max" : " sum");
      }
  }
}

// Networks of a few hundred vertices peel at hundreds of thresholds, past
// the first classes, where the vertices left wait in buckets of their values;
// a step so small that the buckets would outnumber the vertices makes them
// wider. The classes are those of the plain scans.
TEST_F(Cores, ValuedCoresOfManyClassesMatchPlainScans) {
  std::mt19937 rng(29);
  for (int round = 0; round < 6; ++round) {
    const int n = 150 + 30 * round;
    net1& g = Net(n);
    // Values far apart, and pairs of their own, give many classes.
    std::uniform_int_distribution<int> vertex(1, n), value(0, 400), kind(0, 4);
    for (int k = 0; k < 2 * n; ++k) {
      const int a = vertex(rng), b = kind(rng) == 0 ? a : vertex(rng);
      AddLine(g, a, b, 1, 1, value(rng) / 4.0, kind(rng) < 2, {}, 0);
    }
    const double step = round == 5 ? 0.001 : 0.25;
    for (int mode : {ModeInput, ModeOutput, ModeAll})
      for (bool useMax : {false, true}) {
        ValuedCoreThresholds th;
        th.first = -1;
        th.step = step;
        st.CurrentNetwork = &g;
        ASSERT_TRUE(ValuedCorePartition(st, mode, useMax, th));
        const std::vector<std::int32_t> want = PlainValuedCore(g, mode, useMax, -1, step);
        EXPECT_EQ(Classes(*st.CurrentPartition), std::vector<std::int32_t>(want.begin() + 1, want.end()))
            << "round " << round << " mode " << mode << (useMax ? " max" : " sum");
      }
  }
}

// Sums of values that are whole units (whole numbers, halves, one value for
// all lines, small powers of two, whole numbers so large that the sums need
// 64 bits) are peeled once in whole units, on one thread or several: the
// classes and the report are those of peeling the real values threshold by
// threshold, bit for bit, and those of the plain scans. Values that are not
// exact (tenths, reals, negative ones, one tenth among whole ones, sums past
// 2^53) take the peeling of real values all the same: the results agree
// again. The networks have loops, multiple lines, arcs both ways, edges,
// many components and isolated vertices.
TEST_F(Cores, ValuedCoresInWholeUnitsAreThoseOfRealPeeling) {
  struct Kind {
    const char* name;
    double unit;  // about the size of a value
    std::function<double(std::mt19937&)> value;
    bool exact;   // the plain scans' sums are exact as well
  };
  const Kind kinds[] = {
      {"whole 0..9", 4, [](std::mt19937& r) { return static_cast<double>(r() % 10); }, true},
      {"two values", 4, [](std::mt19937& r) { return r() % 2 == 0 ? 2.0 : 7.0; }, true},
      {"one value", 3, [](std::mt19937&) { return 3.0; }, true},
      {"halves and quarters", 4, [](std::mt19937& r) { return static_cast<double>(r() % 40) / 4; }, true},
      {"small powers of two", 0x1p-40, [](std::mt19937& r) { return std::ldexp(1.0 + r() % 5, -40); }, true},
      {"whole near 2^40", 0x1p40, [](std::mt19937& r) { return 0x1p40 + static_cast<double>(r() % 7); }, true},
      {"whole near 2^51", 0x1p51, [](std::mt19937& r) { return 0x1p51 + static_cast<double>(r() % 3); }, false},
      {"tenths", 1, [](std::mt19937& r) { return static_cast<double>(r() % 30) / 10; }, false},
      {"reals", 2, [](std::mt19937& r) { return std::uniform_real_distribution<double>(0, 5)(r); }, false},
      {"negative whole", 2, [](std::mt19937& r) { return static_cast<double>(static_cast<int>(r() % 9) - 3); }, false},
      {"one tenth among whole", 4,
       [](std::mt19937& r) { return r() % 40 == 0 ? 0.1 : static_cast<double>(r() % 10); }, false},
  };
  std::mt19937 rng(70);
  for (int seed = 0; seed < 12; ++seed)
    for (const Kind& kind : kinds) {
      // Components of 1..12 vertices with about three lines a vertex, the
      // last vertices isolated.
      const int n = 30 + static_cast<int>(rng() % 120);
      net1& g = Net(n);
      for (int first = 1; first <= n * 9 / 10;) {
        const int size = std::min(1 + static_cast<int>(rng() % 12), n * 9 / 10 - first + 1);
        for (int k = 0; k < 3 * size; ++k) {
          const int a = first + static_cast<int>(rng() % size);
          const int b = rng() % 8 == 0 ? a : first + static_cast<int>(rng() % size);
          const double v = kind.value(rng);
          AddLine(g, a, b, 1, 1, v, rng() % 3 == 0, {}, 0);
          if (rng() % 6 == 0) AddLine(g, b, a, 1, 1, kind.value(rng), false, {}, 0);
        }
        first += size;
      }
      const double u = kind.unit;
      const std::vector<std::vector<double>> thresholds{
          {0, u}, {-u, u / 2}, {u * 0.3, u * 1.7}, {0, u, 3 * u, 10 * u, 30 * u}};
      for (int mode : {ModeInput, ModeOutput, ModeAll})
        for (const std::vector<double>& at : thresholds) {
          SCOPED_TRACE(std::string(kind.name) + " seed " + std::to_string(seed) + " mode " + std::to_string(mode) +
                       " thresholds " + std::to_string(at.size()));
          ValuedCoreThresholds th;
          if (at.size() > 2) {
            vec* v = NewVector(st, static_cast<int>(at.size()));
            std::copy(at.begin(), at.end(), v->p.begin() + 1);
            th.vector = v;
          } else {
            th.first = at[0];
            th.step = at[1];
          }
          auto peel = [&](int threads, bool units) {
            SetValuedCorePeeling(threads, units);
            st.CurrentNetwork = &g;
            st.report.Clear();
            st.Partitions.clear();
            st.CurrentPartition = nullptr;
            EXPECT_TRUE(ValuedCorePartition(st, mode, false, th));
            return std::make_pair(Classes(*st.CurrentPartition), Report(0));
          };
          const auto real = peel(0, false);
          // Threads cost more to start than these networks to peel: the
          // snapshot is filled in several stretches for the first seed.
          for (int threads : seed == 0 ? std::vector<int>{1, 3} : std::vector<int>{1}) {
            const auto units = peel(threads, true);
            EXPECT_EQ(units.first, real.first) << "threads " << threads;
            EXPECT_EQ(units.second, real.second) << "threads " << threads;
          }
          if (kind.exact && th.vector == nullptr) {
            const std::vector<std::int32_t> want = PlainValuedCore(g, mode, false, th.first, th.step);
            EXPECT_EQ(real.first, std::vector<std::int32_t>(want.begin() + 1, want.end()));
          }
        }
    }
  SetValuedCorePeeling(0, true);
}

TEST_F(Cores, ValuedCoreDescriptionsAndRefusals) {
  Build(Net(3), {{1, 2, 1, true}, {2, 3, 1, false}});
  ValuedCoreThresholds th;
  th.first = -0.5;
  th.step = 0.25;
  ASSERT_TRUE(ValuedCorePartition(st, ModeInput, true, th));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. Input max valued core partition of N1 [-0.500,0.250] (3)");
  vec* v = NewVector(st, 2);
  v->p[1] = 0;
  v->p[2] = 2;
  th.vector = v;
  ASSERT_TRUE(ValuedCorePartition(st, ModeOutput, false, th));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. Output sum valued core partition of N1 according to V1 (3)");
  std::vector<std::string> rows;
  for (const std::string& l : LogLines())
    if (l.find(" VALCORE") != std::string::npos) rows.push_back(l);
  EXPECT_EQ(rows, (std::vector<std::string>{"C 1 VALCORES 1 -0.500 0.250 max [0] (3)",
                                            "C 2 VALCORET 1 1 sum [1] (3)"}));
  // Thresholds that do not rise, steps not above 0 and a first threshold
  // that is no number (nothing would ever be peeled) make nothing.
  v->p[2] = 0;
  EXPECT_FALSE(ValuedCorePartition(st, ModeAll, false, th));
  th.vector = nullptr;
  for (double step : {0.0, -1.0, std::nan("")}) {
    th.step = step;
    EXPECT_FALSE(ValuedCorePartition(st, ModeAll, false, th));
  }
  th.step = 1;
  th.first = std::nan("");
  EXPECT_FALSE(ValuedCorePartition(st, ModeAll, false, th));
  EXPECT_EQ(st.Partitions.size(), 2u);
}

// ---- 2-mode cores ----

// A 2-mode network of `rows` rows and `cols` columns with every row linked
// to every column.
net1& Complete(net1& g, int rows, int cols) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) AddLine(g, r, rows + c, 1, 1, 1, true, {}, 0);
  return g;
}

TEST_F(Cores, TwoModeCoreCases) {
  struct Case {
    const char* name;
    int rows, cols;
    std::vector<Line> lines;  // empty: complete
    bool valued;
    double k1, k2;
    int passes;
    std::vector<char> keep;
  };
  const Case cases[] = {
      {"complete is its own (4,3)-core", 3, 4, {}, false, 4, 3, 1, {1, 1, 1, 1, 1, 1, 1}},
      {"columns fall later in the same pass", 3, 4, {}, false, 5, 1, 2, {0, 0, 0, 0, 0, 0, 0}},
      {"thresholds of 0 keep everything", 3, 4, {}, false, 0, -3, 1, {1, 1, 1, 1, 1, 1, 1}},
      {"a threshold equal to the sum keeps", 1, 2, {{1, 2, 1.5, true}, {1, 3, 2, true}}, true, 3.5, 1.5, 1,
       {1, 1, 1}},
      {"a negative line raises the sum", 2, 1, {{1, 3, -2, true}, {2, 3, 3, true}}, true, 0, 2, 2, {0, 1, 1}},
      // Mended: a sum of exactly -1 is no removal mark, and survivors with
      // negative sums stay in the core.
      {"sums of -1 and below survive low thresholds", 1, 2, {{1, 2, -1, true}, {1, 3, 0, true}}, true, -5, -5, 1,
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net1& g = Net(c.rows + c.cols, c.rows);
    if (c.lines.empty()) Complete(g, c.rows, c.cols);
    else Build(g, c.lines);
    std::vector<char> keep;
    const int passes = c.valued ? ReduceToTwoModeValuedCore(g, c.k1, c.k2, keep)
                                : ReduceToTwoModeCore(g, static_cast<std::int64_t>(c.k1),
                                                      static_cast<std::int64_t>(c.k2), keep);
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(std::vector<char>(keep.begin() + 1, keep.end()), c.keep);
  }
}

// The sweeps on random 2-mode networks against a plain pass-by-pass scan of
// all vertices, which is the rule itself.
TEST_F(Cores, TwoModeSweepsMatchPlainPasses) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const int rows = 3 + round % 5, cols = 4 + round % 7, n = rows + cols;
    net1& g = Net(n, rows);
    std::uniform_int_distribution<int> row(1, rows), col(rows + 1, n), value(-2, 6);
    for (int k = 0; k < 2 * n; ++k) AddLine(g, row(rng), col(rng), 1, 1, value(rng), true, {}, 0);
    for (bool valued : {false, true}) {
      const double t1 = round % 4, t2 = 1 + round % 3;
      std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0);
      std::vector<char> in(x.size(), 1);
      ForEachLine(g, [&](linesp e) {
        const lines& r = g.L(e);
        x[r.i()] += valued ? r.val : 1;
        x[r.j()] += valued ? r.val : 1;
      });
      int passes = 0;
      for (bool changed = true; changed;) {
        changed = false;
        ++passes;
        for (int v = 1; v <= n; ++v) {
          if (!in[v] || x[v] >= (v <= rows ? t1 : t2)) continue;
          in[v] = 0;
          changed = true;
          ForEachLineAtVertex(g, v, ModeAll, [&](linesp e) {
            const lines& r = g.L(e);
            if (in[OtherEnd(r, v)]) x[OtherEnd(r, v)] -= valued ? r.val : 1;
          });
        }
      }
      std::vector<char> keep;
      const int got = valued ? ReduceToTwoModeValuedCore(g, t1, t2, keep)
                             : ReduceToTwoModeCore(g, static_cast<std::int64_t>(t1), static_cast<std::int64_t>(t2), keep);
      EXPECT_EQ(got, passes) << round << " " << valued;
      in[0] = 0;
      EXPECT_EQ(keep, in) << round << " " << valued;
    }
  }
}

TEST_F(Cores, TwoModeCorePartitionsAndLogLines) {
  Complete(Net(7, 3), 3, 4);
  ASSERT_TRUE(ComputeTwoModeCore(st, 5, 1));
  EXPECT_EQ(st.CurrentPartition->vsebina, "1. 2-Mode Core Partition [5,1] of N1 (7)");
  EXPECT_EQ(Classes(*st.CurrentPartition), std::vector<std::int32_t>(7, 0));
  EXPECT_TRUE(ReportHas("Number of repetitions: 2"));
  ASSERT_TRUE(ComputeTwoModeValuedCore(st, -1, 2.5));
  EXPECT_EQ(st.CurrentPartition->vsebina, "2. 2-Mode valued core partition [-1.00,2.50] of N1 (7)");
  EXPECT_EQ(Classes(*st.CurrentPartition), std::vector<std::int32_t>(7, 1));
  std::vector<std::string> rows;
  for (const std::string& l : LogLines())
    if (l.find(" CORE2M") != std::string::npos) rows.push_back(l);
  EXPECT_EQ(rows, (std::vector<std::string>{"C 1 CORE2M 1 5 1 (7)", "C 2 CORE2MS 1 -1.00 2.50 (7)"}));
  Net(3);
  EXPECT_FALSE(ComputeTwoModeCore(st, 1, 1));
  EXPECT_FALSE(ComputeTwoModeValuedCore(st, 1, 1));
  EXPECT_EQ(st.Partitions.size(), 2u);
}

// The table rows of the review (after its header).
std::vector<std::string> ReviewRows(const std::vector<std::string>& report) {
  std::vector<std::string> rows;
  int rules = 0;
  for (const std::string& l : report) {
    if (l == std::string(41, '-')) ++rules;
    else if (rules == 2) rows.push_back(l);
  }
  return rows;
}

TEST_F(Cores, TwoModeReviewOfCompleteNetwork) {
  Complete(Net(7, 3), 3, 4);
  ASSERT_TRUE(ReportTwoModeCores(st, 1, 1));
  std::vector<std::string> want;
  for (int k1 = 1; k1 <= 4; ++k1)
    for (int k2 = 1; k2 <= 3; ++k2)
      want.push_back("       " + std::to_string(k1) + "       " + std::to_string(k2) + "       3       4       1");
  EXPECT_EQ(ReviewRows(Report()), want);
  // Negative starts keep what 0 keeps: the table starts at 0 rather than
  // counting up from far below.
  const std::size_t from = st.report.Lines().size();
  ASSERT_TRUE(ReportTwoModeCores(st, -2000000000, -3));
  const std::vector<std::string> rows = ReviewRows(Report(from));
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "       0       0       3       4       1");
  std::vector<std::string> logged;
  for (const std::string& l : LogLines())
    if (l.find("CORE2MOVER") != std::string::npos) logged.push_back(l);
  EXPECT_EQ(logged, (std::vector<std::string>{"N 1 CORE2MOVER 1 1 1 (7)", "N 1 CORE2MOVER 1 -2000000000 -3 (7)"}));
}

TEST_F(Cores, TwoModeReviewCountsComponentsAndStops) {
  // Two blocks: rows 1-2 with columns 5-6 complete, rows 3-4 with column 7
  // only; the (1,1)-core has both blocks, the (2,2)-core the first only.
  net1& g = Net(7, 4);
  for (int r : {1, 2})
    for (int c : {5, 6}) AddLine(g, r, c, 1, 1, 1, true, {}, 0);
  for (int r : {3, 4}) AddLine(g, r, 7, 1, 1, 1, true, {}, 0);
  ASSERT_TRUE(ReportTwoModeCores(st, 1, 1));
  EXPECT_EQ(ReviewRows(Report()), (std::vector<std::string>{"       1       1       4       3       2",
                                                            "       1       2       4       3       2",
                                                            "       2       1       2       2       1",
                                                            "       2       2       2       2       1"}));
}

TEST_F(Cores, TwoModeBorderWalksAndSortsTheTable) {
  struct Case {
    int rows, cols;
    std::vector<std::vector<double>> columns;  // k1, k2, #Rows, #Cols
  };
  const Case cases[] = {
      // Columns have the smaller largest degree: k2 steps, (4, 2) appended.
      {3, 4, {{0, 1, 4, 4, 4}, {3, 3, 0, 1, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}}},
      // Rows have it: k1 steps, and (2, 4) goes before (3, 0).
      {4, 3, {{0, 1, 2, 3, 3}, {4, 4, 4, 0, 1}, {4, 4, 4, 4, 4}, {3, 3, 3, 3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Complete(Net(c.rows + c.cols, c.rows), c.rows, c.cols);
    const std::size_t first = st.Vectors.size();
    ASSERT_TRUE(ComputeTwoModeCoreBorder(st));
    ASSERT_EQ(st.Vectors.size(), first + 4);
    for (std::size_t k = 0; k < 4; ++k) {
      const vec& v = *st.Vectors[first + k];
      EXPECT_EQ(std::vector<double>(v.p.begin() + 1, v.p.end()), c.columns[k]) << k;
    }
    EXPECT_EQ(st.CurrentVector, st.Vectors.back().get());
  }
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. 2-Mode Core Border [k1] of N1 (5)");
  EXPECT_EQ(st.Vectors[7]->vsebina, "8. 2-Mode Core Border [#Cols] of N2 (5)");
  EXPECT_TRUE(ReportHas(" ...and table sorted on k1       "));
  std::vector<std::string> logged;
  for (const std::string& l : LogLines())
    if (l.find("CORE2MBORDER") != std::string::npos) logged.push_back(l);
  EXPECT_EQ(logged, (std::vector<std::string>{"V 4 CORE2MBORDER 1 (5)", "V 8 CORE2MBORDER 2 (5)"}));
  // A network without lines: the four first rows only.
  Net(5, 2);
  ASSERT_TRUE(ComputeTwoModeCoreBorder(st));
  EXPECT_EQ(st.CurrentVector->dimen, 4);
  ExpectNoNanInf();
}

// Core numbers by their definition: the largest k whose k-core (what is left
// when the vertices of fewer than k lines in the mode go, again and again,
// a loop counted at both of its ends) holds the vertex.
std::vector<std::int32_t> CoresByDefinition(const net1& g, int mode) {
  const int n = g.dimen;
  std::vector<std::pair<int, int>> counted;  // (vertex counting the line, other end)
  ForEachLine(g, [&](linesp x) {
    const lines& r = g.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    if (mode == ModeInput || mode == ModeAll || r.edge()) counted.emplace_back(head, tail);
    if (mode == ModeOutput || mode == ModeAll || r.edge()) counted.emplace_back(tail, head);
  });
  std::vector<std::int32_t> core(static_cast<std::size_t>(n) + 1, 0);
  std::vector<bool> in(static_cast<std::size_t>(n) + 1, true);
  for (int k = 1, left = n; left > 0; ++k) {
    for (bool gone = true; gone;) {
      std::vector<int> d(static_cast<std::size_t>(n) + 1, 0);
      for (const auto& [v, w] : counted)
        if (in[v] && in[w]) ++d[v];
      gone = false;
      for (int v = 1; v <= n; ++v)
        if (in[v] && d[v] < k) in[v] = false, gone = true, --left;
    }
    for (int v = 1; v <= n; ++v)
      if (in[v]) core[v] = k;
  }
  return core;
}

// Core numbers peeled level by level on several threads are those peeled one
// vertex at a time, in every mode, on networks of few and of many distinct
// core numbers, with loops, multiple lines and edges among the arcs; and
// those of the definition, where it is quick to follow.
TEST_F(Cores, PeelingOnSeveralThreadsGivesTheCoresOfPeelingOneByOne) {
  struct Case {
    const char* name;
    int n;
    std::function<void(net1&, std::mt19937&)> make;
  };
  const Case cases[] = {
      {"sparse arcs", 3000, RandomLineMaker(3000, 30000, 0)},
      {"dense mixed, loops and multiple lines", 300, RandomLineMaker(300, 20000, 30)},
      {"edges only", 2000, RandomLineMaker(2000, 8000, 100)},
      // Cliques of 2..90 vertices, each joined to the next by a few lines:
      // core numbers 1..89, each level thin.
      {"many distinct core numbers", 4095,
       [](net1& g, std::mt19937& rng) {
         int first = 1;
         for (int size = 2; first + size - 1 <= 4095 && size <= 90; ++size) {
           for (int a = first; a < first + size; ++a)
             for (int b = a + 1; b < first + size; ++b) AddLine(g, a, b, 1, 1, 1, rng() % 2 == 0, {}, 0);
           if (first > 1) AddLine(g, first - 1, first, 1, 1, 1, true, {}, 0);
           first += size;
         }
       }},
      // Degrees beyond those of 16 bits at the hub, the peeling's table of
      // degrees in 32 bits.
      {"a hub of 40000 lines", 40001,
       [](net1& g, std::mt19937& rng) {
         for (int v = 2; v <= 40001; ++v) AddLine(g, 1, v, 1, 1, 1, rng() % 4 == 0, {}, 0);
         RandomLineMaker(40001, 40000, 0)(g, rng);
       }},
      {"no lines", 50, [](net1&, std::mt19937&) {}},
      // Every vertex of the same degree: the first level takes them all at
      // once, in the rounds that count the losses in tables.
      {"tied degrees", 5000,
       [](net1& g, std::mt19937&) {
         for (int v = 1; v <= 5000; ++v)
           for (int step = 1; step <= 3; ++step) AddLine(g, v, (v + step - 1) % 5000 + 1, 1, 1, 1, false, {}, 0);
       }},
      // A core of most vertices that falls apart in a few large rounds, over
      // several blocks of vertices.
      {"a large core falling apart", 20000, RandomLineMaker(20000, 200000, 10)},
      // A sparse core that falls apart in large rounds around a small denser
      // one tied to it: the denser part's vertices lose neighbours in those
      // rounds, its weakest ones (3 to 12 lines into it) falling with the
      // sparse core at the level or later, and the rest peel at higher levels.
      {"a large core falling apart around a denser one", 20100,
       [](net1& g, std::mt19937& rng) {
         RandomLineMaker(20000, 100000, 10)(g, rng);
         for (int k = 0; k < 1100; ++k)
           AddLine(g, 20001 + static_cast<int>(rng() % 90), 20001 + static_cast<int>(rng() % 90), 1, 1, 1,
                   k % 10 == 0, {}, 0);
         for (int v = 20001; v <= 20090; v += 3) AddLine(g, v, v, 1, 1, 1, v % 2 == 0, {}, 0);
         for (int k = 0; k < 270; ++k)
           AddLine(g, 20001 + static_cast<int>(rng() % 90), static_cast<int>(rng() % 20000) + 1, 1, 1, 1, k % 2 == 0, {}, 0);
         for (int w = 0; w < 10; ++w) {
           for (int k = 0; k < 3 + w; ++k) AddLine(g, 20091 + w, 20001 + 7 * k, 1, 1, 1, k % 2 == 0, {}, 0);
           for (int k = 0; k < 5; ++k) AddLine(g, 20091 + w, static_cast<int>(rng() % 20000) + 1, 1, 1, 1, true, {}, 0);
         }
       }},
      // Degrees beyond those of 8 bits at the hubs: the tables in 16 bits.
      {"hubs of 300 lines", 6000,
       [](net1& g, std::mt19937& rng) {
         for (int hub = 1; hub <= 5; ++hub)
           for (int k = 0; k < 300; ++k) AddLine(g, hub, static_cast<int>(rng() % 6000) + 1, 1, 1, 1, k % 3 == 0, {}, 0);
         RandomLineMaker(6000, 50000, 20)(g, rng);
       }},
      // Many small components (triangles with a loop, stars, paths and
      // doubled lines), among them isolated vertices.
      {"many components", 8000,
       [](net1& g, std::mt19937&) {
         for (int first = 1; first + 7 <= 8000; first += 8) {
           AddLine(g, first, first + 1, 1, 1, 1, true, {}, 0);
           AddLine(g, first + 1, first + 2, 1, 1, 1, false, {}, 0);
           AddLine(g, first + 2, first, 1, 1, 1, false, {}, 0);
           AddLine(g, first, first, 1, 1, 1, false, {}, 0);
           for (int leaf = first + 4; leaf <= first + 6; ++leaf) AddLine(g, first + 3, leaf, 1, 1, 1, leaf % 2 == 0, {}, 0);
           AddLine(g, first + 6, first + 7, 1, 1, 1, false, {}, 0);
           AddLine(g, first + 7, first + 6, 1, 1, 1, false, {}, 0);
         }
       }},
  };
  std::mt19937 rng(65);
  for (const Case& c : cases) {
    net1& g = Net(c.n);
    c.make(g, rng);
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      st.LineDirectionMode = mode;
      std::vector<std::int32_t> one, many;
      SetCorePeelingThreads(1);
      const int highest = ComputeCoreNumbers(st, one);
      if (g.LineCount() <= 30000) {
        EXPECT_EQ(one, CoresByDefinition(g, mode)) << c.name << " mode " << mode;
      }
      for (int threads : {2, 3, 8}) {
        SetCorePeelingThreads(threads);
        EXPECT_EQ(ComputeCoreNumbers(st, many), highest) << c.name << " mode " << mode;
        EXPECT_EQ(many, one) << c.name << " mode " << mode << " threads " << threads;
      }
    }
  }
  SetCorePeelingThreads(0);
}

}  // namespace
}  // namespace vexal
