// Cross-checks of periodic components, line values, vectors over networks,
// citation weights, the critical path and fragments with other programs on
// random networks of fixed seeds: NetworkX and SciPy (Python), R, and igraph
// (linked when it was found at build time). Each check skips with the reason
// when its program is missing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "analysis/citation.h"
#include "analysis/cpm.h"
#include "analysis/fragments.h"
#include "analysis/linevalues.h"
#include "analysis/periodic.h"
#include "analysis/vectorops.h"
#include "objects/vectors.h"
#include "fixture.h"

#ifdef VEXAL_HAVE_IGRAPH
#include <igraph.h>
#endif

namespace vexal {
namespace {

// The shell's exit status decides: 0 means the command ran and succeeded. A program that is not
// installed makes the shell itself return a status other than 0, so the same test covers both a
// missing program and one that fails.
bool Have(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Imports both packages at once, so a test that needs just NetworkX also skips when SciPy is
// missing. The interpreter path is the one the tests hand to Run, so what is probed here is what
// later runs.
bool HavePython() {
  return Have("/usr/bin/python3 -c 'import networkx, scipy'");
}

// One line of a network as the clients are given it: "<tail> <head> <value> <edge>".
struct Line {
  // Vertices count from 1, as in net1; the igraph tests subtract 1 themselves. For an edge the
  // order of the two ends carries no direction.
  int tail, head;
  double value;
  bool edge;
};

// Common ground of the cross-checks: a test makes one list of Line values, turns it into a network
// with Build and into text with Describe or its own writer, runs the other program on the text and
// compares the numbers. Both sides must come from the same list, or a difference would say nothing
// about the computation.
class StructureClients : public AnalysisTest {
 protected:
  // Runs the client on a script and an input file; its standard output.
  std::string Run(const std::string& interpreter, const std::string& script,
                  const std::string& input) {
    // The two names are fixed, so each call overwrites the files of the one before; calls within a
    // test must follow one another.
    const std::string scriptFile = (dir / "client.script").string();
    const std::string inputFile = (dir / "client.in").string();
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // both files before the client opens them.
    std::ofstream(scriptFile) << script;
    std::ofstream(inputFile) << input;
    // Error output is merged into the result, so a script that breaks leaves its message where the
    // numbers should be; the parsing then fails and the assertions that print the output show it.
    FILE* pipe = ::popen((interpreter + " " + scriptFile + " < " + inputFile + " 2>&1").c_str(), "r");
    std::string out;
    if (pipe == nullptr) return out;
    // A line longer than 4095 characters arrives in several pieces; since they are appended as
    // they come, the result is still whole.
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    ::pclose(pipe);
    return out;
  }

  // Adds the lines in the order of the list, which the search path test needs to match arc k with
  // count k. Callers go on to run commands on st without choosing a network, so they count on Net
  // making the new one current.
  net1& Build(int n, const std::vector<Line>& lines) {
    net1& g = Net(n);
    for (const Line& l : lines) AddLine(g, l.tail, l.head, 1, 1, l.value, l.edge, {}, 0);
    return g;
  }

  // A "G" line opens a network and the "E" lines after it belong to it, so several descriptions
  // can be joined and handled by one run of a client. With 17 significant digits each double reads
  // back as the same value; the edge flag is written as 1 or 0.
  static std::string Describe(int n, const std::vector<Line>& lines) {
    std::ostringstream out;
    out.precision(17);
    out << "G " << n << "\n";
    for (const Line& l : lines) out << "E " << l.tail << " " << l.head << " " << l.value << " " << l.edge << "\n";
    return out.str();
  }

  // Random lines: arcs (and edges with the given chance), integer values
  // 1..4, loops and multiple lines only when asked.
  static std::vector<Line> RandomLines(std::mt19937& rng, int n, int m, double edgeShare, bool loops) {
    std::vector<Line> out;
    std::set<std::pair<int, int>> seen;
    std::uniform_real_distribution<double> u(0, 1);
    // Runs until m lines are accepted, so without loops m must stay below the number of distinct
    // pairs or it would not end. The tightest use asks for 18 edges on 9 vertices, which have 36
    // pairs.
    while (static_cast<int>(out.size()) < m) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (a == b && !loops) continue;
      const bool edge = u(rng) < edgeShare;
      // An edge is looked up by its sorted ends, an arc as it stands: arcs 2->5 and 5->2 are both
      // kept, while edge 5-2 is dropped once edge 2-5 or arc 2->5 is in. With loops allowed the
      // set is not consulted, so multiple lines stay too.
      if (!loops && !seen.insert(edge ? std::pair{std::min(a, b), std::max(a, b)} : std::pair{a, b}).second)
        continue;
      out.push_back({a, b, 1.0 + static_cast<double>(rng() % 4), edge});
    }
    return out;
  }
};

// ---- Periodic classes: NetworkX ----

const char* kPeriodScript = R"PY(
import sys, math, networkx as nx
G = None
def report():
    for c in nx.strongly_connected_components(G):
        H = G.subgraph(c)
        if H.number_of_edges() == 0:
            continue
        period = 0
        for cyc in nx.simple_cycles(H):
            period = math.gcd(period, len(cyc))
        print("SCC", 1 if nx.is_aperiodic(H) else 0, period, " ".join(map(str, sorted(c))))
    print("END")
for line in sys.stdin:
    t = line.split()
    if t[0] == "G":
        if G is not None: report()
        G = nx.MultiDiGraph(); G.add_nodes_from(range(1, int(t[1]) + 1))
    elif t[0] == "E":
        a, b = int(t[1]), int(t[2])
        G.add_edge(a, b)
        if t[4] == "1": G.add_edge(b, a)
report()
)PY";

// The client prints one SCC line per strong component that has an arc, with its period taken as
// the greatest common divisor of the lengths of all its simple cycles. The test checks that the
// partition splits each such component into that many classes and that lines lead from each class
// to the next.
TEST_F(StructureClients, PeriodicClassesAgreeWithNetworkX) {
  if (!HavePython()) GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  std::vector<std::vector<Line>> networks;
  std::vector<int> sizes;
  // Random sparse networks with few cycles, and cycles of lengths 6 and 9
  // sharing a vertex (period 3) with an edge hanging off them (period 2).
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    // Seeds 3 and 6 mix in about a tenth of edges; even seeds allow loops and multiple lines. A
    // loop is a cycle of length 1, so it makes its whole component aperiodic.
    networks.push_back(RandomLines(rng, 14, 20, seed % 3 == 0 ? 0.1 : 0.0, seed % 2 == 0));
    sizes.push_back(14);
  }
  std::vector<Line> cycles;
  // The first cycle is 1, 2, ..., 6 and back to 1, as 6 % 6 + 1 is 1: six arcs.
  for (int v = 1; v <= 6; ++v) cycles.push_back({v, v % 6 + 1, 1, false});
  // These eight arcs run 7, 8, ..., 14 and on to 1; the arc 1->7 below closes them to a cycle of
  // nine. Cycles of 6 and 9 through vertex 1 give the component period 3.
  for (int v = 7; v <= 14; ++v) cycles.push_back({v, v == 14 ? 1 : v + 1, 1, false});
  cycles.push_back({1, 7, 1, false});
  // No other line touches 15 and 16, so they form a component of their own. The edge counts as an
  // arc each way, a single cycle of length 2.
  cycles.push_back({15, 16, 1, true});
  networks.push_back(cycles);
  sizes.push_back(16);
  std::string input;
  for (std::size_t k = 0; k < networks.size(); ++k) input += Describe(sizes[k], networks[k]);
  // One run answers for all networks; the loop below reads the output in step with them, each
  // block ending with END.
  std::istringstream out(Run("/usr/bin/python3", kPeriodScript, input));

