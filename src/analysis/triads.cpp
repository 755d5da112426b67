// The triadic census of a network and the brokerage roles of its vertices.
#include "analysis/triads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Type of each six-bit triad code (1 = v->u, 2 = u->v, 4 = v->w, 8 = w->v,
// 16 = u->w, 32 = w->u).
constexpr std::uint8_t kTypeOfCode[64] = {
    1, 2, 2, 3, 2, 4, 6,  8,  2, 6,  5,  7,  3, 8,  7,  11, 2, 6,  4,  8,  5,  9,
    9, 13, 6, 10, 9, 14, 7, 14, 12, 15, 2, 5, 6, 7,  6,  9,  10, 14, 4, 9,  9,  12,
    8, 13, 14, 15, 3, 7, 8, 11, 7,  12, 14, 15, 8, 14, 13, 15, 11, 15, 15, 16};

// One row per triad type. `k` is how many of the six possible arcs the type has, and `m` is how
// many of the 64 codes in kTypeOfCode map to it. The `m` values therefore add up to 64, and m *
// p^k * (1-p)^(6-k) over all types adds up to 1.
struct TypeInfo {
  const char* label;
  int k, m;
  const char* model;
};
// Indexed by type - 1, in the type numbering of kTypeOfCode. Reordering the rows would break
// Census and its kModelOrder.
constexpr TypeInfo kTypes[16] = {
    {" - 003  ", 0, 1, "Clusterability"},      {" - 012  ", 1, 6, "Transitivity"},
    {" - 102  ", 2, 3, "Balance"},             {" - 021D ", 2, 3, "Ranked Clusters"},
    {" - 021U ", 2, 3, "Ranked Clusters"},     {" - 021C ", 2, 6, "Forbidden"},
    {" - 111D ", 3, 6, "Forbidden"},           {" - 111U ", 3, 6, "Forbidden"},
    {" - 030T ", 3, 6, "Ranked Clusters"},     {" - 030C ", 3, 2, "Forbidden"},
    {" - 201  ", 4, 3, "Forbidden"},           {" - 120D ", 4, 3, "Ranked Clusters"},
    {" - 120U ", 4, 3, "Ranked Clusters"},     {" - 120C ", 4, 6, "Hierarchical Clusters"},
    {" - 210  ", 5, 6, "Hierarchical Clusters"}, {" - 300  ", 6, 1, "Balance"}};

// Bits of a neighbour entry: kOut = the vertex -> the neighbour, kIn = back.
constexpr std::uint32_t kOut = 1, kIn = 2;

// Every vertex's distinct neighbours (loops left out), ascending, each with
// the directions of the lines between them.
struct Neighbours {
  // The neighbours of v lie at start[v] to start[v + 1] - 1 in both nb and dir; start[n + 1]
  // closes the last vertex.
  std::vector<std::size_t> start;  // n + 2
  std::vector<std::int32_t> nb;
  std::vector<std::uint8_t> dir;
};

