// Dissimilarities between vertices, stored as line values for the hierarchical clustering.
#include "clustering/dissimilarity.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/objects.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/objectedit.h"
#include "objects/subnet.h"
#include "transform/frame.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::string TruthWord(bool b) { return b ? "TRUE" : "FALSE"; }

const char* ModeName(int mode) {
  return mode == ModeInput ? "Input" : mode == ModeOutput ? "Output" : "All";
}

// d5 and d6 compare both directions of the value vectors: they run with
// All whatever mode is set (a hand-edited line may name another).
int EffectiveMode(int measure, int mode) {
  if (measure == kD5 || measure == kD6) return ModeAll;
  // Every other value falls back to All, so the rest of the code meets one of three modes.
  return mode == ModeInput || mode == ModeOutput ? mode : ModeAll;
}

// " [Input] " for d1-d4, " [norm, p=1] " or " [p=1] " for d5 and d6.
std::string MeasureTag(int measure, int mode, const NeighbourhoodOptions& o) {
  if (measure == kD5 || measure == kD6)
    return o.normalize ? " [norm, p=" + Num(o.p) + "] " : " [p=" + Num(o.p) + "] ";
  return std::string(" [") + ModeName(mode) + "] ";
}

void ReportExplanation(State& st, int measure, int mode) {
  ReportLine(st, "");
  // The notation of neighbour sets belongs to d1 to d4 alone. This test, like those in
  // PairMeasure, relies on their constants being numbered below those of d5 and d6.
  if (measure <= kD4) {
    ReportLine(st, std::string(" N(v) are ") + ModeName(mode) + " neighbours of vertex v.");
    ReportLine(st, " | stands for set cardinality.");
  }
  switch (measure) {
    case kD1:
      ReportLine(st, " + stands for symmetric sum of sets.");
      ReportLine(st, " 1st maxdegree and 2nd maxdegree stand for largest degree and second largest "
                     "degree in network, respectivelly.");
      ReportLine(st, "");
      ReportLine(st, " d1(u,v) = | N(u) + N(v) | / (1st maxdegree + 2nd maxdegree)");
      break;
    case kD2:
      ReportLine(st, " + stands for symmetric sum, U stands for union of sets.");
      ReportLine(st, "");
      ReportLine(st, "            | N(u) + N(v) |");
      ReportLine(st, " d2(u,v) = -----------------");
      ReportLine(st, "            | N(u) U N(v) |");
      break;
    case kD3:
      ReportLine(st, " + stands for symmetric sum.");
      ReportLine(st, "");
      ReportLine(st, "            | N(u) + N(v) |");
      ReportLine(st, " d3(u,v) = -----------------");
      ReportLine(st, "            |N(u)| + |N(v)|");
      break;
    case kD4:
      ReportLine(st, " \\ stands for difference of sets.");
      ReportLine(st, "");
      ReportLine(st, "            max(|N(u)\\N(v)|,|N(v)\\N(u)|)");
      ReportLine(st, "d4(u,v) = ------------------------------");
      ReportLine(st, "                 max(|N(u)|,|N(v|)");
      break;
    case kD5: ReportLine(st, " d5 - Corrected Euclidean-like dissimilarity"); break;
    default: ReportLine(st, " d6 - Corrected Manhattan-like dissimilarity"); break;
  }
  ReportLine(st, "");
}

