// The 2-mode engine: exact fits from a given partition, the diagonal of a
// 2-mode copy of a 1-mode network, series whose COL count changes, refusals,
// the incremental criterion against the full one, and the best of 100
// random starts against a brute-force enumeration written in Python.
#include <gtest/gtest.h>

#include <filesystem>

#include "blockmodel/twomode_blockmodel.h"
#include "engine_fixture.h"

namespace vexal {
namespace {

using bmtest::EngineTest;

// Rows 1-2 tie columns 1-3, rows 3-4 tie columns 4-5.
const std::vector<std::string> kTwoModeExact{"11100", "11100", "00011", "00011"};

// gtest builds a new fixture for each test, so engine starts anew there, while the runs inside one
// test share its series and settings. Tests that need independent runs make a local
// TwoModeBlockmodel instead.
class TwoModeEngine : public EngineTest {
 protected:
  TwoModeBlockmodel engine;
  // kr counts the row clusters and kc the column clusters. Fields not set here keep the request's
  // defaults, so a test that wants a trace sets it on the returned copy.
  static BlockmodelRunRequest Random(int kr, int kc, int repetitions) {
    BlockmodelRunRequest r;
    r.clusters = kr;
    r.columnClusters = kc;
    r.repetitions = repetitions;
    return r;
  }
  // Takes the first matching line of the report file. The prefix has 14 characters, so substr(14)
  // starts at the number, and stod stops where the number ends. Without such a line the result is
  // -1, which fails a comparison with 0.
  double FinalError() const {
    for (const std::string& l : ReportFile())
      if (l.rfind("Final error = ", 0) == 0) return std::stod(l.substr(14));
    return -1;
  }
};

TEST_F(TwoModeEngine, ExactFitFromTheGivenPartition) {
  Network(Matrix(kTwoModeExact), true);
  // One partition covers both modes: entries 1 to 4 are the rows and 5 to 9 the columns, whose
  // classes go on after the row classes. Row class 1 meets column class 3 in a block full of ones
  // and class 4 in a block of zeros, so com and nul fit without error.
  Partition({1, 1, 2, 2, 3, 3, 3, 4, 4});
  ASSERT_TRUE(engine.Run(st, Given()));
  const std::vector<std::string> f = ReportFile();
  for (const char* line : {"Initial partition: 1", "ROW-Cluster 1 / 2", "COL-Cluster 2 / 2",
                           "Initial error = 0.000", "Final error = 0.000", "Min. dom/fun/par size: 1",
                           "Density:  0.75000", "Image matrix definition:"})
    EXPECT_TRUE(Has(f, line)) << line << "\n" << ReportFileText();
  EXPECT_TRUE(Has(f, "      1  2  3  4  5"));  // the columns of the matrix
  EXPECT_TRUE(Has(f, "     1: { 1 2 } { 3 4 }   { 1 2 3 } { 4 5 }  Error =      0.000"));
  EXPECT_TRUE(Has(f, "         1   2"));
  EXPECT_TRUE(Has(f, "     1  com  - "));
  EXPECT_FALSE(Has(f, "Diagonal ignored."));
  ASSERT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(st.CurrentPartition->vsebina,
            "2. Optimized 2-Mode BlockModel [Structural Equivalence] of N1 using C1 [1] (9)");
  // Entry 0 is unused, so nine vertices need ten values. The start already has error 0 and comes
  // back unchanged.
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 3, 3, 3, 4, 4}));
  EXPECT_TRUE(Has(Window(), "2-mode Blockmodeling using network: 1. matrix (9)"));
  // The log rebuilds the result by itself: a constant 0 partition of 9, one PUT per vertex, then
  // the name without its number and size. Comparing the whole list also catches an extra or
  // misplaced command.
  std::vector<std::string> logged{"Msg 2-Mode Blockmodeling", "C 2 CONSTANTC 0 (9)"};
  for (int v = 1; v <= 9; ++v)
    logged.push_back("C 2 PUT " + std::to_string(v) + " " + std::to_string(st.CurrentPartition->p[v]));
  logged.push_back("C 2 CLUNAME Optimized 2-Mode BlockModel [Structural Equivalence] of N1 using C1 [1]");
  EXPECT_EQ(test::LogCommandLines(st.log.FileName(), true), logged);
}