// Works in two passes over the lines: the first counts entries per vertex to lay out one flat
// array, the second fills it. Each vertex's stretch is then sorted and merged into `g`, whose old
// contents are dropped.
void BuildNeighbours(const net1& net, Neighbours& g) {
  const int n = net.dimen;
  std::vector<std::size_t> degree(static_cast<std::size_t>(n) + 2, 0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop()) return;
    ++degree[r.i()];
    ++degree[r.j()];
  });
  std::vector<std::size_t> pos(static_cast<std::size_t>(n) + 2, 0);
  for (int v = 1; v <= n; ++v) pos[v + 1] = pos[v] + degree[v];
  // Entries as (neighbour << 2 | directions), so that one sort orders them
  // and parallel lines lie side by side.
  std::vector<std::uint64_t> e(pos[n + 1]);
  // pos keeps the stretch boundaries for the sort below, while fill moves forward as entries are
  // written.
  std::vector<std::size_t> fill(pos.begin(), pos.end());
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    if (r.loop()) return;
    int tail, head;
    LineTailHead(r, tail, head);
    const std::uint64_t both = kOut | kIn;
    // Each line is entered at both ends with the direction seen from that end: an arc is kOut at
    // its tail and kIn at its head, an edge is both at either end.
    e[fill[tail]++] = (static_cast<std::uint64_t>(head) << 2) | (r.edge() ? both : kOut);
    e[fill[head]++] = (static_cast<std::uint64_t>(tail) << 2) | (r.edge() ? both : kIn);
  });
  g.start.assign(static_cast<std::size_t>(n) + 2, 0);
  g.nb.clear();
  g.dir.clear();
  g.nb.reserve(e.size());
  g.dir.reserve(e.size());
  for (int v = 1; v <= n; ++v) {
    CheckStop();
    g.start[v] = g.nb.size();
    std::sort(e.begin() + static_cast<std::ptrdiff_t>(pos[v]),
              e.begin() + static_cast<std::ptrdiff_t>(pos[v + 1]));
    for (std::size_t q = pos[v]; q < pos[v + 1]; ++q) {
      const std::int32_t w = static_cast<std::int32_t>(e[q] >> 2);
      const std::uint8_t d = static_cast<std::uint8_t>(e[q] & 3);
      // Parallel lines collapse into one neighbour with their directions joined: arcs v->w (1) and
      // w->v (2) become 3, the same as an edge. The comparison with start[v] keeps v's first
      // neighbour from merging into the last entry of the previous vertex.
      if (!g.nb.empty() && g.nb.size() > g.start[v] && g.nb.back() == w) g.dir.back() |= d;
      else {
        g.nb.push_back(w);
        g.dir.push_back(d);
      }
    }
  }
  g.start[n + 1] = g.nb.size();
}

// The exact number of all triads, C(n, 3).
std::uint64_t AllTriads(std::uint64_t n) {
  if (n < 3) return 0;
  // The product is taken in 128 bits because n(n-1)(n-2) outgrows 64 bits at about 2.6 million
  // vertices, well before the quotient does.
  const unsigned __int128 t = static_cast<unsigned __int128>(n) * (n - 1) * (n - 2) / 6;
  return static_cast<std::uint64_t>(t);
}

// The count stays at the largest 32-bit value once it gets there, rather than overflowing.
void AddRole(std::vector<std::int32_t>& role, int v) {
  if (role[v] < std::numeric_limits<std::int32_t>::max()) ++role[v];
}

// The paths s -> b -> t of a triad in which b is joined to both others and
// they are not joined: one count for b in the role of each path.
void ClassifyBrokerage(int b, int x, int y, unsigned bx, unsigned by,
                       const std::vector<std::int32_t>& g,
                       std::array<std::vector<std::int32_t>, 5>& roles) {
  // The order of the tests matters: once the case of three equal classes is gone, any single
  // equality means that the third vertex is in another class. With classes s = 1, b = 1, t = 2 the
  // role is 2. The numbers index kNames in Brokerage.
  auto path = [&](int s, int t) {
    const std::int32_t gs = g[s], gb = g[b], gt = g[t];
    int role;
    if (gs == gb && gb == gt) role = 0;
    else if (gs == gt) role = 1;
    else if (gs == gb) role = 2;
    else if (gb == gt) role = 3;
    else role = 4;
    AddRole(roles[role], b);
  };
  // bx: kOut = b -> x, kIn = x -> b.
  if ((bx & kIn) && (by & kOut)) path(x, y);
  // Not an else: when both pairs are mutual, paths run both ways through b and each one counts.
  if ((by & kIn) && (bx & kOut)) path(y, x);
}

// Code bits of the pair (a, b) seen from a: a -> b gives `out`, b -> a `in`.
inline unsigned Bits(unsigned d, unsigned out, unsigned in) {
  // Passing kIn as `out` and kOut as `in` turns a pair round, so that it is seen from its other
  // end.
  return ((d & kOut) ? out : 0) | ((d & kIn) ? in : 0);
}

}  // namespace

