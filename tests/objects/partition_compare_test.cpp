/*
 * Checks the comparison of two partitions: the crosstab with its coefficients, and the Spearman
 * rank correlation. Small cases compare report text, log lines and stored results with values
 * worked out by hand. Larger random ones are compared with direct sums computed in the test, and
 * the client tests with R and scikit-learn where these are installed. The command takes the
 * current partition as first operand and finds the second by its title, so tests set
 * st.CurrentPartition before calling it.
 */
#include "objects/partition_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "partition_fixture.h"

namespace vexal {
namespace {

using namespace testing_partitions;
using V = std::vector<std::int32_t>;
constexpr std::int32_t M = MissingClass;

// Adds access to the latest report block to the partition fixture. The report grows from call to
// call, so a test either clears it or looks for the last block with a given title.
class CompareTest : public PartitionTest {
 protected:
  // The report lines after the block's title.
  std::vector<std::string> ReportAfter(const std::string& title) const {
    const std::vector<std::string>& r = st.report.Lines();
    // Searching backwards finds the latest block when the same title was reported more than once.
    auto it = std::find(r.rbegin(), r.rend(), title);
    if (it == r.rend()) return {};
    // base() of a reverse iterator points one place behind the element found. With the title at
    // index 4 it is index 5, the dashes, and one more gives the first line of the content. The
    // title must therefore be followed by at least one line.
    return std::vector<std::string>(it.base() + 1, r.end());  // after the dashes
  }
};

TEST_F(CompareTest, IdenticalPartitionsGiveTheWholeReport) {
  clu1* a = Make({1, 1, 2, 2, 3, 3});
  clu1* b = Make({1, 1, 2, 2, 3, 3});
  st.CurrentPartition = a;
  ASSERT_TRUE(ComparePartitionsCommand(st, b->vsebina, 1));
  const std::string d32(32, '-');
  // Each expected frequency is 2 * 2 / 6 = 0.67, so all nine cells are below 5. The three diagonal
  // cells add 2.67 each to chi-square and the six empty ones 0.67 each, 12 in total. Cramer's V is
  // then sqrt(12 / 6 / (3 - 1)) = 1. The rule is 53 dashes long: 11 for the row label, 30 for
  // three columns and 12 for the total.
  EXPECT_EQ(ReportAfter("Cramer's V, Rajski, Adjusted Rand Index"),
            (std::vector<std::string>{
                "Rows:    1. test partition (6)",
                "Columns: 2. test partition (6)",
                "",
                "Crosstabs",
                "",
                "          |         1         2         3|      Total",
                std::string(53, '-'),
                "         1|         2         0         0|          2",
                "         2|         0         2         0|          2",
                "         3|         0         0         2|          2",
                std::string(53, '-'),
                "     Total|         2         2         2|          6",
                "",
                "",
                "Warning: 9 cells (100.00%) have expected frequencies less than 5!",
                "         The minimum expected cell frequency is 0.67!",
                std::string(69, '-'),
                "Chi-Square: 12.00000000",
                "Cramer's V: 1.00000000",
                d32,
                "Rajski(C1 <-> C2): 1.00000000",
                "Rajski(C1 -> C2): 1.00000000",
                "Rajski(C1 <- C2): 1.00000000",
                d32,
                "Adjusted Rand Index: 1.00000000",
                d32}));
  EXPECT_EQ(CommandLogLines(), (std::vector<std::string>{"C 1 INFO2CLU1 1 2 (6)"}));
  // Identical partitions reach the maximum of all five stored coefficients, so one loop can check
  // them.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(st.CommandResults[static_cast<std::size_t>(i)], 1.0, 1e-12);
  // The busy state must have ended by the time the command returns.
  EXPECT_FALSE(platform.busy);
}

TEST_F(CompareTest, DegenerateComparisonsStayDefined) {
  // Against a constant partition: one column, no Cramer's V, no C1 -> C2.
  clu1* a = Make({1, 2, 3, 1});
  clu1* k = Make({5, 5, 5, 5});
  CrosstabResult r = CrossTabulate(st, *a, *k);
  // Cramer's V divides by the smaller table side less one, which is zero with a single column.
  EXPECT_FALSE(r.hasCramersV);
  // A constant partition has zero entropy and shares no information with the other one. Ratios
  // over the joint entropy or the first partition's entropy are therefore 0, while the one over
  // the second's would be 0 / 0 and is marked as not available.
  EXPECT_TRUE(r.hasRajskiBoth && r.hasRajskiToFirst && !r.hasRajskiToSecond);
  EXPECT_DOUBLE_EQ(r.rajskiBoth, 0);
  EXPECT_NE(std::find(st.report.Lines().begin(), st.report.Lines().end(), "Rajski(C1 <- C2): 0.00000000"),
            st.report.Lines().end());

  // One vertex used (three excluded), and none: no division by zero.
  struct Case {
    V first, second;
    const char* warning;
  };
  // A vertex is excluded when either side is missing. In the first case vertices 2 and 4 lack the
  // first value and vertex 3 the second, which leaves vertex 1. The second case also covers the
  // singular wording of the warning.
  const Case cases[] = {
      {{1, M, 2, M}, {1, 1, M, 2}, "Warning: 3 vertices with missing values excluded from crosstabulation!"},
      {{1, 2, 2}, {1, 3, M}, "Warning: 1 vertex with missing value excluded from crosstabulation!"},
      {{M, M}, {1, 2}, "Warning: 2 vertices with missing values excluded from crosstabulation!"},
  };
  for (const Case& c : cases) {
    clu1* x = Make(c.first);
    clu1* y = Make(c.second);
    st.report.Clear();
    // Both kinds of comparison, 1 for the crosstab and 2 for Spearman, write into the same cleared
    // report, so the scan below covers the output of both.
    ComparePartitions(st, *x, *y, 1);
    ComparePartitions(st, *x, *y, 2);
    const std::vector<std::string>& lines = st.report.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.warning), lines.end()) << c.warning;
    // An undefined quotient would show up as one of these two words in a formatted number.
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find("Nan"), std::string::npos) << l;
      EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
    }
  }
  // With one vertex there are no pairs: no Adjusted Rand Index, and no rank
  // correlation, but the log line all the same.
  clu1* x = Make({4});
  clu1* y = Make({2});
  st.report.Clear();
  ComparePartitions(st, *x, *y, 1);
  // Only lines that begin with the words are counted. The block's title also contains them, but
  // further on, and must not count.
  EXPECT_EQ(std::count_if(st.report.Lines().begin(), st.report.Lines().end(),
                          [](const std::string& l) { return l.rfind("Adjusted Rand", 0) == 0; }),
            0);
  // -999999999 stands in the result slot of a coefficient that could not be computed. Slot 4 holds
  // the Adjusted Rand Index, and for the rank correlation slot 0 is used.
  EXPECT_EQ(st.CommandResults[4], -999999999.0);
  ComparePartitions(st, *x, *y, 2);
  EXPECT_EQ(st.report.Lines().back(), "Spearman Rank Correlation Coefficient cannot be computed!");
  EXPECT_EQ(CommandLogLines().back(), "C " + std::to_string(x->oznaka_tabele) + " INFO2CLU2 " +
                                          std::to_string(x->oznaka_tabele) + " " +
                                          std::to_string(y->oznaka_tabele) + " (1)");
  EXPECT_EQ(st.CommandResults[0], -999999999.0);
}

