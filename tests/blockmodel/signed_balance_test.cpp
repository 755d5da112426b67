// Partitioning of signed networks: the error of the first criterion on the
// cases that fix its rules, the searches against an exhaustive oracle in
// NumPy (every solution reported has the smallest error there is), exactly
// balanced networks, the store of equal solutions, the reports, the checks
// that refuse bad arguments before anything is made, and the replay of the
// session-log lines.
#include "blockmodel/signed_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blockmodel_fixture.h"
#include "common/test_folder.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/partitions.h"

namespace vexal {
namespace {

// One line of a test network. Vertices are numbered from 1; in a 2-mode network the rows come
// first and the columns follow them. With edge false the line is an arc from i to j, with edge
// true it has no direction and counts once each way in the errors.
struct SignedLine {
  int i, j;
  double v;
  bool edge;
};

// Builds networks and partitions in the state, runs a worker on them and reads back what it made
// and reported. The order is Net, Partition, then Run: the tests count on the worker taking the
// network and partition made last. The oracle is asked about the lines given to the latest Net
// call.
class SignedTest : public test::FolderTest {
 protected:
  // A dimen2 other than 0 makes the network 2-mode with that many row vertices. The lines are also
  // copied to lines_, so that AskOracle describes the same network as the one the worker sees; a
  // network built in another way would leave the two out of step.
  net1& Net(int n, const std::vector<SignedLine>& lines, int dimen2 = 0) {
    net1* net = st.NewEmptyNetwork(n, dimen2);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". signed (" + std::to_string(n) + ")";
    for (const SignedLine& l : lines) AddLine(*net, l.i, l.j, 1, 1, l.v, l.edge, {}, 0);
    lines_ = lines;
    return *net;
  }
  // Takes the class of vertex 1 at index 0 and stores it at p[1], since the partitions of the
  // state are counted from 1. Made undoes the same shift, so vectors given here and vectors read
  // there compare directly.
  clu1& Partition(const std::vector<int>& classes) {
    clu1* c = NewPartition(st, static_cast<int>(classes.size()), true);
    for (std::size_t v = 0; v < classes.size(); ++v) c->p[v + 1] = classes[v];
    c->vsebina = std::to_string(c->oznaka_tabele) + ". given";
    return *c;
  }
  // Runs the worker as the Options panel's RUN does (checks, bracket).
  bool Run(SignedWorker w, const SignedArguments& a) {
    // A refusal returns before the bracket is opened, so it leaves no report lines;
    // BadInputIsRefusedBeforeAnythingIsMade depends on this order.
    if (!CheckSignedArguments(st, w, a)) return false;
    BeginCommand(st, SignedCommandTitle(w, a));
    // Taken after BeginCommand, so that whatever the bracket writes is left out and
    // ReportFrom(workerFrom)[0] is the worker's own first line.
    workerFrom = st.report.size();
    RunSignedWorker(st, w, a);
    EndCommand(st);
    return true;
  }
  std::size_t workerFrom = 0;  // the first report line of the last worker
  // The partitions made after the first `before` ones.
  std::vector<std::vector<int>> Made(std::size_t before) const {
    // The caller must take st.Partitions.size() after its own Partition call and before Run; taken
    // earlier, the given start would be counted among the solutions. Element 0 of p belongs to no
    // vertex and is dropped.
    std::vector<std::vector<int>> out;
    for (std::size_t q = before; q < st.Partitions.size(); ++q)
      out.emplace_back(st.Partitions[q]->p.begin() + 1, st.Partitions[q]->p.end());
    return out;
  }
  // Returns a copy, so the lines stay valid while later commands add to the report. The argument
  // must not exceed the number of lines.
  std::vector<std::string> ReportFrom(std::size_t from) const {
    const auto& l = st.report.Lines();
    return {l.begin() + static_cast<long>(from), l.end()};
  }
  // Compares whole lines, blanks at both ends included, so the expected texts have to keep their
  // padding.
  bool ReportHas(const std::string& text, std::size_t from = 0) const {
    for (const std::string& l : ReportFrom(from))
      if (l == text) return true;
    return false;
  }
  std::string LastWarning() const { return p.messages.empty() ? "" : p.messages.back().text; }

  // The oracle's smallest error and its errors of the partitions.
  struct Oracle {
    double minimum = 0;
    std::vector<double> errors;
  };
  // Writes the problem as JSON, runs the script on it and reads numbers back: first the smallest
  // error, then one error for each partition in the order given. The settings are pasted in as
  // ready JSON members without braces, so a caller has to quote its own keys and texts.
  Oracle AskOracle(const std::string& settings, int n, const std::vector<std::vector<int>>& parts) {
    std::ostringstream json;
    // 17 significant digits bring a double back unchanged. The default of 6 could hand the oracle
    // slightly different line values from those in the network.
    json.precision(17);
    json << "{" << settings << ", \"n\": " << n << ", \"lines\": [";
    for (std::size_t q = 0; q < lines_.size(); ++q)
      json << (q ? ", " : "") << "[" << lines_[q].i << ", " << lines_[q].j << ", " << lines_[q].v
           << ", " << (lines_[q].edge ? "true" : "false") << "]";
    json << "], \"partitions\": [";
    for (std::size_t q = 0; q < parts.size(); ++q) {
      json << (q ? ", " : "") << "[";
      for (std::size_t v = 0; v < parts[q].size(); ++v) json << (v ? ", " : "") << parts[q][v];
      json << "]";
    }
    json << "]}";
    const std::string file = (dir / "problem.json").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before Python opens it. Each call overwrites the problem of the one before.
    std::ofstream(file) << json.str();
    bool ok = false;
    // Error output is joined to the normal output, so a Python traceback shows up in the message
    // of the failed check below.
    const std::string out = bmtest::RunCommand(
        "/usr/bin/python3 " VEXAL_TEST_DATA "/signed_oracle.py " + file + " 2>&1", ok);
    EXPECT_TRUE(ok) << out;
    Oracle o;
    std::istringstream in(out);
    in >> o.minimum;
    // Reading stops at the first text that is no number. After a failed script the list is
    // therefore short or empty, which is why callers compare its size with their partitions before
    // indexing it.
    for (double e; in >> e;) o.errors.push_back(e);
    return o;
  }
  static bool HaveNumPy() {
    // The static is set once per process, so Python is started for this question a single time
    // however many tests ask.
    static const bool have = [] {
      bool ok = false;
      bmtest::RunCommand("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1", ok);
      return ok;
    }();
    return have;
  }

