// The 1-mode engine: the report of a RUN, random starts and series, the
// result partitions, refusals, and the incremental criterion giving the same
// search as the full one.
#include <gtest/gtest.h>

#include <filesystem>

#include "blockmodel/onemode_blockmodel.h"
#include "engine_fixture.h"

namespace vexal {
namespace {

using bmtest::EngineTest;

// 1 and 2 tie each other and send to 3 and 4; 3 and 4 have no ties.
const std::vector<std::string> kExact{"0111", "1011", "0000", "0000"};

class OneModeEngine : public EngineTest {
 protected:
  OneModeBlockmodel engine;
  static BlockmodelRunRequest Random(int k, int repetitions) {
    BlockmodelRunRequest r;
    r.clusters = k;
    r.repetitions = repetitions;
    return r;
  }
  std::vector<std::string> PartitionTitles() const {
    std::vector<std::string> t;
    for (const auto& p : st.Partitions) t.push_back(p->vsebina);
    return t;
  }
};

TEST_F(OneModeEngine, GoldenReportOfAnExactFitFromTheGivenPartition) {
  Network(Matrix(kExact));
  Partition({1, 1, 2, 2});
  ASSERT_TRUE(engine.Run(st, Given()));
  EXPECT_EQ(ReportFileText(), test::ReadFile(std::filesystem::path(VEXAL_TEST_DATA) / "exact_fit_given.txt"));
  ASSERT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(st.CurrentPartition->vsebina,
            "2. Optimized BlockModel [Structural Equivalence] of N1 using C1 [1] (4)");
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 2, 2}));
  EXPECT_EQ(st.selectors.Clustering.text, st.CurrentPartition->vsebina);
  // The report window: the command block, then the file under its caption.
  const std::vector<std::string> w = Window();
  EXPECT_TRUE(Has(w, "Blockmodeling"));
  EXPECT_TRUE(Has(w, "Blockmodeling using network: 1. matrix (4)"));
  EXPECT_TRUE(Has(w, "Final error = 0.000"));
  EXPECT_TRUE(Has(w, "   Repetition:     1,        Error=     0.000"));
  // A RUN is not replayed, but the partition it leaves is, by its values:
  // its number is then used up in a replay as well.
  EXPECT_EQ(test::LogCommandLines(st.log.FileName(), true),
            (std::vector<std::string>{
                "Msg Blockmodeling", "C 2 CONSTANTC 0 (4)", "C 2 PUT 1 1", "C 2 PUT 2 1",
                "C 2 PUT 3 2", "C 2 PUT 4 2",
                "C 2 CLUNAME Optimized BlockModel [Structural Equivalence] of N1 using C1 [1]"}));
}

TEST_F(OneModeEngine, ShortAndRestrictedReportsLeaveOutTheirParts) {
  Network(Matrix(kExact));
  Partition({1, 1, 2, 2});
  BlockmodelRunRequest r = Given();
  r.shortReport = r.restricted = true;
  engine.averaging = 1;
  ASSERT_TRUE(engine.Run(st, r));
  const std::vector<std::string> f = ReportFile();
  for (const char* gone : {"Matrix:", "Error type: constant", "Initial Partition:", " Top Ten",
                           "Cluster 1", "Reordered Matrix:"})
    EXPECT_FALSE(Has(f, gone)) << gone;
  for (const char* kept : {"Image matrix definition:", "Initial Image Matrix: ", "Initial error = 0.000",
                           "Final Error Matrix: ", "Value Matrix: ", "Final error = 0.000"})
    EXPECT_TRUE(Has(f, kept)) << kept;
  // Block values of the averaging rule: com 2 of 2 off the diagonal, 4 of 4 and 0.
  EXPECT_TRUE(Has(f, "     1     1.000    1.000")) << ReportFileText();
  EXPECT_TRUE(Has(f, "     2     0.000    0.000"));
}

