// Random networks.
#include "transform/random_networks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/random.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

// Generates random networks from a range of out-degrees, a number of arcs or an average degree,
// and holds the helpers they share: a hash set of pair keys, size checks and the default vertex
// setup. A generator validates its parameters, asks RandomNetworkFits about the size, seeds the
// generator in the state and feeds lines to a RandomNetworkMaker. It calls Finish before it
// touches the network's own fields, then writes the title and the log entry. Dense simple networks
// are made by drawing what to leave out, so that rejection stays cheap. The dialogs fill a copy of
// the defaults and call the generator.
FlatKeySet::FlatKeySet(std::uint64_t expected) {
  std::size_t size = 16;
  int bits = 4;
  while (size < 2 * expected) size *= 2, ++bits;
  // Zero marks a free slot, which is why keys are stored plus one. The size is a power of two and
  // at least twice the expected count: 100 keys get 256 slots and a shift of 56.
  slots_.assign(size, 0);
  mask_ = size - 1;
  shift_ = 64 - bits;
}

// Returns true if the key is new. Collisions move on to the next slot, wrapping round by the mask.
// The table never grows and the search ends only at a free slot or the key itself, so the count
// given to the constructor must be honest. The largest 64-bit value cannot be a key, as adding one
// makes it 0.
bool FlatKeySet::Insert(std::uint64_t key) {
  // The top bits of the product: keys in arithmetic progression (the lattice
  // pairs of a ring) spread evenly; middle bits put them in long runs.
  std::size_t slot = static_cast<std::size_t>(((key + 1) * 0x9E3779B97F4A7C15ull) >> shift_);
  while (slots_[slot] != 0 && slots_[slot] != key + 1) slot = (slot + 1) & mask_;
  if (slots_[slot] != 0) return false;
  slots_[slot] = key + 1;
  return true;
}

// The first current object found decides, in the order network, partition, permutation, vector;
// the fallback serves only when none is selected.
std::int32_t RandomNetworkDefaultSize(const State& st, std::int32_t fallback) {
  if (st.CurrentNetwork != nullptr) return st.CurrentNetwork->dimen;
  if (st.CurrentPartition != nullptr) return st.CurrentPartition->dimen;
  if (st.CurrentPermutation != nullptr) return st.CurrentPermutation->dimen;
  if (st.CurrentVector != nullptr) return st.CurrentVector->dimen;
  return fallback;
}

// Takes n in 64 bits so that a caller may pass a sum that exceeds 32 bits and still get a proper
// refusal.
bool RandomNetworkFits(State& st, std::int64_t n, std::int32_t least, std::uint64_t lineCount) {
  if (n < least) {
    st.platform.ShowMessage("A random network needs at least " + NumText(least) +
                            (least == 1 ? " vertex" : " vertices") + ", not " + NumText(n) + "!");
    return false;
  }
  // The vertex arrays are allocated at once: refuse a count that cannot fit
  // before touching the memory.
  const std::size_t perVertex =
      sizeof(linesp) + (st.VertexDataKept ? sizeof(datav) : 0) + 2 * sizeof(std::int32_t);
  // The largest 32-bit value is excluded because vertex loops here run up to and including n, and
  // arrays need n + 1 places.
  if (n > 2147483646 || !EnoughMemoryForValues(st, n, perVertex, "The random network")) return false;
  return OutputFits(st, lineCount, 0);
}

// Sets up the vertices before returning, for a caller that already has its lines and adds them
// afterwards.
net1* NewRandomNetwork(State& st, std::int32_t n, std::int32_t dimen2) {
  net1* net = st.NewNetwork(n, dimen2);
  SetRandomNetworkVertices(*net);
  return net;
}

// The vertex setup is handed over as a callable that holds the network pointer by value, so it
// does not depend on the maker object itself.
RandomNetworkMaker::RandomNetworkMaker(State& st, std::int32_t n, std::int32_t dimen2)
    : net_(st.NewNetwork(n, dimen2)), add_(*net_), vertices_([net = net_] { SetRandomNetworkVertices(*net); }) {}