  int periodic = 0;
  for (std::size_t k = 0; k < networks.size(); ++k) {
    SCOPED_TRACE("network " + std::to_string(k));
    net1& g = Build(sizes[k], networks[k]);
    ComputePeriodicComponents(st, 1);
    // Read after the command, which leaves its result as the current partition; the entries are
    // indexed by vertex number from 1.
    const std::vector<std::int32_t>& cls = st.CurrentPartition->p;
    // The condition also consumes the END line, so the next network starts at its own first
    // component. Single vertices without a loop have no line here and go unchecked.
    for (std::string line; std::getline(out, line) && line != "END";) {
      std::istringstream in(line);
      std::string tag;
      int aperiodic = 0, period = 0;
      in >> tag >> aperiodic >> period;
      ASSERT_EQ(tag, "SCC") << line;
      std::set<int> members, classes;
      for (int v; in >> v;) {
        members.insert(v);
        classes.insert(cls[v]);
      }
      // Aperiodic means period 1, that is, a single class; this is a second opinion from NetworkX
      // beside the period the script works out from the cycles.
      EXPECT_EQ(aperiodic == 1, classes.size() == 1) << line;
      EXPECT_EQ(static_cast<int>(classes.size()), period) << line;
      if (period > 1) ++periodic;
      // Every arc inside leads to the next class, cyclically.
      const int first = *classes.begin(), g2 = static_cast<int>(classes.size());
      // Class numbers of a component are expected to be consecutive from the smallest. With first
      // 4 and three classes, a tail in class 6 has offset 2, and (2 + 1) % 3 = 0 asks for a head
      // in class 4.
      ForEachLine(g, [&](linesp x) {
        int t, h;
        LineTailHead(g.L(x), t, h);
        // Lines that leave the component or lie elsewhere lie on no cycle of it, so they put no
        // condition on the classes.
        if (!members.count(t) || !members.count(h)) return;
        EXPECT_EQ(cls[h] - first, (cls[t] - first + 1) % g2) << t << "->" << h;
        // An edge can be walked both ways, so the step must hold in reverse too; both can hold
        // only with one or two classes.
        if (g.L(x).edge()) { EXPECT_EQ(cls[t] - first, (cls[h] - first + 1) % g2); }
      });
    }
  }
  // Without this the test could pass on aperiodic components alone. The last network by itself
  // should supply the two, of periods 3 and 2.
  EXPECT_GE(periodic, 2) << "the cases should hold components of a period above 1";
}