TEST_F(OneModeEngine, RandomStartsSeriesAndResults) {
  Network(Matrix(kExact));
  ASSERT_TRUE(engine.Run(st, Random(2, 12)));
  // One exact fit, found under both numberings of its clusters: one partition.
  ASSERT_EQ(PartitionTitles(), std::vector<std::string>{"1. BlockModel [Structural Equivalence] of N1 [1] (4)"});
  const std::vector<int> p(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end());
  EXPECT_TRUE(p == (std::vector<int>{1, 1, 2, 2}) || p == (std::vector<int>{2, 2, 1, 1}));
  std::vector<std::string> w = Window();
  EXPECT_EQ(std::count(w.begin(), w.end(), " Equivalences"), 1);
  // The first repetition of a series always reports itself.
  EXPECT_EQ(Starting(w, "   Repetition:     1,")[0], "   Repetition:     1,        Error=     0.000");
  EXPECT_EQ(Starting(w, "    12:").size(), 1u);  // the twelfth is an exact fit too
  const std::vector<std::string> fits = Starting(w, "     ");
  EXPECT_TRUE(Has(fits, "     1: { 1 2 } { 3 4 }  ") || Has(fits, "     1: { 3 4 } { 1 2 }  "));

  // The next RUN with the same k continues the series: no heading, and the
  // Top Ten holds repetitions of both RUNs (numbers start at 1 again).
  const std::size_t before = st.report.size();
  BlockmodelRunRequest again = Random(2, 3);
  again.shortReport = false;
  ASSERT_TRUE(engine.Run(st, again));
  w = Window(before);
  EXPECT_EQ(std::count(w.begin(), w.end(), " Equivalences"), 0);
  const std::vector<std::string> third = Starting(w, "     3:");
  EXPECT_EQ(std::count_if(third.begin(), third.end(),
                          [](const std::string& l) { return l.find("Error") == std::string::npos; }),
            1);  // its exact fit, besides its Top Ten line
  const std::vector<std::string> f = ReportFile();
  const auto top = std::find(f.begin(), f.end(), " Top Ten");
  ASSERT_NE(top, f.end());
  EXPECT_EQ(std::count_if(top, f.end(), [](const std::string& l) { return l.find("Error =") != std::string::npos; }), 10);
  EXPECT_EQ(st.Partitions.size(), 2u);  // each RUN makes its own

  // Another k starts a new series with its heading.
  const std::size_t last = st.report.size();
  ASSERT_TRUE(engine.Run(st, Random(3, 4)));
  w = Window(last);
  EXPECT_EQ(std::count(w.begin(), w.end(), " Equivalences"), 1);
  EXPECT_EQ(engine.series.clusters, 3);
}

TEST_F(OneModeEngine, AnotherNetworkStartsAnotherSeries) {
  Network(Matrix(kExact));
  ASSERT_TRUE(engine.Run(st, Random(2, 3)));
  // A larger network with the same k: the old Top Ten would name vertices
  // of the other network.
  Network(Matrix({"011000", "101000", "110000", "000011", "000101", "000110"}));
  const std::size_t before = st.report.size();
  ASSERT_TRUE(engine.Run(st, Random(2, 5)));
  EXPECT_EQ(std::count(st.report.Lines().begin() + static_cast<std::ptrdiff_t>(before),
                       st.report.Lines().end(), " Equivalences"),
            1);
  for (const BlockSolution& s : engine.series.top)
    if (s.error < 1e10) {
      EXPECT_EQ(s.rows.size(), std::size_t{7});
    }
  EXPECT_EQ(st.CurrentPartition->dimen, 6);
}

TEST_F(OneModeEngine, EmptyClassesAndTheSizeKind) {
  Network(Matrix(kExact));
  Partition({1, 1, 3, 3});  // class 2 is empty
  engine.errorKind = 2;
  engine.averaging = 1;
  ASSERT_TRUE(engine.Run(st, Given()));
  const std::vector<std::string> f = ReportFile();
  const std::vector<std::string> last = Starting(f, "Final error = ");
  ASSERT_EQ(last.size(), 1u);
  for (const std::string& l : f) {
    EXPECT_EQ(l.find("Inf"), std::string::npos) << l;
    EXPECT_EQ(l.find("Nan"), std::string::npos) << l;
  }
  // Exact fit: the empty class stays empty (no move improves on 0).
  EXPECT_EQ(st.CurrentPartition->p, (std::vector<std::int32_t>{0, 1, 1, 3, 3}));
}

TEST_F(OneModeEngine, RefusedRunsChangeNothing) {
  struct Case {
    const char* what;
    std::vector<int> partition;  // empty: random mode
    int k;
    const char* message;
  } cases[] = {
      {"other size", {1, 2, 1}, 0, "Network and Partition of equal size needed!"},
      {"class 0", {1, 0, 2, 2}, 0, "Value 0 in partition not allowed!"},
      {"class 21", {1, 21, 2, 2}, 0, "Classes of the partition must be between 1 and 20!"},
      {"negative class", {1, -1, 2, 2}, 0, "Classes of the partition must be between 1 and 20!"},
      {"k above n", {}, 5, "Number of clusters must be between 2 and 4!"},
      {"k of 1", {}, 1, "Number of clusters must be between 2 and 4!"},
  };
  Network(Matrix(kExact));
  for (const Case& c : cases) {
    BlockmodelRunRequest r = c.partition.empty() ? Random(c.k, 5) : Given();
    if (!c.partition.empty()) Partition(c.partition);
    const std::size_t partitions = st.Partitions.size(), lines = st.report.size();
    p.messages.clear();
    EXPECT_FALSE(engine.Run(st, r)) << c.what;
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(st.Partitions.size(), partitions) << c.what;
    EXPECT_EQ(st.report.size(), lines) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.tmp")) << c.what;
  }
  EXPECT_EQ(test::LogCommandLines(st.log.FileName(), true), std::vector<std::string>{});
  // 256 vertices never run.
  st.NewEmptyNetwork(256, 0);
  p.messages.clear();
  EXPECT_FALSE(engine.Run(st, Random(2, 1)));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Number of vertices must be lower that 256!"});
}