  // Lines of the latest Net call, the network that AskOracle writes out.
  std::vector<SignedLine> lines_;
};

// Makes at most count lines: in a 1-mode network a draw with i equal to j is dropped and not
// repeated. Values are whole numbers from -3 to 3 without 0. The number and order of the draws
// decide every later line, so a change here gives all seeded tests other networks, and the pinned
// fingerprints with them.
std::vector<SignedLine> RandomSignedLines(std::mt19937& rng, int n, int count, bool twoModeRows,
                                          int m) {
  std::vector<SignedLine> out;
  std::uniform_int_distribution<int> value(-3, 3);
  for (int q = 0; q < count; ++q) {
    int i, j;
    if (twoModeRows) {
      // With n = 8 and m = 4 the row is one of 1..4 and the column one of 5..8, so every line
      // joins a row to a column. This needs 0 < m < n, or a remainder by 0 results.
      i = 1 + static_cast<int>(rng() % m);
      j = m + 1 + static_cast<int>(rng() % (n - m));
    } else {
      i = 1 + static_cast<int>(rng() % n);
      j = 1 + static_cast<int>(rng() % n);
      if (i == j) continue;
    }
    int v = value(rng);
    // A drawn 0 becomes 1, so 1 comes up twice as often as any other value; no line without weight
    // is made.
    if (v == 0) v = 1;
    out.push_back({i, j, static_cast<double>(v), rng() % 2 == 0});
  }
  return out;
}

// ---- The error of the first criterion ----

TEST_F(SignedTest, BalanceErrorCountsEdgesTwiceAndLoopsAsInside) {
  // A negative line inside a class costs alpha times its size, a positive line between classes
  // costs 1 - alpha times its value, and an edge costs double. So the edge of -2 inside at alpha
  // 0.3 gives 2 * 2 * 0.3 = 1.2, and the positive edge of 5 between gives 2 * 5 * 0.7 = 7. A loop
  // lies inside its class whatever the partition, so only a negative one costs anything.
  const struct {
    const char* name;
    std::vector<SignedLine> lines;
    std::vector<int> classes;
    double alpha;
    double error;
  } cases[] = {
      {"negative edge inside", {{1, 2, -2, true}}, {1, 1, 2}, 0.3, 4 * 0.3},
      {"negative arc inside", {{1, 2, -2, false}}, {1, 1, 2}, 0.3, 2 * 0.3},
      {"negative edge between", {{1, 2, -2, true}}, {1, 2, 2}, 0.3, 0},
      {"positive arc between", {{1, 3, 5, false}}, {1, 1, 2}, 0.3, 5 * 0.7},
      {"positive edge between", {{1, 3, 5, true}}, {1, 1, 2}, 0.3, 10 * 0.7},
      {"positive inside", {{1, 2, 5, true}}, {1, 1, 2}, 0.3, 0},
      {"value 0", {{1, 3, 0, true}}, {1, 1, 2}, 0.3, 0},
      {"negative arc loop", {{2, 2, -1, false}}, {1, 2, 3}, 0.5, 0.5},
      {"negative edge loop", {{2, 2, -1, true}}, {1, 2, 3}, 0.5, 1.0},
      {"positive loop", {{2, 2, 4, true}}, {1, 2, 3}, 0.5, 0},
  };
  for (const auto& c : cases) {
    net1& net = Net(3, c.lines);
    // The classes are passed counted from 1, so a filler stands at index 0.
    std::vector<std::int32_t> cl{0};
    cl.insert(cl.end(), c.classes.begin(), c.classes.end());
    EXPECT_DOUBLE_EQ(BalanceError(net, cl, c.alpha), c.error) << c.name;
  }
}

// ---- Searches against the exhaustive oracle ----

TEST_F(SignedTest, BalanceReachesTheSmallestErrorOnSmallNetworks) {
  if (!HaveNumPy()) GTEST_SKIP() << "python3 with NumPy not installed: no oracle";
  std::mt19937 rng(25);
  for (int round = 0; round < 6; ++round) {
    // The rounds use 6 to 9 vertices and 2 or 3 classes. The oracle goes through every solution,
    // and even the largest round, n = 9 with k = 3, has only 3^9 = 19683 assignments; larger
    // values make it grow very fast.
    const int n = 6 + round % 4, k = 2 + round % 2;
    Net(n, RandomSignedLines(rng, n, 2 * n, false, 0));
    std::vector<int> start(n);
    // Uses every class from 1 to k. The number of clusters searched for comes from the start
    // partition and not from an argument, so it has to agree with the k told to the oracle.
    for (int v = 0; v < n; ++v) start[v] = 1 + v % k;
    Partition(start);
    const std::size_t before = st.Partitions.size();
    SignedArguments a;
    // The search starts again many times because a single descent can end in a local minimum,
    // while the test demands the smallest error there is.
    a.repetitions = 200;
    a.minSize = 0;
    a.alpha = round % 2 ? 0.5 : 0.3;
    ASSERT_TRUE(Run(SignedWorker::Balance, a));
    const auto made = Made(before);
    ASSERT_FALSE(made.empty());
    std::ostringstream settings;
    settings << "\"criterion\": \"balance\", \"k\": " << k << ", \"alpha\": " << a.alpha;
    const Oracle o = AskOracle(settings.str(), n, made);
    // Has to stop the test on failure, since the loop below reads o.errors at the index of each
    // solution.
    ASSERT_EQ(o.errors.size(), made.size());
    std::set<std::vector<int>> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size()) << "round " << round << ": a solution twice";
    for (std::size_t q = 0; q < made.size(); ++q)
      EXPECT_NEAR(o.errors[q], o.minimum, 1e-9) << "round " << round << ", solution " << q + 1;
  }
}

TEST_F(SignedTest, BlockmodelsReachTheSmallestErrorOnSmallNetworks) {
  if (!HaveNumPy()) GTEST_SKIP() << "python3 with NumPy not installed: no oracle";
  // kr and kc are the numbers of row and column clusters, m the number of row vertices; m and kc
  // are 0 in the 1-mode cases. Location 0 lets null blocks lie anywhere, 1 only on the diagonal
  // and 2 only off it.
  const struct {
    const char* name;
    SignedWorker worker;
    int n, m, kr, kc, nullBlocks, location;
    bool positiveDiagonal;
  } cases[] = {
      {"relaxed, no null blocks", SignedWorker::Relaxed, 8, 0, 3, 0, 0, 0, false},
      {"relaxed, one null block", SignedWorker::Relaxed, 8, 0, 3, 0, 1, 0, false},
      {"relaxed, null on diagonal, positive diagonal", SignedWorker::Relaxed, 7, 0, 3, 0, 1, 1, true},
      {"relaxed, null off diagonal", SignedWorker::Relaxed, 7, 0, 2, 0, 1, 2, false},
      {"2-mode 4 x 4", SignedWorker::TwoMode, 8, 4, 2, 2, 0, 0, false},
      {"2-mode 4 x 4, one null block", SignedWorker::TwoMode, 8, 4, 2, 2, 1, 0, false},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    const bool two = c.worker == SignedWorker::TwoMode;
    Net(c.n, RandomSignedLines(rng, c.n, 2 * c.n, two, c.m), two ? c.m : 0);
    std::vector<int> start(c.n);
    // Column classes are numbered on from the row classes. With m = 4 and kr = kc = 2 the start is
    // 1 2 1 2 for the rows and 3 4 3 4 for the columns; a class shared by rows and columns would
    // be refused.
    for (int v = 0; v < c.n; ++v)
      start[v] = !two ? 1 + v % c.kr : v < c.m ? 1 + v % c.kr : c.kr + 1 + v % c.kc;
    Partition(start);
    const std::size_t before = st.Partitions.size();
    SignedArguments a;
    a.repetitions = 200;
    a.minSize = a.minColSize = 0;
    a.alpha = 0.4;
    a.nullBlocks = c.nullBlocks;
    a.penalty = 0.5;
    a.location = c.location;
    a.relaxed = true;
    a.positiveDiagonal = c.positiveDiagonal;
    ASSERT_TRUE(Run(c.worker, a)) << c.name << ": " << LastWarning();
    const auto made = Made(before);
    ASSERT_FALSE(made.empty()) << c.name;
    std::ostringstream settings;
    // These members have to repeat the arguments set above. A setting changed in one place only
    // makes the oracle minimise another criterion than the worker.
    settings << "\"criterion\": \"" << (two ? "twomode" : "relaxed") << "\", \"k\": " << c.kr
             << ", \"kc\": " << c.kc << ", \"m\": " << c.m << ", \"alpha\": " << a.alpha
             << ", \"nullBlocks\": " << c.nullBlocks << ", \"penalty\": " << a.penalty
             << ", \"location\": " << c.location
             << ", \"positiveDiagonal\": " << (c.positiveDiagonal ? "true" : "false");
    const Oracle o = AskOracle(settings.str(), c.n, made);
    ASSERT_EQ(o.errors.size(), made.size()) << c.name;
    for (std::size_t q = 0; q < made.size(); ++q)
      EXPECT_NEAR(o.errors[q], o.minimum, 1e-9) << c.name << ", solution " << q + 1;
    // The best error the moves kept up to date is the one a recount of the
    // block sums of the result gives (its analysis block comes last).
    std::string kept, recounted;
    for (const std::string& l : ReportFrom(workerFrom)) {
      // The offset 34 is the length of the searched phrase, so what is kept is the number between
      // it and " found.". Lines starting with " Partitions" use the same phrase and are passed
      // over.
      const std::size_t at = l.find(" with total inconsistency measure ");
      if (at != std::string::npos && l.rfind(" Partitions", 0) != 0)
        kept = l.substr(at + 34, l.find(" found.") - at - 34);
      // The 2-mode summary is worded differently; 6 is the length of " with ", so " with 3.5
      // inconsistencies found." would give "3.5".
      if (two && l.find(" inconsistencies found.") != std::string::npos)
        kept = l.substr(l.find(" with ") + 6, l.find(" inconsistencies") - l.find(" with ") - 6);
      // Each match overwrites the one before, so the last analysis block wins, the one of the
      // result. The prefix is 30 characters long.
      if (l.rfind(" Total inconsistency measure: ", 0) == 0) recounted = l.substr(30);
    }
    EXPECT_FALSE(kept.empty()) << c.name;
    // Compared as text: the value carried along by the moves and the recounted one have to agree
    // in every printed digit.
    EXPECT_EQ(kept, recounted) << c.name;
    // The report prints five decimals, so the tolerance is wider than the 1e-9 used for errors
    // that come straight from the oracle.
    EXPECT_NEAR(std::stod(recounted), o.minimum, 1e-5) << c.name;
  }
}

// More null blocks than the location allows: every allowed block is null.
TEST_F(SignedTest, NullBlocksBeyondTheAllowedCells) {
  for (const int location : {0, 1, 2}) {
    Net(4, {{1, 2, 1, true}, {3, 4, -1, true}, {1, 3, 2, false}});
    Partition({1, 1, 2, 2});
    SignedArguments a;
    a.repetitions = 1;
    a.minSize = 2;
    // Far more than the 4 cells of a model with 2 clusters, yet within what the argument check
    // accepts. The allowed cells number 4 for location 0 and 2 each for locations 1 and 2.
    a.nullBlocks = 100;
    a.location = location;
    a.relaxed = true;
    ASSERT_TRUE(Run(SignedWorker::Relaxed, a));
    // Indexed by location. On the diagonal the positive edge 1-2 makes block (1,1) P and the
    // negative edge 3-4 makes block (2,2) N, which shows when only the other two cells are null.
    const std::vector<std::string> want[] = {{"   1  0  0", "   2  0  0"},
                                             {"   1  0  P", "   2  P  0"},
                                             {"   1  P  0", "   2  0  N"}};
    const auto r = ReportFrom(workerFrom);
    // Finds the first such heading after the worker started. The line below it is the column
    // header, so the two rows of the model are at + 2 and at + 3.
    const auto at = std::find(r.begin(), r.end(), " Best fitting blocks:");
    ASSERT_LT(at + 3, r.end());
    EXPECT_EQ(std::vector<std::string>(at + 2, at + 4), want[location]) << location;
  }
}

// The error of the initial partition in the analysis block is the oracle's
// error of that partition (block sums, null-block choice, penalty).
TEST_F(SignedTest, InitialErrorOfRandomPartitionsMatchesNumPy) {
  if (!HaveNumPy()) GTEST_SKIP() << "python3 with NumPy not installed: no oracle";
  std::mt19937 rng(3);
  for (int round = 0; round < 8; ++round) {
    const int n = 9, k = 3;
    Net(n, RandomSignedLines(rng, n, 20, false, 0));
    std::vector<int> start(n);
    for (int v = 0; v < n; ++v) start[v] = 1 + static_cast<int>(rng() % k);
    // Makes sure that class 3 occurs whatever was drawn. The largest class number gives the number
    // of clusters, so without this a round could run with 2 clusters while the oracle is told 3.
    start[0] = k;
    Partition(start);
    SignedArguments a;
    // One repetition is enough, as only the analysis of the initial partition is read and the
    // search does not affect it.
    a.repetitions = 1;
    // Takes the values 0.25, 0.375, 0.5 and 0.625, which are exact in binary and are written in
    // full by the default precision of the settings stream.
    a.alpha = 0.25 + 0.125 * (round % 4);
    a.nullBlocks = round % 3;
    a.penalty = 0.75;
    a.location = round % 3;
    a.positiveDiagonal = round % 2;
    a.relaxed = true;
    const std::size_t from = st.report.size();
    ASSERT_TRUE(Run(SignedWorker::Relaxed, a));
    // No error can be negative, so if the report line is missing the comparison below fails.
    double reported = -1;
    for (const std::string& l : ReportFrom(from))
      if (l.rfind(" Total inconsistency measure: ", 0) == 0) {
        reported = std::stod(l.substr(30));
        // The first such line belongs to the initial partition; the result gets one of its own
        // later in the report.
        break;
      }
    std::ostringstream settings;
    settings << "\"criterion\": \"relaxed\", \"k\": " << k << ", \"alpha\": " << a.alpha
             << ", \"nullBlocks\": " << a.nullBlocks << ", \"penalty\": " << a.penalty
             << ", \"location\": " << a.location
             << ", \"positiveDiagonal\": " << (a.positiveDiagonal ? "true" : "false");
    const Oracle o = AskOracle(settings.str(), n, {start});
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NEAR(reported, o.errors[0], 1e-5) << "round " << round;
    // The balance error of the same partition.
    std::vector<std::int32_t> cl{0};
    cl.insert(cl.end(), start.begin(), start.end());
    const Oracle b = AskOracle("\"criterion\": \"balance\", \"k\": 3, \"alpha\": 0.3", n, {start});
    EXPECT_NEAR(BalanceError(*st.CurrentNetwork, cl, 0.3), b.errors.at(0), 1e-9);
  }
}

// Two or three factions, positive inside and negative between: error 0
// whatever the start, and the factions found.
TEST_F(SignedTest, ExactlyBalancedNetworksGiveErrorZero) {
  for (const int factions : {2, 3}) {
    const int n = 9;
    // Every pair of vertices is joined by one line, an edge if the sum of the numbers is even and
    // an arc otherwise. A vertex belongs to the faction given by its remainder, so with 3 factions
    // 1, 4 and 7 are together.
    std::vector<SignedLine> lines;
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b)
        lines.push_back({a, b, a % factions == b % factions ? 1.0 : -1.0, (a + b) % 2 == 0});
    Net(n, lines);
    for (const SignedWorker w : {SignedWorker::Balance, SignedWorker::Relaxed}) {
      std::vector<int> start(n);
      for (int v = 0; v < n; ++v) start[v] = 1 + (v * 7 + 3) % factions;
      Partition(start);
      const std::size_t before = st.Partitions.size();
      SignedArguments a;
      a.repetitions = 30;
      a.minSize = 0;
      a.relaxed = w == SignedWorker::Relaxed;
      ASSERT_TRUE(Run(w, a));
      const auto made = Made(before);
      ASSERT_FALSE(made.empty());
      for (const auto& part : made) {
        std::vector<std::int32_t> cl{0};
        cl.insert(cl.end(), part.begin(), part.end());
        // Compared exactly: when no line is inconsistent nothing is added to the sum, so there is
        // no rounding to allow for.
        EXPECT_EQ(BalanceError(*st.CurrentNetwork, cl, 0.5), 0) << factions;
        // Compares classes with that of vertex 1 and not with fixed numbers, because a faction may
        // get any label. The other factions are held by the error of 0, since every pair has a
        // line that would cost something if it were misplaced.
        for (int v = 1; v <= n; ++v)
          EXPECT_EQ(cl[v] == cl[1], v % factions == 1 % factions) << factions << " vertex " << v;
      }
    }
  }
}