// The network was just made: its rings are empty and its vertex records
// are written whole below, so that nothing is cleared first.
void SetRandomNetworkVertices(net1& net) {
  CreateDefaultVertices(net, "");
  // Coordinates exist only when vertex data is kept; the vertices are then placed round a circle
  // in order of number.
  if (net.HasVertexData())
    for (int v = 1; v <= net.dimen; ++v) {
      net.vd[v].x = CircleX(v, net.dimen);
      net.vd[v].y = CircleY(v, net.dimen);
    }
}

// The heads of the simple arcs of one vertex are drawn by rejection against
// a mark per vertex. Above half of the candidates the excluded ones are drawn
// instead, so that no run turns into collecting coupons.
void DrawDistinctHeads(Random& r, std::int32_t n, std::int32_t tail, std::int32_t k,
                       std::vector<std::uint8_t>& mark, std::vector<std::int32_t>& heads) {
  // Expects mark to have n + 1 entries, all zero, and k to be at most n - 1; a larger k would make
  // the number of draws negative.
  heads.clear();
  const std::int32_t candidates = n - 1;
  const bool complement = k > candidates / 2;
  // With n = 10 and k = 7 there are 9 candidates, so the 2 heads to leave out are drawn and the
  // other 7 are collected in ascending order.
  const std::int32_t draws = complement ? candidates - k : k;
  std::vector<std::int32_t> drawn;
  drawn.reserve(static_cast<std::size_t>(draws));
  while (static_cast<std::int32_t>(drawn.size()) < draws) {
    const std::int32_t h = r.Below(n) + 1;
    if (h == tail || mark[static_cast<std::size_t>(h)]) continue;
    mark[static_cast<std::size_t>(h)] = 1;
    drawn.push_back(h);
  }
  if (!complement) {
    heads = drawn;
  } else {
    for (std::int32_t h = 1; h <= n; ++h)
      if (h != tail && !mark[static_cast<std::size_t>(h)]) heads.push_back(h);
  }
  // Clears just the marks set above, which restores the all-zero state for the next vertex without
  // a pass over all n entries.
  for (std::int32_t h : drawn) mark[static_cast<std::size_t>(h)] = 0;
}

namespace {

std::string RangeText(const OutDegreeRangeParams& p) {
  return "[" + NumText(p.minimum) + "," + NumText(p.maximum) + "] (" + NumText(p.n) + ")";
}

}  // namespace

bool RandomOutDegreeRangeNetwork(State& st, const OutDegreeRangeParams& p) {
  // DrawDistinctHeads relies on this bound, since a vertex has only n - 1 possible distinct heads.
  if (p.simple && (p.n - 1 < p.minimum || p.n - 1 < p.maximum)) {
    st.platform.ShowMessage("Each vertex in a simple network can have at most " + NumText(p.n - 1) +
                            " arcs!");
    return false;
  }
  if (p.minimum < 0 || p.maximum < p.minimum) {
    st.platform.ShowMessage("The range of arcs from a vertex [" + NumText(p.minimum) + "," +
                            NumText(p.maximum) + "] is not valid!");
    return false;
  }
  // The worst case, with each vertex drawing the maximum. One vertex gets no arcs at all, because
  // loops are excluded.
  const std::uint64_t most = p.n > 1 ? static_cast<std::uint64_t>(p.n) * static_cast<std::uint64_t>(p.maximum) : 0;
  if (!RandomNetworkFits(st, p.n, 1, most)) return false;

  BeginCommand(st, "Generating random network...");
  st.Randomize();
  RandomNetworkMaker make(st, p.n, 0);
  net1* net = &make.Net();
  // With a single vertex the redraw of loops below would never end.
  if (p.n > 1) {
    Random& r = st.random;
    std::vector<std::uint8_t> mark;
    std::vector<std::int32_t> heads;
    if (p.simple) mark.assign(static_cast<std::size_t>(p.n) + 1, 0);
    for (std::int32_t i = 1; i <= p.n; ++i) {
      // Both limits are included: a range from 2 to 5 draws 0 to 3 and adds 2.
      const std::int32_t k = r.Below(p.maximum - p.minimum + 1) + p.minimum;
      if (p.simple) {
        DrawDistinctHeads(r, p.n, i, k, mark, heads);
        for (std::int32_t h : heads) make.Add(i, h, false);
        if (i % 500000 == 0)
          ReportLine(st, RealToStr(10, 2, 100.0 * i / p.n) + "% vertices finished.");
      } else {
        for (std::int32_t a = 0; a < k; ++a) {
          std::int32_t h;
          do h = r.Below(p.n) + 1;
          while (h == i);
          make.Add(i, h, false);
        }
      }
    }
  }
  make.Finish();
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele);
  net->vsebina = num + (p.simple ? ". Simple Random network  " : ". Random network  ") + RangeText(p);
  LogLine(st, "N " + num + (p.simple ? " RNDNS  " : " RNDNF ") + RangeText(p));
  return true;
}