// ---- Line values: R ----

TEST_F(StructureClients, LineValueFrequenciesAgreeWithR) {
  if (!Have("Rscript -e 'invisible(0)'")) GTEST_SKIP() << "R not installed: Rscript -e 'invisible(0)' failed";
  std::mt19937 rng(7);
  std::vector<double> values;
  net1& g = Net(50);
  for (int k = 0; k < 400; ++k) {
    // Halves, so that many values fall on the dividing values.
    const double x = static_cast<int>(rng() % 41) / 2.0 - 5;
    // The draws 0 to 40 give -5 to 15 in steps of a half, so -2.5, 0, 0.5 and 3 can be hit exactly
    // and show to which class a boundary value belongs; 7.25 cannot be hit.
    values.push_back(x);
    AddLine(g, 1 + static_cast<int>(rng() % 50), 1 + static_cast<int>(rng() % 50), 1, 1, x, rng() % 2, {}, 0);
  }
  const std::string dividing = "-2.5 0 0.5 3 7.25";
  // The command takes the dividing values from this text, and the R script below is built from the
  // same string, so the two cannot drift apart.
  st.CurrentLine = dividing;
  // Remembers the length of the report so that only the lines added by this command are searched.
  const std::size_t from = st.report.Lines().size();
  int flag = 1;
  ReportLineValues(st, kReportLineValues, flag);
  std::vector<long long> ours;
  // Matches rows whose class is written open on the left and closed on the right, "( ... ]", and
  // captures the first whole number after it, the frequency. Report lines of another form are
  // passed over.
  const std::regex row(R"(^ \(.*\]\s+(\d+)\s)");
  for (const std::string& l : Report(from)) {
    std::smatch m;
    if (std::regex_search(l, m, row)) ours.push_back(std::stoll(m[1]));
  }
  std::ostringstream data;
  for (double x : values) data << x << "\n";
  // The spaces become commas, giving cut the breaks -Inf, -2.5, 0, 0.5, 3, 7.25, Inf. By default
  // cut closes classes on the right, so the value 3 counts in (0.5, 3]; table lists empty classes
  // as 0, which keeps the positions aligned.
  const std::string script =
      "x <- scan(file('stdin'), quiet = TRUE)\n"
      "cat(as.vector(table(cut(x, c(-Inf, " + std::regex_replace(dividing, std::regex(" "), ", ") +
      ", Inf)))), '\\n')\n";
  std::istringstream out(Run("Rscript", script, data.str()));
  std::vector<long long> theirs;
  for (long long c; out >> c;) theirs.push_back(c);
  EXPECT_EQ(ours, theirs);
  // Five dividing values make six classes. The check also catches the case in which neither side
  // yielded a row and the two empty lists compared equal.
  EXPECT_EQ(ours.size(), 6u);
}

// ---- Vectors over networks: SciPy ----