// ---- The first criterion: cases of the search and its report ----

TEST_F(SignedTest, BalanceEdgeCases) {
  // In a single class all negative lines are inside: the edges 2-3 and 1-3 count 2 each and the
  // arc 3 to 4 counts 1, which at alpha 0.5 is 5 * 0.5 = 2.50. In {1, 1, 2, 3, 3} both positive
  // edges are inside and all negative lines between, which gives 0.
  const std::vector<SignedLine> triangle{{1, 2, 1, true}, {2, 3, -1, true}, {1, 3, -1, true},
                                         {4, 5, 2, true}, {3, 4, -1, false}};
  struct Case {
    const char* name;
    int n;
    std::vector<int> start;
    int repetitions, minSize;
    std::vector<std::vector<int>> solutions;  // empty: not checked
    const char* summary;
  };
  // The case with start error 0 has to stay last, because the checks after the loop read the
  // report from workerFrom, which then points at its run.
  const Case cases[] = {
      // k = 1: no move or exchange is possible.
      {"one class", 5, {1, 1, 1, 1, 1}, 5, 1, {{1, 1, 1, 1, 1}}, " 1 solutions with 2.50 inconsistencies found."},
      // Classes 3 and 7: k = 7, the solutions renumbered 1, 2, ...
      {"classes 3 and 7", 8, {3, 3, 7, 7, 7, 3, 7, 7}, 20, 0, {}, nullptr},
      // A start of error 0 stays.
      {"start error 0", 5, {1, 1, 2, 3, 3}, 0, 1, {{1, 1, 2, 3, 3}}, " 1 solutions with 0.00 inconsistencies found."},
  };
  for (const Case& c : cases) {
    Net(c.n, triangle);
    Partition(c.start);
    const std::size_t before = st.Partitions.size();
    const std::size_t from = st.report.size();
    SignedArguments a;
    a.repetitions = c.repetitions;
    a.minSize = c.minSize;
    ASSERT_TRUE(Run(SignedWorker::Balance, a)) << c.name;
    const auto made = Made(before);
    if (!c.solutions.empty()) {
      EXPECT_EQ(made, c.solutions) << c.name;
    }
    for (const auto& part : made) {
      // In 1 1 2 3 3 the value of next goes 2, 2, 3, 4, 4 and no class is ever above it. A
      // solution such as 1 3 2 fails at the 3, where next is still 2.
      int next = 1;  // canonical: each new class is the next number
      for (int cl : part) {
        EXPECT_LE(cl, next) << c.name;
        if (cl == next) ++next;
      }
    }
    // Picks out the case with classes 3 and 7 by its 8 vertices. The number of clusters reported
    // is the largest class number, although only two classes are in use.
    if (c.start.size() == 8) {
      EXPECT_TRUE(ReportHas("Number of clusters: 7, alpha: 0.500, min size of clusters: 0", from));
    }
    if (c.summary != nullptr) {
      EXPECT_TRUE(ReportHas(c.summary, from)) << c.name;
    }
  }
  // Start of error 0: no improvements header, no final blocks.
  EXPECT_FALSE(ReportHas("-------     Improvements    -------", workerFrom));
  EXPECT_FALSE(ReportHas("-------   Final partition  1-------", workerFrom));
}