bool RandomOutDegreeRangeNetworkDialog(State& st, const OutDegreeRangeParams& defaults) {
  OutDegreeRangeParams p = defaults;
  p.n = RandomNetworkDefaultSize(st, defaults.n);
  if (!InputInteger(st, "How many vertices", "", p.n)) return false;
  if (!InputInteger(st, "Min number of arcs from vertex ", "", p.minimum)) return false;
  // Asks again until the maximum reaches the minimum, so the range passed on is not reversed.
  do {
    if (!InputInteger(st, "Max number of arcs from vertex ", "", p.maximum)) return false;
  } while (p.maximum < p.minimum);
  p.simple = (p.minimum > 0 || p.maximum > 0) && AskYesNo(st, "Network without multiple lines?");
  return RandomOutDegreeRangeNetwork(st, p);
}

// ---- Number of arcs ----

bool RandomArcCountNetwork(State& st, const ArcCountParams& p) {
  // Computed in floating point, as 100000 vertices already give 9999900000 pairs.
  const double most = static_cast<double>(p.n) * (static_cast<double>(p.n) - 1);
  if (p.simple && static_cast<double>(p.arcs) > most) {
    st.platform.ShowMessage("Simple network on " + NumText(p.n) + " vertices can have at most " +
                            RealToStr(0, 0, most) + " arcs!");
    return false;
  }
  if (p.arcs < 0) {
    st.platform.ShowMessage("The number of arcs " + NumText(p.arcs) + " is not valid!");
    return false;
  }
  // Without a second vertex every draw would be a loop, redrawn for ever.
  if (p.arcs > 0 && p.n == 1) {
    st.platform.ShowMessage("A network on 1 vertex has no arcs other than loops!");
    return false;
  }
  if (!RandomNetworkFits(st, p.n, 1, static_cast<std::uint64_t>(p.arcs))) return false;

  BeginCommand(st, "Erdos-Renyi random network generator  ");
  st.Randomize();
  RandomNetworkMaker make(st, p.n, 0);
  net1* net = &make.Net();
  Random& r = st.random;
  const std::uint64_t n = static_cast<std::uint64_t>(p.n);
  const std::uint64_t m = static_cast<std::uint64_t>(p.arcs);
  auto progress = [&](std::uint64_t count) {
    if (count % 500000 == 0) ReportLine(st, Int64ToStrWidth(static_cast<std::int64_t>(count), 10) + " lines generated.");
  };
  if (!p.simple) {
    for (std::uint64_t a = 1; a <= m; ++a) {
      std::int32_t t, h;
      // Only loops are redrawn here; the same arc may come up repeatedly, which is what sets this
      // branch apart from the simple one.
      do {
        t = r.Below(p.n) + 1;
        h = r.Below(p.n) + 1;
      } while (t == h);
      make.Add(t, h, false);
      progress(a);
    }
  } else {
    // Pairs numbered t * n + h (0-based ends); a hash set rejects repeats.
    // Above half of all pairs the pairs left out are drawn instead.
    const std::uint64_t all = n * (n - 1);
    // With 5 vertices there are 20 pairs; for 15 arcs the 5 missing ones are drawn. Otherwise the
    // last arcs would mostly hit pairs already taken.
    const bool complement = m > all / 2;
    const std::uint64_t draws = complement ? all - m : m;
    std::vector<std::uint64_t> chosen;
    chosen.reserve(static_cast<std::size_t>(draws));
    FlatKeySet seen(draws);
    while (chosen.size() < draws) {
      const std::uint64_t t = RandomBelow64(r, n), h = RandomBelow64(r, n);
      if (t != h && seen.Insert(t * n + h)) chosen.push_back(t * n + h);
    }
    if (complement) {
      // Sorting lets one index follow the left-out keys while the loops below produce the pairs in
      // ascending key order. Without it the comparison with the next key would miss some.
      std::sort(chosen.begin(), chosen.end());
      std::vector<std::uint64_t> kept;
      kept.reserve(static_cast<std::size_t>(m));
      std::size_t c = 0;
      for (std::uint64_t t = 0; t < n; ++t)
        for (std::uint64_t h = 0; h < n; ++h) {
          if (t == h) continue;
          const std::uint64_t key = t * n + h;
          if (c < chosen.size() && chosen[c] == key) {
            ++c;
            continue;
          }
          kept.push_back(key);
        }
      // The arcs in random order, as drawn arcs come.
      for (std::size_t i = kept.size(); i > 1; --i)
        std::swap(kept[i - 1], kept[static_cast<std::size_t>(RandomBelow64(r, i))]);
      chosen.swap(kept);
    }
    std::uint64_t count = 0;
    for (std::uint64_t key : chosen) {
      // Undoes the key: with n = 5, key 8 is 1 * 5 + 3, which gives the arc from vertex 2 to
      // vertex 4.
      make.Add(static_cast<std::int32_t>(key / n) + 1, static_cast<std::int32_t>(key % n) + 1, false);
      progress(++count);
    }
  }
  make.Finish();
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele);
  const std::string tail = "[" + NumText(p.arcs) + "] (" + NumText(p.n) + ")";
  net->vsebina = num + (p.simple ? ". Simple Erdos-Renyi random network " : ". Erdos-Renyi random network ") + tail;
  LogLine(st, "N " + num + (p.simple ? " RNDNFS " : " RNDNFF ") + tail);
  return true;
}

