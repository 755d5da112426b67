// Random networks: every vertex with a random number of arcs in a range, a
// given number of arcs placed uniformly, and every candidate pair of a kind
// present with one probability (Bernoulli/Poisson, with geometric skips over
// the pairs that are not made).
//
// Each generator re-seeds the program's generator from the platform clock at
// the start of its run (fixed under the scripted platform of tests, so one
// seed gives one network), makes a new current network of default vertices
// on a circle, reports, describes and logs it. A refused run shows its
// message before anything is made and returns false. Parameters travel in
// named structs: the menus, the log lines and the dialogs list them in
// different orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "transform/frame.h"

namespace vexal {

class State;
struct net1;
struct clu1;

// ---- Shared by every random generator ----

// A uniform integer in 0..m-1 for m up to 2^64 - 1 (Random::Below takes an
// int): the high half of the product of a draw and m.
inline std::uint64_t RandomBelow64(Random& r, std::uint64_t m) {
  if (m == 0) return 0;
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(r.Next()) * m) >> 64);
}

// The number of vertices a dialog of a generator proposes: the current
// network's, else the dimension of the current partition, permutation or
// vector, else `fallback`.
std::int32_t RandomNetworkDefaultSize(const State& st, std::int32_t fallback);

// False, after a plain message, when n vertices (and `lineCount` lines) cannot
// be made: fewer than `least` vertices, or more than memory holds.
bool RandomNetworkFits(State& st, std::int64_t n, std::int32_t least, std::uint64_t lineCount);

// A new current network of n vertices (first mode dimen2, 0 for 1-mode)
// with the default records: "v<i>" on a circle, z 0.5, one shared empty
// description.
net1* NewRandomNetwork(State& st, std::int32_t n, std::int32_t dimen2);
// The default records of NewRandomNetwork for a network just made. It reads
// and writes nothing but `net`, so it may run beside a generator's draws.
void SetRandomNetworkVertices(net1& net);

// A new current network of n vertices for a generator that draws its lines
// into it: the default records of NewRandomNetwork are made on another
// thread meanwhile. The lines are written in order and linked into the
// rings by Finish() (or the destructor), after the records are done.
class RandomNetworkMaker {
 public:
  RandomNetworkMaker(State& st, std::int32_t n, std::int32_t dimen2);
  net1& Net() { return *net_; }
  void Add(std::int32_t from, std::int32_t to, bool edge) { add_.Add(from, to, 1, 1, 1.0, edge, 0); }
  void Finish() {
    vertices_.Wait();
    add_.Flush();
  }

 private:
  net1* net_;
  LineAdder add_;       // a network that never had a line: writes, links at Flush
  TaskAside vertices_;  // joined before add_ links the rings
};

// A set of 64-bit keys sized once for the keys it will hold (open
// addressing, at most half full): the rejection of repeated pairs.
class FlatKeySet {
 public:
  explicit FlatKeySet(std::uint64_t expected);
  // True when the key was not yet in the set (it is now).
  bool Insert(std::uint64_t key);

 private:
  std::vector<std::uint64_t> slots_;  // key + 1; 0: empty
  std::size_t mask_ = 0;
  int shift_ = 60;  // 64 - log2 of the slot count
};

// k distinct vertices of 1..n other than `tail`, in `heads`; `mark` holds
// n + 1 zeros and is left so.
void DrawDistinctHeads(Random& r, std::int32_t n, std::int32_t tail, std::int32_t k,
                       std::vector<std::uint8_t>& mark, std::vector<std::int32_t>& heads);

// ---- Out-degree range ----

struct OutDegreeRangeParams {
  std::int32_t n = 1000;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  bool simple = false;  // no multiple arcs
};
bool RandomOutDegreeRangeNetwork(State& st, const OutDegreeRangeParams& p);
// Asks n, the range and (when it is above 0) "Network without multiple
// lines?"; the defaults are p's (n as RandomNetworkDefaultSize gives it).
bool RandomOutDegreeRangeNetworkDialog(State& st, const OutDegreeRangeParams& p);

// ---- Number of arcs ----

struct ArcCountParams {
  std::int32_t n = 1000;
  std::int64_t arcs = 0;
  bool simple = false;
};
bool RandomArcCountNetwork(State& st, const ArcCountParams& p);
bool RandomArcCountNetworkDialog(State& st, const ArcCountParams& p);

// ---- Bernoulli/Poisson ----