TEST_F(SignedTest, BalanceReportListsInconsistentLinesAndLogs) {
  // At alpha 0.5 the edge 1-2 costs 2 * 2 * 0.5 = 2, the edge loop 4-4 costs 1, the arc loop on 5
  // costs 0.5 and the arc 2 to 3 costs 3 * 0.5 = 1.5, together 5.00. The edge 3-4 is positive and
  // inside, so it costs nothing and is not listed.
  Net(5, {{1, 2, -2, true}, {2, 3, 3, false}, {5, 5, -1, false}, {4, 4, -1, true}, {3, 4, 1, true}});
  Partition({1, 1, 2, 2, 2});
  SignedArguments a;
  a.repetitions = 1;
  a.minSize = 2;  // no moves; exchanges only
  a.alpha = 0.5;
  ASSERT_TRUE(Run(SignedWorker::Balance, a));
  const auto r = ReportFrom(workerFrom);
  // Stops the test before the fixed indices below could read past the end of a short report.
  ASSERT_GE(r.size(), 10u);
  EXPECT_EQ(r[0], "Number of clusters: 2, alpha: 0.500, min size of clusters: 2");
  EXPECT_EQ(r[1], "-------  Starting partition -------");
  // Inside: the edge 1-2 (twice), both loops (the edge loop twice); between:
  // 2 -> 3. Each is listed once.
  EXPECT_EQ(r[2], "Errors:       5.00       Lines");
  EXPECT_EQ(r[3], std::string(35, '-'));
  // An edge is written with a hyphen between its vertices and an arc with a point, as in 5.5 and
  // 2.3. The lines do not come in the order in which they were added: the loop on 4 is listed
  // before the one on 5.
  EXPECT_EQ(r[4], "             -2.00 :         1-2");
  EXPECT_EQ(r[5], "             -1.00 :         4-4");
  EXPECT_EQ(r[6], "             -1.00 :         5.5");
  EXPECT_EQ(r[7], "              3.00 :         2.3");
  EXPECT_EQ(r[8], std::string(35, '-'));
  const std::string log = test::ReadFile(st.log.FileName());
  // In the brackets the first number is the repetitions, the second alpha and the fourth the
  // minimum size of clusters; the number in parentheses is the number of vertices.
  EXPECT_NE(log.find("BALANCE 1 1 [1 0.500 0 2 0 0] (5)"), std::string::npos) << log;
  // The text has to begin right after the partition's own number, so its position equals the count
  // of digits in that number.
  EXPECT_EQ(st.CurrentPartition->vsebina.find(". Balancing (diagonal/off-diagonal blocks) N1 starting with C1 [alpha=0.50, err="),
            std::to_string(st.CurrentPartition->oznaka_tabele).size());
}