TEST_F(CompareTest, CommandChecksItsOperands) {
  clu1* a = Make({1, 2, 3});
  clu1* b = Make({1, 2});
  EXPECT_FALSE(ComparePartitionsCommand(st, a->vsebina, 1));  // the same object
  EXPECT_FALSE(ComparePartitionsCommand(st, b->vsebina, 2));
  st.CurrentPartition = a;
  EXPECT_FALSE(ComparePartitionsCommand(st, b->vsebina, 2));  // unequal dimensions
  // Each refusal gives one message, with the same text whatever the reason and for both kinds of
  // comparison.
  EXPECT_EQ(platform.MessageTexts(),
            std::vector<std::string>(3, "Select two different partitions of same dimensions first!"));
  // A refused command leaves no line in the session log.
  EXPECT_TRUE(CommandLogLines().empty());
}

// rho = 1 - 6 D / ((m^2 - 1) m) over mean ranks of ties, D the sum of the
// squared rank differences: not the correlation of the ranks, which differs
// as soon as there are ties.
TEST_F(CompareTest, SpearmanIsOneLessSixDOverMCubedLessM) {
  // A null coefficient means that none can be computed. The last field counts the vertices left
  // after those with missing values are dropped.
  struct Case {
    V first, second;
    const char* coefficient;
    int used;
  };
  // For the reversed sequence the rank differences are 4, 2, 0, 2, 4, so D = 40 and rho = 1 - 240
  // / 120 = -1. With ties, D = 68.5 over six vertices gives 1 - 411 / 210 = -0.957. Two constant
  // sides have equal ranks throughout, so D = 0 and rho = 1. In the last case one vertex remains
  // and the divisor m^3 - m is zero.
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, "-1.00000000", 5},
      // Ranks 1.5 1.5 3 4 5 6 against 6 5 4 3 2 1: D = 68.5.
      {{1, 1, 2, 3, 4, 5}, {6, 5, 4, 3, 2, 1}, "-0.95714286", 6},
      // A constant side ranks every vertex 3.5: D = 17.5.
      {{7, 7, 7, 7, 7, 7}, {1, 2, 3, 4, 5, 6}, "0.50000000", 6},
      {{1, 2, 3, 4, 5, 6}, {7, 7, 7, 7, 7, 7}, "0.50000000", 6},
      {{2, 2, 2}, {9, 9, 9}, "1.00000000", 3},
      // Missing values are left out on both sides before ranking.
      {{1, 1, M, 2, 3, 4, 5}, {6, 5, 1, 4, 3, 2, 1}, "-0.95714286", 6},
      {{4, 8}, {M, 3}, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.first) + " / " + ::testing::PrintToString(c.second));
    clu1* a = Make(c.first);
    clu1* b = Make(c.second);
    st.CurrentPartition = a;
    st.report.Clear();
    // The count taken before the call shows that exactly one command line is added, also when no
    // coefficient can be computed.
    const std::size_t logged = CommandLogLines().size();
    ASSERT_TRUE(ComparePartitionsCommand(st, b->vsebina, 2));
    const std::string numbers = std::to_string(a->oznaka_tabele) + " " + std::to_string(b->oznaka_tabele);
    ASSERT_EQ(CommandLogLines().size(), logged + 1);
    EXPECT_EQ(CommandLogLines().back(), "C " + std::to_string(a->oznaka_tabele) + " INFO2CLU2 " + numbers + " (" +
                                            std::to_string(c.first.size()) + ")");
    const std::vector<std::string> after = ReportAfter("Spearman Rank Correlation");
    if (c.coefficient == nullptr) {
      EXPECT_NE(std::find(after.begin(), after.end(), "Spearman Rank Correlation Coefficient cannot be computed!"),
                after.end());
      EXPECT_EQ(st.CommandResults[0], -999999999.0);
      continue;
    }
    EXPECT_NE(std::find(after.begin(), after.end(),
                        std::string("Spearman Rank Correlation Coefficient: ") + c.coefficient),
              after.end())
        << ::testing::PrintToString(after);
    EXPECT_NE(std::find(after.begin(), after.end(), "Number of vertices used: " + std::to_string(c.used)),
              after.end());
    // The expected text is rounded to eight decimals, so half a unit of the last one is the
    // closest that can be asked for.
    EXPECT_NEAR(st.CommandResults[0], std::stod(c.coefficient), 5e-9);
  }

  // Without ties the formula is the rank correlation: against ranks taken
  // here on a shuffled sequence.
  std::mt19937 rng(5);
  V x(300), y(300);
  // Both lists hold the same 300 distinct values in steps of 7. A difference of values divided by
  // 7 is therefore the difference of ranks, and no sorting is needed below. The fixed seed gives
  // the same shuffle in every run.
  for (int i = 0; i < 300; ++i) x[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] = i * 7 - 100;
  std::shuffle(y.begin(), y.end(), rng);
  const RankResult r = SpearmanCorrelation(st, *Make(x), *Make(y));
  double d = 0;
  for (int i = 0; i < 300; ++i) {
    const double diff = (x[static_cast<std::size_t>(i)] - y[static_cast<std::size_t>(i)]) / 7.0;
    d += diff * diff;
  }
  EXPECT_NEAR(r.rho, 1 - 6 * d / (300.0 * 300.0 * 300.0 - 300.0), 1e-12);
}