// The measure of pairs (u, v) with u fixed: SetRow marks N(u) (or builds
// u's value vectors) once, Pair(v) then walks only v's lines (and, for d5
// and d6, the positions where either vector is not 0).
class PairMeasure {
 public:
  // Sizes the work arrays for one of two schemes: marks and cached neighbour lists for d1 to d4,
  // or value vectors for d5 and d6. The arrays have dimen + 1 places because vertices count from
  // 1. The network is kept by reference and its lines are cached on first use, so it must outlive
  // this object and keep its lines meanwhile.
  PairMeasure(const net1& net, int measure, int mode, const NeighbourhoodOptions& o)
      : net_(net), measure_(measure), o_(o) {
    const std::size_t n1 = static_cast<std::size_t>(net.dimen) + 1;
    // All is handled as two separate sides, so a vertex that is a neighbour on both sides counts
    // once in each of them.
    if (mode == ModeAll) sides_ = {ModeInput, ModeOutput};
    else sides_ = {mode};
    if (measure <= kD4) {
      for (std::size_t s = 0; s < sides_.size(); ++s) {
        marks_[s].assign(n1, 0);
        // -1 means that the vertex's lines have not been read yet; a count of 0 could not tell
        // this from a vertex without neighbours.
        first_[s].assign(n1, -1);
        count_[s].assign(n1, 0);
      }
      if (measure == kD1) {
        std::vector<std::int32_t> degrees;
        CountDegrees(net, degrees, mode);
        std::int64_t first = 0, second = 0;
        // One pass finds the two largest degrees. A tie counts as second: degrees 5, 3, 5 give
        // first 5 and second 5, as the last 5 is not above first but is above the 3 held in
        // second.
        for (int v = 1; v <= net.dimen; ++v) {
          const std::int64_t d = degrees[static_cast<std::size_t>(v)];
          if (d > first) {
            second = first;
            first = d;
          } else if (d > second) {
            second = d;
          }
        }
        // Including the vertex itself enlarges each neighbourhood by one per side, so both degrees
        // grow by that much. With All and degrees 5 and 3 the divisor is 5 + 2 + 3 + 2 = 12.
        const std::int64_t own = o.includeVertex ? static_cast<std::int64_t>(sides_.size()) : 0;
        degreeSum_ = static_cast<double>(first + own + second + own);
      }
    } else {
      for (auto* a : {&inU_, &outU_, &inV_, &outV_}) a->assign(n1, 0.0);
      touchedMark_.assign(n1, 0);
    }
  }

  // Prepares u for any number of Pair calls. ClearRow must follow before the next SetRow, or the
  // marks and sums of the old row would leak into the new one.
  void SetRow(int u) {
    u_ = u;
    if (measure_ <= kD4) {
      sizeU_ = 0;
      for (std::size_t s = 0; s < sides_.size(); ++s) {
        for (const std::int32_t w : Neighbours(s, u)) {
          marks_[s][static_cast<std::size_t>(w)] = 1;
          ++sizeU_;
        }
        if (o_.includeVertex) {
          marks_[s][static_cast<std::size_t>(u)] = 1;
          ++sizeU_;
        }
      }
    } else {
      Fill(u, inU_, outU_, touchedU_);
      // The marks let ValueMeasure skip the places of v that were already summed through u's list.
      for (const int x : touchedU_) touchedMark_[static_cast<std::size_t>(x)] = 1;
    }
  }

  // Undoes SetRow by walking the same neighbours or touched places again, so the cost depends on
  // u's lines and not on the size of the network. It needs u_ as SetRow left it.
  void ClearRow() {
    if (measure_ <= kD4) {
      for (std::size_t s = 0; s < sides_.size(); ++s) {
        for (const std::int32_t w : Neighbours(s, u_)) marks_[s][static_cast<std::size_t>(w)] = 0;
        // Cleared whether or not the vertex was included; without that option this place is either
        // already 0 or due to be cleared anyway.
        marks_[s][static_cast<std::size_t>(u_)] = 0;
      }
    } else {
      for (const int x : touchedU_) {
        touchedMark_[static_cast<std::size_t>(x)] = 0;
        inU_[static_cast<std::size_t>(x)] = outU_[static_cast<std::size_t>(x)] = 0;
      }
      touchedU_.clear();
    }
  }

  // Valid only between SetRow and ClearRow. It leaves the row's own data unchanged, so the members
  // v can be taken in any order.
  double Pair(int v) {
    if (measure_ <= kD4) return SetMeasure(v);
    return ValueMeasure(v);
  }

