// The object menus' figures against other programs, through the menu item
// and through its replayed log line on the same objects: partition
// comparison against R (chisq.test, cor) and scikit-learn
// (adjusted_rand_score), linear regression against R's lm, the correlation
// of two vectors against R's cor, and the dendrogram picture rendered by
// Ghostscript. A test whose program is missing is skipped with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "objects/objectio.h"
#include "object_session.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

namespace fs = std::filesystem;

// Runs the probe through the shell with all its output thrown away and takes exit status 0 as yes.
// A program that is not installed makes the shell return a nonzero status, so it counts as absent,
// and so does a Python that cannot import the module.
bool Have(const std::string& probe) {
  return std::system((probe + " > /dev/null 2>&1").c_str()) == 0;
}

// The standard output of a command; empty when it failed.
std::string Output(const std::string& command) {
  std::string out;
  // The pipe carries standard output only. A caller that wants the error text too has to put 2>&1
  // into the command itself.
  FILE* f = ::popen(command.c_str(), "r");
  if (f == nullptr) return out;
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, f)) out.append(buffer, got);
  // A nonzero exit status discards what was already read, so half an answer is not taken for a
  // result. Callers test for an empty string, or fail to read a number from it.
  return ::pclose(f) == 0 ? out : std::string();
}

// Two partitions of 3000 vertices with related classes, a few missing.
void RelatedPartitions(Session& s, std::vector<int>& x, std::vector<int>& y) {
  // The fixed seed makes every call produce the same pairs, because the sequence of std::mt19937
  // is set by the C++ standard. The comparison test relies on this when it fills a second session
  // for the replay.
  std::mt19937 rng(7);
  const int n = 3000;
  x.resize(n);
  y.resize(n);
  for (int i = 0; i < n; ++i) {
    x[i] = static_cast<int>(rng() % 6);
    // About one vertex in three gets a random class from 0 to 4, and the others follow x. For
    // example x = 5 gives y = 1. The partitions are therefore related without being equal, which
    // keeps the coefficients away from 0 and 1.
    y[i] = rng() % 3 == 0 ? static_cast<int>(rng() % 5) : x[i] % 4;
    if (rng() % 100 == 0) y[i] = 999999998;
  }
  // The order of creation matters: the log lines the test expects call a partition 4 and b
  // partition 5.
  clu1* a = s.Partition(std::vector<std::int32_t>(x.begin(), x.end()), true, "a");
  clu1* b = s.Partition(std::vector<std::int32_t>(y.begin(), y.end()), true, "b");
  s.st.CurrentPartition = a;
  // The second operand is picked by its title in the selector, while the first is the current
  // partition.
  s.st.selectors.Drugipart.SetText(b->vsebina);
}

