/*
 * Checks the operations that derive vectors, statistics and classes from existing vectors, by the
 * values they give and by the titles, log lines, report lines and messages they leave behind.
 * Operands are added to a State, an operation runs on them, and its results are appended to
 * st.Vectors under the next free numbers. Order of creation therefore matters: a title such as
 * "V5" in an expectation means the fifth vector made in that test. Values sit at p[1] to p[dimen],
 * which is why copies and index arithmetic are shifted by one. A refused operation is expected to
 * give a null or false result and a message or report line instead of a log line.
 */
#include "objects/vector_ops.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "object_fixture.h"

namespace vexal::objtest {
namespace {

using Reals = std::vector<double>;

class VectorOpsTest : public ObjectTest {};

// Runs each one-operand operation on its own State, so that the operand is V1 and the result V2 in
// every expected text. The table also fixes conventions: normalizing {-4, 2} by max divides by the
// signed maximum 2, not by the magnitude 4, and standardizing {1, 3} uses the population deviation
// 1, giving -1 and 1, where the sample deviation would give about -0.71 and 0.71.
TEST_F(VectorOpsTest, OneVectorWorkersTitleAndLogTheirResults) {
  struct Case {
    const char* what;
    // Operations that need a constant or a method name are wrapped in lambdas that bind it, so
    // that one signature serves the whole table.
    std::function<vec*(State&)> run;
    Reals values, expected;
    std::string title, log;
  } cases[] = {
      {"multiply", [](State& s) { return MultiplyVectorByConstant(s, -2); }, {1, -3}, {-2, 6},
       "2. Multiplying V1 by -2.0000 (2)", "V 2 MUL1VEC 1 by -2.0000 (2)"},
      {"add", [](State& s) { return AddConstantToVector(s, 0.5); }, {1, 999999998},
       {1.5, 999999998.5}, "2. Adding constant 0.5000 to values of V1 (2)",
       "V 2 ADDCONSTVEC 1 0.5000 (2)"},
      {"abs", AbsVector, {-1.5, 2}, {1.5, 2}, "2. Absolute of V1 (2)", "V 2 ABS1VEC 1 (2)"},
      {"invert: 0 stays 0", InvertVector, {0, 4}, {0, 0.25}, "2. Inverse of V1 (2)",
       "V 2 INV1VEC 1 (2)"},
      {"square root of the magnitude", SqrtVector, {-4, 9}, {2, 3}, "2. Square root of V1 (2)",
       "V 2 SQRT1VEC 1 (2)"},
      {"truncate", TruncateVector, {-1.7, 1.7}, {-1, 1}, "2. Truncating V1 (2)",
       "V 2 TRUNC1VEC 1 (2)"},
      {"normalize by sum", [](State& s) { return NormalizeVector(s, "Sum"); }, {1, 3},
       {0.25, 0.75}, "2. Normalized V1 according to its Sum (2)", "V 2 NORSUM1VEC 1 (2)"},
      {"normalize by max", [](State& s) { return NormalizeVector(s, "Max"); }, {-4, 2},
       {-2, 1}, "2. Normalized V1 according to its Max (2)", "V 2 NORMAX1VEC 1 (2)"},
      {"standardize (population)", StandardizeVector, {1, 3}, {-1, 1},
       "2. Standardized V1 (2)", "V 2 STAND1VEC 1 (2)"},
      {"standardize a constant: a copy", StandardizeVector, {2, 2, 2}, {2, 2, 2},
       "2. Standardized V1 (3)", "V 2 STAND1VEC 1 (3)"},
      {"exp of 25 is allowed", ExpVector, {0, 25}, {1, std::exp(25.0)},
       "2. Exponential of V1 (2)", "V 2 EXP1VEC 1 (2)"},
      {"ln", LnVector, {1, std::exp(2.0)}, {0, 2}, "2. Natural Logarithm of V1 (2)",
       "V 2 LN1VEC 1 (2)"},
      {"power", [](State& s) { return PowerVector(s, 0.5); }, {4, 9}, {2, 3},
       "2. Power (0.500) of V1 (2)", "V 2 POWER1VEC 1 to 0.5000 (2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State fresh(platform);
    // Logged() takes no state, so the fresh state writes to the same log file as st; otherwise its
    // lines would not be found below.
    fresh.log.Assign(st.log.FileName());
    vec* v = NewVector(fresh, static_cast<int>(c.values.size()));
    // Position 0 of p is not a value; the first one goes to p[1].
    std::copy(c.values.begin(), c.values.end(), v->p.begin() + 1);
    vec* r = c.run(fresh);
    ASSERT_NE(r, nullptr);
    // The result takes over as current vector, so a following command would work on it and not on
    // the operand.
    EXPECT_EQ(fresh.CurrentVector, r);
    const Reals got = ValuesOf(r->p, r->dimen);
    // The loop below indexes expected by the size of got, so a difference in length has to end the
    // test here.
    ASSERT_EQ(got.size(), c.expected.size());
    // The tolerance is absolute up to magnitude 1 and relative above it: 0.25 may be off by 1e-9,
    // while exp(25), about 7.2e10, may be off by about 72.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9 * std::max(1.0, std::fabs(c.expected[i])));
    EXPECT_EQ(r->vsebina, c.title);
    EXPECT_EQ(Logged().back(), c.log);
    EXPECT_EQ(ValuesOf(v->p, v->dimen), c.values);  // the operand is unchanged
  }
}

// Separates two outcomes: a zero divisor still yields a vector, filled in according to the
// options, while an operand outside the domain of the function yields no vector.
TEST_F(VectorOpsTest, RefusalsAndZeroDivisorsFollowTheOptions) {
  MakeVec({0, 0});
  // The sum of {0, 0} is 0, so both places are 0/0 and become 999999999; the message accompanies
  // the result and does not replace it.
  vec* r = NormalizeVector(st, "Sum");
  EXPECT_EQ(ValuesOf(r->p, 2), (Reals{999999999, 999999999}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Sum of elements is 0!"}));

  // Each operand starts with an acceptable 1, so one bad component is enough to refuse the whole
  // vector. The limit for the exponential lies between the 25 accepted in the table above and the
  // 25.5 here, and -2 is refused for a power even though its square exists.
  struct Refusal {
    Reals values;
    std::function<vec*(State&)> run;
    const char* message;
  } refusals[] = {
      {{1, 25.5}, ExpVector, "All components must be smaller than 25!"},
      {{1, 0}, LnVector, "Non positive number in vector exists!"},
      {{1, -2}, [](State& s) { return PowerVector(s, 2); }, "All components must be positive numbers!"},
      {{1, 1e6}, [](State& s) { return PowerVector(s, 2); }, "Number in vector or exponent too large!"},
  };
  for (const Refusal& c : refusals) {
    // Messages() is compared as a whole below, so what earlier steps showed has to go first.
    platform.messages.clear();
    MakeVec(c.values);
    // Both counts are taken after the operand is made, so the comparisons below see only what the
    // refused operation itself adds.
    const std::size_t count = st.Vectors.size();
    const std::size_t logged = Logged().size();
    EXPECT_EQ(c.run(st), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
    EXPECT_EQ(st.Vectors.size(), count);
    EXPECT_EQ(Logged().size(), logged);
  }

  // The three places cover 0/0, 1/0 and 4/2. The pointers stay usable while results are appended,
  // because st.Vectors holds owning pointers and not the vectors themselves.
  const vec* a = MakeVec({0, 1, 4});
  const vec* b = MakeVec({0, 0, 2});
  EXPECT_EQ(ValuesOf(DivideVectors(st, *a, *b)->p, 3), (Reals{999999999, 999999999, 2}));
  // Two different values show which option governs which case: 0/0 now gives 0 and 1/0 gives -1,
  // while 4/2 remains 2.
  st.options.ZeroByZeroResult = 0;
  st.options.DivByZeroResult = -1;
  EXPECT_EQ(ValuesOf(DivideVectors(st, *a, *b)->p, 3), (Reals{0, -1, 2}));
}

// Drives the command that takes its first operand from CurrentVector and finds the second by its
// title, with the kind, 1 to 7, choosing the operation.
TEST_F(VectorOpsTest, TwoVectorsByKind) {
  vec* a = MakeVec({1, 5});
  MakeVec({3, 2});
  const std::string second = st.Vectors[1]->vsebina;
  struct Case {
    int kind;
    Reals expected;
    std::string title;
  } cases[] = {
      {1, {4, 7}, "Sum of V1 and V2"},        {2, {-2, 3}, "Difference between V1 and V2"},
      {3, {3, 10}, "Product of V1 and V2"},   {4, {1.0 / 3, 2.5}, "Divide V1 by V2"},
      {5, {1, 2}, "Min of V1 and V2"},        {6, {3, 5}, "Max of V1 and V2"},
      {7, {1, 5, 3, 2}, "Fusion of V1 and V2"},
  };
  // Indexed by kind; the empty first entry only shifts the list, since kinds start at 1.
  const char* keywords[] = {"", "ADDV", "SUBV", "MULV", "DIVV", "MINV", "MAXV", "FUSEV"};
  for (const Case& c : cases) {
    // Each result becomes current, so V1 has to be chosen again or the next case would combine the
    // previous result with V2.
    st.CurrentVector = a;
    vec* r = TwoVectorsCommand(st, second, st.selectors.Vector, c.kind);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ValuesOf(r->p, r->dimen), c.expected);
    // The number is read from the result because it grows with each case: the sum is V3 and the
    // fusion V9.
    const std::string n = std::to_string(r->oznaka_tabele), d = std::to_string(r->dimen);
    EXPECT_EQ(r->vsebina, n + ". " + c.title + " (" + d + ")");
    EXPECT_EQ(Logged().back(), "V " + n + " " + keywords[c.kind] + " 1 2 (" + d + ")");
    EXPECT_EQ(st.selectors.Vector.text, r->vsebina);
  }

  // Dimensions differ: only the fusion runs.
  vec* c = MakeVec({1, 2, 3});
  const std::size_t count = st.Vectors.size();
  // The current vector now has 3 values and V2 has 2, so an elementwise operation has no partner
  // for the third.
  EXPECT_EQ(TwoVectorsCommand(st, second, st.selectors.Vector, 1), nullptr);
  EXPECT_EQ(Messages().back(), "Select two vectors of same dimensions first!");
  // The fusion accepts different dimensions, but an unknown title still leaves it without a second
  // operand, and the message differs accordingly.
  EXPECT_EQ(TwoVectorsCommand(st, "no such title", st.selectors.Vector, 7), nullptr);
  EXPECT_EQ(Messages().back(), "Select two vectors first!");
  EXPECT_EQ(st.Vectors.size(), count);
  st.CurrentVector = c;
  // The fusion puts the values one after the other: 3 + 2 = 5.
  EXPECT_EQ(TwoVectorsCommand(st, second, st.selectors.Vector, 7)->dimen, 5);
}

// The permutation lists, for each place of the result, the vertex whose value goes there. {3, 1,
// 2} thus gives the values of vertices 3, 1 and 2, that is {30, 10, 20}; the inverse reading would
// give {20, 30, 10}.
TEST_F(VectorOpsTest, ReorderNeedsVerticesOfTheVector) {
  MakeVec({10, 20, 30});
  MakePerm({3, 1, 2});
  vec* r = ReorderVector(st);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(ValuesOf(r->p, 3), (Reals{30, 10, 20}));
  EXPECT_EQ(r->vsebina, "2. Reordering of V1 according to P1 (3)");
  EXPECT_EQ(Logged().back(), "V 2 REORVECT 1 1 (3)");

  // The first reordering made V2 current; going back to V1 is what makes the message below name
  // V1.
  st.CurrentVector = st.Vectors[0].get();
  // The length fits, but vertex 4 does not exist in a vector of 3 values, and the message names
  // the offending position.
  MakePerm({3, 4, 1});
  EXPECT_EQ(ReorderVector(st), nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Cannot Reorder! Position 2 of P2 holds 4, not a vertex of V1 (1..3)."}));
  EXPECT_EQ(st.Vectors.size(), 2u);
}

TEST_F(VectorOpsTest, CorrelationLeavesOutMissingValuesUnlessTheyCount) {
  // The 999999998 in the third place drops that whole pair. What is left, (1, 2), (2, 4) and (4,
  // 8), lies on one line, hence the coefficient 1 from 3 vertices.
  const vec* a = MakeVec({1, 2, 999999998, 4});
  const vec* b = MakeVec({2, 4, 7, 8});
  ASSERT_TRUE(VectorCorrelation(st, *a, *b));
  EXPECT_NEAR(st.CommandResults[0], 1.0, 1e-12);
  const auto& lines = st.report.Lines();
  // Copied rather than referenced, since lines follows the report, which grows with the calls
  // below.
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"First vector:  1. test (4)", "Second vector: 2. test (4)",
                                            "", "Pearson Correlation Coefficient: 1.00000",
                                            "Number of vertices used: 3"}));
  EXPECT_EQ(Logged().back(), "V 1 INFO2VEC 1 2 (4)");

  st.options.IgnoreMissing = true;  // the missing value counts: no longer 1
  ASSERT_TRUE(VectorCorrelation(st, *a, *b));
  // Next to 999999998 the other three values of the first vector are practically equal, so the
  // coefficient falls to about 0.42.
  EXPECT_LT(st.CommandResults[0], 0.99);

  // A constant vector has zero variance, which leaves the coefficient undefined. The call then
  // returns false, puts -999999999 in the result slot, and reports the failure without logging.
  const vec* constant = MakeVec({3, 3, 3, 3});
  const std::size_t logged = Logged().size();
  EXPECT_FALSE(VectorCorrelation(st, *constant, *b));
  EXPECT_EQ(st.CommandResults[0], -999999999);
  EXPECT_EQ(st.report.Lines().back(), "Pearson Correlation Coefficient cannot be computed!");
  EXPECT_EQ(Logged().size(), logged);
}

// A line without scatter makes all numbers predictable: the estimates repeat V2 and the errors are
// 0. The estimates are stored before the errors, so the errors end up as the current vector and
// give the log line its number.
TEST_F(VectorOpsTest, RegressionOfAnExactLine) {
  const vec* a = MakeVec({1, 2, 3});
  const vec* b = MakeVec({2, 4, 6});
  ASSERT_TRUE(VectorLinearRegression(st, *a, *b));
  ASSERT_EQ(st.Vectors.size(), 4u);
  EXPECT_EQ(ValuesOf(st.Vectors[2]->p, 3), (Reals{2, 4, 6}));
  EXPECT_EQ(ValuesOf(st.Vectors[3]->p, 3), (Reals{0, 0, 0}));
  EXPECT_EQ(st.CurrentVector, st.Vectors[3].get());
  EXPECT_EQ(st.Vectors[2]->vsebina, "3. Linear Regression Estimates of V2 by V1 (3)");
  EXPECT_EQ(st.Vectors[3]->vsebina, "4. Linear Regression Errors of V2 by V1 (3)");
  const auto& lines = st.report.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Linear Regression: V2=0.00000+2.00000*V1"),
            lines.end());
  EXPECT_EQ(Logged().back(), "V 4 LINREG 1 2 (3)");

  // This is V5, after two operands and two results. 5, 3, 1 over 1, 2, 3 is 7 - 2x, which shows
  // that a negative slope brings its own sign in place of the plus.
  const vec* down = MakeVec({5, 3, 1});
  ASSERT_TRUE(VectorLinearRegression(st, *a, *down));
  // The equation is the last line but one of the report, as is the failure text below.
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "Linear Regression: V5=7.00000-2.00000*V1");