 private:
  // Gets all four measures from three counts made in one walk over v's neighbours. With N(u) =
  // {1,2,3} and N(v) = {2,3,4,5}, where u and v are other vertices, the union grows from 3 to 5,
  // common is 2 and sizeV is 4. That gives d2 = 1 - 2/5 = 0.6, d3 = 3/7 and d4 = max(1, 2)/4 =
  // 0.5.
  double SetMeasure(int v) {
    const int u = u_;
    const std::int64_t sides = static_cast<std::int64_t>(sides_.size());
    // The union starts as N(u) and grows by those neighbours of v that are not marked.
    std::int64_t unionSize = sizeU_, common = 0, sizeV = 0;
    // With the vertex included, u in its own set is matched with v in its own set, so each side
    // starts with one common member. The u is already in sizeU_, hence the union does not grow.
    if (o_.includeVertex) common = sizeV = sides;
    for (std::size_t s = 0; s < sides_.size(); ++s)
      for (std::int32_t w : Neighbours(s, v)) {
        // The roles of u and v are exchanged before the lookup: a loop at v is compared with a
        // loop at u, and v's tie to u with u's tie to v. Without this, two vertices tied to each
        // other and otherwise alike would differ merely because neither is its own neighbour.
        if (w == v) w = u;
        else if (w == u) w = v;
        if (marks_[s][static_cast<std::size_t>(w)] != 0) ++common;
        else ++unionSize;
        ++sizeV;
      }
    // Both neighbourhoods are empty here. A vertex is at distance 0 from itself, while two
    // different vertices without neighbours get 1; returning now also keeps the divisions by the
    // union below from meeting 0.
    if (unionSize <= 0) return u == v ? 0.0 : 1.0;
    const double un = static_cast<double>(unionSize), co = static_cast<double>(common);
    switch (measure_) {
      // Union less common is the size of the symmetric difference; for the sets above it is 5 - 2
      // = 3.
      case kD1: return degreeSum_ > 0 ? (un - co) / degreeSum_ : 0.0;
      case kD2: return 1 - co / un;
      // Union plus common equals the sum of the two set sizes, in the example 5 + 2 = 3 + 4.
      case kD3: return (un - co) / (un + co);
      default: {
        const double larger = static_cast<double>(std::max(sizeU_, sizeV));
        // Each set size less the common part is what that set has alone; the larger remainder is
        // divided by the larger set.
        return larger > 0 ? static_cast<double>(std::max(sizeU_ - common, sizeV - common)) / larger
                          : 0.0;
      }
    }
  }

  // The other ends of v's lines of side s, one per line: read from v's ring
  // the first time and kept, as every member is met once per row.
  std::span<const std::int32_t> Neighbours(std::size_t s, int v) {
    std::int64_t& first = first_[s][static_cast<std::size_t>(v)];
    std::int32_t& count = count_[s][static_cast<std::size_t>(v)];
    std::vector<std::int32_t>& ends = ends_[s];
    if (first < 0) {
      // The list goes at the end of the side's shared array, and its start is stored as an index
      // because the array may move as it grows.
      first = static_cast<std::int64_t>(ends.size());
      ForEachLineAtVertex(net_, v, sides_[s], [&](linesp x) { ends.push_back(OtherEnd(net_.L(x), v)); });
      count = static_cast<std::int32_t>(static_cast<std::int64_t>(ends.size()) - first);
    }
    // The span points into the shared array, so a later call for the same side that reads a new
    // vertex can invalidate it. Finish with one span before asking for the next.
    return {ends.data() + first, static_cast<std::size_t>(count)};
  }

  // in[x]: sum of the values of the lines from x into w; out[x] of the lines
  // from w to x; an edge adds to both.
  void Fill(int w, std::vector<double>& in, std::vector<double>& out, std::vector<int>& touched) {
    // All lines are walked whatever their direction, since one pass fills both vectors. The arrays
    // must be zero on entry: the zero test decides whether a place is entered in the touched list,
    // which is what later clears it.
    ForEachLineAtVertex(net_, w, ModeAll, [&](linesp x) {
      const lines& r = net_.L(x);
      const int other = OtherEnd(r, w);
      const std::size_t k = static_cast<std::size_t>(other);
      if (in[k] == 0 && out[k] == 0) touched.push_back(other);
      if (r.edge() || r.loop()) {
        in[k] += r.val;
        out[k] += r.val;
      } else {
        int tail, head;
        // The line's direction is resolved to tail and head first; w as head means the value came
        // in from the other end.
        LineTailHead(r, tail, head);
        if (head == w) in[k] += r.val;
        else out[k] += r.val;
      }
    });
    if (!o_.normalize) return;
    // Each direction is scaled by its own total, so incoming values 2 and 3 become 0.4 and 0.6. A
    // total that is not positive leaves its vector unscaled, which avoids dividing by 0 for a
    // vertex without lines in that direction.
    double sumIn = 0, sumOut = 0;
    for (const int x : touched) {
      sumIn += in[static_cast<std::size_t>(x)];
      sumOut += out[static_cast<std::size_t>(x)];
    }
    for (const int x : touched) {
      if (sumIn > 0) in[static_cast<std::size_t>(x)] /= sumIn;
      if (sumOut > 0) out[static_cast<std::size_t>(x)] /= sumOut;
    }
  }

