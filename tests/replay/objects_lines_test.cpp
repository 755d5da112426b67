// Replay of the lines of the operations on partitions, permutations and
// vectors: the rows' dimension tests, the questions asked only while a macro
// is played, and numbers that keep their sign.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

// C1 1 1 2 2 3 0 and C2 2 1 1 2 2 1 (6), C3 of 4; P1 of 6, P2 of 4;
// V1 1.5 -2 3 0.5 4 2 and V2 (6), V3 of 4.
class ObjectOperationLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    Partition({1, 1, 2, 2, 3, 0}, true);
    Partition({2, 1, 1, 2, 2, 1}, true);
    Partition({1, 2, 3, 4}, true);
    Partition({3, 1, 2, 6, 5, 4}, false);
    Partition({2, 1, 4, 3}, false);
    Vector({1.5, -2, 3, 0.5, 4, 2});
    Vector({2, 1, 4, 3, 5, 0.25});
    Vector({1, 2, 3, 4});
    logged = Lines().size();
  }
  void Partition(const std::vector<std::int32_t>& values, bool partition) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), partition);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". fixture (" + std::to_string(values.size()) + ")";
  }
  void Vector(const std::vector<double>& values) {
    vec* v = NewVector(st, static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = std::to_string(v->oznaka_tabele) + ". fixture (" + std::to_string(values.size()) + ")";
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.rfind("Msg ", 0) != 0) out.push_back(line);
    }
    return out;
  }
  // The lines logged since the fixture was made.
  std::vector<std::string> NewLines() const {
    const std::vector<std::string> all = Lines();
    return {all.begin() + static_cast<std::ptrdiff_t>(logged), all.end()};
  }
  std::vector<std::int32_t> Classes(const clu1& c) const {
    return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen};
  }
  std::vector<double> Values(const vec& v) const {
    return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen};
  }

  MacroInterpreters rows;
  std::size_t logged = 0;
};

// Operands of different dimensions: the row's warning, the line fails and
// nothing is made.
TEST_F(ObjectOperationLines, DimensionTestsFailTheLine) {
  const struct {
    const char* line;
    const char* warning;
  } cases[] = {
      {"C 4 ADDP 1 3 (6)", "Partitions must be of same dimensions!"},
      {"C 4 INTERSECTP 3 1 (4)", "Partitions must be of same dimensions!"},
      {"C 4 EXTP 1 3 [1] (6)", "Partitions must be of same dimensions!"},
      {"C 4 COVERWITHP 1 3 5 (6)", "Partitions must be of same dimensions!"},
      {"C 4 MERGEP 1 2 3 (6)", "All three partitions must be of same dimensions!"},
      {"C 4 EXPPEXT 1 3 2 [1] (6)", "Select two partitions of equal dimension first!"},
      {"C 4 EXPP 1 3 0 (4)", "First partition must be of lower (or equal) dimension!"},
      {"C 4 REORPART 1 2 (6)", "Cannot reorder partition! C1 has 6 vertices, P2 has 4."},
      {"C 4 INFO2CLU1 1 1 (6)",
       "Two different partitions needed, partition 1 is given twice: C 4 INFO2CLU1 1 1 (6)"},
      {"C 4 INFO2CLU2 1 3 (6)", "Partitions must be of same dimensions!"},
      {"V 9 ADDV 1 3 (6)", "Vectors must be of same dimensions!"},
      {"V 9 LINREG 3 1 (4)", "Vectors must be of same dimensions!"},
      {"V 9 CARTPOLN 1 3 (6)", "Vectors must be of same dimensions!"},
      {"V 9 INFO2VEC 1 3 (6)", "Vectors must be of same dimensions!"},
      {"V 9 EXTV 3 1 [1] (2)", "Partition and Vector must be of same dimensions!"},
      {"V 9 SHRV 1 3 [0,1] (3)", "Partition and Vector must be of same dimensions!"},
      {"V 9 REORVECT 1 2 (6)", "Cannot reorder vector! V1 has 6 vertices, P2 has 4."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    p.messages.clear();
    const std::size_t partitions = st.Partitions.size(), vectors = st.Vectors.size();
    EXPECT_FALSE(Run(c.line));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.warning});
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_EQ(st.Vectors.size(), vectors);
  }
  EXPECT_TRUE(NewLines().empty());
  // Fusion takes any dimensions; expansion takes a smaller first partition.
  EXPECT_TRUE(Run("V 4 FUSEV 1 3 (10)"));
  EXPECT_EQ(st.CurrentVector->dimen, 10);
  EXPECT_TRUE(Run("C 4 FUSEP 1 3 (10)"));
  EXPECT_TRUE(Run("C 5 EXPP 3 1 0 (6)"));
  // An object number that names nothing fails before any test.
  p.messages.clear();
  EXPECT_FALSE(Run("C 4 ADDP 1 17 (6)"));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].text.find("No partition 17"), std::string::npos) << p.messages[0].text;
}