// Isolated vertices move without changing the error: every such partition
// is a solution, but only up to the cap are made, and the report says so.
TEST_F(SignedTest, EqualSolutionsAreCapped) {
  const int n = 40;
  Net(n, {{1, 2, -1, true}});
  std::vector<int> start(n);
  // Vertex 1 starts in class 1 and vertex 2 in class 2, so the error is 0 from the beginning and
  // every solution found is an equal one. The other 38 vertices have no lines and can be placed
  // anywhere.
  for (int v = 0; v < n; ++v) start[v] = 1 + v % 4;
  Partition(start);
  const std::size_t before = st.Partitions.size();
  SignedArguments a;
  a.repetitions = 20;
  a.minSize = 0;
  ASSERT_TRUE(Run(SignedWorker::Balance, a));
  EXPECT_EQ(Made(before).size(), static_cast<std::size_t>(kMaxSignedSolutions));
  bool told = false;
  // Matches only the start of the line, as the total named after it is not fixed by this test.
  for (const std::string& l : st.report.Lines())
    told = told || l.rfind(" Only the first 1000 of ", 0) == 0;
  EXPECT_TRUE(told);
}

TEST_F(SignedTest, PermutedLabelsAreOneSolutionButNotWhenPrespecified) {
  // Two factions; the only best partitions are {1,2},{3,4} in either naming.
  const std::vector<SignedLine> lines{{1, 2, 1, true}, {3, 4, 1, true}, {1, 3, -1, true},
                                      {2, 4, -1, true}, {1, 4, -1, true}, {2, 3, -1, true}};
  Net(4, lines);
  Partition({1, 2, 1, 2});
  std::size_t before = st.Partitions.size();
  SignedArguments a;
  a.repetitions = 50;
  a.minSize = 0;
  ASSERT_TRUE(Run(SignedWorker::Balance, a));
  // The two namings of the same factions are brought to one form, in which vertex 1 has class 1,
  // so a single partition is made.
  EXPECT_EQ(Made(before), (std::vector<std::vector<int>>{{1, 1, 2, 2}}));
  // With an empty model every block is free; cluster names count.
  Partition({1, 2, 1, 2});
  before = st.Partitions.size();
  a.relaxed = a.prespecified = true;
  a.minSize = 1;
  // The grid belongs to the options and outlives a run, so it has to be cleared for the model to
  // be empty.
  st.options.StringGrid1.clear();
  ASSERT_TRUE(Run(SignedWorker::Prespecified, a));
  // Collected in a set because the order of the two solutions is not part of the rule.
  std::set<std::vector<int>> made;
  for (const auto& part : Made(before)) made.insert(part);
  EXPECT_EQ(made, (std::set<std::vector<int>>{{1, 1, 2, 2}, {2, 2, 1, 1}}));
}

// ---- Relaxed balance, 2-mode and models: reports ----