  // With all x equal there is no spread to divide by, so no slope exists.
  const vec* flat = MakeVec({1, 1, 1});
  EXPECT_FALSE(VectorLinearRegression(st, *flat, *b));
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "Linear Regression cannot be computed!");
}

// The regression agrees with R's lm on a fixture with missing values.
TEST_F(VectorOpsTest, RegressionAgreesWithR) {
  if (std::system("Rscript --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "Rscript not installed: cannot compare with R's lm";
  // The fixture of this folder's data (vectors/regression.vec).
  const std::string fixture =
      (fs::path(VEXAL_TEST_DATA) / "vectors" / "regression.vec").string();
  ASSERT_TRUE(ReadVectorFile(st, fixture, true)) << ::testing::PrintToString(Messages());
  const vec* a = st.Vectors[0].get();
  const vec* b = st.Vectors[1].get();
  ASSERT_TRUE(VectorLinearRegression(st, *a, *b));
  const vec* errors = st.CurrentVector;
  const vec* estimates = st.Vectors[2].get();

  // read.table names its columns V1 and V2, which match the numbers of the two vectors read.
  // na.exclude keeps the residuals at full length with NA in the gaps, and predict on all rows
  // gives an estimate wherever V1 is present, even if V2 is missing.
  const std::string script = Write("lm.R",
      "x <- read.table('" + fixture + "', skip = 2)\n"
      "x[x >= 999999998] <- NA\n"
      "m <- lm(V2 ~ V1, data = x, na.action = na.exclude)\n"
      "cat(sprintf('%.12f', coef(m)), '\\n')\n"
      "cat(sprintf('%.12f', predict(m, newdata = x)), '\\n')\n"
      "cat(sprintf('%.12f', residuals(m)), '\\n')\n");
  const std::string out = File("lm.out");
  // The error output goes into the same file, so a failing script shows its own message in the
  // assertion.
  ASSERT_EQ(std::system(("Rscript " + script + " > " + out + " 2>&1").c_str()), 0) << ReadBytes(out);
  std::istringstream in(ReadBytes(out));
  // Words are kept as text because NA does not convert to a number. Each call moves the shared
  // stream on, so the calls must follow the order of the cat lines: coefficients, estimates,
  // residuals.
  auto row = [&](int count) {
    std::vector<std::string> words(count);
    for (std::string& w : words) in >> w;
    return words;
  };
  const auto coef = row(2);
  const auto fitted = row(a->dimen);
  const auto residuals = row(a->dimen);
  const double q = std::stod(coef[0]), k = std::stod(coef[1]);
  char line[200];
  // A negative slope prints its own minus, so only the plus has to be supplied.
  std::snprintf(line, sizeof line, "Linear Regression: V2=%.5f%s%.5f*V1", q, k >= 0 ? "+" : "", k);
  const auto& lines = st.report.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(line)), lines.end()) << line;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Number of vertices used: 12"), lines.end());
  for (int i = 1; i <= a->dimen; ++i) {
    SCOPED_TRACE(i);
    // R's NA corresponds to 999999998 in the vector; the words count from 0 and the values from 1.
    if (fitted[i - 1] == "NA") EXPECT_EQ(estimates->p[i], 999999998);
    else EXPECT_NEAR(estimates->p[i], std::stod(fitted[i - 1]), 1e-9);
    if (residuals[i - 1] == "NA") EXPECT_EQ(errors->p[i], 999999998);
    else EXPECT_NEAR(errors->p[i], std::stod(residuals[i - 1]), 1e-9);
  }
}