const char* kProductScript = R"PY(
import sys, numpy as np
from scipy.sparse import csr_matrix
lines = []; n = 0; v = None
for line in sys.stdin:
    t = line.split()
    if t[0] == "G": n = int(t[1])
    elif t[0] == "E": lines.append((int(t[1]) - 1, int(t[2]) - 1, float(t[3]), t[4] == "1"))
    elif t[0] == "V": v = np.array([float(x) for x in t[1:]])
def matrix(pairs):
    if not pairs: return csr_matrix((n, n))
    r, c, w = zip(*pairs)
    return csr_matrix((w, (r, c)), shape=(n, n))
arcs = matrix([(a, b, 1.0) for a, b, x, e in lines if not e])
edges = matrix([(a, b, 1.0) for a, b, x, e in lines if e] + [(b, a, 1.0) for a, b, x, e in lines if e])
A = matrix([(a, b, x) for a, b, x, e in lines] + [(b, a, x) for a, b, x, e in lines if e])
def out(tag, x): print(tag, " ".join(repr(float(y)) for y in x))
out("IN", (arcs.T + edges) @ v)
out("OUT", (arcs + edges) @ v)
out("ALL", (arcs + arcs.T + edges) @ v)
r = v.copy()
for k in range(3): r = A @ r
out("NETVEC3", r)
)PY";

TEST_F(StructureClients, NeighbourSumsAndNetworkTimesVectorAgreeWithSciPy) {
  if (!HavePython()) GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  for (unsigned seed : {3u, 4u}) {
    std::mt19937 rng(seed);
    const int n = 40;
    // Multiple lines, no loops (a loop is met once by a walk but stands
    // twice in the matrix of an edge loop).
    std::vector<Line> lines;
    for (int k = 0; k < 150; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      // Pairs with equal ends are dropped, not redrawn, so there may be fewer than 150 lines.
      // About a third are edges; values run from 0.5 to 6.5 in steps of 1.
      if (a != b) lines.push_back({a, b, 0.5 + static_cast<double>(rng() % 7), rng() % 3 == 0});
    }
    net1& g = Build(n, lines);
    vec* v = NewVector(st, n);
    std::ostringstream input;
    input.precision(17);
    input << Describe(n, lines) << "V";
    for (int i = 1; i <= n; ++i) {
      // Whole numbers 0 to 999 divided by 16. Such values and their sums are exact in binary, so
      // the neighbour sums do not depend on the order of adding.
      v->p[i] = std::ldexp(static_cast<double>(rng() % 1000), -4);
      input << " " << v->p[i];
    }
    // The vector line ends the input; the script uses the vector after it has read everything.
    input << "\n";
    std::map<std::string, std::vector<double>> expected;
    std::istringstream out(Run("/usr/bin/python3", kProductScript, input.str()));
    for (std::string line; std::getline(out, line);) {
      std::istringstream in(line);
      std::string tag;
      in >> tag;
      for (double x; in >> x;) expected[tag].push_back(x);
    }
    // One entry per result: IN, OUT, ALL and NETVEC3. An error message from the client would bring
    // other first words and stop the test here, with the output shown.
    ASSERT_EQ(expected.size(), 4u) << out.str();
    const char* tags[] = {"IN", "OUT", "ALL"};
    // The mode also indexes the tags, so the constants must be 0, 1 and 2 in the order input,
    // output, all.
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      st.CurrentNetwork = &g;
      // The command puts its result in the current vector, so the original has to be set again for
      // each mode; otherwise the second mode would sum the sums of the first.
      st.CurrentVector = v;
      st.LineDirectionMode = mode;
      // With true as the last argument the vector's values are summed over the neighbours, once
      // per line, so a neighbour reached by two lines counts twice. The igraph test passes false
      // and gets sums of line values.
      ASSERT_TRUE(ComputeNeighbourSum(st, false, true));
      for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(st.CurrentVector->p[i], expected[tags[mode]][i - 1]);
    }
    // Back to the original vector once more, since the last neighbour sum is current now.
    st.CurrentVector = v;
    // Three multiplications in a row, each on the result of the one before. A line adds its value
    // times the head's entry to the tail, an edge does so both ways, and multiple lines add up, as
    // duplicates do in the sparse matrix.
    ASSERT_TRUE(MultiplyNetworkByVector(st, 3));
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(st.CurrentVector->p[i], expected["NETVEC3"][i - 1], 1e-9);
  }
}