  // Compares u's prepared vectors with v's, built here and wiped again before returning. For d5,
  // if u receives 3 from x and v receives 1 from x and there are no other lines, the sum is (3 -
  // 1)^2 = 4 and the result is 2 without normalizing.
  double ValueMeasure(int v) {
    const int u = u_;
    if (u == v) return 0;
    Fill(v, inV_, outV_, touchedV_);
    const bool euclid = measure_ == kD5;
    auto term = [&](double a, double b) { return euclid ? (a - b) * (a - b) : std::fabs(a - b); };
    double sum = 0;
    auto add = [&](int x) {
      // The places of u and v are left out of the general sum, because there they must be compared
      // crosswise, with weight p.
      if (x == u || x == v) return;
      const std::size_t k = static_cast<std::size_t>(x);
      sum += term(inU_[k], inV_[k]) + term(outU_[k], outV_[k]);
    };
    for (const int x : touchedU_) add(x);
    // Places outside both lists are 0 in all four vectors and add nothing, so the two lists
    // together suffice.
    for (const int x : touchedV_)
      if (touchedMark_[static_cast<std::size_t>(x)] == 0) add(x);
    const std::size_t ku = static_cast<std::size_t>(u), kv = static_cast<std::size_t>(v);
    // The first term compares the loops of u with those of v, the second the lines from v to u
    // with those from u to v. The option p weighs both, and p = 0 drops them.
    sum += o_.p * term(inU_[ku], inV_[kv]) + o_.p * term(inU_[kv], inV_[ku]);
    // The buffers for v are shared by all pairs, so they must be zero again before the next Fill.
    for (const int x : touchedV_) inV_[static_cast<std::size_t>(x)] = outV_[static_cast<std::size_t>(x)] = 0;
    touchedV_.clear();
    return std::sqrt(sum);
  }

  const net1& net_;
  int measure_;
  NeighbourhoodOptions o_;
  // One or two directions; the index s into the arrays below is a position in this list, not a
  // mode.
  std::vector<int> sides_;
  std::vector<char> marks_[2];
  std::vector<std::int64_t> first_[2];
  // ends_ holds the neighbour lists of a side one after another; first_ and count_ locate the part
  // that belongs to a vertex.
  std::vector<std::int32_t> count_[2], ends_[2];
  // Size of the current row's neighbourhood, summed over the sides and including u itself when the
  // option asks for it.
  std::int64_t sizeU_ = 0;
  // Divisor of d1, the same for all pairs; it stays 0 for the other measures.
  double degreeSum_ = 0;
  int u_ = 0;
  std::vector<double> inU_, outU_, inV_, outV_;
  std::vector<int> touchedU_, touchedV_;
  // Set exactly for the places in touchedU_ while a row is active.
  std::vector<char> touchedMark_;
};

// A dissimilarity this close to 0 gives no line.
constexpr double kNoLine = 1e-4;

// The number of lines that the pairs of the rows give (each pair once when
// undirected): the dissimilarities computed without keeping them.
std::uint64_t CountDissimilarityLines(PairMeasure& pm, const std::vector<std::int32_t>& rows,
                                      bool undirected) {
  // Uses the same pairs and the same threshold as the loop that adds the lines, and must stay in
  // step with it, or the memory check would rest on a wrong number. The price is that every
  // dissimilarity is computed twice.
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    pm.SetRow(rows[i]);
    for (std::size_t k = undirected ? i : 0; k < rows.size(); ++k)
      if (std::fabs(pm.Pair(rows[k])) > kNoLine) ++count;
    pm.ClearRow();
  }
  return count;
}