// Equal positions of the two vectors form one point, here (0, 1) and (-1, 0): both at radius 1, at
// 90 and 180 degrees.
TEST_F(VectorOpsTest, PolarAndCartesianCoordinates) {
  const vec* x = MakeVec({0, -1});
  const vec* y = MakeVec({1, 0});
  ASSERT_TRUE(CartesianToPolarVectors(st, *x, *y, false));
  EXPECT_EQ(ValuesOf(st.Vectors[2]->p, 2), (Reals{1, 1}));
  EXPECT_EQ(ValuesOf(st.Vectors[3]->p, 2), (Reals{90, 180}));
  EXPECT_EQ(st.Vectors[2]->vsebina, "3. Polar radius of V1(x) and V2(y) (2)");
  EXPECT_EQ(st.Vectors[3]->vsebina, "4. Polar angle in degrees of V1(x) and V2(y) (2)");
  EXPECT_EQ(Logged().back(), "V 4 CARTPOL 1 2 (2)");

  ASSERT_TRUE(PolarToCartesianVectors(st, *st.Vectors[2], *st.Vectors[3], false));
  // The cosine of 90 degrees comes out near 1e-16 rather than 0 in floating point, so the way back
  // needs a tolerance.
  EXPECT_NEAR(st.Vectors[4]->p[1], 0, 1e-12);
  EXPECT_NEAR(st.Vectors[4]->p[2], -1, 1e-12);
  EXPECT_NEAR(st.Vectors[5]->p[1], 1, 1e-12);
  EXPECT_EQ(Logged().back(), "V 6 POLCART 3 4 (2)");

  // The drawing window's square: normalizing and denormalizing invert.
  ASSERT_TRUE(PolarToCartesianVectors(st, *st.Vectors[2], *st.Vectors[3], true));
  EXPECT_EQ(st.Vectors[6]->vsebina,
            "7. Normalized x-coordinate of V3(radious) and V4(angle in degrees) (2)");
  // Positions count from 0 and numbers from 1, so Vectors[6] and Vectors[7] are V7 and V8, and the
  // results at 8 and 9 are V9 and V10.
  ASSERT_TRUE(CartesianToPolarVectors(st, *st.Vectors[6], *st.Vectors[7], true));
  EXPECT_NEAR(st.Vectors[8]->p[1], 1, 1e-12);
  EXPECT_NEAR(st.Vectors[9]->p[1], 90, 1e-9);
  EXPECT_NEAR(st.Vectors[9]->p[2], 180, 1e-9);
  EXPECT_EQ(Logged().back(), "V 10 CARTPOLN 7 8 (2)");
}