// ---- Critical path: NetworkX ----

const char* kLongestPathScript = R"PY(
import sys, networkx as nx
G = None
def report():
    if G is not None: print(repr(float(nx.dag_longest_path_length(G, weight="weight"))))
for line in sys.stdin:
    t = line.split()
    if t[0] == "G":
        report()
        G = nx.DiGraph(); G.add_nodes_from(range(1, int(t[1]) + 1))
    elif t[0] == "E":
        G.add_edge(int(t[1]), int(t[2]), weight=float(t[3]))
report()
)PY";

// Checks both results of the command: the reported length against NetworkX, and the network it
// leaves against that length.
TEST_F(StructureClients, CriticalPathLengthAgreesWithNetworkX) {
  if (!HavePython()) GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  std::vector<std::vector<Line>> plans;
  std::string input;
  const int n = 30;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    // Arcs from lower to higher numbers, each pair once, quarters as values.
    std::set<std::pair<int, int>> seen;
    std::vector<Line> lines;
    for (int k = 0; k < 60; ++k) {
      int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (a == b) continue;
      // Turning each arc towards the higher number rules out cycles, which a longest path needs in
      // both programs.
      if (a > b) std::swap(a, b);
      // Each pair may occur once because the client uses a DiGraph, where a second arc would
      // overwrite the weight of the first. Values are 0 to 4.75 in quarters, so path lengths add
      // up exactly.
      if (seen.insert({a, b}).second) lines.push_back({a, b, 0.25 * static_cast<double>(rng() % 20), false});
    }
    plans.push_back(lines);
    input += Describe(n, lines);
  }
  std::istringstream out(Run("/usr/bin/python3", kLongestPathScript, input));
  for (const std::vector<Line>& lines : plans) {
    double expected = -1;
    ASSERT_TRUE(out >> expected) << out.str();
    Build(n, lines);
    ASSERT_TRUE(ComputeCriticalPath(st, true, false));
    EXPECT_DOUBLE_EQ(st.CommandResults[0], expected);
    // The critical path network is a longest path: its arcs add up to the length.
    double heaviest = 0;
    // Sized by the network the command left as current, plus one for the unused entry 0. Starting
    // from 0 everywhere lets a path begin at any vertex.
    std::vector<double> reach(static_cast<std::size_t>(st.CurrentNetwork->dimen) + 1, 0);
    const net1& cp = *st.CurrentNetwork;
    // Sweeps over the arcs until no vertex improves. With arcs 1->2 of value 1 and 2->3 of value 2
    // the entries end as 0, 1 and 3. It ends because the network has no cycle; a cycle of positive
    // length would raise the entries for ever.
    for (bool changed = true; changed;) {
      changed = false;
      ForEachLine(cp, [&](linesp x) {
        int t, h;
        LineTailHead(cp.L(x), t, h);
        if (reach[t] + cp.L(x).val > reach[h]) reach[h] = reach[t] + cp.L(x).val, changed = true;
      });
    }
    for (double r : reach) heaviest = std::max(heaviest, r);
    EXPECT_DOUBLE_EQ(heaviest, expected);
  }
}

// ---- Citation weights: NetworkX ----

// For each method the normalizing total and, for each arc (in the order
// given), the number of paths through it: source-to-sink paths (SPC), paths
// from any vertex to a sink (SPLC), paths between any two vertices (SPNP).
// The totals of SPLC and SPNP start from 1 and also count the paths of one
// vertex at the sinks that are not isolated (SPLC) or at every vertex that
// is not isolated (SPNP).
const char* kSearchPathScript = R"PY(
import sys, networkx as nx
G = None; arcs = []
def report():
    if G is None: return
    nodes = list(G.nodes)
    src = [v for v in nodes if G.in_degree(v) == 0]
    snk = [v for v in nodes if G.out_degree(v) == 0]
    def paths(starts, ends):
        out = []
        for s in starts:
            for t in ends:
                if s != t: out.extend(nx.all_simple_paths(G, s, t))
        return out
    sets = [paths(src, snk), paths(nodes, snk), paths(nodes, nodes)]
    linked = [v for v in nodes if G.degree(v) > 0]
    extra = [0, 1 + len([v for v in snk if G.degree(v) > 0]), 1 + len(linked)]
    for ps, e in zip(sets, extra):
        through = []
        for a, b in arcs:
            through.append(sum(1 for p in ps for i in range(len(p) - 1) if p[i] == a and p[i + 1] == b))
        print(len(ps) + e, " ".join(map(str, through)))