bool RandomArcCountNetworkDialog(State& st, const ArcCountParams& defaults) {
  ArcCountParams p = defaults;
  p.n = RandomNetworkDefaultSize(st, defaults.n);
  if (!InputInteger(st, "How many vertices", "", p.n)) return false;
  // The prompt works on 32 bits while the stored default is wider, so the default is clamped
  // before it is narrowed.
  std::int32_t arcs = static_cast<std::int32_t>(std::clamp<std::int64_t>(defaults.arcs, 0, INT32_MAX));
  if (!InputInteger(st, "How many arcs ", "", arcs)) return false;
  p.arcs = arcs;
  p.simple = p.arcs >= 1 && AskYesNo(st, "Network without multiple lines?");
  return RandomArcCountNetwork(st, p);
}

// ---- Bernoulli/Poisson ----

namespace {

// Indexed by kind - 1, so the order must match the kind numbers tested in the switches below.
const char* const kKindNames[] = {"Undirected",           "Directed",           "Acyclic",
                                  "Bipartite undirected", "Bipartite directed", "Acyclic bipartite",
                                  "2-Mode"};

bool Bipartite(std::int32_t kind) { return kind >= 4; }
bool EdgeKind(std::int32_t kind) { return kind == 1 || kind == 4 || kind == 7; }

// Walks the numbering of the candidate pairs row by row: positions only grow,
// so the whole run advances the row at most n times.
class PairDecoder {
 public:
  explicit PairDecoder(const BernoulliParams& p) : n_(p.n), s_(p.first), kind_(p.kind) {
    row_ = FirstRow();
    rowLast_ = RowLength(row_);
  }
  // Pair k (k not below the last pair decoded).
  void Decode(std::uint64_t k, std::int32_t& tail, std::int32_t& head) {
    // Moves to the row that contains k; it cannot go back, which is why positions must not fall.
    // For kind 1, rows 2, 3 and 4 end at 1, 3 and 6, so k = 5 lies in row 4 as its second pair and
    // gives (4,2).
    while (rowLast_ < k) {
      ++row_;
      rowLast_ += RowLength(row_);
    }
    const std::int32_t o = static_cast<std::int32_t>(k - (rowLast_ - RowLength(row_)));  // 1-based
    tail = row_;
    switch (kind_) {
      case 1:
      case 3: head = o; break;
      // Skips the diagonal: in row 2 the heads are 1, 3, 4 and so on.
      case 2: head = o < row_ ? o : o + 1; break;
      // Arcs run both ways between the subsets: rows of the first subset point into the second,
      // and later rows point back to 1 up to s.
      case 5: head = row_ <= s_ ? s_ + o : o; break;
      default: head = s_ + o; break;
    }
  }

