// Scale-free networks grown by preferential choice of line ends, and
// small-world networks made from a ring lattice by replacing lines.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/random.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "transform/frame.h"
#include "transform/random_networks.h"

namespace vexal {

// ---- Scale free ----

namespace {

// Builds random networks by two routes and gives each result a title and a log entry. The
// scale-free route checks its parameters, estimates the lines a run can need and makes up to 100
// attempts; an attempt gathers lines in a vector and creates the network only once that vector is
// complete, so an overflow leaves no half-filled network. The small-world route adds lines
// straight to the network: a pass over the ring keeps part of the lattice, then random pairs make
// up the number. Both draw from the generator held in the state, and the dialogs gather parameters
// and pass them on.
const char* const kScaleFreeTitles[] = {" Directed scale free random network generator",
                                        " Undirected scale free random network generator",
                                        " Acyclic scale free random network generator"};
// Indexed by type - 1 like the titles above, so both arrays must keep the order of types 1, 2 and
// 3.
const char* const kScaleFreeNames[] = {". Directed Scale free random network (",
                                       ". Undirected Scale free random network (",
                                       ". Acyclic scale free random network ("};

// Vertex numbers count from 1. The vector of these lines doubles as the urn for drawing by degree:
// a vertex stands in it once for each line end it has.
struct StoredLine {
  std::int32_t tail, head;
};

// A vertex by out-degree (alpha), in-degree (beta) or uniformly. Before any
// line is stored there is no degree to follow: the vertex is uniform.
std::int32_t PickScaleFreeVertex(Random& r, const ScaleFreeParams& p, std::int32_t vertices,
                                 const std::vector<StoredLine>& store) {
  // One number decides both questions. With alpha 0.3 and beta 0.3, 0.2 takes the tail of a random
  // line, 0.5 takes its head and 0.8 falls through to the uniform draw.
  const double x = r.Uniform();
  if (!store.empty() && x < p.alpha + p.beta) {
    // A uniformly drawn line gives degree weighting without any degree table: a vertex that is the
    // tail of 3 among 12 lines comes up as tail with chance 1/4.
    const StoredLine& l = store[static_cast<std::size_t>(RandomBelow64(r, store.size()))];
    return x < p.alpha ? l.tail : l.head;
  }
  return r.Below(vertices) + 1;
}

// Expected number of lines plus three times its square root, for the growth and for the initial
// graph separately. For type 1 with 1000 vertices, degree 4, initial 10 and probability 0.1 this
// is 4000 + 189.7 + 9 + 9, rounded to 4208. Degree and probability must not be negative here,
// because of the roots.
std::uint64_t ScaleFreeStoreSize(const ScaleFreeParams& p) {
  // Without a vertex limit the line limit is what ends the growth, so it is the exact room needed.
  if (p.maxVertices >= kUnlimited) return static_cast<std::uint64_t>(p.maxLines);
  // An undirected line adds to the degree of two vertices, so half as many lines give the same
  // average.
  const double w = p.type == 2 ? 2 : 1;
  const double a = p.maxVertices * p.degree / w;
  const double b = static_cast<double>(p.initial) * (p.initial - 1) * p.initialProbability / w;
  double q = std::round(a + 3 * std::sqrt(a) + b + 3 * std::sqrt(b));
  if (p.maxLines < kUnlimited) q = std::min(q, static_cast<double>(p.maxLines));
  return static_cast<std::uint64_t>(std::max(q, 0.0));
}

// One attempt: false when the store overflowed (its report block closed).
bool ScaleFreeAttempt(State& st, const ScaleFreeParams& p, std::uint64_t room) {
  BeginCommand(st, kScaleFreeTitles[p.type - 1]);
  if (p.maxVertices < kUnlimited) ReportLine(st, " Maximum number of vertices: " + NumText(p.maxVertices));
  if (p.maxLines < kUnlimited) ReportLine(st, " Maximum number of lines: " + NumText(p.maxLines));
  ReportLine(st, " Average degree of vertices: " + RealToStr(0, 5, p.degree));
  ReportLine(st, " Initial Erdos-Renyi graph - number of vertices: " + NumText(p.initial));
  ReportLine(st, " Initial Erdos-Renyi graph - probability of lines: " + RealToStr(0, 7, p.initialProbability));
  ReportLine(st, " Alpha: " + RealToStr(0, 7, p.alpha));
  ReportLine(st, " Beta: " + RealToStr(0, 7, p.beta));

  Random& r = st.random;
  std::vector<StoredLine> store;
  store.reserve(static_cast<std::size_t>(room));
  // Closes the report block opened by BeginCommand, so that the next attempt can open its own. The
  // network does not exist yet at either place that calls this.
  auto fail = [&](const std::string& text) {
    ReportLine(st, text);
    EndCommand(st);
    return false;
  };
  // The initial random graph.
  std::int32_t vertices = p.initial;
  // Type 3 visits each pair of vertices once, while the probability is meant per direction;
  // doubling it keeps the expected number of lines at the value ScaleFreeStoreSize reckons with.
  const double f = p.type == 3 ? 2 : 1;
  for (std::int32_t s = 1; s < p.initial; ++s)
    for (std::int32_t u = p.type == 1 ? 1 : s + 1; u <= p.initial; ++u) {
      if (u == s) continue;
      if (!(r.Uniform() < p.initialProbability * f)) continue;
      if (store.size() == room)
        return fail(" Number of lines exceeded " + NumText(static_cast<std::int64_t>(room)) +
                    " already when generating initial Erdos-Renyi graph. Next try.");
      store.push_back(p.type == 3 && p.beta > 0 ? StoredLine{u, s} : StoredLine{s, u});
    }
  // Growth.
  const double newVertex = p.type == 2 ? 2 / p.degree : 1 / p.degree;
  // A vertex limit is noticed one step late: the loop ends only after the count has gone one past
  // maxVertices, and the surplus is taken back below.
  while (store.size() < static_cast<std::uint64_t>(p.maxLines) && vertices <= p.maxVertices) {
    if (store.size() % 500000 == 0)
      ReportLine(st, Int64ToStrWidth(static_cast<std::int64_t>(store.size()), 10) + " lines generated.");
    // Reached only when the room is smaller than maxLines; when both are equal the loop condition
    // ends the growth first, as a success.
    if (store.size() == room)
      return fail(" Number of lines exceeded " + NumText(static_cast<std::int64_t>(room)) + ". Next try!");
    // A line needs two vertices: a lone first vertex is joined by a new one.
    if (r.Uniform() < newVertex || vertices < 2) ++vertices;
    // With adding 2 the line starts at the newest vertex, even in a step that added none.
    // Otherwise both ends are drawn. The vertex count is raised first, so a new vertex can already
    // be picked uniformly in its own step.
    std::int32_t tail = p.adding == 2 ? vertices : PickScaleFreeVertex(r, p, vertices, store);
    std::int32_t head = PickScaleFreeVertex(r, p, vertices, store);
    // When the stored lines offer only the tail, the redraws would never
    // end: after a fixed number the head is uniform among the others.
    for (int tries = 0; head == tail; ++tries) {
      if (tries < 64) {
        head = PickScaleFreeVertex(r, p, vertices, store);
      } else {
        // Draws from one number fewer and steps over the tail: with 5 vertices and tail 3, the
        // draws 1, 2, 3, 4 become 1, 2, 4, 5. At least two vertices exist by now, so the range is
        // not empty.
        head = r.Below(vertices - 1) + 1;
        if (head >= tail) ++head;
      }
    }
    // Type 2 stores the smaller number first. Type 3 orders the ends by number too, in a direction
    // fixed for the whole run by alpha and beta, so the arcs grown here run one way along the
    // numbering.
    const bool swap = p.type == 2   ? tail > head
                      : p.type == 3 ? (p.alpha > 0 || p.beta <= 0 ? tail > head : tail < head)
                                    : false;
    if (swap) std::swap(tail, head);
    store.push_back({tail, head});
  }
  // Only the last line can touch the vertex beyond the limit, since the loop stopped right after
  // the step that added it. Dropping that one line is therefore enough to lower the count.
  if (vertices > p.maxVertices) {
    vertices = p.maxVertices;
    store.pop_back();
  }
  net1* net = NewRandomNetwork(st, vertices, 0);
  const double w = p.type == 2 ? 2 : 1;
  ReportLine(st, " -----------------------------------");
  ReportLine(st, " Final number of vertices: " + NumText(vertices));
  ReportLine(st, " Final number of lines: " + NumText(static_cast<std::int64_t>(store.size())));
  // The same weight as in the estimate: 4000 lines on 1000 vertices report 4 for arcs and 8 for
  // undirected lines.
  ReportLine(st, " Final average degree of vertices: " +
                     RealToStr(0, 8, static_cast<double>(store.size()) * w / vertices));
  ReportLine(st, " Wait: generating network...");
  {
    LineAdder add(*net);
    for (const StoredLine& l : store) add.Add(l.tail, l.head, 1, 1, 1.0, p.type == 2, 0);
  }
  const std::string num = NumText(net->oznaka_tabele);
  net->vsebina = num + kScaleFreeNames[p.type - 1] + NumText(vertices) + ")";
  LogLine(st, "N " + num + " SCALEF  [" + NumText(p.type) + " " + NumText(p.adding) + " " +
                  NumText(p.maxVertices) + " " + NumText(p.maxLines) + " " + NumText(p.initial) + " " +
                  LoggedReal(p.degree, 5) + " " + LoggedReal(p.initialProbability, 5) + " " +
                  LoggedReal(p.alpha, 5) + " " + LoggedReal(p.beta, 5) + "] (" + NumText(vertices) + ")");
  EndCommand(st);
  return true;
}

}  // namespace

// Refuses bad parameters before anything is allocated. The checks must precede ScaleFreeStoreSize,
// which takes roots of products of degree and probability, and the growth, which divides by the
// degree.
bool RandomScaleFreeNetwork(State& st, const ScaleFreeParams& p) {
  auto refuse = [&](const std::string& text) {
    st.platform.ShowMessage(text);
    return false;
  };
  if (p.type < 1 || p.type > 3) return refuse("Unknown kind of scale free network: " + NumText(p.type) + "!");
  if (p.maxVertices <= 0 || p.maxLines <= 0 || (p.maxVertices >= kUnlimited && p.maxLines >= kUnlimited))
    return refuse("Constraint must be set to number of vertices or/and number of lines!");
  if (p.initial < 1 || p.initial > p.maxVertices)
    return refuse("The initial graph must have from 1 to " + NumText(p.maxVertices) + " vertices, not " +
                  NumText(p.initial) + "!");
  if (!(p.degree > 0))
    return refuse("The average degree " + RealToStr(0, 5, p.degree) + " is not valid!");
  // Written as a negated condition so that a NaN, which fails each comparison, is refused as well.
  if (!(p.initialProbability >= 0 && p.initialProbability <= 1 && p.alpha >= 0 && p.beta >= 0 &&
        p.alpha + p.beta <= 1))
    return refuse("Probabilities must lie between 0 and 1!");
  const std::uint64_t room = ScaleFreeStoreSize(p);
  // A growth step adds at most one vertex and stores one line, so initial plus room bounds the
  // vertices even without a limit. The sum is made in 64 bits because the limits can be large.
  const std::int64_t mostVertices =
      std::min<std::int64_t>(p.maxVertices, static_cast<std::int64_t>(p.initial) + static_cast<std::int64_t>(room) + 1);
  if (!RandomNetworkFits(st, mostVertices, 1, room)) return false;
  // An attempt fails only by running out of room. The generator is not reseeded in between, so the
  // next attempt carries on with fresh numbers.
  for (int attempt = 0; attempt < 100; ++attempt)
    if (ScaleFreeAttempt(st, p, room)) return true;
  ShowWarning(st, "Generation not successful!");
  return false;
}

bool RandomScaleFreeNetworkDialog(State& st, std::int32_t type, std::int32_t adding) {
  ScaleFreeParams p;
  p.type = type;
  p.adding = adding;
  std::int32_t n = 0, m = 0;
  for (;;) {
    if (!InputInteger(st, "Number of vertices", "Input number of vertices, or 0 - no constraint", n))
      return false;
    if (!InputInteger(st, "Number of lines", "Input number of lines, or 0 - no constraint", m)) return false;
    if (n >= 0 && m >= 0 && n + m > 0) break;
    if (n == 0 && m == 0) ShowWarning(st, "Constraint must be set to number of vertices or/and number of lines!");
  }
  // Zero means no limit to the user but kUnlimited to the generator; leaving 0 in place would be
  // refused there.
  p.maxVertices = n == 0 ? kUnlimited : n;
  p.maxLines = m == 0 ? kUnlimited : m;
  // The degree prompt starts at 0.00001, so a smaller upper bound would leave it no valid answer.
  // That happens with one vertex, where the bound is 0.
  const double highest = std::min<double>(p.maxLines, p.maxVertices - 1.0);
  if (highest < 0.00001) {
    st.platform.ShowMessage("A network of " + NumText(p.maxVertices) + " vertex has no lines!");
    return false;
  }
  if (!InputRealInRange(st, "Average degree of vertices", p.degree, 0.00001, highest)) return false;
  if (!InputIntegerInRange(st, "Initial Erdos-Renyi graph",
                           "Number of vertices (1 <= nv <= " + NumText(p.maxVertices) + ")", p.initial, 1,
                           p.maxVertices))
    return false;
  if (!InputRealInRange(st, "Initial probability of lines", p.initialProbability, 0.00001, 0.99999999))
    return false;
  switch (type) {
    case 1:
      if (!InputRealInRange(st, "Alpha", p.alpha, 0, 1)) return false;
      // The upper bound depends on the answer before: alpha 0.6 leaves at most 0.4 for beta, as
      // the two share one probability range.
      if (!InputRealInRange(st, "Beta", p.beta, 0, 1 - p.alpha)) return false;
      break;
    case 3:
      if (!InputRealInRange(st, "Alpha", p.alpha, 0, 1)) return false;
      if (p.alpha == 0 && !InputRealInRange(st, "Beta", p.beta, 0, 1)) return false;
      break;
    default:
      if (!InputRealInRange(st, "Alpha", p.alpha, 0, 0.5)) return false;
      // The stored order of an undirected line's ends means nothing, so both must be equally
      // likely. Together they then select by total degree; the cap of 0.5 keeps their sum within
      // 1.
      p.beta = p.alpha;
      break;
  }
  // With free adding, a new vertex has no line yet and can enter one only through the uniform
  // draw. Alpha and beta of 0.5 each leave that draw no chance, so new vertices would stay
  // isolated.
  if (adding == 1 && p.alpha + p.beta > 0.999 &&
      !AskYesNo(st, "Your selection: adding=free and Alpha+Beta=" + RealToStr(0, 5, p.alpha + p.beta) +
                        ". Do you want to continue?"))
    return false;
  return RandomScaleFreeNetwork(st, p);
}

// ---- Small world ----

void PairOfIndex(std::uint64_t t, std::int32_t& a, std::int32_t& b) {
  // Inverts the numbering 0 = (2,1), 1 = (3,1), 2 = (3,2), 3 = (4,1) and so on, where a is the
  // larger end. For t = 4 the root gives 2.37, cut to 2, hence a = 4; three pairs come before that
  // row, hence b = 2.
  std::uint64_t x = static_cast<std::uint64_t>(std::sqrt(2.0L * t + 0.25L) - 0.5L) + 2;
  // The root of a large t can be off by one: settle it exactly.
  while (x > 2 && (x - 1) * (x - 2) / 2 > t) --x;
  while (x * (x - 1) / 2 <= t) ++x;
  a = static_cast<std::int32_t>(x);
  b = static_cast<std::int32_t>(t - (x - 1) * (x - 2) / 2 + 1);
}

bool RandomSmallWorldNetwork(State& st, const SmallWorldParams& p) {
  // The upper bound keeps 2k below n, so a ring pair is reached from one side only. With 10
  // vertices and k = 5, vertices 1 and 6 would be listed twice.
  if (p.n < 3 || p.neighbours < 1 || p.neighbours > (p.n - 1) / 2) {
    st.platform.ShowMessage("Number of linked neighbors must be between 1 and " +
                            NumText(std::max(0, (p.n - 1) / 2)) + " for " + NumText(p.n) + " vertices!");
    return false;
  }
  if (!(p.probability >= 0 && p.probability <= 1)) {
    st.platform.ShowMessage("Replacement probability must lie between 0 and 1!");
    return false;
  }
  // Widened before multiplying: 100000 vertices with 49999 neighbours give 4999900000 lines, more
  // than 32 bits hold.
  const std::uint64_t lineCount = static_cast<std::uint64_t>(p.n) * static_cast<std::uint64_t>(p.neighbours);
  if (!RandomNetworkFits(st, p.n, 3, lineCount)) return false;

  BeginCommand(st, "Small World random network generator");
  st.Randomize();
  RandomNetworkMaker make(st, p.n, 0);
  net1* net = &make.Net();
  Random& r = st.random;
  const std::uint64_t n = static_cast<std::uint64_t>(p.n);
  const std::uint64_t pairs = n * (n - 1) / 2;
  std::uint64_t made = 0;
  auto addEdge = [&](std::int32_t a, std::int32_t b) {
    make.Add(a, b, true);
    if (++made % 500000 == 0) ReportLine(st, Int64ToStrWidth(static_cast<std::int64_t>(made), 10) + " lines generated.");
  };
  // The pairs joined so far. A lattice pair (v, v + j) has bit v k + j - 1
  // (0-based v, j in 1..k, around the ring): the lattice is marked in one
  // sequential pass, and only the replacing lines that fall outside the
  // lattice go to a hash set.
  const std::uint64_t k = static_cast<std::uint64_t>(p.neighbours);
  std::vector<std::uint64_t> lattice((lineCount + 63) / 64, 0);
  // Tests and sets in one step: the result tells whether the bit was set before the call.
  auto latticeBit = [&](std::uint64_t bit) {
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    std::uint64_t& word = lattice[static_cast<std::size_t>(bit / 64)];
    const bool was = (word & mask) != 0;
    word |= mask;
    return was;
  };
  // Stays empty until the lattice pass has shown how many lines are left out; known must not be
  // called before that.
  std::optional<FlatKeySet> others;
  // True when the pair was joined before (it is now).
  auto known = [&](std::int32_t x, std::int32_t y) {
    const std::int32_t a = std::max(x, y), b = std::min(x, y);
    const std::uint64_t d = static_cast<std::uint64_t>(a - b);
    // With n = 10 and k = 2, vertices 3 and 5 give bit 2 * 2 + 2 - 1 = 5. Vertices 10 and 1 are
    // joined across the end of the ring: the next line starts from the larger one and gives 9 * 2
    // + 1 - 1 = 18.
    if (d <= k) return latticeBit(static_cast<std::uint64_t>(b - 1) * k + d - 1);
    if (n - d <= k) return latticeBit(static_cast<std::uint64_t>(a - 1) * k + (n - d) - 1);
    return !others->Insert(static_cast<std::uint64_t>(a) * n + static_cast<std::uint64_t>(b));
  };
  // Lattice lines are kept with probability 1 - p: the left-out ones are
  // counted by geometric skips.
  const long double logKeep = std::log1p(-static_cast<long double>(std::min(p.probability, 1.0)));
  // Returns how many lattice lines are kept before the next one is left out. With probability 0.1
  // and a draw of 0.5, ln 0.5 / ln 0.9 is 6.58, so 6 are kept. Probabilities 0 and 1 return early
  // because their logarithms, 0 and minus infinity, are no use as divisors.
  auto skip = [&]() -> long double {
    if (p.probability <= 0) return 1e30L;
    if (p.probability >= 1) return 0;
    return std::floor(std::log1p(-static_cast<long double>(r.Uniform())) / logKeep);
  };
  long double gap = skip();
  for (std::int32_t v = 0; v < p.n; ++v)
    for (std::int32_t j = 1; j <= p.neighbours; ++j) {
      // The bit of a left-out pair stays clear, so that same pair may come back later as a
      // replacement.
      if (gap < 1) {
        gap = skip();
        continue;
      }
      latticeBit(static_cast<std::uint64_t>(v) * k + static_cast<std::uint64_t>(j) - 1);
      addEdge(v + 1, (v + j) % p.n + 1);
      gap -= 1;
    }
  // Sized exactly: a key is stored only for a pair that then becomes a line, so there are never
  // more keys than lines left out.
  others.emplace(lineCount - made);
  // Each left-out line is replaced by a pair drawn uniformly among those not
  // yet joined; a run of 1000 fruitless draws means the pairs ran out.
  bool missing = false;
  while (made < lineCount && !missing) {
    int tries = 0;
    std::int32_t a = 0, b = 0;
    do {
      PairOfIndex(RandomBelow64(r, pairs), a, b);
    } while (known(a, b) && ++tries < 1000);
    // The count reaches 1000 only if the last draw was a known pair too. Below that, known has
    // just marked the pair as joined, and it must be added exactly once.
    if (tries >= 1000) missing = true;
    else addEdge(a, b);
  }
  make.Finish();
  if (missing) st.platform.ShowMessage("Number of linked neighbors too large. Some lines are missing.");
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele);
  const std::string size = " (" + NumText(p.n) + ")";
  net->vsebina = num + ". Small World random network [" + NumText(p.n) + "," + NumText(p.neighbours) + "," +
                 RealToStr(0, 3, p.probability) + "]" + size;
  LogLine(st, "N " + num + " SMALLWORLD [" + NumText(p.n) + ", " + NumText(p.neighbours) + ", " +
                  LoggedReal(p.probability, 3) + "]" + size);
  return true;
}

bool RandomSmallWorldNetworkDialog(State& st, const SmallWorldParams& defaults) {
  SmallWorldParams p = defaults;
  p.n = RandomNetworkDefaultSize(st, defaults.n);
  if (!InputInteger(st, "How many vertices", "Input number of vertices", p.n)) return false;
  // Checked before the next prompt, whose range from 1 to (n - 1) / 2 would be empty for fewer
  // than 3 vertices.
  if (p.n < 3) {
    st.platform.ShowMessage("A small world network needs at least 3 vertices!");
    return false;
  }
  if (!InputIntegerInRange(st, "Neighbours", "Number of linked neighbors on each side of a vertex",
                           p.neighbours, 1, (p.n - 1) / 2))
    return false;
  if (!InputRealInRange(st, "Replacement probability", p.probability, 0.00001, 0.99999)) return false;
  return RandomSmallWorldNetwork(st, p);
}

}  // namespace vexal