for line in sys.stdin:
    t = line.split()
    if t[0] == "G":
        report()
        G = nx.DiGraph(); G.add_nodes_from(range(1, int(t[1]) + 1)); arcs = []
    elif t[0] == "E":
        G.add_edge(int(t[1]), int(t[2])); arcs.append((int(t[1]), int(t[2])))
report()
)PY";

// The client lists every simple path and counts those through each arc, so the networks are kept
// to 12 vertices: the number of paths can grow exponentially.
TEST_F(StructureClients, SearchPathCountsAgreeWithNetworkX) {
  if (!HavePython()) GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  const int n = 12;
  std::vector<std::vector<Line>> networks;
  std::string input;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    std::mt19937 rng(seed);
    std::set<std::pair<int, int>> seen;
    std::vector<Line> lines;
    for (int k = 0; k < 22; ++k) {
      int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      if (a == b) continue;
      if (a > b) std::swap(a, b);
      // A pair is taken once, since the client's DiGraph holds one arc per pair and its list of
      // arcs must have as many entries as the network has lines.
      if (seen.insert({a, b}).second) lines.push_back({a, b, 1, false});
    }
    networks.push_back(lines);
    input += Describe(n, lines);
  }
  std::istringstream out(Run("/usr/bin/python3", kSearchPathScript, input));
  for (const std::vector<Line>& lines : networks) {
    // The order must be that of the script's three output lines per network.
    for (int method : {kSPC, kSPLC, kSPNP}) {
      SCOPED_TRACE(method);
      double total = 0;
      ASSERT_TRUE(out >> total) << out.str();
      std::vector<double> through(lines.size());
      for (double& x : through) out >> x;
      // Built anew for each method, because the command replaces the line values by the weights,
      // which are read from g below.
      net1& g = Build(n, lines);
      const std::size_t from = st.report.Lines().size();
      ASSERT_TRUE(ComputeCitationWeights(st, method, kNormFlow, false));
      const std::string prefix = "Weights of arcs and weights of vertices normalized by: ";
      // Stays -1 when the report has no such line, which no total can equal.
      double T = -1;
      for (const std::string& l : Report(from))
        if (l.rfind(prefix, 0) == 0) T = std::stod(l.substr(prefix.size()));
      EXPECT_EQ(T, total);
      std::size_t k = 0;
      ForEachLine(g, [&](linesp x) {
        // The weight is the share of paths through the arc, so multiplying by the total gives the
        // count back: 6 of 24 paths is a weight of 0.25, and 0.25 * 24 = 6.
        EXPECT_NEAR(g.L(x).val * total, through[k], 1e-9) << "arc " << k;
        ++k;
      });
    }
  }
}

// ---- Fragments: NetworkX ----

// Pairs of networks (fragment, target); for each the number of induced and
// of not induced occurrences (vertex maps).
const char* kMatcherScript = R"PY(
import sys, networkx as nx
from networkx.algorithms import isomorphism as iso
graphs = []
for line in sys.stdin:
    t = line.split()
    if t[0] == "G":
        graphs.append(nx.Graph() if t[2] == "1" else nx.DiGraph())
        graphs[-1].add_nodes_from(range(1, int(t[1]) + 1))
    elif t[0] == "E":
        graphs[-1].add_edge(int(t[1]), int(t[2]))
for F, T in zip(graphs[0::2], graphs[1::2]):
    M = iso.GraphMatcher(T, F) if not F.is_directed() else iso.DiGraphMatcher(T, F)
    induced = sum(1 for _ in M.subgraph_isomorphisms_iter())
    M = iso.GraphMatcher(T, F) if not F.is_directed() else iso.DiGraphMatcher(T, F)
    print(induced, sum(1 for _ in M.subgraph_monomorphisms_iter()))
)PY";