std::string VertexLabel(const net1& net, int v) {
  return net.HasVertexData() ? net.vd[static_cast<std::size_t>(v)].id : "v" + Num(v);
}

}  // namespace

bool NeighbourhoodDissimilarities(State& st, int measure, const NeighbourhoodOptions& o) {
  net1* source = st.CurrentNetwork;
  skupina* cluster = st.CurrentCluster;
  if (source == nullptr || cluster == nullptr) {
    ShowWarning(st, "Network and Cluster with Vertices numbers needed!");
    return false;
  }
  if (measure < kD1 || measure > kD6) {
    ShowWarning(st, "Dissimilarity measure must be d1 to d6!");
    return false;
  }
  const int n = source->dimen;
  // Rows in the cluster's stored order; a member listed twice is one row.
  std::vector<std::int32_t> rows;
  std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
  for (const std::int32_t v : ClusterMembers(*cluster)) {
    // Checked before the number is used as an index into seen, and before anything has been made.
    if (v < 1 || v > n) {
      ShowWarning(st, "Error: Number in cluster larger than dimension of network!");
      return false;
    }
    if (seen[static_cast<std::size_t>(v)] != 0) continue;
    seen[static_cast<std::size_t>(v)] = 1;
    rows.push_back(v);
  }
  const int mode = EffectiveMode(measure, st.LineDirectionMode);
  // The new vertices: the members in increasing number.
  std::vector<std::int32_t> newNumber(static_cast<std::size_t>(n) + 1, 0);
  int members = 0;
  // The report follows the cluster's order while the new numbers follow the vertex numbers: a
  // cluster 7, 3, 7 gives the rows 7, 3, but vertex 3 becomes 1 and vertex 7 becomes 2.
  for (int v = 1; v <= n; ++v)
    if (seen[static_cast<std::size_t>(v)] != 0) newNumber[static_cast<std::size_t>(v)] = ++members;
  PairMeasure pm(*source, measure, mode, o);
  // Nearly every pair gives a line; when that many lines do not fit, the
  // lines are counted before anything is made.
  const std::uint64_t r = rows.size();
  // An upper bound that includes each member paired with itself: 100 members give 5050 pairs when
  // undirected and 10000 otherwise. The diagonal has dissimilarity 0 and adds no line in the end.
  std::uint64_t lineCount = o.undirected ? r * (r + 1) / 2 : r * r;
  if (lineCount * kBytesPerLine > MemoryRoom(st.platform.QueryMemory()))
    lineCount = CountDissimilarityLines(pm, rows, o.undirected);
  if (!OutputFits(st, lineCount)) return false;
  net1* result = SubnetworkOfCluster(st, false);
  if (result == nullptr) return false;

  BeginCommand(st, "Dissimilarities");
  ReportExplanation(st, measure, mode);
  if (o.reportMatrix) {
    // Seven blanks stand above the column of row numbers, which is six characters and a space
    // wide, as the matrix columns are laid out too.
    std::string labels(7, ' '), numbers(7, ' ');
    for (const std::int32_t v : rows) {
      labels += PadRight(VertexLabel(*source, v), 6) + " ";
      numbers += IntToStrWidth(v, 6) + " ";
    }
    ReportLine(st, labels);
    ReportLine(st, numbers);
    ReportLine(st, "");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int u = rows[i];
    if (!o.reportMatrix) ReportProgress(st, static_cast<double>(i) / static_cast<double>(rows.size()));
    std::string row = IntToStrWidth(u, 6) + " ";
    // An undirected row starts at its own diagonal, so one blank column of seven characters is put
    // in for each member before it.
    if (o.undirected) row += std::string(7 * i, ' ');
    pm.SetRow(u);
    // The undirected case starts at i, so each pair of members is computed and added once.
    for (std::size_t k = o.undirected ? i : 0; k < rows.size(); ++k) {
      const int v = rows[k];
      const double d = pm.Pair(v);
      if (o.reportMatrix) row += RealToStr(6, 4, d) + " ";
      if (std::fabs(d) > kNoLine)
        AddLine(*result, newNumber[static_cast<std::size_t>(u)], newNumber[static_cast<std::size_t>(v)],
                1, 1, d, o.undirected, {}, 0);
    }
    pm.ClearRow();
    if (o.reportMatrix) ReportLine(st, row);
  }
  result->vsebina = Num(result->oznaka_tabele) + ". Dissimilarity d" + Num(measure) +
                    MeasureTag(measure, mode, o) + "among vertices in Cluster" +
                    Num(cluster->oznaka_tabele) + " according to N" + Num(source->oznaka_tabele) +
                    " (" + Num(members) + ")";
  st.CurrentNetwork = result;
  LogLine(st, "N " + Num(result->oznaka_tabele) + " DISS " + Num(source->oznaka_tabele) + " " +
                  Num(cluster->oznaka_tabele) + " [" + Num(measure) + " " + Num(mode) + " " +
                  TruthWord(o.undirected) + " " + TruthWord(o.includeVertex) + " " +
                  TruthWord(o.reportMatrix) + " " + TruthWord(o.normalize) + " " + Num(o.p) +
                  "] (" + Num(n) + ")");
  ReportLine(st, "");
  EndCommand(st);
  return true;
}