TEST(ObjectClients, PartitionComparisonAgreesWithRAndScikitLearn) {
  const bool r = Have("Rscript -e 'invisible(0)'");
  const bool sk = Have("/usr/bin/python3 -c 'import sklearn'");
  // Only the lack of both programs ends the test here. With one of them present its half is still
  // compared, and the skip for the other comes at the very end.
  if (!r && !sk) GTEST_SKIP() << "R (Rscript) and scikit-learn not installed: nothing to compare with";

  // Kind 1 (Cramer's V, Rajski, Adjusted Rand Index) and kind 2 (Spearman),
  // from the menu and from the replayed lines.
  Session menu("compare");
  std::vector<int> x, y;
  RelatedPartitions(menu, x, y);
  MainWindowModel model(menu.st);
  model.RunMenuItem("CramersV1");
  // These figures have to be copied before the next item runs, because SpearmanRank1 puts its own
  // result into slot 0 as well.
  const double cramersV = menu.st.CommandResults[0], ari = menu.st.CommandResults[4];
  model.RunMenuItem("SpearmanRank1");
  const double rho = menu.st.CommandResults[0];
  ASSERT_EQ(menu.NewCommandLines(), (std::vector<std::string>{"C 4 INFO2CLU1 4 5 (3000)",
                                                              "C 4 INFO2CLU2 4 5 (3000)"}));
  Session again("compare-again");
  RelatedPartitions(again, x, y);
  {
    MacroInterpreters rows;
    RegisterMacroLines(rows);
    MacroRun run(again.st, rows);
    ASSERT_TRUE(RunCommandLine(run, "C 4 INFO2CLU1 4 5 (3000)"));
    // Exact equality is intended, without a tolerance: the replayed line has to arrive at the same
    // doubles as the menu item did.
    EXPECT_EQ(again.st.CommandResults[0], cramersV);
    EXPECT_EQ(again.st.CommandResults[4], ari);
    ASSERT_TRUE(RunCommandLine(run, "C 4 INFO2CLU2 4 5 (3000)"));
    EXPECT_EQ(again.st.CommandResults[0], rho);
  }

  std::ostringstream csv;
  // Only y can hold the missing code, since x stays within 0 to 5. Leaving those vertices out
  // gives the other programs the pairs with both classes known.
  for (std::size_t i = 0; i < x.size(); ++i)
    if (y[i] < 999999998) csv << x[i] << "," << y[i] << "\n";
  const fs::path data = menu.folder.path() / "pairs.csv";
  test::WriteFile(data, csv.str());
  if (r) {
    // Cramer's V is the root of chi-square / m / (min(rows, columns) - 1), so a 6 by 5 table
    // divides by 4. Spearman is written out with the rank difference formula, since R's own
    // coefficient differs from it when there are ties, and classes are full of ties. Columns are
    // taken with [[ ]] because the shell would expand a dollar sign inside the double quotes.
    const std::string out = Output(
        "Rscript -e \"d <- read.csv('" + data.string() + "', header = FALSE);"
        "t <- table(d[[1]], d[[2]]); k <- suppressWarnings(chisq.test(t, correct = FALSE))[['statistic']];"
        "m <- nrow(d); s <- 1 - 6 * sum((rank(d[[1]]) - rank(d[[2]]))^2) / ((m^2 - 1) * m);"
        "cat(sprintf('%.17g', c(sqrt(k / m / (min(dim(t)) - 1)), s)), sep = ' ')\" 2>/dev/null");
    std::istringstream in(out);
    double v = 0, s = 0;
    ASSERT_TRUE(in >> v >> s) << out;
    EXPECT_NEAR(cramersV, v, 1e-9);
    EXPECT_NEAR(rho, s, 1e-9);
  }
  if (sk) {
    const std::string out = Output(
        "/usr/bin/python3 -c \"import csv; from sklearn.metrics import adjusted_rand_score as a;"
        " r = list(csv.reader(open('" + data.string() + "')));"
        " print(repr(a([int(p[0]) for p in r], [int(p[1]) for p in r])))\"");
    // An empty output has to stop the test here, because std::stod throws on an empty string.
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR(ari, std::stod(out), 1e-9);
  }
  // The skip comes after the comparisons that could be made. A failed expectation above still
  // makes the test fail, as GoogleTest ranks a failure over a skip.
  if (!r) GTEST_SKIP() << "R (Rscript) not installed: Cramer's V and Spearman not checked";
  if (!sk) GTEST_SKIP() << "scikit-learn not installed: the Adjusted Rand Index not checked";
}