// A command that warns and stops makes nothing, and its line fails: an
// expansion whose second partition names classes the first lacks, a
// permutation that holds a vertex twice (it would put one value in two
// places and lose another), a correlation of a vector whose values do not
// vary.
TEST_F(ObjectOperationLines, ALineThatWarnsAndStopsFails) {
  Partition({1, 1, 2, 3, 4, 5}, false);  // P3 holds vertex 1 twice
  Partition({1, 1, -1, 2, 2, 2}, true);  // C4: a negative class
  Vector({2, 2, 2, 2, 2, 2});            // V4 does not vary
  const struct {
    const char* line;
    const char* warning;
  } cases[] = {
      {"C 9 EXPP 3 1 2 (6)", "Number in second partition too big!"},
      {"C 9 EXPP 3 4 1 (6)", "Negative number in second partition!"},
      {"C 9 REORPART 1 3 (6)", "P3 is not a permutation of 1..6: vertex 1 appears twice (positions 1 and 2)!"},
      {"V 9 REORVECT 1 3 (6)", "P3 is not a permutation of 1..6: vertex 1 appears twice (positions 1 and 2)!"},
      {"P 9 MIRRORPERM 3 (6)", "P3 is not a permutation of 1..6: vertex 1 appears twice (positions 1 and 2)!"},
      {"C 9 FUNCCOMPPERMPART 3 1 (6)", "P3 holds 1 twice (positions 1 and 2)!"},
      {"C 9 FUNCCOMPPERMPERM 3 2 (6)", "P3 holds 1 twice (positions 1 and 2)!"},
      {"P 9 FUNCCOMPPERMPERM 1 3 (6)", "P3 holds 1 twice (positions 1 and 2)!"},
      {"V 9 FUNCCOMPPERMVECT 3 1 (6)", "P3 holds 1 twice (positions 1 and 2)!"},
      {"V 9 INFO2VEC 1 4 (6)",
       "Pearson Correlation Coefficient cannot be computed (the values of a vector do not vary): V 9 INFO2VEC 1 4 (6)"},
  };
  const std::size_t logged = Lines().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    p.messages.clear();
    const std::size_t partitions = st.Partitions.size(), permutations = st.Permutations.size(),
                      vectors = st.Vectors.size();
    EXPECT_FALSE(Run(c.line));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.warning});
    EXPECT_EQ(st.Partitions.size(), partitions);
    EXPECT_EQ(st.Permutations.size(), permutations);
    EXPECT_EQ(st.Vectors.size(), vectors);
  }
  EXPECT_EQ(Lines().size(), logged);
  // A permutation of its vertices is taken.
  EXPECT_TRUE(Run("P 9 MIRRORPERM 1 (6)"));
  EXPECT_TRUE(Run("V 9 REORVECT 1 1 (6)"));
}