// Kinds: 1 undirected, 2 directed, 3 acyclic, 4 bipartite undirected,
// 5 bipartite directed, 6 acyclic bipartite, 7 2-mode.
struct BernoulliParams {
  std::int32_t n = 1000;
  std::int32_t kind = 1;
  std::int32_t first = 0;  // vertices of the first subset (kinds 4 to 7)
  double degree = 0;       // average degree
};
bool RandomBernoulliNetwork(State& st, const BernoulliParams& p);
bool RandomBernoulliNetworkDialog(State& st, const BernoulliParams& p);

// The number of candidate pairs of a kind, and their line probability.
std::uint64_t BernoulliCandidatePairs(const BernoulliParams& p);
double BernoulliLineProbability(const BernoulliParams& p);
// The pair numbered k (1..T) of the kind, as (tail, head) of the line made.
void DecodeBernoulliPair(const BernoulliParams& p, std::uint64_t k, std::int32_t& tail,
                         std::int32_t& head);

}  // namespace vexal

namespace vexal {

// ---- Scale free ----

inline constexpr std::int32_t kUnlimited = 999999999;

// Grows a network line by line from an initial random graph, choosing line
// ends by out-degree (alpha), in-degree (beta) or uniformly. It draws on from
// the generator's state: no re-seeding.
struct ScaleFreeParams {
  std::int32_t type = 1;    // 1 directed, 2 undirected, 3 acyclic
  std::int32_t adding = 1;  // 1 free; 2 the tail of a growth line is the newest vertex
  std::int32_t maxVertices = kUnlimited;
  std::int32_t maxLines = kUnlimited;
  std::int32_t initial = 10;  // vertices of the initial random graph
  double degree = 0;          // average degree aimed at
  double initialProbability = 0;
  double alpha = 0;
  double beta = 0;
};
bool RandomScaleFreeNetwork(State& st, const ScaleFreeParams& p);
// The questions of Net > Random Network > Scale Free (type and adding mode
// given), then the generator.
bool RandomScaleFreeNetworkDialog(State& st, std::int32_t type, std::int32_t adding);

// ---- Small world ----

struct SmallWorldParams {
  std::int32_t n = 1000;
  std::int32_t neighbours = 2;  // linked on each side in the ring lattice
  double probability = 0.5;     // of replacing a lattice line
};
bool RandomSmallWorldNetwork(State& st, const SmallWorldParams& p);
bool RandomSmallWorldNetworkDialog(State& st, const SmallWorldParams& p);

// The unordered pair numbered t (0-based): (a, b) with a > b and
// t = (a-1)(a-2)/2 + (b-1).
void PairOfIndex(std::uint64_t t, std::int32_t& a, std::int32_t& b);

}  // namespace vexal

namespace vexal {

// ---- From partitions ----
// The class numbers of partitions read as degrees. Negative numbers are
// refused with a message, as are partitions whose sums cannot be paired.

// Arcs from (output) or to (input) each vertex as many as its class in the
// current partition; simple: no multiple arcs.
bool RandomGivenDegreeNetwork(State& st, bool output, bool simple);
// Edges by pairing degree stubs uniformly (configuration model); loops and
// multiple edges can occur. Draws on without re-seeding.
bool RandomGivenDegreeUndirectedNetwork(State& st);
// Arcs by pairing output stubs of `out` with input stubs of `in` uniformly.
// Draws on without re-seeding.
bool RandomGivenInOutDegreeNetwork(State& st, const clu1& in, const clu1& out);
// The menu command: the current partition gives the input degrees, the one
// titled `secondTitle` the output degrees.
bool RandomGivenInOutDegreeNetworkCommand(State& st, const std::string& secondTitle);

// The 2-mode network of the current partition's vertices and its classes
// (only those that occur, or every value 0..max), an arc from each vertex to
// its class. `labels`, when it has as many vertices as the partition and
// vertex records, lends its records to the first mode.
bool PartitionToTwoModeNetwork(State& st, bool existingOnly, const net1* labels);

}  // namespace vexal

namespace vexal {

// ---- Extended model ----

// A directed network grown from m0 isolated vertices: each step adds m lines
// (probability pA), rewires m lines (pR) or adds a vertex with m lines, the
// ends chosen preferentially by degree. The growth is written as time events
// to "random.tim" in the network folder. A step that finds no admissible end
// in a fixed number of draws stops the run; the network keeps what was made
// and its description begins with "ERROR: ".
struct ExtendedModelParams {
  std::int32_t n = 1000;
  std::int32_t minitial = 3;  // m0
  std::int32_t m = 2;
  double addProbability = 0.33333;
  double rewireProbability = 0;
  bool simple = false;
};
bool RandomExtendedModelNetwork(State& st, const ExtendedModelParams& p);
std::string RandomEventsFileName(const State& st);

}  // namespace vexal