TEST_F(SignedTest, RelaxedReportAndLogLine) {
  // A block is addressed by the class of the first vertex and then that of the second. Vertices 1
  // and 2 are in class 2, so the arc 1 to 2 gives Pos(2,2) = 2.5 and the arc 1 to 3 gives Pos(2,1)
  // = 1, while the edge 3-4 falls in block (1,1).
  Net(4, {{1, 2, 2.5, false}, {3, 4, -1, true}, {1, 3, 1, false}});
  Partition({2, 2, 1, 1});
  const std::size_t from = st.report.size();
  SignedArguments a;
  a.repetitions = 1;
  a.alpha = 0.5;
  a.nullBlocks = 1;
  a.penalty = 0.01;
  a.relaxed = true;
  ASSERT_TRUE(Run(SignedWorker::Relaxed, a));
  const auto r = ReportFrom(workerFrom);
  const std::vector<std::string> head{" Number of clusters: 2", " Alpha: 0.500", " Min size of clusters: 1",
                                      " Number of Null blocks: 1", " Penalty for small Null blocks: 0.010",
                                      " Null blocks located anywhere.", std::string(78, '-'),
                                      " Analysis of the initial partition:", "",
                                      " Number of vertices in Clusters:", "  1    2", "  2    2", "",
                                      " Sum of positive values inside blocks - Pos(i,j):",
                                      "          1         2  ", "   1      0         0   ",
                                      "   2      1        2.500"};
  // Needed before the iterator range below, which would otherwise run past the end of a short
  // report.
  ASSERT_GE(r.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + static_cast<long>(head.size())), head);
  // The edge inside cluster 1 counts twice in Neg(1,1).
  EXPECT_TRUE(ReportHas("   1      2         0   ", from));
  EXPECT_TRUE(ReportHas(" Block inconsistencies for Null blocks    - E(i,j) = (1-alpha)*Pos(i,j) + "
                        "alpha*Neg(i,j) + penalty*(1-c(i)c(j)/(n*n))", from));
  const std::string log = test::ReadFile(st.log.FileName());
  // Here the third number is that of the null blocks, the fourth the minimum size of clusters, and
  // the penalty comes last with five decimals.
  EXPECT_NE(log.find("BALANCE1M 1 1 [1 0.500 1 1 0 0.01000] (4)"), std::string::npos) << log;
}

TEST_F(SignedTest, TwoModeLabelsColumnsAfterRows) {
  // Vertices 1 and 2 are the rows and 3 to 5 the columns. Each vertex has a class of its own,
  // which gives 2 row clusters and 3 column clusters numbered 3, 4 and 5.
  Net(5, {{1, 3, 1, false}, {1, 4, -1, false}, {2, 5, 1, true}}, 2);
  Partition({1, 2, 3, 4, 5});
  const std::size_t from = st.report.size();
  SignedArguments a;
  a.repetitions = 3;
  ASSERT_TRUE(Run(SignedWorker::TwoMode, a));
  EXPECT_TRUE(ReportHas(" Number of ROW clusters: 2", from));
  EXPECT_TRUE(ReportHas(" Number of COL clusters: 3", from));
  EXPECT_TRUE(ReportHas(" Penalty for small Null blocks: 0.010", from));
  EXPECT_TRUE(ReportHas("    " + std::string("  3  4  5"), from));
  EXPECT_TRUE(ReportHas(" Number of vertices in Col clusters:", from));
  EXPECT_TRUE(ReportHas("  5    1", from));
  EXPECT_FALSE(ReportHas("   R - number of Rows, C - Number of Cols", from));
  // Looks at the last partition made only. Rows have to stay in classes 1 and 2 and columns in 3
  // or above, so no vertex has crossed between the modes.
  for (const auto& part : Made(st.Partitions.size() - 1)) {
    EXPECT_LE(part[0], 2);
    EXPECT_LE(part[1], 2);
    for (int v = 2; v < 5; ++v) EXPECT_GE(part[v], 3);
  }
}

TEST_F(SignedTest, PrespecifiedModelCells) {
  // One positive line inside cluster 1 and a model "0" there: the value and
  // the penalty count; "P" there: nothing counts.
  Net(4, {{1, 2, 3, false}});
  // One string for each row cluster and one character for each column cluster; a blank leaves the
  // block free. Only block (1,1) is prescribed here, as null.
  st.options.StringGrid1 = {"0 ", "  "};
  Partition({1, 1, 2, 2});
  const std::size_t from = st.report.size();
  SignedArguments a;
  a.repetitions = 1;
  a.minSize = 2;
  a.alpha = 0.5;
  a.penalty = 1;
  a.relaxed = a.prespecified = true;
  ASSERT_TRUE(Run(SignedWorker::Prespecified, a));
  // 0.5 * 3 + 1 * (1 - 2 * 2 / 16).
  EXPECT_TRUE(ReportHas(" Total inconsistency measure: 2.25000", from));
  // The brackets mark a prescribed cell. Block (1,2) is free and has no lines in the given
  // partition, so P and N fit it equally well and either is accepted.
  EXPECT_TRUE(ReportHas("   1  [0]  N ", from) || ReportHas("   1  [0]  P ", from));
  // A grid with fewer rows than there are clusters is accepted; there are no lines in the rows it
  // leaves out.
  st.options.StringGrid1 = {"P "};
  // The first run left its result as the current partition, so the start is made afresh for the
  // second.
  Partition({1, 1, 2, 2});
  const std::size_t from2 = st.report.size();
  ASSERT_TRUE(Run(SignedWorker::Prespecified, a));
  EXPECT_TRUE(ReportHas(" Total inconsistency measure: 0.00000", from2));
}

// ---- Refusals ----

// The panel keeps its reals in single precision; text that is no number
// reads as 0.
TEST_F(SignedTest, PanelFieldsAreReadAsThePanelKeepsThem) {
  Options& o = st.options;
  o.Edit10 = "abc";
  o.alpha = "0.3";
  o.Edit11 = "2";
  o.Edit12 = "x";
  o.Edit13 = "3";
  o.Edit14 = "0.1";
  o.RadioGroup2 = 2;
  const SignedArguments a = SignedArgumentsFromOptions(st);
  EXPECT_EQ(a.repetitions, 0);
  // 0.3f widened to double is about 0.30000001192, which is not the double 0.3. The check after
  // this one makes sure that the value really went through single precision.
  EXPECT_EQ(a.alpha, static_cast<double>(0.3f));
  EXPECT_NE(a.alpha, 0.3);
  EXPECT_EQ(a.minSize, 2);
  EXPECT_EQ(a.minColSize, 0);
  EXPECT_EQ(a.nullBlocks, 3);
  EXPECT_EQ(a.penalty, static_cast<double>(0.1f));
  EXPECT_EQ(a.location, 2);
}