bool LineDissimilarities(State& st, int measure, const NeighbourhoodOptions& o, bool makeNew) {
  if (st.CurrentNetwork == nullptr) return false;
  if (measure < kD1 || measure > kD6) {
    ShowWarning(st, "Dissimilarity measure must be d1 to d6!");
    return false;
  }
  // These two measures read the line values, so their results go to a new network and the values
  // they were computed from remain. The set measures look only at line ends.
  if (measure == kD5 || measure == kD6) makeNew = true;
  const net1& source = *st.CurrentNetwork;
  const int n = source.dimen;
  const int mode = EffectiveMode(measure, st.LineDirectionMode);

  // The values by the source's lines, in the order of its ring of all lines.
  std::vector<linesp> order;
  order.reserve(source.LineCount());
  // Maps a line's index in the pool to its place in the ring order. Results are kept by that
  // place, so they can be handed to a copy without relying on its pool indices.
  std::vector<std::uint32_t> position(source.pool.top(), 0);
  ForEachLine(source, [&](linesp x) {
    position[x] = static_cast<std::uint32_t>(order.size());
    order.push_back(x);
  });
  std::vector<double> values(order.size(), 0.0);

  TransformFrame f = BeginTransform(st, makeNew);
  BeginCommand(st, "Dissimilarities");
  ReportExplanation(st, measure, mode);
  PairMeasure pm(source, measure, mode, o);
  for (int u = 1; u <= n; ++u) {
    ReportProgress(st, static_cast<double>(u) / n);
    // An isolated vertex has no line to receive a value, so its row is not built.
    if (source.vl[static_cast<std::size_t>(u)] == NilLine) continue;
    pm.SetRow(u);
    ForEachLineAtVertex(source, u, ModeAll, [&](linesp x) {
      const int v = OtherEnd(source.L(x), u);
      // A line is met from both its ends; taking it only from the end with the smaller number
      // computes it once. The line between 2 and 5 is valued in row 2 and passed over in row 5. A
      // loop is taken too and gets 0.
      if (v >= u) values[position[x]] = pm.Pair(v);
    });
    pm.ClearRow();
  }
  // A copy holds the same lines in the same order.
  std::size_t k = 0;
  ForEachLine(*f.net, [&](linesp x) {
    if (k < values.size()) f.net->L(x).val = values[k++];
  });
  SetTransformTitle(f, "Dissimilarity d" + Num(measure) + MeasureTag(measure, mode, o) + " in N");
  LogTransform(st, f, "DISSIMLINE",
               " [" + Num(measure) + " " + Num(mode) + " " + TruthWord(o.includeVertex) + " " +
                   TruthWord(o.normalize) + " " + Num(o.p) + " " + (makeNew ? "1" : "0") + "]");
  EndCommand(st);
  return true;
}