// Checks both ways of cutting values into classes, with the upper bound belonging to the lower
// class: for thresholds 2 and 5, the value 2 gets class 1 and 5 gets class 2.
TEST_F(VectorOpsTest, ClassesFromValues) {
  const vec* v = MakeVec({1, 3, 6, 2, 5});
  clu1* c = MakePart({0, 0, 0, 0, 0});
  ASSERT_TRUE(ClassesByThresholds(*v, *c, 5, "2 5"));
  EXPECT_EQ(ValuesOf(c->p, 5), (std::vector<std::int32_t>{1, 2, 3, 1, 2}));
  // Threshold 5 first puts 6 in class 2; threshold 2 then puts everything above it, 3, 6 and 5, in
  // class 3, so class 2 ends up empty.
  ASSERT_TRUE(ClassesByThresholds(*v, *c, 5, "5 2"));  // a later threshold overwrites
  EXPECT_EQ(ValuesOf(c->p, 5), (std::vector<std::int32_t>{1, 3, 3, 1, 3}));
  std::string bad;
  EXPECT_FALSE(ClassesByThresholds(*v, *c, 5, "2 five", &bad));
  EXPECT_EQ(bad, "five");

  const vec* w = MakeVec({0, 0.5, 2, -3, 1, 999999998, 1e12});
  clu1* s = MakePart(std::vector<std::int32_t>(7, 0));
  // Starting at 0 with step 1, values up to 0 get class 1, those up to 1 class 2, those up to 2
  // class 3. The missing value stays missing, and 1e12 is also marked 999999998 instead of getting
  // a class number.
  ASSERT_TRUE(ClassesByStep(*w, *s, 7, 1, 0));
  EXPECT_EQ(ValuesOf(s->p, 7), (std::vector<std::int32_t>{1, 2, 3, 1, 2, 999999998, 999999998}));
  ASSERT_TRUE(ClassesByStep(*w, *s, 7, 0.1, 0));
  EXPECT_EQ(s->p[2], 6);  // 0.5 = 5 steps of 0.1, up to rounding
  EXPECT_EQ(s->p[5], 11);
  EXPECT_FALSE(ClassesByStep(*w, *s, 7, 0, 0));
}

// The value appears with four decimals in both title and log, and the two blanks before the
// dimension are part of the expected title.
TEST_F(VectorOpsTest, ConstantVector) {
  vec* v = CreateConstantVector(st, 3, -1.5);
  EXPECT_EQ(ValuesOf(v->p, 3), (Reals{-1.5, -1.5, -1.5}));
  EXPECT_EQ(v->vsebina, "1. Constant [-1.5000] vector  (3)");
  EXPECT_EQ(Logged().back(), "V 1 CONSTANTVEC -1.5000 (3)");
}

}  // namespace
}  // namespace vexal::objtest