TEST_F(SignedTest, BadInputIsRefusedBeforeAnythingIsMade) {
  struct Case {
    const char* name;
    int n, dimen2;
    std::vector<SignedLine> lines;
    std::vector<int> classes;
    SignedWorker worker;
    SignedArguments a;
    const char* warning;  // the start of the message
  };
  // Each copy spoils a single field of otherwise valid arguments, so a refusal can come from that
  // field alone.
  SignedArguments ok;
  SignedArguments alpha = ok, reps = ok, nulls = ok, penalty = ok, location = ok;
  alpha.alpha = 1.5;
  reps.repetitions = -1;
  nulls.nullBlocks = 100001;
  penalty.penalty = -1;
  location.location = 3;
  // In the 2-mode cases vertices 1 and 2 are rows, so rowRow holds a line between two rows, 1-2,
  // while rowCol joins a row to a column.
  const std::vector<SignedLine> one{{1, 2, 1, true}};
  const std::vector<SignedLine> rowRow{{1, 2, 1, true}, {1, 3, 1, true}};
  const std::vector<SignedLine> rowCol{{1, 3, 1, true}};
  // Each case breaks one rule. In the 2-mode ones class 2 of {1, 2, 2, 3} holds both a row and a
  // column, {1, 3, 4, 4} asks for 3 row clusters from 2 rows, and {1, 1, 2, 5} asks for 4 column
  // clusters from 2 columns.
  const Case cases[] = {
      {"size", 3, 0, one, {1, 1}, SignedWorker::Balance, ok, "Network and Partition of equal size needed!"},
      {"class 0", 3, 0, one, {1, 0, 1}, SignedWorker::Balance, ok, "Value 0 in partition not allowed!"},
      {"2-mode classes", 4, 2, rowCol, {1, 2, 2, 3}, SignedWorker::TwoMode, ok,
       "Partition is not compatible with selected 2-mode network!"},
      {"alpha", 3, 0, one, {1, 1, 2}, SignedWorker::Balance, alpha, "Alpha must be"},
      {"repetitions", 3, 0, one, {1, 1, 2}, SignedWorker::Relaxed, reps, "Number of repetitions must be"},
      {"null blocks", 3, 0, one, {1, 1, 2}, SignedWorker::Relaxed, nulls, "Number of Null blocks must be"},
      {"penalty", 3, 0, one, {1, 1, 2}, SignedWorker::Relaxed, penalty, "Penalty for small Null blocks must be"},
      {"location", 3, 0, one, {1, 1, 2}, SignedWorker::Relaxed, location, "Location of Null blocks must be"},
      {"missing-value class", 3, 0, one, {1, MissingClass, 2}, SignedWorker::Relaxed, ok,
       "The largest class number"},
      {"class above n", 3, 0, one, {1, 4, 2}, SignedWorker::Balance, ok, "The largest class number"},
      {"row to row", 4, 2, rowRow, {1, 1, 2, 2}, SignedWorker::TwoMode, ok, "Every line of a 2-mode network"},
      {"too few rows", 4, 2, rowCol, {1, 3, 4, 4}, SignedWorker::TwoMode, ok, "The number of row (column) clusters"},
      {"too few columns", 4, 2, rowCol, {1, 1, 2, 5}, SignedWorker::TwoModePrespecified, ok,
       "The number of row (column) clusters"},
      {"not 2-mode", 3, 0, one, {1, 1, 2}, SignedWorker::TwoMode, ok, "Selected network is not a 2-Mode network!"},
  };
  for (const Case& c : cases) {
    Net(c.n, c.lines, c.dimen2);
    Partition(c.classes);
    // Counted after the network and the partition are made, because these add to the state
    // themselves.
    const std::size_t partitions = st.Partitions.size();
    const std::size_t reportSize = st.report.size();
    const std::size_t messages = p.messages.size();
    EXPECT_FALSE(Run(c.worker, c.a)) << c.name;
    EXPECT_EQ(st.Partitions.size(), partitions) << c.name;
    EXPECT_EQ(st.report.size(), reportSize) << c.name;
    // Exactly one message is wanted: the checks have to stop at the first fault instead of going
    // on to report others.
    ASSERT_EQ(p.messages.size(), messages + 1) << c.name;
    // rfind with position 0 tests for a prefix, so the limits named further on in a message can
    // change without touching the cases.
    EXPECT_EQ(LastWarning().rfind(c.warning, 0), 0u) << c.name << ": " << LastWarning();
  }
}

// R of 0 runs one repetition and makes a result; the log keeps 0.
TEST_F(SignedTest, NoRepetitionsRunsOne) {
  for (const SignedWorker w : {SignedWorker::Balance, SignedWorker::Relaxed, SignedWorker::TwoMode,
                               SignedWorker::Prespecified, SignedWorker::TwoModePrespecified}) {
    const bool two = w == SignedWorker::TwoMode || w == SignedWorker::TwoModePrespecified;
    Net(4, {{1, 3, -1, true}, {2, 4, 1, true}}, two ? 2 : 0);
    // The 2-mode start needs column classes above the row classes; the 1-mode one uses two classes
    // of two vertices.
    Partition(two ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{1, 2, 1, 2});
    const std::size_t before = st.Partitions.size();
    SignedArguments a;
    a.repetitions = 0;
    a.relaxed = w != SignedWorker::Balance;
    ASSERT_TRUE(Run(w, a));
    EXPECT_GE(Made(before).size(), 1u) << static_cast<int>(w);
    EXPECT_EQ(st.CurrentPartition, st.Partitions.back().get());
  }
  // Read once after all five workers have run. Each pass makes a new network, so the 2-mode
  // worker, third in the list, is logged with network 3.
  const std::string log = test::ReadFile(st.log.FileName());
  EXPECT_NE(log.find("BALANCE 1 1 [0 0.500 0 1 0 0] (4)"), std::string::npos) << log;
  EXPECT_NE(log.find("BALANCE2M 3 "), std::string::npos) << log;
}

// The search keeps the block sums by moves; a full recount of the result
// gives the same error as the report of the best.
TEST_F(SignedTest, SameSeedSameResult) {
  std::mt19937 rng(11);
  const auto lines = RandomSignedLines(rng, 30, 90, false, 0);
  std::vector<std::vector<std::vector<int>>> runs;
  for (int round = 0; round < 2; ++round) {
    // Set again in each round, so that the second search draws the same numbers as the first.
    p.seed = 1234;
    Net(30, lines);
    std::vector<int> start(30);
    for (int v = 0; v < 30; ++v) start[v] = 1 + v % 4;
    Partition(start);
    const std::size_t before = st.Partitions.size();
    SignedArguments a;
    a.repetitions = 10;
    a.relaxed = true;
    a.nullBlocks = 2;
    ASSERT_TRUE(Run(SignedWorker::Relaxed, a));
    runs.push_back(Made(before));
  }
  // Compares the lists as they stand, so the order of the solutions has to repeat as well as their
  // contents.
  EXPECT_EQ(runs[0], runs[1]);
}