TEST_F(StructureClients, FragmentCountsAgreeWithNetworkX) {
  if (!HavePython()) GTEST_SKIP() << "NetworkX or SciPy missing: /usr/bin/python3 -c 'import networkx, scipy' failed";
  struct Pair {
    int nF;
    std::vector<Line> fragment;
    int nT;
    std::vector<Line> target;
    // True when the lines are edges; fragment and target are then both handed to the client as
    // undirected graphs.
    bool edges;
  };
  const std::vector<std::vector<Line>> shapes = {
      {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}},                    // path of three edges
      {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}},                    // triangle
      {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}},                    // star
      {{1, 2, 1, false}, {2, 3, 1, false}, {1, 3, 1, false}},                 // transitive arcs
      {{1, 2, 1, false}, {3, 2, 1, false}},                                   // two arcs into one
  };
  std::vector<Pair> pairs;
  std::string input;
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const std::vector<Line>& shape : shapes) {
      // Adding the number of pairs so far gives each of the 15 cases its own seed: 31 to 35, then
      // 67 to 71, then 103 to 107.
      std::mt19937 rng(seed * 31 + static_cast<unsigned>(pairs.size()));
      const bool edges = shape[0].edge;
      Pair p{0, shape, 9, RandomLines(rng, 9, 18, edges ? 1.0 : 0.0, false), edges};
      for (const Line& l : shape) p.nF = std::max({p.nF, l.tail, l.head});
      // Simple targets: one line per pair of vertices.
      std::set<std::pair<int, int>> seen;
      std::vector<Line> simple;
      // RandomLines may return both a->b and b->a; comparing sorted ends keeps just the first of
      // them.
      for (const Line& l : p.target)
        if (seen.insert({std::min(l.tail, l.head), std::max(l.tail, l.head)}).second) simple.push_back(l);
      p.target = simple;
      pairs.push_back(p);
      // Unlike Describe, this writes the kind of graph after the vertex count and leaves out the
      // values, as the matcher script expects.
      auto describe = [&](int n, const std::vector<Line>& lines) {
        input += "G " + std::to_string(n) + (edges ? " 1\n" : " 0\n");
        for (const Line& l : lines) input += "E " + std::to_string(l.tail) + " " + std::to_string(l.head) + "\n";
      };
      // Fragment first, then target: the script pairs the graphs at even positions with those that
      // follow them.
      describe(p.nF, p.fragment);
      describe(p.nT, p.target);
    }
  std::istringstream out(Run("/usr/bin/python3", kMatcherScript, input));
  int found = 0;
  for (const Pair& p : pairs) {
    long induced = -1, any = -1;
    ASSERT_TRUE(out >> induced >> any) << out.str();
    net1& F = Build(p.nF, p.fragment);
    net1& T = Build(p.nT, p.target);
    FragmentOptions o;
    // Each vertex map has to count, as in NetworkX: a triangle found in one triangle gives 6 maps,
    // not 1.
    o.sameOnce = false;
    o.hierarchy = false;
    o.extract = false;
    // Searched first with the default for induced, which has to be true for the comparison below;
    // the second search turns it off.
    ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
    EXPECT_EQ(st.CommandResults[0], induced);
    o.induced = false;
    ASSERT_TRUE(FindFragments(st, &F, &T, nullptr, nullptr, o));
    EXPECT_EQ(st.CommandResults[0], any);
    // Counted on the wider search, since every induced occurrence is also found when the induced
    // condition is dropped.
    found += any > 0;
  }
  EXPECT_GE(found, 5) << "the cases should hold occurrences";
}

// ---- Line sums: igraph ----

#ifdef VEXAL_HAVE_IGRAPH
TEST_F(StructureClients, LineSumsAgreeWithIgraphStrength) {
  for (bool directed : {true, false}) {
    std::mt19937 rng(directed ? 11 : 12);
    const int n = 60;
    std::vector<Line> lines;
    for (int k = 0; k < 300; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      // The directed round has only arcs and the undirected one only edges. Values are quarters
      // from 0.25 to 2.25, so the sums are exact in whatever order they are added.
      if (a != b) lines.push_back({a, b, 0.25 * static_cast<double>(1 + rng() % 9), !directed});
    }
    Build(n, lines);
    igraph_vector_int_t ends;
    igraph_vector_t weights;
    // igraph takes the ends as one flat list, tail and head of line k at 2k and 2k + 1, with
    // vertices counted from 0.
    igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(2 * lines.size()));
    igraph_vector_init(&weights, static_cast<igraph_integer_t>(lines.size()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      VECTOR(ends)[2 * k] = lines[k].tail - 1;
      VECTOR(ends)[2 * k + 1] = lines[k].head - 1;
      VECTOR(weights)[k] = lines[k].value;
    }
    igraph_t ig;
    igraph_create(&ig, &ends, n, directed);
    const igraph_neimode_t modes[] = {IGRAPH_IN, IGRAPH_OUT, IGRAPH_ALL};
    for (int mode : {ModeInput, ModeOutput, ModeAll}) {
      igraph_vector_t strength;
      igraph_vector_init(&strength, 0);
      // The false leaves loops out, which makes no difference as there are none. For the
      // undirected graph igraph ignores the mode, so the three modes must agree there.
      igraph_strength(&ig, &strength, igraph_vss_all(), modes[mode], false, &weights);
      st.LineDirectionMode = mode;
      ASSERT_TRUE(ComputeNeighbourSum(st, false, false));
      for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(st.CurrentVector->p[i], VECTOR(strength)[i - 1]);
      igraph_vector_destroy(&strength);
    }
    igraph_destroy(&ig);
    igraph_vector_int_destroy(&ends);
    igraph_vector_destroy(&weights);
  }
}