 private:
  std::int32_t FirstRow() const { return kind_ == 1 || kind_ == 3 ? 2 : 1; }
  // The number of heads in a row. The lengths must add up to BernoulliCandidatePairs, or positions
  // near the end would decode to vertices that do not exist.
  std::uint64_t RowLength(std::int32_t i) const {
    switch (kind_) {
      case 1:
      case 3: return static_cast<std::uint64_t>(i - 1);
      case 2: return static_cast<std::uint64_t>(n_ - 1);
      case 5: return static_cast<std::uint64_t>(i <= s_ ? n_ - s_ : s_);
      default: return static_cast<std::uint64_t>(n_ - s_);
    }
  }
  std::int32_t n_, s_, kind_;
  std::int32_t row_;
  // The position of the last pair in row_, which is the sum of the row lengths so far.
  std::uint64_t rowLast_;
};

}  // namespace

// For 5 vertices with 2 in the first subset: 10 pairs for kinds 1 and 3, 20 for kind 2, 12 for
// kind 5 and 6 for the others.
std::uint64_t BernoulliCandidatePairs(const BernoulliParams& p) {
  const std::uint64_t n = static_cast<std::uint64_t>(p.n), s = static_cast<std::uint64_t>(p.first);
  switch (p.kind) {
    case 1:
    case 3: return n * (n - 1) / 2;
    case 2: return n * (n - 1);
    case 5: return 2 * s * (n - s);
    default: return s * (n - s);
  }
}

// Turns an average degree into a chance per candidate pair. The subset size must be valid already,
// as it is a divisor. The result may exceed 1 when the first subset is small; the caller handles
// that.
double BernoulliLineProbability(const BernoulliParams& p) {
  long double q = Bipartite(p.kind) ? p.degree / static_cast<long double>(p.n - p.first)
                                    : p.degree / static_cast<long double>(p.n - 1);
  // Scales by half the vertices over the first subset. With 100 vertices, 20 of them first, and
  // degree 4 this is 50 * 0.05 / 20 = 0.125; over 1600 pairs that makes 200 lines, or 400 line
  // ends for 100 vertices.
  if (Bipartite(p.kind)) q = (p.n / 2.0L) * q / p.first;
  // The acyclic kinds have half the candidate pairs of their directed counterparts, so twice the
  // chance yields the same number of arcs.
  if (p.kind == 3 || p.kind == 6) q *= 2;
  return static_cast<double>(q);
}

void DecodeBernoulliPair(const BernoulliParams& p, std::uint64_t k, std::int32_t& tail,
                         std::int32_t& head) {
  // Starts from the first row on each call, so it suits single pairs; a long run should keep one
  // decoder, as the generator does.
  PairDecoder(p).Decode(k, tail, head);
}