// Visits each linked pair v < u and classifies the triads it forms with every w linked to v or u.
// Triads with a w linked to neither are added in bulk, and the empty ones follow by subtraction,
// so unlinked triples are not enumerated. Roles are counted only when both pointers are given;
// each roles vector must already have n + 1 entries.
std::array<std::uint64_t, 16> CountTriads(const net1& net, const std::vector<std::int32_t>* groups,
                                          std::array<std::vector<std::int32_t>, 5>* roles) {
  std::array<std::uint64_t, 16> count{};
  const int n = net.dimen;
  Neighbours g;
  BuildNeighbours(net, g);
  const bool brokerage = groups != nullptr && roles != nullptr;
  // A vertex's pairs cost up to the square of its degree: look for a stop
  // at each (the counts are the caller's own until it stores them).
  for (int v = 1; v <= n; ++v) {
    CheckStop();
    const std::size_t vb = g.start[v], ve = g.start[v + 1];
    for (std::size_t a = vb; a < ve; ++a) {
      const int u = g.nb[a];
      // Every linked pair appears in both neighbour lists; it is handled only from its smaller
      // vertex.
      if (u <= v) continue;
      const unsigned vu = g.dir[a];  // v -> u: kOut
      const unsigned codeVU = Bits(vu, 1, 2);
      // Merge N(v) and N(u) without u and v: every w once, with its
      // directions to v and to u.
      std::size_t p = vb, q = g.start[u];
      const std::size_t pe = ve, qe = g.start[u + 1];
      std::uint64_t t = 0;
      while (p < pe || q < qe) {
        int w;
        unsigned vw = 0, uw = 0;
        bool inS = false;
        if (q >= qe || (p < pe && g.nb[p] < g.nb[q])) {
          w = g.nb[p];
          vw = g.dir[p++];
          inS = true;
        } else if (p >= pe || g.nb[q] < g.nb[p]) {
          w = g.nb[q];
          uw = g.dir[q++];
        } else {
          w = g.nb[p];
          vw = g.dir[p++];
          uw = g.dir[q++];
          inS = true;
        }
        // u is in v's list and v in u's, so the merge meets both; they are not third vertices.
        if (w == u || w == v) continue;
        // Counted before the test below, since the bulk step needs all vertices linked to v or u,
        // even those whose triad is counted from another pair.
        ++t;
        if (inS ? !(u < w) : !(v < w)) continue;
        // Example: v->u and v->w alone give 1 | 4 = 5, which is type 4 (021D).
        const unsigned code = codeVU | Bits(vw, 4, 8) | Bits(uw, 16, 32);
        const int type = kTypeOfCode[code];
        ++count[type - 1];
        // These are the types with exactly two linked pairs and a directed path through the shared
        // vertex. That vertex is v when w is linked to v, otherwise u, and then the direction of
        // the pair (v, u) has to be turned round.
        if (brokerage && (type == 6 || type == 7 || type == 8 || type == 11)) {
          if (inS) ClassifyBrokerage(v, u, w, vu, vw, *groups, *roles);
          else ClassifyBrokerage(u, v, w, Bits(vu, kIn, kOut), uw, *groups, *roles);
        }
      }
      const int dyad = (vu & kOut) && (vu & kIn) ? 3 : 2;
      // The n - t - 2 vertices linked to neither v nor u each form a triad whose only link is this
      // pair: type 3 if it is mutual, else type 2. With n = 10 and t = 3 that adds 5.
      count[dyad - 1] += static_cast<std::uint64_t>(n) - t - 2;
    }
  }
  std::uint64_t others = 0;
  for (int k = 1; k < 16; ++k) others += count[k];
  count[0] = AllTriads(static_cast<std::uint64_t>(n)) - others;
  return count;
}