// The sparse table (far more class pairs than vertices) against a direct
// sum over every cell of the dense table.
TEST_F(CompareTest, SparseTableMatchesTheDenseSums) {
  std::mt19937 rng(11);
  // 2500 classes on each side make 6.25 million possible pairs for 6000 vertices, so nearly all
  // cells are empty.
  const int n = 6000, classes = 2500;
  V x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng() % classes);
    // About a third of the vertices take the class of x, so the table has a real association and
    // not just noise.
    y[static_cast<std::size_t>(i)] = rng() % 3 == 0 ? x[static_cast<std::size_t>(i)]
                                                    : static_cast<std::int32_t>(rng() % classes);
  }
  clu1* a = Make(x);
  clu1* b = Make(y);
  const CrosstabResult r = CrossTabulate(st, *a, *b);

  std::vector<std::int64_t> table(static_cast<std::size_t>(classes) * classes, 0), rt(classes, 0), ct(classes, 0);
  for (int i = 0; i < n; ++i) {
    // Cells are stored row by row: the pair (2, 5) is at 2 * 2500 + 5 = 5005.
    ++table[static_cast<std::size_t>(x[static_cast<std::size_t>(i)]) * classes + static_cast<std::size_t>(y[static_cast<std::size_t>(i)])];
    ++rt[static_cast<std::size_t>(x[static_cast<std::size_t>(i)])];
    ++ct[static_cast<std::size_t>(y[static_cast<std::size_t>(i)])];
  }
  // The start value lies above any expected frequency, which can be at most n = 6000.
  double chi = 0, minE = 999999999;
  std::int64_t small = 0, rows = 0, columns = 0;
  // With 6000 draws from 2500 classes some classes stay unused. They must not count as columns,
  // just as unused rows are skipped below, since their expected frequency of zero would be a
  // divisor.
  for (int c = 0; c < classes; ++c) columns += ct[static_cast<std::size_t>(c)] > 0;
  for (int rr = 0; rr < classes; ++rr) {
    if (rt[static_cast<std::size_t>(rr)] == 0) continue;
    ++rows;
    for (int c = 0; c < classes; ++c) {
      if (ct[static_cast<std::size_t>(c)] == 0) continue;
      const double e = static_cast<double>(ct[static_cast<std::size_t>(c)]) * (static_cast<double>(rt[static_cast<std::size_t>(rr)]) / n);
      if (e < 5) ++small;
      minE = std::min(minE, e);
      const double dd = static_cast<double>(table[static_cast<std::size_t>(rr) * classes + static_cast<std::size_t>(c)]) - e;
      // Empty cells count too: with a table entry of 0 the term is e * e / e = e. A sparse
      // computation must arrive at the same total without visiting them.
      chi += dd * dd / e;
    }
  }
  EXPECT_EQ(r.rows, rows);
  EXPECT_EQ(r.columns, columns);
  EXPECT_EQ(r.smallCells, small);
  EXPECT_DOUBLE_EQ(r.minExpected, minE);
  // Millions of terms are summed, and rounding depends on the order of summation, so the tolerance
  // is relative to the sum. The smallest expected frequency is a single value and is held to a few
  // units in the last place.
  EXPECT_NEAR(r.chiSquare, chi, 1e-10 * chi);
}