TEST(ObjectClients, LinearRegressionAgreesWithR) {
  if (!Have("Rscript -e 'invisible(0)'")) GTEST_SKIP() << "R (Rscript) not installed: cannot compare with lm";
  Session menu("regression");
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 2);
  std::vector<double> a(200), b(200);
  for (int i = 0; i < 200; ++i) {
    a[i] = i * 0.25 - 10;
    b[i] = 3.5 - 1.75 * a[i] + noise(rng);
  }
  // x becomes vector 3 and y vector 4, as the log line expected below shows. The regression
  // explains the second by the first, which is V2 ~ V1 in R.
  menu.st.CurrentVector = menu.Vector(a, "x");
  menu.st.selectors.Drugivekt.SetText(menu.Vector(b, "y")->vsebina);
  MainWindowModel model(menu.st);
  model.RunMenuItem("LinearRegression1");
  ASSERT_EQ(menu.NewCommandLines().back(), "V 6 LINREG 3 4 (200)");
  // Vectors is indexed from 0 while the log counts from 1, so index 4 is vector 5 and index 5 is
  // vector 6, the number at the head of the logged line.
  const vec& estimates = *menu.st.Vectors[4];
  const vec& errors = *menu.st.Vectors[5];

  std::ostringstream csv;
  // Seventeen significant digits bring a double back unchanged. The default of six would give R
  // other data and break the 1e-9 tolerance.
  csv.precision(17);
  for (int i = 0; i < 200; ++i) csv << a[i] << "," << b[i] << "\n";
  const fs::path data = menu.folder.path() / "xy.csv";
  test::WriteFile(data, csv.str());
  const std::string out = Output("Rscript -e \"d <- read.csv('" + data.string() +
                                 "', header = FALSE); m <- lm(V2 ~ V1, data = d);"
                                 "cat(sprintf('%.17g', c(fitted(m), residuals(m))), sep = ' ')\"");
  std::istringstream in(out);
  // R prints the 200 fitted values first and the 200 residuals after them in one stream, so the
  // two loops must keep this order. The values of a vec start at p[1].
  for (int i = 1; i <= 200; ++i) {
    double fitted = 0;
    ASSERT_TRUE(in >> fitted) << out;
    EXPECT_NEAR(estimates.p[i], fitted, 1e-9) << i;
  }
  for (int i = 1; i <= 200; ++i) {
    double residual = 0;
    ASSERT_TRUE(in >> residual);
    EXPECT_NEAR(errors.p[i], residual, 1e-9) << i;
  }

  // The replayed line makes the same two vectors.
  Session again("regression-again");
  again.st.CurrentVector = again.Vector(a, "x");
  // y is created but not selected here, since the replayed line names its operands by number.
  again.Vector(b, "y");
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  MacroRun run(again.st, rows);
  ASSERT_TRUE(RunCommandLine(run, "V 6 LINREG 3 4 (200)"));
  EXPECT_EQ(Contents(again.st, ObjectKind::Vector), Contents(menu.st, ObjectKind::Vector));
}

// Vectors > Info and its INFO2VEC line: Pearson's r over the pairs where
// neither value is missing, as R's cor over the complete pairs.
TEST(ObjectClients, VectorCorrelationAgreesWithR) {
  if (!Have("Rscript -e 'invisible(0)'")) GTEST_SKIP() << "R (Rscript) not installed: cannot compare with cor";
  std::mt19937 rng(11);
  std::normal_distribution<double> normal(0, 1);
  const int n = 500;
  std::vector<double> a(n), b(n);
  // b is computed from a before a is blanked, so a gap in a leaves a real number in b. The gaps
  // hit 14 values of a and 10 of b at different places, which leaves 476 of the 500 pairs
  // complete.
  for (int i = 0; i < n; ++i) {
    a[i] = 100 + 15 * normal(rng);
    b[i] = 0.3 * a[i] + 4 * normal(rng);
    if (i % 37 == 5) a[i] = MissingReal;
    if (i % 53 == 7) b[i] = MissingReal;
  }
  auto prepare = [&](Session& s) {
    s.st.CurrentVector = s.Vector(a, "x");
    s.st.selectors.Drugivekt.SetText(s.Vector(b, "y")->vsebina);
  };
  Session menu("correlation");
  prepare(menu);
  MainWindowModel model(menu.st);
  model.RunMenuItem("Info2");
  ASSERT_EQ(menu.NewCommandLines(), std::vector<std::string>{"V 3 INFO2VEC 3 4 (500)"});
  const double r = menu.st.CommandResults[0];

  Session again("correlation-again");
  prepare(again);
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  MacroRun run(again.st, rows);
  ASSERT_TRUE(RunCommandLine(run, "V 3 INFO2VEC 3 4 (500)"));
  EXPECT_EQ(again.st.CommandResults[0], r);

  std::ostringstream csv;
  csv.precision(17);
  // A missing value is written as NA, which read.csv understands. The stream is returned so that
  // the caller can append the separator.
  auto field = [&csv](double x) -> std::ostream& {
    if (IsMissingValue(x)) return csv << "NA";
    return csv << x;
  };
  for (int i = 0; i < n; ++i) {
    field(a[i]) << ",";
    field(b[i]) << "\n";
  }
  const fs::path data = menu.folder.path() / "ab.csv";
  test::WriteFile(data, csv.str());
  const std::string out = Output("Rscript -e \"d <- read.csv('" + data.string() +
                                 "', header = FALSE);"
                                 "cat(sprintf('%.17g', cor(d[[1]], d[[2]], use = 'complete.obs')))\"");
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(r, std::stod(out), 1e-9);
}