bool RandomBernoulliNetwork(State& st, const BernoulliParams& p) {
  if (p.kind < 1 || p.kind > 7) {
    st.platform.ShowMessage("Unknown kind of random network: " + NumText(p.kind) + "!");
    return false;
  }
  if (p.n < 2) {
    st.platform.ShowMessage("A random network needs at least 2 vertices, not " + NumText(p.n) + "!");
    return false;
  }
  if (Bipartite(p.kind) && (p.first < 1 || p.first > p.n - 1)) {
    st.platform.ShowMessage("The first subset must have from 1 to " + NumText(p.n - 1) +
                            " vertices, not " + NumText(p.first) + "!");
    return false;
  }
  const std::int32_t most = Bipartite(p.kind) ? p.n - p.first - 1 : p.n - 2;
  if (p.degree > most) {
    st.platform.ShowMessage("Average degree of vertices can be " + NumText(most) + " at most!");
    return false;
  }
  // The negated form also catches a NaN, which passes the comparison above.
  if (!(p.degree >= 0)) {
    st.platform.ShowMessage("The average degree " + RealToStr(0, 3, p.degree) + " is not valid!");
    return false;
  }
  const std::uint64_t pairs = BernoulliCandidatePairs(p);
  const double q = BernoulliLineProbability(p);
  const bool every = q >= 1;
  // Room for the expected lines and a generous margin above them.
  const double expected = every ? static_cast<double>(pairs) : static_cast<double>(pairs) * q;
  // Expected lines plus six times their square root plus 16, capped at the number of pairs: 10000
  // expected lines ask for 10616.
  const std::uint64_t room = static_cast<std::uint64_t>(
      std::min(static_cast<double>(pairs), expected + 6 * std::sqrt(expected) + 16));
  if (!RandomNetworkFits(st, p.n, 2, room)) return false;

  BeginCommand(st, "Bernoulli/Poisson random network generator");
  st.Randomize();
  RandomNetworkMaker lines(st, p.n, 0);
  net1* net = &lines.Net();
  Random& r = st.random;
  const bool edge = EdgeKind(p.kind);
  PairDecoder decode(p);
  std::uint64_t count = 0;
  auto make = [&](std::uint64_t k) {
    std::int32_t tail, head;
    decode.Decode(k, tail, head);
    lines.Add(tail, head, edge);
    if (++count % 500000 == 0)
      ReportLine(st, Int64ToStrWidth(static_cast<std::int64_t>(count), 15) + " lines generated.");
  };
  if (every) {
    // The probability reaches 1: the skips would divide by the logarithm of 0.
    ReportLine(st, "Line probability " + RealToStr(0, 5, q) +
                       " is 1 or more: every candidate pair is a line.");
    for (std::uint64_t k = 1; k <= pairs; ++k) make(k);
  } else if (q > 0) {
    // Rather than testing each pair, the loop jumps straight to the next line. With q = 0.01 and a
    // draw of 0.5 the quotient is 68.97, so 68 pairs are passed over and the 69th becomes a line.
    const double logMiss = std::log1p(-q);
    std::uint64_t pos = 0;
    while (pos < pairs) {
      const double skip = std::floor(std::log1p(-r.Uniform()) / logMiss);
      // Compared as a floating value before the conversion, because a tiny q can give a skip too
      // large for an integer. Passing this test keeps pos at or below pairs.
      if (!(skip < static_cast<double>(pairs - pos))) break;
      pos += static_cast<std::uint64_t>(skip) + 1;
      make(pos);
    }
  }
  lines.Finish();
  ReportLine(st, Int64ToStrWidth(static_cast<std::int64_t>(count), 15) + " lines generated.");
  EndCommand(st);
  // The network was created with second dimension 0; the size of the first subset turns it into a
  // two-mode network.
  if (p.kind == 7) net->dimen2 = p.first;

  const std::string num = NumText(net->oznaka_tabele);
  const std::string d = RealToStr(0, 3, p.degree);
  const std::string size = " (" + NumText(p.n) + ")";
  if (p.kind == 7)
    net->vsebina = num + ". 2-Mode Erdos-Renyi random network [" + d + "," + NumText(p.first) + "] [2-Mode]" + size;
  else if (Bipartite(p.kind))
    net->vsebina = num + ". " + kKindNames[p.kind - 1] + " Erdos-Renyi random network [" + d + "," +
                   NumText(p.first) + "]" + size;
  else
    net->vsebina = num + ". " + kKindNames[p.kind - 1] + " Erdos-Renyi random network [" + d + "]" + size;
  // Kind 7 takes this branch too. Vertices up to p.first get class 1 and the rest class 2, the
  // same split the decoder uses for the rows.
  if (Bipartite(p.kind)) {
    clu1* c = NewPartition(st, p.n, true);
    for (std::int32_t v = 1; v <= p.n; ++v) c->p[static_cast<std::size_t>(v)] = v <= p.first ? 1 : 2;
    c->vsebina = NumText(c->oznaka_tabele) + ". Partition into two subsets in N" + num + size;
  }
  LogLine(st, "N " + num + " ERDREN  [" + NumText(p.n) + ", " + LoggedReal(p.degree, 3) + ", " +
                  NumText(p.kind) + ", " + NumText(p.first) + "]" + size);
  return true;
}

bool RandomBernoulliNetworkDialog(State& st, const BernoulliParams& defaults) {
  BernoulliParams p = defaults;
  p.n = RandomNetworkDefaultSize(st, defaults.n);
  if (!InputInteger(st, "How many vertices", "", p.n)) return false;
  if (!InputRealInRange(st, "Average degree of vertices", p.degree, 0.00001, p.n - 1.0)) return false;
  if (Bipartite(p.kind) &&
      !InputIntegerInRange(st, "Bipartite network", "Number of vertices in the first subset", p.first, 1,
                           p.n - 1))
    return false;
  return RandomBernoulliNetwork(st, p);
}

}  // namespace vexal