// ---- Real clients ----

// The fixtures: under VEXAL_TEST_DATA, or else in the data folder beside
// this source.
std::string DataFile(const std::string& name) {
  const fs::path inData = fs::path(VEXAL_TEST_DATA) / "partitions" / name;
  if (fs::exists(inData)) return inData.string();
  return (fs::path(VEXAL_TEST_DATA) / "partitions" / name).string();
}

// The tolerance scales with the reference value. The tiny floor means that a reference of 0 is
// matched in effect by 0 alone, and a NaN on either side compares false and so fails.
bool Near(double ours, double theirs, double relative) {
  return std::fabs(ours - theirs) <= relative * std::max(std::fabs(theirs), 1e-300);
}

// Reads the fixtures with our reader, then lets R and scikit-learn compute
// from the same files.
class ClientTest : public CompareTest {
 protected:
  void Compare(const std::string& fileA, const std::string& fileB, bool withR, bool withSklearn) {
    ASSERT_TRUE(ReadPartitionFile(st, fileA, true)) << ::testing::PrintToString(platform.MessageTexts());
    // Reading makes the new partition the current one, so the pointer is taken before the next
    // read replaces it.
    clu1* a = st.CurrentPartition;
    ASSERT_TRUE(ReadPartitionFile(st, fileB, true)) << ::testing::PrintToString(platform.MessageTexts());
    clu1* b = st.CurrentPartition;
    const CrosstabResult c = CrossTabulate(st, *a, *b);
    const RankResult s = SpearmanCorrelation(st, *a, *b);
    // The files must be ones for which every coefficient exists, otherwise there is nothing to
    // hold against the clients' numbers.
    ASSERT_TRUE(c.hasCramersV && c.hasAdjustedRand && s.computed);

    // Both clients take the lines after "*Vertices" and drop missing values.
    if (withR) {
      // The script is passed to the shell inside double quotes, so it uses single quotes only and
      // [['statistic']] where R would allow a dollar sign, which the shell would expand. Yates'
      // correction is switched off to get the plain chi-square, and rank() gives ties their mean
      // rank. Seventeen significant digits carry a double over without loss.
      const std::string script =
          "rd <- function(f) { l <- readLines(f, warn = FALSE); i <- grep('Vertices', l)[1];"
          " as.numeric(l[(i + 1):length(l)]) };"
          "x <- rd('" + fileA + "'); y <- rd('" + fileB + "');"
          "u <- x < 999999998 & y < 999999998; x <- x[u]; y <- y[u];"
          "t <- table(x, y); k <- suppressWarnings(chisq.test(t, correct = FALSE))[['statistic']];"
          "v <- sqrt(k / length(x) / (min(dim(t)) - 1)); m <- length(x);"
          "s <- 1 - 6 * sum((rank(x) - rank(y))^2) / ((m^2 - 1) * m);"
          "cat(sprintf('%.17g', c(k, v, s)), sep = '\\n')";
      bool ok = true;
      const std::string out = RunCommand("Rscript -e \"" + script + "\" 2>/dev/null", ok);
      ASSERT_TRUE(ok) << out;
      std::istringstream in(out);
      double chi = 0, v = 0, rho = 0;
      // The order of reading must match the order in cat(): chi-square, Cramer's V, rho.
      ASSERT_TRUE(in >> chi >> v >> rho) << out;
      EXPECT_TRUE(Near(c.chiSquare, chi, 1e-9)) << c.chiSquare << " R " << chi;
      EXPECT_TRUE(Near(c.cramersV, v, 1e-9)) << c.cramersV << " R " << v;
      EXPECT_TRUE(Near(s.rho, rho, 1e-9)) << s.rho << " R " << rho;
    }
    if (withSklearn) {
      const std::string script =
          "import sys\n"
          "from sklearn.metrics import adjusted_rand_score\n"
          "def rd(f):\n"
          "    l = open(f, encoding='utf-8-sig').read().splitlines()\n"
          "    i = next(k for k, s in enumerate(l) if 'Vertices' in s)\n"
          "    return [int(s) for s in l[i + 1:] if s.strip()]\n"
          "x = rd(sys.argv[1]); y = rd(sys.argv[2])\n"
          "u = [k for k in range(len(x)) if x[k] < 999999998 and y[k] < 999999998]\n"
          "print(repr(adjusted_rand_score([x[k] for k in u], [y[k] for k in u])))\n";
      // This script has several lines and indentation that matters, so it goes into a file in the
      // test folder, which TearDown removes, and gets the two paths as arguments.
      WriteBytes(dir / "ari.py", script);
      bool ok = true;
      const std::string out =
          RunCommand("/usr/bin/python3 " + (dir / "ari.py").string() + " " + fileA + " " + fileB, ok);
      ASSERT_TRUE(ok) << out;
      const double ari = std::stod(out);
      EXPECT_TRUE(Near(c.adjustedRand, ari, 1e-9)) << c.adjustedRand << " sklearn " << ari;
    }
  }