// Class numbers, constants and thresholds below zero replay as written.
TEST_F(ObjectOperationLines, NegativeNumbersKeepTheirSign) {
  ASSERT_TRUE(Run("C 4 CONSTANTC -2 (3)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{-2, -2, -2}));
  ASSERT_TRUE(Run("C 5 FUSECL 1 -5 [1,3] (6)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{-5, -5, 2, 2, -5, 0}));
  ASSERT_TRUE(Run("C 6 COVERWITHP 1 2 -1 (6)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{-1, -1, -1, -1, -1, -1}));
  ASSERT_TRUE(Run("C 7 MAKEVECPARSTEP 1 [-2.000,2.500] (6)"));
  // Classes of width 2.5 from -2: (-inf,-2] 1, (-2,0.5] 2, (0.5,3] 3, (3,5.5] 4.
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{3, 1, 3, 2, 4, 3}));
  ASSERT_TRUE(Run("V 4 MUL1VEC 1 by -1.5000 (6)"));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{-2.25, 3, -4.5, -0.75, -6, -3}));
  ASSERT_TRUE(Run("V 5 ADDCONSTVEC 1 -0.5000 (6)"));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{1, -2.5, 2.5, 0, 3.5, 1.5}));
  ASSERT_TRUE(Run("V 6 SHRV 1 1 [-1,1] (3)"));
  EXPECT_EQ(NewLines(), (std::vector<std::string>{
                            "C 4 CONSTANTC -2 (3)", "C 5 FUSECL 1 -5 [1,3] (6)",
                            "C 6 COVERWITHP 1 2 -1 (6)", "C 7 MAKEVECPARSTEP 1 [-2.000,2.500] (6)",
                            "V 4 MUL1VEC 1 by -1.5000 (6)", "V 5 ADDCONSTVEC 1 -0.5000 (6)",
                            "V 6 SHRV 1 1 [-1,1] (3)"}));
}

// While a macro is played, the rows offer what the line says for change;
// Cancel fails the line. Outside play mode nothing is asked.
TEST_F(ObjectOperationLines, PlayedMacrosAskAndCancelFails) {
  st.PlayingMacroFile = true;
  p.AnswerText("1 3");
  ASSERT_TRUE(Run("C 4 BIN 1 [?] (6)"));
  EXPECT_EQ(p.queries.back().caption, "Select clusters");
  EXPECT_EQ(p.queries.back().text, "?");
  EXPECT_EQ(NewLines().back(), "C 4 BIN 1 [1,3] (6)");
  p.AnswerText("2").AnswerText("9");
  ASSERT_TRUE(Run("C 5 FUSECL 1 4 [?] (6)"));
  EXPECT_EQ(NewLines().back(), "C 5 FUSECL 1 9 [2] (6)");
  p.AnswerText("3");
  ASSERT_TRUE(Run("V 4 MUL1VEC 1 by 2.0000 (6)"));
  EXPECT_EQ(p.queries.back().caption, "Multiply vector by");
  EXPECT_EQ(p.queries.back().text, "2.000000");
  EXPECT_EQ(NewLines().back(), "V 4 MUL1VEC 1 by 3.0000 (6)");
  p.AnswerText("2");
  ASSERT_TRUE(Run("V 5 EXTV 1 1 [?] (3)"));
  EXPECT_EQ(NewLines().back(), "V 5 EXTV 1 1 [2] (2)");
  p.AnswerText("4");
  ASSERT_TRUE(Run("C 6 MAKEPERMPAR 1 [2] (6)"));
  EXPECT_EQ(p.queries.back().prompt, "between 1 and 6");
  EXPECT_EQ(NewLines().back(), "C 6 MAKEPERMPAR 1 [4] (6)");
  // RANDOMC asks both numbers; the last answer decides.
  p.AnswerCancel().AnswerText("5");
  ASSERT_TRUE(Run("C 7 RANDOMC 2 (7)"));
  EXPECT_EQ(NewLines().back(), "C 7 RANDOMC 2 (5)");
  p.AnswerText("8").AnswerText("3");
  ASSERT_TRUE(Run("P 3 RNDP2M [2] (6)"));
  EXPECT_EQ(NewLines().back(), "P 3 RNDP2M [3] (8)");
  ASSERT_TRUE(Run("P 4 RNDP2M [2] (C)"));  // the dimension of the current partition, unasked
  EXPECT_EQ(NewLines().back(), "P 4 RNDP2M [2] (5)");

  const std::size_t made = NewLines().size();
  for (const char* line : {"C 8 COVERWITHP 1 2 5 (6)", "C 8 BIN 1 [1-?] (6)",
                           "V 5 POWER1VEC 1 to 2.0000 (6)", "C 8 CONSTANTC 3 (6)"}) {
    SCOPED_TRACE(line);
    p.AnswerCancel();
    EXPECT_FALSE(Run(line));
  }
  EXPECT_EQ(NewLines().size(), made);
  EXPECT_EQ(p.PendingAnswers(), 0u);

  // A repeated session passes the list as written: the worker refuses "?".
  st.PlayingMacroFile = false;
  p.messages.clear();
  EXPECT_FALSE(Run("C 8 BIN 1 [?] (6)"));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Invalid list of clusters [?]! Example: 1-3,6,10-15"});
}