// A binary tree with heights in its node names, over the 6 vertices of N1:
// R [3] joins A [1] (vertices 1, 2) and B [2] (vertex 3 and C [0.5] of 4, 5, 6).
void DendrogramTree(Session& s) {
  hier* h = NewHierarchy(s.st);
  h->dimen = 6;
  h->vsebina = "2. tree (6)";
  // The number between the brackets is the height the dendrogram is drawn from, and it falls on
  // the way down: 3, then 2, 0.5 and 0.25 along the branch to vertices 5 and 6.
  h->k->ime = "R [3]";
  auto leaf = [](vozel* parent, int v, std::int32_t id) {
    AddToRing(AddHierarchyChild(parent, "v" + std::to_string(v), "", 0, Plain, 0, id)->cluster, v);
  };
  vozel* a = AddHierarchyChild(h->k, "A [1]", "", 0, Plain, 1, 2);
  leaf(a, 1, 3);
  leaf(a, 2, 4);
  vozel* b = AddHierarchyChild(h->k, "B [2]", "", 0, Plain, 2, 5);
  leaf(b, 3, 6);
  vozel* c = AddHierarchyChild(b, "C [0.5]", "", 0, Plain, 0.5, 7);
  leaf(c, 4, 8);
  vozel* d = AddHierarchyChild(c, "D [0.25]", "", 0, Plain, 0.25, 9);
  leaf(d, 5, 10);
  leaf(d, 6, 11);
}

TEST(ObjectClients, DendrogramFromTheMenuRendersAndReplays) {
  Session menu("dendrogram");
  DendrogramTree(menu);
  MainWindowModel model(menu.st);
  const fs::path file = menu.folder.path() / "pictures" / "tree.eps";
  fs::create_directories(file.parent_path());
  // The 2 picks the second filter of the dialog, counted from 1, and comes back in the logged line
  // after the file name. The replay thus knows which labels to draw.
  menu.platform.AnswerFile(file.string(), 2);  // vertex numbers
  model.RunMenuItem("Drawdendrogram1");
  ASSERT_TRUE(menu.Shown().empty()) << ::testing::PrintToString(menu.Shown());
  ASSERT_EQ(menu.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(menu.platform.fileDialogs[0].filter,
            "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps");
  EXPECT_EQ(menu.st.Export_Dir, file.parent_path().string());
  const std::string eps = test::ReadFile(file);
  ASSERT_FALSE(eps.empty());
  EXPECT_EQ(menu.NewCommandLines().back(), "H 2 HIERDENDRO 1 \"" + file.string() + "\" 2 (6)");

  // The replayed line writes the same picture again.
  fs::remove(file);
  Session again("dendrogram-again");
  DendrogramTree(again);
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  MacroRun run(again.st, rows);
  ASSERT_TRUE(RunCommandLine(run, menu.NewCommandLines().back()));
  // The first picture was removed before the replay, so this equality can only hold if the
  // replayed line wrote the file anew.
  EXPECT_EQ(test::ReadFile(file), eps);

  if (!Have("gs --version")) GTEST_SKIP() << "gs not installed: the picture is not rendered";
  const fs::path png = file.parent_path() / "tree.png";
  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -sOutputFile='" +
                         png.string() + "' '" + file.string() + "' 2>&1";
  // The echo makes the shell succeed even when gs fails. Without it Output would return an empty
  // string and the error text would be lost. The exact comparison below also rejects a run that
  // prints warnings.
  const std::string errors = Output(gs + "; echo status=$?");
  EXPECT_EQ(errors, "status=0\n");
  // fs::file_size throws when there is no picture at all, and the limit rules out one that is
  // nearly empty.
  EXPECT_GT(fs::file_size(png), 200u);
}

}  // namespace
}  // namespace vexal::objmenu