  // A harmless one-line program is run for its exit status alone. When Rscript is not installed
  // the shell itself fails, which gives false as well.
  static bool HaveR() {
    bool ok = true;
    RunCommand("Rscript -e 'invisible(0)' >/dev/null 2>&1", ok);
    return ok;
  }
  static bool HaveSklearn() {
    bool ok = true;
    RunCommand("/usr/bin/python3 -c 'import sklearn' >/dev/null 2>&1", ok);
    return ok;
  }
};

TEST_F(ClientTest, AgreesWithRAndScikitLearnOnFixtures) {
  const bool r = HaveR(), sk = HaveSklearn();
  if (!r && !sk) GTEST_SKIP() << "R (Rscript) and scikit-learn not installed: nothing to compare with";
  Compare(DataFile("compare_a.clu"), DataFile("compare_b.clu"), r, sk);
  // The comparison with the client that is there has already run. Skipping afterwards makes the
  // part that was not checked visible in the test results.
  if (!r) GTEST_SKIP() << "R (Rscript) not installed: chi-square, Cramer's V and Spearman not checked";
  if (!sk) GTEST_SKIP() << "scikit-learn not installed: the Adjusted Rand Index not checked";
}

// Many classes (the sparse table) and many vertices.
TEST_F(ClientTest, AgreesOnManyClasses) {
  const bool r = HaveR(), sk = HaveSklearn();
  if (!r && !sk) GTEST_SKIP() << "R (Rscript) and scikit-learn not installed: nothing to compare with";
  std::mt19937 rng(17);
  // x takes multiples of 3 from 0 to 5997 and y values below 2500, so up to 5 million pairs face
  // 40000 vertices. Half of y is x / 3, which ties the two partitions together although their
  // class numbers differ.
  const int n = 40000;
  V x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rng() % 2000) * 3;
    y[static_cast<std::size_t>(i)] = rng() % 2 == 0 ? x[static_cast<std::size_t>(i)] / 3
                                                    : static_cast<std::int32_t>(rng() % 2500);
  }
  // The files are written by the program's own writer and read back in Compare(), so this also
  // sends large partitions through both.
  ASSERT_TRUE(WritePartitionFile(st, *Make(x), Path("many_a.clu"), true));
  ASSERT_TRUE(WritePartitionFile(st, *Make(y), Path("many_b.clu"), true));
  Compare(Path("many_a.clu"), Path("many_b.clu"), r, sk);
  if (!r) GTEST_SKIP() << "R (Rscript) not installed: chi-square, Cramer's V and Spearman not checked";
  if (!sk) GTEST_SKIP() << "scikit-learn not installed: the Adjusted Rand Index not checked";
}

}  // namespace
}  // namespace vexal