// The searches' exact results under a fixed seed: which partitions are
// made, in which order, and the summary line. Integer values (whose sums are
// exact in any order), real values (summed in ring order) and isolated
// vertices (many equal solutions) each take their own way through the search.
TEST_F(SignedTest, FixedSeedResultsArePinned) {
  const struct {
    const char* name;
    SignedWorker worker;
    double scale;  // the line values are integers times this
    double alpha;
    int linked, isolated;
    std::uint64_t fingerprint;
    std::size_t solutions;
  } cases[] = {
      {"integers", SignedWorker::Balance, 1, 0.3, 60, 0, 8521574113287082894u, 1},
      {"reals", SignedWorker::Balance, 0.1, 0.3, 60, 0, 11500825930224616596u, 1},
      {"isolated vertices", SignedWorker::Balance, 1, 0.5, 16, 3, 11150634597430309991u, 35},
      {"isolated vertices, reals", SignedWorker::Balance, 0.1, 0.5, 16, 3, 16967667135946720734u, 1},
      {"relaxed", SignedWorker::Relaxed, 1, 0.3, 60, 0, 9673108573192613231u, 1},
      {"relaxed reals", SignedWorker::Relaxed, 0.1, 0.3, 60, 0, 7631851991038299943u, 1},
      {"two-mode", SignedWorker::TwoMode, 1, 0.3, 60, 0, 1644567776289364288u, 1},
      {"two-mode reals", SignedWorker::TwoMode, 0.1, 0.3, 60, 0, 9092792249336357692u, 1},
  };
  for (const auto& c : cases) {
    // Both seeds are set again for each case, so a case can be added, removed or moved without
    // changing the fingerprints of the others.
    p.seed = 4242;
    std::mt19937 rng(7);
    const int n = c.linked + c.isolated;
    const bool two = c.worker == SignedWorker::TwoMode;
    const int rows = two ? n / 2 : 0;
    // Lines are drawn among the first c.linked vertices only, which leaves the last c.isolated
    // ones without any. Drawing 4 per vertex gives at most 240 lines for 60 vertices.
    auto lines = RandomSignedLines(rng, c.linked, 4 * c.linked, two, rows);
    // Multiples of 0.1 are mostly not exact in binary, so their sums depend on the order of
    // adding. A reordered summation can therefore change the cases with reals while those with
    // integers stay the same.
    for (SignedLine& l : lines) l.v *= c.scale;
    Net(n, lines, rows);
    std::vector<int> start(n);
    // In the 2-mode cases rows start in classes 1 to 3 and columns in 4 to 6; otherwise the
    // vertices go round classes 1 to 4.
    for (int v = 0; v < n; ++v) start[v] = two && v >= rows ? 4 + v % 3 : 1 + v % (two ? 3 : 4);
    Partition(start);
    const std::size_t before = st.Partitions.size();
    SignedArguments a;
    a.repetitions = 30;
    a.alpha = c.alpha;
    a.relaxed = c.worker != SignedWorker::Balance;
    a.nullBlocks = 2;
    ASSERT_TRUE(Run(c.worker, a)) << c.name;
    // Each value is mixed in by an exclusive or and a multiplication that wraps at 64 bits, in the
    // manner of FNV-1a. The result depends on the order of the values, so the same partitions made
    // in another order give another fingerprint.
    std::uint64_t h = 1469598103934665603ull;
    const auto made = Made(before);
    for (const auto& part : made)
      for (int x : part) h = (h ^ static_cast<std::uint32_t>(x)) * 1099511628211ull;
    // All report lines of the worker go into the hash, so even a change of wording or spacing
    // there alters every fingerprint.
    for (const std::string& l : ReportFrom(workerFrom))
      for (char ch : l) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    EXPECT_EQ(h, c.fingerprint) << c.name;
    EXPECT_EQ(made.size(), c.solutions) << c.name;
  }
}

// A long run tells in the report which repetition it is in (a line every
// ten seconds, and the report window's Work item counting by tens), and
// telling it changes nothing of the result.
TEST(SignedProgress, LongRunsReportTheRepetitionInProgress) {
  // The clock counts in days, so 3.0 / 86400 is three seconds. Time moves only when it is read,
  // which lets ten seconds pass within a few readings and without any waiting.
  struct Ticking : ScriptedPlatform {
    double Now() override { return now += 3.0 / 86400; }  // three seconds a reading
  };
  std::mt19937 rng(3);
  const auto lines = RandomSignedLines(rng, 40, 160, false, 0);
  std::vector<std::string> work;
  // Each run has a new State with the same network and start, so the two differ in nothing but the
  // clock. The work list is shared and cleared at the start, and so holds the entries of the
  // latest run only.
  auto run = [&](ScriptedPlatform& platform, std::vector<std::string>& progress) {
    State s(platform);
    work.clear();
    s.report.AddListener([&](ReportModel::Change c) {
      if (c == ReportModel::Change::Work) work.push_back(s.report.Work());
    });
    net1* net = s.NewEmptyNetwork(40, 0);
    for (const SignedLine& l : lines) AddLine(*net, l.i, l.j, 1, 1, l.v, l.edge, {}, 0);
    clu1* c = NewPartition(s, 40, true);
    for (int v = 1; v <= 40; ++v) c->p[v] = 1 + v % 3;
    const std::size_t before = s.Partitions.size();
    BeginCommand(s, "signed");
    // Called directly with 20 repetitions, minimum size 1 and alpha 0.5, without the argument
    // checks that Run makes.
    BalancePartition(s, 20, 1, 0.5);
    EndCommand(s);
    for (const std::string& l : s.report.Lines())
      if (l.rfind("Repetition ", 0) == 0) progress.push_back(l);
    std::vector<intarray> made;
    for (std::size_t q = before; q < s.Partitions.size(); ++q) made.push_back(s.Partitions[q]->p);
    return made;
  };
  Ticking ticking;
  ScriptedPlatform still;
  std::vector<std::string> progress, none;
  // The run with the ticking clock comes first, then the one with the still clock. What is left in
  // work is therefore from the second run, which shows that the Work item counts repetitions and
  // does not depend on time.
  const auto a = run(ticking, progress), b = run(still, none);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(none.empty());
  // The numbers are set right in 20 characters and go by tens up to the 20 repetitions; the empty
  // text at the end clears the item.
  EXPECT_EQ(work, (std::vector<std::string>{std::string(19, ' ') + "0", std::string(18, ' ') + "10",
                                            std::string(18, ' ') + "20", ""}));
  ASSERT_GE(progress.size(), 2u);
  int last = 0;
  for (const std::string& l : progress) {
    int done = 0, total = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "Repetition %d of %d", &done, &total), 2) << l;
    EXPECT_EQ(total, 20) << l;
    // The numbers may repeat but not go back, since several ten-second lines can fall within one
    // repetition.
    EXPECT_TRUE(done >= last && done >= 1 && done <= 20) << l;
    last = done;
  }
  // The lines have to go on into the second half of the run, not just appear at its beginning.
  EXPECT_GT(last, 10);
}

}  // namespace
}  // namespace vexal