// Keyword variants: the measure of INFO2CLU, the normalising of CARTPOL and
// POLCART, class 0 of CAN.
TEST_F(ObjectOperationLines, KeywordVariants) {
  ASSERT_TRUE(Run("C 1 INFO2CLU2 1 2 (6)"));
  const double rho = st.CommandResults[0];
  ASSERT_TRUE(Run("C 1 INFO2CLU1 1 2 (6)"));
  EXPECT_NE(st.CommandResults[0], rho);
  EXPECT_NE(st.CommandResults[4], -999999999);
  ASSERT_TRUE(Run("V 5 CARTPOL 1 2 (6)"));
  const std::vector<double> plain = Values(*st.Vectors[3]);
  ASSERT_TRUE(Run("V 7 CARTPOLN 1 2 (6)"));
  EXPECT_NE(Values(*st.Vectors[5]), plain);
  ASSERT_TRUE(Run("V 9 POLCARTN 4 5 (6)"));
  EXPECT_EQ(NewLines().back(), "V 9 POLCARTN 4 5 (6)");
  ASSERT_TRUE(Run("C 4 CAN 1 [0] (6)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 4}));
  ASSERT_TRUE(Run("C 5 CAN 1 [1] (6)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 0}));
  // Permutations of different dimensions compose into a partition.
  ASSERT_TRUE(Run("C 6 FUNCCOMPPERMPERM 1 2 (6)"));
  EXPECT_EQ(NewLines().back(), "C 6 FUNCCOMPPERMPERM 1 2 (6)");
  EXPECT_EQ(Classes(*st.CurrentPartition),
            (std::vector<std::int32_t>{4, 2, 1, 999999998, 999999998, 3}));
  // Rows that no menu of these objects writes, but other menus and hand-written
  // macros do.
  EXPECT_FALSE(Run("C 7 NULLC N (3)"));  // no network: no dimension
  ASSERT_TRUE(Run("C 7 NULLC C (3)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>(6, 0)));
  // INFPAR was written without a vector of the partition's size: a current
  // one (V9 here) adds no extremes.
  const std::size_t vectors = st.Vectors.size();
  ASSERT_TRUE(Run("C 8 INFPAR 1 (3)"));
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{2, 2, 1}));
  EXPECT_EQ(st.Vectors.size(), vectors);
  EXPECT_EQ(NewLines().back(), "C 8 INFPAR 1 (3)");
  ASSERT_TRUE(Run("C 1 WDEFL [2] \"" + Path("two") + "\" (6)"));
  EXPECT_EQ(test::ReadFile(Path("two.net")), "*Vertices 2\r\n1 v3\r\n2 v4\r\n\r\n");
}

// EXT: the vertices of the listed classes as a new network (1) or in place
// (0), with the partition restricted the same way.
TEST_F(ObjectOperationLines, ExtractedSubnetworks) {
  net1* g = st.NewEmptyNetwork(6, 0);
  g->vsebina = "1. six (6)";
  AddLine(*g, 1, 3, 1, 1, 1.0, false, {}, 0);
  AddLine(*g, 3, 4, 1, 1, 2.0, true, {}, 0);
  AddLine(*g, 4, 6, 1, 1, 3.0, true, {}, 0);
  ASSERT_TRUE(Run("N 2 EXT 1 1 [1-2] 1 (4)"));
  ASSERT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(st.CurrentNetwork->dimen, 4);
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Extracting N1 according to C1 [1-2] (4)");
  EXPECT_EQ(Classes(*st.CurrentPartition), (std::vector<std::int32_t>{1, 1, 2, 2}));
  ASSERT_TRUE(Run("N 1 EXT 1 1 [2] 0 (2)"));
  EXPECT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(g->dimen, 2);
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"N 2 EXT 1 1 [1-2] 1 (4)",
                                                  "N 1 EXT 1 1 [2] 0 (2)"}));
}

}  // namespace
}  // namespace vexal