// Here the cluster's members are read as numbers of vectors, not of vertices. Members that match
// no vector are ignored, so the result is also true when none matches.
bool ClusterVectorsFitNetwork(const State& st) {
  if (st.CurrentNetwork == nullptr || st.CurrentCluster == nullptr) return false;
  const std::vector<std::int32_t> members = ClusterMembers(*st.CurrentCluster);
  for (const auto& v : st.Vectors)
    if (v->dimen != st.CurrentNetwork->dimen &&
        std::find(members.begin(), members.end(), v->oznaka_tabele) != members.end())
      return false;
  return true;
}

bool VectorDissimilarities(State& st, int measure, bool makeNew) {
  if (st.CurrentNetwork == nullptr || st.CurrentCluster == nullptr || st.CurrentVector == nullptr) {
    ShowWarning(st, "Network, Vector(s), and Cluster with Vector numbers needed!");
    return false;
  }
  if (measure < kEuclidean || measure > kCosine) {
    ShowWarning(st, "Vector dissimilarity must be 7 to 10!");
    return false;
  }
  // The check must come before the line loop, which uses vertex numbers as indices into every
  // chosen vector.
  if (!ClusterVectorsFitNetwork(st)) {
    ShowWarning(st, "All Vectors must be of the same dimension as Network!");
    return false;
  }
  const std::vector<std::int32_t> members = ClusterMembers(*st.CurrentCluster);
  // Collected by walking the vectors, so one that the cluster lists twice still counts once. The
  // pointers are borrowed from the state, which keeps ownership.
  std::vector<const vec*> used;
  for (const auto& v : st.Vectors)
    if (std::find(members.begin(), members.end(), v->oznaka_tabele) != members.end())
      used.push_back(v.get());
  static const char* const kNames[] = {"Euclidean", "Manhattan", "Canberra", "(1-Cosine)/2"};
  // The names must stay in the order of the measure constants; the range check above keeps the
  // index within 0 to 3.
  const std::string name = kNames[measure - kEuclidean];
  const std::int32_t clusterNumber = st.CurrentCluster->oznaka_tabele;

  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  BeginCommand(st, name + " dissimilarities");
  const double total = static_cast<double>(std::max<std::size_t>(net.LineCount(), 1));
  std::size_t done = 0;
  // Each line gets the dissimilarity of its two end vertices, each described by its values in the
  // chosen vectors. The old line value is not read, so overwriting it in place is harmless to the
  // lines still to come.
  ForEachLine(net, [&](linesp x) {
    lines& r = net.L(x);
    const std::size_t i = static_cast<std::size_t>(r.i()), j = static_cast<std::size_t>(r.j());
    double sum = 0, s = 0, a2 = 0, b2 = 0;
    for (const vec* v : used) {
      const double a = v->p[i], b = v->p[j];
      switch (measure) {
        case kEuclidean: sum += (a - b) * (a - b); break;
        case kManhattan: sum += std::fabs(a - b); break;
        case kCanberra:
          // Each vector adds its own ratio: values 1 and 3 give 2/4 = 0.5. A pair whose sum is 0
          // is skipped, as it would divide by 0.
          if (std::fabs(a + b) > 0) sum += std::fabs(a - b) / std::fabs(a + b);
          break;
        default:
          // The cosine needs all vectors before it can be formed, so only the product sum and the
          // two sums of squares are gathered here.
          s += a * b;
          a2 += a * a;
          b2 += b * b;
          break;
      }
    }
    if (measure == kEuclidean) sum = std::sqrt(sum);
    // The cosine is mapped from 1..-1 to 0..1: the same direction gives 0, a right angle 0.5, the
    // opposite direction 1. Values (1,2) and (2,4) give s = 10 and a root of 5 * 20 = 10, hence 0.
    // An end whose values are all nearly 0 has no direction, and the line gets 1.
    if (measure == kCosine) sum = a2 > 1e-8 && b2 > 1e-8 ? (1 - s / std::sqrt(a2 * b2)) / 2 : 1.0;
    r.val = sum;
    ReportProgress(st, static_cast<double>(++done) / total);
  });
  SetTransformTitle(f, name + " dissimilarity among Vectors determined by Cluster" +
                           Num(clusterNumber) + " in N");
  LogTransform(st, f, "DISSVEC",
               " " + Num(clusterNumber) + " [" + Num(measure) + "," + (makeNew ? "1" : "0") + "]");
  EndCommand(st);
  return true;
}

}  // namespace vexal