namespace {

// Above this many vertices Census leaves type 1 out, both counted and expected.
constexpr std::int64_t kLargestCensus = 3500000;

std::string Num(std::int64_t x) { return std::to_string(x); }

// Makes five partitions, one per role, holding for each vertex how often it plays that role. The
// checks come before BeginCommand, so a refusal opens no command.
bool Brokerage(State& st) {
  net1* net = st.CurrentNetwork;
  clu1* groups = st.CurrentPartition;
  if (net == nullptr || groups == nullptr || groups->dimen != net->dimen) return false;
  const int n = net->dimen;
  BeginCommand(st, "Brokerage Roles");
  const std::vector<std::int32_t> g = groups->p;
  const std::int32_t q = groups->oznaka_tabele;
  std::array<std::vector<std::int32_t>, 5> roles;
  for (auto& r : roles) r.assign(static_cast<std::size_t>(n) + 1, 0);
  // Only the roles are wanted here; the returned triad counts are dropped.
  CountTriads(*net, &g, &roles);
  // In the order of the role numbers given by ClassifyBrokerage.
  static const char* const kNames[5] = {"Coordinators", "Itinerant brokers", "Representatives",
                                        "Gatekeepers", "Liaisons"};
  clu1* last = nullptr;
  for (int r = 0; r < 5; ++r) {
    clu1* c = NewPartition(st, n, true);
    c->p = std::move(roles[r]);
    c->vsebina = Num(c->oznaka_tabele) + ". " + kNames[r] + " in N" + Num(net->oznaka_tabele) +
                 " according to C" + Num(q) + " (" + Num(n) + ")";
    last = c;
  }
  // One log line stands for all five partitions and carries the number of the last.
  LogLine(st, "C " + Num(last->oznaka_tabele) + " BROKERAGE " + Num(net->oznaka_tabele) + " " +
                  Num(q) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

// n(n-1)(n-2)/6 p^k (1-p)^(6-k), multiplied in a fixed order that keeps the
// product away from underflow on either side of p = 0.5.
long double ExpectedTriadCount(long double n, long double p, int k) {
  // Example: n = 10, p = 0.1, k = 2 gives 10 * 0.9^4 * 9 * 0.1^2 * 8 / 6 = 0.787; the caller
  // multiplies by `m`, so 021C (m = 6) expects 4.72.
  long double e = n;
  if (p > 0.5L) {
    for (int i = 0; i < k; ++i) e *= p;
    e *= n - 1;
    for (int i = 0; i < 6 - k; ++i) e *= 1 - p;
  } else {
    for (int i = 0; i < 6 - k; ++i) e *= 1 - p;
    e *= n - 1;
    for (int i = 0; i < k; ++i) e *= p;
  }
  e *= n - 2;
  return e / 6;
}

// Compares the counted types with those expected if each ordered pair had an arc independently
// with probability p. The results go to CommandResults, to two new vectors and to the report. A
// current network must exist.
void Census(State& st, bool models) {
  net1* net = st.CurrentNetwork;
  const std::int64_t n = net->dimen;
  BeginCommand(st, "Triadic Census " + net->vsebina);
  std::array<std::uint64_t, 16> count = CountTriads(*net, nullptr, nullptr);
  const bool tooLarge = n > kLargestCensus;
  if (tooLarge) count[0] = 0;
  // Density: arcs over ordered pairs (an edge two arcs, loops none). Below
  // two vertices there are no pairs and no triads: density 0.
  std::int64_t arcs = 0;
  ForEachLine(*net, [&](linesp x) {
    const lines& r = net->L(x);
    if (!r.loop()) arcs += r.edge() ? 2 : 1;
  });
  const long double ln = static_cast<long double>(n);
  // Example: 4 vertices with 3 arcs give 3 / 4 / 3 = 0.25.
  const long double p = n >= 2 ? static_cast<long double>(arcs) / ln / (ln - 1) : 0.0L;
  std::array<long double, 16> expected{};
  long double others = 0;
  for (int t = 1; t < 16; ++t) {
    expected[t] = kTypes[t].m * ExpectedTriadCount(ln, p, kTypes[t].k);
    others += expected[t];
  }
  // Taken as the remainder, like count[0], so that the expected values add up to C(n, 3).
  expected[0] = tooLarge ? 0.0L : ln * (1.0L / 6) * (ln - 1) * (ln - 2) - others;
  if (n < 3 && !tooLarge) expected[0] = 0;  // no triads at all: no remainder either
  for (int t = 0; t < 16; ++t) st.CommandResults[t] = static_cast<double>(count[t]);
  const std::string net_ = Num(net->oznaka_tabele);
  vec* counts = NewVector(st, 16);
  for (int t = 0; t < 16; ++t) counts->p[t + 1] = static_cast<double>(count[t]);
  counts->vsebina = Num(counts->oznaka_tabele) + ". Triadic Census of N" + net_ + " (16)";
  vec* exp = NewVector(st, 16);
  for (int t = 0; t < 16; ++t) exp->p[t + 1] = static_cast<double>(expected[t]);
  exp->vsebina = Num(exp->oznaka_tabele) + ". Expected Triadic Census of N" + net_ + " (16)";

  const std::string separator(models ? 106 : 80, '-');
  std::string header =
      "   Type    Number of triads (ni)            Expected (ei)             (ni-ei)/ei";
  if (models) header += "     Model";
  ReportLine(st, separator);
  ReportLine(st, header);
  ReportLine(st, separator);
  // Rows grouped by the model column of kTypes. The types tested in groupEnd are the last of each
  // group but the final one, which the separator after the loop closes; the two must change
  // together.
  static const int kModelOrder[16] = {3, 16, 1, 4, 5, 9, 12, 13, 2, 14, 15, 6, 7, 8, 10, 11};
  bool valid = !tooLarge;
  int small = 0;
  long double minimum = 1e15L, chi = 0;
  for (int row = 0; row < 16; ++row) {
    const int type = models ? kModelOrder[row] : row + 1;
    const bool groupEnd = models && (type == 16 || type == 1 || type == 13 || type == 2 || type == 15);
    // Skipping the row also skips its group separator, so no two separators follow each other.
    if (type == 1 && tooLarge) continue;
    const long double e = expected[type - 1];
    const long double ni = static_cast<long double>(count[type - 1]);
    if (e < 5) ++small;
    minimum = std::min(minimum, e);
    std::string ratio;
    if (std::fabs(static_cast<double>(e)) > 0) {
      const long double q = (ni - e) / e;
      // Adds (ni - e)^2 / e: for ni = 12 and e = 8 the ratio is 0.5 and chi grows by 2.
      chi += (ni - e) * q;
      ratio = RealToStr(23, 2, static_cast<double>(q));
    } else {
      ratio = std::string(21, ' ') + "??";
      valid = false;
    }
    const std::string ni20 = std::to_string(count[type - 1]);
    ReportLine(st, IntToStrWidth(type, 4) + kTypes[type - 1].label +
                       std::string(ni20.size() < 20 ? 20 - ni20.size() : 0, ' ') + ni20 + " " +
                       RealToStr(23, 2, static_cast<double>(e)) + " " + ratio + "     " +
                       (models ? kTypes[type - 1].model : ""));
    if (groupEnd) ReportLine(st, separator);
  }
  ReportLine(st, separator);
  if (valid) {
    std::string line = " Chi-Square: " + RealToStr(0, 4, static_cast<double>(chi));
    // One star for each limit exceeded: a value of 31 gets two.
    for (double limit : {25.0, 30.6, 37.7})
      if (chi > limit) line += "*";
    ReportLine(st, line);
    ReportLine(st, " " + Num(small) + " cells (" + RealToStr(0, 2, small / 16.0 * 100) +
                       "%) have expected frequencies less than 5.");
    ReportLine(st, " The minimum expected cell frequency is " +
                       RealToStr(0, 2, static_cast<double>(minimum)) + ".");
  }
  if (tooLarge)
    ReportLine(st, " Number of triads: 1 - 003 cannot be computed since the number is too large.");
  ReportLine(st, "");
  LogLine(st, "N " + net_ + " TRIADS " + net_ + " " + (models ? "1" : "2") + " (" + Num(n) + ")");
  EndCommand(st);
}

}  // namespace

// `ask` and `models` matter only for the census, and an answer to the question replaces the
// `models` passed in. False means no network or, for brokerage, no partition of its size.
bool ComputeTriadsOrBrokerage(State& st, bool brokerage, bool ask, bool models) {
  if (st.CurrentNetwork == nullptr) return false;
  if (brokerage) return Brokerage(st);
  if (ask) models = AskYesNo(st, "Report with models?");
  Census(st, models);
  return true;
}

}  // namespace vexal