TEST_F(TwoModeEngine, TheDiagonalOfACopiedOneModeNetworkCanBeIgnored) {
  // Two triangles without loops, as a 2-mode network of 6 rows and 6 columns.
  Network(Matrix({"011000", "101000", "110000", "000011", "000101", "000110"}), true);
  // Row i and column i stand for the same vertex, so row classes 1 and 2 return as column classes
  // 3 and 4. For a triangle block nul would cost its 6 ones, so com with 3 misses is cheaper, and
  // two such blocks give 6.
  Partition({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  ASSERT_TRUE(engine.Run(st, Given()));
  EXPECT_TRUE(Has(ReportFile(), "Initial error = 6.000"));  // the empty diagonals cost com 3 each
  // Leaving out the six cells (i, i) makes both triangle blocks complete; the other two blocks are
  // empty already, so no error remains.
  engine.ignoreDiagonal = true;
  ASSERT_TRUE(engine.Run(st, Given()));
  const std::vector<std::string> f = ReportFile();
  EXPECT_TRUE(Has(f, "Initial error = 0.000"));
  EXPECT_EQ(f.back(), "Diagonal ignored.");
}

TEST_F(TwoModeEngine, ChangingOnlyTheColumnCountContinuesTheSeries) {
  Network(Matrix(kTwoModeExact), true);
  ASSERT_TRUE(engine.Run(st, Random(2, 2, 6)));
  EXPECT_EQ(engine.series.top[0].error, 0.0);
  // Marks the end of the first run's output, so that Window(before) holds only what the second run
  // adds.
  const std::size_t before = st.report.size();
  // A 2 x 3 model can fit this matrix exactly too, by splitting one of the two column classes, so
  // records of both sizes can stand in the list at error 0.
  BlockmodelRunRequest r = Random(2, 3, 4);
  r.shortReport = false;
  ASSERT_TRUE(engine.Run(st, r));
  // No new heading; the Top Ten keeps the 2 x 2 fits, each with its own COL count.
  const std::vector<std::string> w = Window(before);
  EXPECT_EQ(std::count(w.begin(), w.end(), " Equivalences"), 0);
  EXPECT_EQ(engine.series.top[0].columnClusters, 2);
  EXPECT_EQ(FinalError(), 0.0);
  EXPECT_TRUE(Has(ReportFile(), "         1   2"));  // the final image matrix of the 2 x 2 record
  std::set<int> counts;
  // Entries with an error of 1e10 or more are skipped. Finding 2 shows that earlier records
  // survive the second run, finding 3 that new ones enter beside them.
  for (const BlockSolution& s : engine.series.top)
    if (s.error < 1e10) counts.insert(s.columnClusters);
  EXPECT_EQ(counts, (std::set<int>{2, 3}));
  // The partitions of the best records: columns numbered after the rows.
  for (clu1* c : engine.Results())
    for (int v = 5; v <= 9; ++v) EXPECT_GE(c->p[v], 3);
}

TEST_F(TwoModeEngine, RefusedRunsChangeNothing) {
  // kr and kc matter only in random mode, where their upper limits are the 4 rows and 5 columns of
  // the matrix. With class 23 the column clusters are counted from the highest number, 23 - 2 row
  // classes = 21, though only three column classes have members.
  struct Case {
    const char* what;
    bool twoMode;
    std::vector<int> partition;  // empty: random mode
    int kr, kc;
    const char* message;
  } cases[] = {
      {"1-mode network", false, {}, 2, 2, "Selected network is not a 2-Mode network!"},
      {"columns not after rows", true, {1, 1, 2, 2, 2, 3, 3, 3, 3}, 0, 0,
       "Partition is not compatible with selected 2-mode network!"},
      {"class 0", true, {1, 1, 2, 2, 0, 3, 3, 3, 3}, 0, 0, "Value 0 in partition not allowed!"},
      {"21 column clusters", true, {1, 1, 2, 2, 3, 3, 3, 4, 23}, 0, 0,
       "At most 20 ROW and 20 COL clusters are allowed!"},
      {"other size", true, {1, 2, 3}, 0, 0, "Network and Partition of equal size needed!"},
      {"too many rows", true, {}, 5, 2, "Number of ROW clusters must be between 2 and 4!"},
      {"too many columns", true, {}, 2, 6, "Number of COL clusters must be between 2 and 5!"},
  };
  for (const Case& c : cases) {
    Network(Matrix(c.twoMode ? kTwoModeExact : std::vector<std::string>{"01", "10"}), c.twoMode);
    if (!c.partition.empty()) Partition(c.partition);
    // Counted after Partition has added the given one, so a difference can only come from the run.
    const std::size_t partitions = st.Partitions.size(), lines = st.report.size();
    // Cleared for each case, since exactly one message is expected, the one of this refusal.
    p.messages.clear();
    EXPECT_FALSE(engine.Run(st, c.partition.empty() ? Random(c.kr, c.kc, 3) : Given())) << c.what;
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(st.Partitions.size(), partitions) << c.what;
    EXPECT_EQ(st.report.size(), lines) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.tmp")) << c.what;
  }
}

TEST_F(TwoModeEngine, IncrementalAndFullEvaluationSearchAlike) {
  std::mt19937 rng(31);
  // Rounds 0 to 3 pair both values of errorKind with both of ignoreDiagonal: (1, off), (2, off),
  // (1, on), (2, on).
  for (int round = 0; round < 4; ++round) {
    const int f = 6 + static_cast<int>(rng() % 6), s = 6 + static_cast<int>(rng() % 6);
    Network(bmtest::RandomMatrix(rng, f, s, 0.3), true);
    std::vector<std::vector<std::string>> windows, files;
    for (int i = 0; i < 2; ++i) {
      // A new engine for each pass keeps the second from continuing the first one's series.
      TwoModeBlockmodel e;
      e.model.Fill(static_cast<BlockTypeSet>(0x0FFF), 2);
      e.errorKind = 1 + round % 2;
      e.ignoreDiagonal = round >= 2;
      e.types.weight[kBlockReg] = 0.6;
      // Columns are numbered after the f rows, so f + 1 and f + 2 are the first two columns.
      e.constraints = {{1, 2, 1, 2}, {3, 1, 2, 3}, {4, 3, f + 1, f + 2}, {6, 2, 3, 1}, {5, 1, 3, 4}};
      e.incremental = i == 0;
      BlockmodelRunRequest r = Random(3, 2, 4);
      // The trace puts the single moves into the window, so a differing step shows even if both
      // searches end in the same partition.
      r.trace = true;
      r.shortReport = false;
      const std::size_t before = st.report.size();
      ASSERT_TRUE(e.Run(st, r));
      windows.push_back(Window(before));
      files.push_back(ReportFile());
    }
    // Guards against two windows that agree only because no move was traced.
    EXPECT_GT(Starting(windows[0], " Move row unit").size(), 0u);
    EXPECT_EQ(windows[0], windows[1]) << "round " << round;
    EXPECT_EQ(files[0], files[1]) << "round " << round;
  }
}

// The smallest criterion over every pair of row and column partitions, by a
// program of its own: 100 random starts find it on small matrices.
TEST_F(TwoModeEngine, RandomStartsFindTheBruteForceOptimum) {
  bool ok = false;
  bmtest::RunCommand("/usr/bin/python3 -c 'import itertools' >/dev/null 2>&1", ok);
  if (!ok) GTEST_SKIP() << "/usr/bin/python3 not installed: no brute-force enumeration";
  // Classes are opened in order of first use, so each partition comes up once: 3 items in 2
  // classes give 001, 010 and 011. A block costs its cheapest allowed type. For rows 110 and 000,
  // nul costs 2, com 6 - 2 = 4, and reg 1 empty column x 2 rows + 1 empty row x 2 used columns =
  // 4.
  const std::string script = R"(
import sys, itertools
def partitions(n, k):
    # every assignment of 0..n-1 into k non-empty classes, classes in order of first use
    def rec(i, used, cur):
        if i == n:
            if used == k: yield tuple(cur)
            return
        for c in range(min(used + 1, k)):
            cur.append(c); yield from rec(i + 1, max(used, c + 1), cur); cur.pop()
    yield from rec(0, 0, [])
def block_error(m, rows, cols, types):
    nr, nc = len(rows), len(cols)
    st = sum(m[i][j] for i in rows for j in cols)
    pr = sum(1 for i in rows if any(m[i][j] for j in cols))
    pc = sum(1 for j in cols if any(m[i][j] for i in rows))
    e = {'nul': st, 'com': nr * nc - st, 'reg': (nc - pc) * nr + (nr - pr) * pc}
    return min(e[t] for t in types)
for line in sys.stdin:
    parts = line.split()
    kr, kc, types, rows = int(parts[0]), int(parts[1]), parts[2].split(','), parts[3:]
    m = [[int(c) for c in r] for r in rows]
    f, s = len(m), len(m[0])
    best = None
    for rp in partitions(f, kr):
        rc = [[i for i in range(f) if rp[i] == a] for a in range(kr)]
        for cp in partitions(s, kc):
            cc = [[j for j in range(s) if cp[j] == b] for b in range(kc)]
            total = sum(block_error(m, rc[a], cc[b], types) for a in range(kr) for b in range(kc))
            best = total if best is None or total < best else best
    print(best)
)";
  test::WriteFile(dir / "brute.py", script);
  // set and types must name the same block types, one for the engine and one for the script.
  struct Fixture {
    int f, s, kr, kc;
    BlockTypeSet set;
    const char* types;
  } fixtures[] = {{5, 6, 2, 2, kStructuralEquivalenceSet, "nul,com"},
                  {6, 6, 3, 2, kStructuralEquivalenceSet, "nul,com"},
                  {6, 5, 2, 3, kRegularEquivalenceSet, "nul,com,reg"},
                  {6, 6, 3, 3, kStructuralEquivalenceSet, "nul,com"}};
  std::mt19937 rng(8);
  std::string input;
  std::vector<double> ours;
  for (const Fixture& x : fixtures) {
    const BinaryMatrix m = bmtest::RandomMatrix(rng, x.f, x.s, 0.45);
    // One line per fixture: kr, kc, the types, then each row as a word of digits, from which the
    // script takes the matrix size.
    input += std::to_string(x.kr) + " " + std::to_string(x.kc) + " " + x.types;
    for (int i = 1; i <= x.f; ++i) {
      input += " ";
      for (int j = 1; j <= x.s; ++j) input += m.At(i, j) ? '1' : '0';
    }
    input += "\n";
    Network(m, true);
    // A new engine per fixture, so top[0] cannot be a record of an earlier matrix.
    TwoModeBlockmodel e;
    e.model.Fill(x.set, 1);
    ASSERT_TRUE(e.Run(st, Random(x.kr, x.kc, 100)));
    ours.push_back(e.series.top[0].error);
  }
  test::WriteFile(dir / "cases.txt", input);
  const std::string out = bmtest::RunCommand(
      "/usr/bin/python3 " + (dir / "brute.py").string() + " < " + (dir / "cases.txt").string(), ok);
  ASSERT_TRUE(ok) << out;
  std::istringstream in(out);
  // The script prints one optimum per input line, so the i-th number belongs to fixture i. The
  // optima are whole numbers, which a double holds exactly, so no tolerance is needed.
  for (std::size_t i = 0; i < ours.size(); ++i) {
    double best = -1;
    ASSERT_TRUE(in >> best) << out;
    EXPECT_EQ(ours[i], best) << "fixture " << i;
  }
}

}  // namespace
}  // namespace vexal