// Not induced occurrences (every vertex map) of small shapes in simple
// loopless targets equal igraph's count of subisomorphisms, which counts
// the same maps (the fragment benchmark compares the two).
TEST_F(StructureClients, FragmentCountsAgreeWithIgraph) {
  const std::vector<std::pair<std::vector<Line>, bool>> shapes = {
      {{{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}}, true},     // path of three edges
      {{{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}}, true},     // triangle
      {{{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}}, true},     // star
      {{{1, 2, 1, false}, {2, 3, 1, false}, {3, 4, 1, false}}, false}, // path of three arcs
      {{{1, 2, 1, false}, {3, 2, 1, false}}, false},                   // two arcs into one
  };
  // Creates the graph in g, without the line values; the caller has to destroy it. Passing n keeps
  // vertices that have no line.
  auto toIgraph = [](int n, const std::vector<Line>& lines, bool undirected, igraph_t& g) {
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, static_cast<igraph_integer_t>(2 * lines.size()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
      VECTOR(ends)[2 * k] = lines[k].tail - 1;
      VECTOR(ends)[2 * k + 1] = lines[k].head - 1;
    }
    igraph_create(&g, &ends, n, undirected ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
    // igraph_create copies the ends into the graph, so the list can go at once.
    igraph_vector_int_destroy(&ends);
  };
  int found = 0;
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const auto& [shape, undirected] : shapes) {
      // The three undirected shapes all have three lines, so for a given seed they are sought in
      // the same target; the 5 sets the directed cases apart.
      std::mt19937 rng(seed * 17 + static_cast<unsigned>(shape.size()) + (undirected ? 0u : 5u));
      const int n = 12;
      // Simple: one line per pair of vertices, whatever its direction.
      std::set<std::pair<int, int>> seen;
      std::vector<Line> target;
      for (const Line& l : RandomLines(rng, n, 30, undirected ? 1.0 : 0.0, false))
        if (seen.insert({std::min(l.tail, l.head), std::max(l.tail, l.head)}).second) target.push_back(l);
      int nF = 0;
      for (const Line& l : shape) nF = std::max({nF, l.tail, l.head});
      igraph_t F, T;
      toIgraph(nF, shape, undirected, F);
      toIgraph(n, target, undirected, T);
      igraph_integer_t count = 0;
      // The target comes first and the fragment second. The null arguments stand for vertex and
      // edge colours and compatibility tests, so only the structure is matched.
      igraph_count_subisomorphisms_vf2(&T, &F, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                       nullptr, nullptr);
      igraph_destroy(&F);
      igraph_destroy(&T);
      net1& f = Build(nF, shape);
      net1& t = Build(n, target);
      FragmentOptions o;
      o.induced = false;
      o.sameOnce = false;
      o.hierarchy = false;
      o.extract = false;
      ASSERT_TRUE(FindFragments(st, &f, &t, nullptr, nullptr, o));
      EXPECT_EQ(st.CommandResults[0], static_cast<double>(count)) << seed << " " << shape.size();
      found += count > 0;
    }
  // Of 15 cases, so agreement cannot rest mainly on both programs finding nothing.
  EXPECT_GE(found, 8) << "the cases should hold occurrences";
}
#else
// Keeps the gap visible: a build without igraph reports a skipped test with the reason instead of
// leaving the two comparisons out silently.
TEST(StructureClientsIgraph, Skipped) {
  GTEST_SKIP() << "igraph was not found when the tests were built (Debian package libigraph-dev)";
}
#endif

}  // namespace
}  // namespace vexal