// The incremental criterion and the full one decide every comparison alike:
// the same trace, the same report, the same partitions.
TEST_F(OneModeEngine, IncrementalAndFullEvaluationSearchAlike) {
  std::mt19937 rng(99);
  for (int round = 0; round < 4; ++round) {
    const int n = 10 + static_cast<int>(rng() % 8);
    Network(bmtest::RandomMatrix(rng, n, n, 0.25));
    OneModeBlockmodel models[2];
    for (int a = 1; a <= kMaxBlockClusters; ++a)
      for (int b = 1; b <= kMaxBlockClusters; ++b) {
        const BlockTypeSet set = static_cast<BlockTypeSet>((rng() & 0x1FFF) | 1u);
        const int penalty = 1 + static_cast<int>(rng() % 3);
        for (OneModeBlockmodel& e : models) {
          e.model.Allowed(a, b) = set;
          e.model.Penalty(a, b) = penalty;
        }
      }
    const int kind = 1 + round % 2;
    std::vector<BlockConstraint> constraints{{1, 2, 1, 1}, {4, 3, 2, 3}, {5, 2, 4, 2}, {6, 1, 5, 1}};
    std::vector<std::vector<std::string>> windows, files, results;
    for (int i = 0; i < 2; ++i) {
      OneModeBlockmodel& e = models[i];
      e.errorKind = kind;
      e.types.weight[kBlockCom] = 1.5;
      e.types.weight[kBlockReg] = 0.7;
      e.constraints = constraints;
      e.incremental = i == 0;
      BlockmodelRunRequest r = Random(3, 4);
      r.trace = true;
      r.shortReport = false;
      const std::size_t before = st.report.size();
      ASSERT_TRUE(e.Run(st, r));
      windows.push_back(Window(before));
      files.push_back(ReportFile());
      std::vector<std::string> made;
      for (clu1* c : e.Results()) {
        std::string values;
        for (int v = 1; v <= c->dimen; ++v) values += std::to_string(c->p[v]) + " ";
        made.push_back(values);
      }
      results.push_back(made);
    }
    EXPECT_GT(bmtest::EngineTest::Starting(windows[0], " Move unit").size(), 0u);
    EXPECT_EQ(windows[0], windows[1]) << "round " << round;
    EXPECT_EQ(files[0], files[1]) << "round " << round;
    EXPECT_EQ(results[0], results[1]) << "round " << round;
  }
}

// R's optRandomParC on the same fixtures: our Random Start with 100
// repetitions ends no higher than R's best; Optimize Partition started from
// R's best partition begins at R's error and ends at or below it.
TEST_F(OneModeEngine, NoWorseThanRsOptRandomParC) {
  if (!bmtest::HaveRBlockmodeling()) GTEST_SKIP() << bmtest::kNoR;
  struct Fixture {
    int n;
    double density;
    BlockTypeSet set;
    const char* blocks;
  } fixtures[] = {{12, 0.3, kStructuralEquivalenceSet, "c('nul','com')"},
                  {14, 0.25, kRegularEquivalenceSet, "c('nul','com','reg')"},
                  {16, 0.35, kStructuralEquivalenceSet, "c('nul','com')"}};
  std::mt19937 rng(5);
  std::vector<BinaryMatrix> matrices;
  std::ostringstream script;
  script << "suppressMessages(library(blockmodeling)); set.seed(1)\n";
  for (const Fixture& f : fixtures) {
    matrices.push_back(bmtest::RandomMatrix(rng, f.n, f.n, f.density));
    script << "invisible(capture.output(r <- suppressWarnings(optRandomParC("
           << bmtest::RMatrix(matrices.back()) << ", k=3, approaches='bin', blocks=" << f.blocks
           << ", rep=100, printRep=FALSE)))); cat(err(r), clu(r), '\\n')\n";
  }
  test::WriteFile(dir / "opt.R", script.str());
  bool ok = false;
  const std::string out = bmtest::RunCommand("Rscript " + (dir / "opt.R").string() + " 2>/dev/null", ok);
  ASSERT_TRUE(ok) << out;
  std::istringstream in(out);
  for (std::size_t i = 0; i < std::size(fixtures); ++i) {
    double rError = -1;
    ASSERT_TRUE(in >> rError) << out;
    std::vector<int> rClusters(static_cast<std::size_t>(fixtures[i].n));
    for (int& c : rClusters) ASSERT_TRUE(in >> c) << out;
    Network(matrices[i]);
    OneModeBlockmodel e;
    e.model.Fill(fixtures[i].set, 1);
    ASSERT_TRUE(e.Run(st, Random(3, 100)));
    EXPECT_LE(e.series.top[0].error, rError) << "fixture " << i;
    Partition(rClusters);
    BlockmodelRunRequest given = Given();
    ASSERT_TRUE(e.Run(st, given));
    const std::vector<std::string> f = ReportFile();
    EXPECT_TRUE(Has(f, "Initial error = " + RealToStr(0, 3, rError))) << "fixture " << i;
    EXPECT_LE(e.series.top[0].error, rError) << "fixture " << i;
  }
}

}  // namespace
}  // namespace vexal
