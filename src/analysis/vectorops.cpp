// Vectors computed over the lines of the current network, and networks changed by vectors.
#include "analysis/vectorops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/adjacency.h"
#include "analysis/numberings.h"
#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/text.h"
#include "objects/objectedit.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// Derives vectors from the lines, coordinates and loops of the current network, and in the other
// direction writes vector values into coordinates, loops and line values. The commands take their
// operands from the shared state, test that the dimensions fit, compute, and then title the result
// and write a log line that names the operands by number. Tests come before anything is made or
// changed, because some commands alter the current network in place when no copy is asked for.
// Repeated products of a network with a vector go through a row-wise matrix built once; the other
// computations walk the lines of the network directly or use a list of neighbours.
std::string Str(std::int64_t x) { return std::to_string(x); }
std::string Flag(bool b) { return b ? "TRUE" : "FALSE"; }

// The title "<number>. <text> (<n>)" of a vector.
void Title(vec& v, const std::string& text) {
  v.vsebina = Str(v.oznaka_tabele) + ". " + text + " (" + Str(v.dimen) + ")";
}

bool NetworkAndVector(const State& st) {
  return st.CurrentNetwork != nullptr && st.CurrentVector != nullptr &&
         st.CurrentVector->dimen == st.CurrentNetwork->dimen;
}

// Returns false so that a caller can warn and leave in one statement.
bool Refused(State& st, const std::string& text) {
  ShowWarning(st, text);
  return false;
}

// The words of the three directions.
const char* DirectionWord(int mode) {
  return mode == ModeInput ? " input " : mode == ModeOutput ? " output " : " all ";
}
const char* LineDirectionWord(int mode) {
  return mode == ModeInput ? " incoming " : mode == ModeOutput ? " outgoing " : " all ";
}
// Folds a mode other than input or output into ModeAll for the walks. Titles and log lines still
// use the mode as it stands in the state.
int WalkMode(int mode) { return mode == ModeInput || mode == ModeOutput ? mode : ModeAll; }

}  // namespace

// Classes of 0 or less and those from MissingClass upward are passed over, so classes 3, 0,
// MissingClass, 5 give 5, and 0 comes back when no vertex has a class. The bound also respects the
// size of the array, whose element 0 is unused; an empty array gives 0.
std::int32_t HighestClass(const std::vector<std::int32_t>& classes, std::int32_t n) {
  std::int32_t h = 0;
  const std::int32_t m = std::min<std::int32_t>(n, static_cast<std::int32_t>(classes.size()) - 1);
  for (std::int32_t v = 1; v <= m; ++v)
    if (classes[v] > 0 && classes[v] < MissingClass) h = std::max(h, classes[v]);
  return h;
}

// Finds the first member outside 1..n. Because 0 is the answer for a cluster that fits, a member
// that is itself 0 is reported as -1; callers therefore test for a result other than 0, not for a
// positive one.
std::int32_t ClusterMemberOutside(const skupina& cluster, std::int32_t n) {
  for (const std::int32_t v : ClusterMembers(cluster))
    if (v < 1 || v > n) return v == 0 ? -1 : v;
  return 0;
}

// ---- Neighbourhoods and lines ----

bool ComputeNeighbourSum(State& st, bool includeVertex, bool ofNeighbours) {
  // The sum over neighbours takes values of the current vector and the other form takes line
  // values, so a vector is needed for the first form alone. includeVertex has no effect on the sum
  // of line values.
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  if (ofNeighbours && !NetworkAndVector(st)) return Refused(st, kNetworkVectorSize);
  const int mode = WalkMode(st.LineDirectionMode);
  const int n = net->dimen;
  // Taken before the result is made, so that the title and the log name the vector the values came
  // from whatever the current vector is afterwards.
  vec* source = st.CurrentVector;
  std::vector<double> r;
  if (!ofNeighbours) {
    SumLineValuesAtVertices(*net, mode, r);
  } else {
    r.assign(static_cast<std::size_t>(n) + 1, 0.0);
    const double* V = source->p.data();
    for (int i = 1; i <= n; ++i) {
      double sum = 0;
      // Adds the value at the other end once per line visited and does not weight it by the line
      // value: two lines to a vertex of value 5 and one to a vertex of value 1 give 11.
      ForEachLineAtVertex(*net, i, mode, [&](linesp x) { sum += V[OtherEnd(net->L(x), i)]; });
      r[i] = sum;
    }
    if (includeVertex)
      for (int i = 1; i <= n; ++i) r[i] += V[i];
  }
  vec* R = NewVector(st, n);
  R->p = std::move(r);
  const std::string netNo = Str(net->oznaka_tabele), rNo = Str(R->oznaka_tabele);
  if (ofNeighbours) {
    const std::string dir =
        std::string(DirectionWord(st.LineDirectionMode)) + (includeVertex ? " (vertex incl.)" : "");
    Title(*R, "Summing up V" + Str(source->oznaka_tabele) + " according to" + dir +
                  "neighbours in N" + netNo);
    LogLine(st, "V " + rNo + " VECSUM " + netNo + " " + Str(source->oznaka_tabele) + " [" +
                    Str(st.LineDirectionMode) + "] " + Flag(includeVertex) + " (" + Str(n) + ")");
  } else {
    Title(*R, std::string("Summing up values of") + LineDirectionWord(st.LineDirectionMode) +
                  "lines in N" + netNo);
    LogLine(st, "V " + rNo + " LINESUM " + netNo + " [" + Str(st.LineDirectionMode) + "] (" +
                    Str(n) + ")");
  }
  return true;
}

// Keeps a running extreme per vertex, over the values at the other ends of its lines or over the
// line values themselves. The start value is beaten by the first ordinary value met, or is the
// vertex's own value when includeVertex holds.
bool ComputeNeighbourMinMax(State& st, bool includeVertex, bool maximum, bool ofNeighbours) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  if (ofNeighbours && !NetworkAndVector(st)) return Refused(st, kNetworkVectorSize);
  // V is null when line values are compared, so the vertex's own value must not be asked for
  // below.
  if (!ofNeighbours) includeVertex = false;
  const int mode = WalkMode(st.LineDirectionMode);
  const int n = net->dimen;
  vec* source = st.CurrentVector;
  const double* V = ofNeighbours ? source->p.data() : nullptr;
  const double start = maximum ? -double(Infinity) : double(Infinity);
  std::vector<double> r(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double m = includeVertex ? V[i] : start;
    ForEachLineAtVertex(*net, i, mode, [&](linesp x) {
      const lines& l = net->L(x);
      const double y = ofNeighbours ? V[OtherEnd(l, i)] : l.val;
      if (maximum ? y > m : y < m) m = y;
    });
    // A vertex without lines still holds the start value here and gets 0. In the form over
    // neighbours the infinite start value stays in the result, unless the vertex itself was
    // included.
    if (!ofNeighbours && std::fabs(m) == double(Infinity)) m = 0;
    r[i] = m;
  }
  vec* R = NewVector(st, n);
  R->p = std::move(r);
  const std::string netNo = Str(net->oznaka_tabele), rNo = Str(R->oznaka_tabele);
  const std::string word = maximum ? "Max" : "Min";
  const std::string keyword = std::string(ofNeighbours ? "VEC" : "LINE") + (maximum ? "MAX" : "MIN");
  if (ofNeighbours) {
    const std::string dir =
        std::string(DirectionWord(st.LineDirectionMode)) + (includeVertex ? " (vertex incl.)" : "");
    Title(*R, word + "imum of V" + Str(source->oznaka_tabele) + " according to" + dir +
                  "neighbours in N" + netNo);
    LogLine(st, "V " + rNo + " " + keyword + " " + netNo + " " + Str(source->oznaka_tabele) +
                    " [" + Str(st.LineDirectionMode) + "] " + Flag(includeVertex) + " (" + Str(n) +
                    ")");
  } else {
    Title(*R, word + "imum of values of" + LineDirectionWord(st.LineDirectionMode) +
                  "lines in N" + netNo);
    LogLine(st, "V " + rNo + " " + keyword + " " + netNo + " [" + Str(st.LineDirectionMode) +
                    "] (" + Str(n) + ")");
  }
  return true;
}

// ---- Coordinates ----

bool VectorFromCoordinate(State& st, int type) {
  // The result is one vector with a single axis; the type is tested here because the choices below
  // treat whatever is not x or y as z.
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || type < kCoordX || type > kCoordZ) return false;
  const int n = net->dimen;
  vec* R = NewVector(st, n);
  for (int i = 1; i <= n; ++i) {
    const datav& d = net->vd[i];
    R->p[i] = type == kCoordX ? d.x : type == kCoordY ? d.y : d.z;
  }
  const char* c = type == kCoordX ? "x" : type == kCoordY ? "y" : "z";
  Title(*R, std::string(c) + "-coordinate of N" + Str(net->oznaka_tabele));
  LogLine(st, "V " + Str(R->oznaka_tabele) + " GETCOORD " + Str(net->oznaka_tabele) + " [" +
                  Str(type) + "] (" + Str(n) + ")");
  return true;
}

bool VectorsFromAllCoordinates(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  // Vertex 1 decides how many further coordinates there are. With 2 of them, 5 vectors are made:
  // x, y, z and then extra[0] and extra[1] for k = 4 and 5. A vertex that has more loses the
  // surplus, and a network without vertices still gives three empty vectors.
  const std::size_t m = n >= 1 ? net->ExtraCoordinates(1).size() : 0;
  if (!EnoughMemoryForValues(st, static_cast<std::int64_t>(n) * static_cast<std::int64_t>(m + 3),
                             sizeof(double)))
    return false;
  const std::string netNo = Str(net->oznaka_tabele);
  std::int32_t first = 0;
  for (std::size_t k = 1; k <= m + 3; ++k) {
    vec* R = NewVector(st, n);
    // The vectors are made one after another and the log line names the first of them alone.
    if (k == 1) first = R->oznaka_tabele;
    for (int i = 1; i <= n; ++i) {
      const datav& d = net->vd[i];
      if (k <= 3) {
        R->p[i] = k == 1 ? d.x : k == 2 ? d.y : d.z;
      } else {
        // A vertex with fewer further coordinates than vertex 1 has none there.
        const std::vector<double>& extra = net->ExtraCoordinates(i);
        R->p[i] = k - 4 < extra.size() ? extra[k - 4] : double(MissingClass);
      }
    }
    R->vsebina = Str(R->oznaka_tabele) + ". " + Str(static_cast<std::int64_t>(k)) +
                 ". coordinate of N" + netNo + " (" + Str(n) + ")";
  }
  LogLine(st, "V " + Str(first) + " GETALLCOORD " + netNo + " (" + Str(n) + ")");
  return true;
}

// Types x, y and z replace one coordinate. The radius types move a vertex along its present
// direction from the centre (0.5, 0.5), and the angle types turn it around the centre at its
// present distance. The refusals precede the copy, so a refused command leaves neither a new
// network nor a half-moved picture.
bool CoordinatesFromVector(State& st, int type, bool makeNew) {
  if (!NetworkAndVector(st)) return Refused(st, kNetworkVectorSize);
  if (!st.CurrentNetwork->HasVertexData()) return false;
  if (type < kCoordX || type > kAngleResized) return false;
  vec& V = *st.CurrentVector;
  const int n = V.dimen;
  double* v = V.p.data();
  // A coordinate that is no finite number cannot be drawn, and no network
  // file can hold it: it would be read back as a word of the description.
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(v[i]))
      return Refused(st, "The value " + RealToStr(0, 0, v[i]) + " of vertex " + Str(i) +
                             " cannot be a coordinate: coordinates are finite numbers!");
  // Distances from the centre cannot be negative; a value of 0 is accepted.
  if (type == kRadiusLowHigh || type == kRadiusHighLow)
    for (int i = 1; i <= n; ++i)
      if (v[i] < 0) return Refused(st, "All values in vector must be positive!");
  double minimum = 1.7e308, maximum = -1.7e308;
  if (type == kAngleResized) {
    for (int i = 1; i <= n; ++i) {
      maximum = std::max(maximum, v[i]);
      minimum = std::min(minimum, v[i]);
    }
    // Equal values would all be divided by a span of 0.
    if (!(maximum > minimum))
      return Refused(st, "All values in vector are equal: they cannot be resized to [0-360]!");
  }
  const std::int32_t net0 = st.CurrentNetwork->oznaka_tabele;
  net1* net = makeNew ? CopyNetwork(st, *st.CurrentNetwork, 0) : st.CurrentNetwork;
  std::vector<datav>& vd = net->vd;
  std::string what;
  switch (type) {
    case kCoordX:
    case kCoordY:
    case kCoordZ:
      for (int i = 1; i <= n; ++i) (type == kCoordX ? vd[i].x : type == kCoordY ? vd[i].y : vd[i].z) = v[i];
      what = type == kCoordX ? "x-coordinate" : type == kCoordY ? "y-coordinate" : "z-coordinate";
      break;
    case kRadiusLowHigh:
    case kRadiusHighLow: {
      double max = -1.7e308;
      int zeros = 0;
      for (int i = 1; i <= n; ++i) {
        max = std::max(max, v[i]);
        if (v[i] == 0) ++zeros;
      }
      // The distance of each vertex is worked out from a shifted value so
      // that the vector itself ends unchanged.
      double shift = 0;
      bool invert = false;
      // With two or more zeros the vertices would share the centre, so the values are shifted by
      // 1. Values 0, 0, 3 give max = 4 and distances 0.1, 0.1 and 0.4; a single zero stays
      // unshifted and lands on the centre.
      if (type == kRadiusLowHigh && zeros > 1) {
        max += 1;
        shift = 1;
      } else if (type == kRadiusHighLow) {
        // Turns the order around so that high values lie near the centre. Values 0 and 3 give max
        // = 4 and distances 0.4 and 0.1; the added 1 keeps the highest value off the centre
        // itself.
        max += 1;
        invert = true;
      }
      // Reached with max = 0 when the one vertex of the network has value 0; the division below
      // needs a positive number.
      if (max <= 0) max = 1e-5;
      for (int i = 1; i <= n; ++i) {
        const double value = invert ? max - v[i] : v[i] + shift;
        // The direction is read from the old position before x and y are overwritten. The minus on
        // y matches the one used when y is written back, because the angle is measured with y
        // pointing up while the stored y grows downwards.
        const double phi = PolarAngle((vd[i].x - 0.5) / 0.4, -(vd[i].y - 0.5) / 0.4);
        vd[i].x = 0.5 + (0.4 / max) * value * std::cos(phi);
        vd[i].y = 0.5 - (0.4 / max) * value * std::sin(phi);
      }
      what = std::string("Radius ") + (type == kRadiusLowHigh ? "L-H" : "H-L");
      break;
    }
    default: {
      double span = 360;
      // Plain angles are degrees already, so minimum 0, maximum 1 and span 1 make the common
      // formula below pass them through unchanged.
      if (type == kAngle) {
        maximum = 1;
        minimum = 0;
        span = 1;
      }
      constexpr double kDegree = 3.14159265358979323846 / 180;
      for (int i = 1; i <= n; ++i) {
        const double dx = (vd[i].x - 0.5) / 0.4, dy = (vd[i].y - 0.5) / 0.4;
        const double rho = std::sqrt(dx * dx + dy * dy);
        // For resized angles the values 2, 4, 6 become 0, 180 and 360 degrees, so the lowest and
        // the highest value end in the same direction.
        const double theta = (v[i] - minimum) / (maximum - minimum) * span * kDegree;
        vd[i].x = 0.5 + 0.4 * rho * std::cos(theta);
        vd[i].y = 0.5 - 0.4 * rho * std::sin(theta);
      }
      what = type == kAngle ? "Angle" : "Angle [N]";
    }
  }
  net->vsebina = Str(net->oznaka_tabele) + ". " + what + " from V" + Str(V.oznaka_tabele) +
                 " in N" + Str(net0) + " (" + Str(n) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " PUTCOORD " + Str(V.oznaka_tabele) + " " +
                  Str(net0) + " [" + Str(type) + "," + (makeNew ? "1" : "0") + "] (" + Str(n) +
                  ")");
  return true;
}

// ---- Network times vector, harmonic function, centres, diffusion ----

namespace {

// R += A V for the line matrix A: a line from t to h adds value * V[h] to
// R[t], an edge of a 1-mode network also value * V[t] to R[h]. In a 2-mode
// network the columns of V are numbered from 1 after the rows; a line that
// does not run from a row to a column has no place there and is counted in
// `skipped`. The sums of every R[t] are made in the order of the lines, so
// the matrix is laid out row by row in that order once and then used for
// every repetition.
struct LineMatrix {
  // Row t: the columns adj and values val of entries start[t] .. start[t + 1] - 1.
  Adjacency a;
  // Lines left out of a 2-mode matrix; it stays 0 for a 1-mode network.
  std::int64_t skipped = 0;
  // Stretches of rows with about equal numbers of entries, one product of
  // a stretch at a time on each thread: every row is summed by one thread in
  // the order of its entries, so the product is the same on any number.
  std::vector<int> bound;
  int threads = 1;

  // Lays out the rows first and then cuts them into stretches, because the cuts are chosen from
  // the finished row starts.
  LineMatrix(const net1& net, bool twoMode) {
    const int rows = twoMode ? net.dimen2 : net.dimen;
    if (twoMode)
      Build(net);
    else
      BuildLineMatrixRows(net, a);
    // Stretches of about 64K entries (at most 512), whatever the threads.
    const std::size_t entries = a.start[static_cast<std::size_t>(rows) + 1];
    threads = ThreadCountFor(0, static_cast<double>(entries));
    // 200000 entries give 200000 >> 16 = 3 stretches, and fewer than 65536 still give one.
    const int parts = static_cast<int>(std::clamp<std::size_t>(entries >> 16, 1, 512));
    bound.assign(static_cast<std::size_t>(parts) + 1, rows + 1);
    bound[0] = 1;
    // A stretch ends at the first row whose start reaches its share of the entries. t is not reset
    // between cuts, so the bounds never fall; a very long row can make a stretch empty, which the
    // product simply passes over. The last bound keeps its initial value rows + 1.
    for (int k = 1, t = 1; k < parts; ++k) {
      const std::size_t goal = entries / static_cast<std::size_t>(parts) * static_cast<std::size_t>(k);
      while (t <= rows && a.start[t] < goal) ++t;
      bound[static_cast<std::size_t>(k)] = t;
    }
  }

  // The entries of a 2-mode network's lines from a row to a column, in the
  // order of the lines.
  void Build(const net1& net) {
    // Rows are numbered 1..dimen2 and columns follow them, so the number of rows is also what must
    // be taken off a column's vertex number.
    const int rows = net.dimen2;
    const int offset = net.dimen2;
    a.start.assign(static_cast<std::size_t>(rows) + 2, 0);
    // Runs the same filter for both passes below. They must select the same lines, or the second
    // pass would write outside the room the first one counted.
    auto each = [&](auto&& put) {
      ForEachLine(net, [&](linesp x) {
        const lines& l = net.L(x);
        int t, h;
        LineTailHead(l, t, h);
        if (t > rows || h <= rows) {
          ++skipped;
          return;
        }
        put(t, h - offset, l.val);
      });
    };
    // Counting into t + 1 lets the running sum turn counts into starts. Rows with 2, 0 and 3
    // entries give start[1..4] = 0, 2, 2, 5, so row 3 owns entries 2 to 4 and row 2 is empty.
    each([&](int t, int, double) { ++a.start[t + 1]; });
    for (int t = 1; t <= rows + 1; ++t) a.start[t] += a.start[t - 1];
    a.adj.resize(a.start[rows + 1]);
    a.val.resize(a.start[rows + 1]);
    // The next free entry of each row. It is a copy, since the starts themselves must survive the
    // filling.
    std::vector<std::size_t> pos(a.start.begin(), a.start.end() - 1);
    // The counting pass has already counted the lines left out; without the reset they would be
    // reported twice.
    skipped = 0;
    each([&](int t, int c, double v) {
      const std::size_t p = pos[t]++;
      a.adj[p] = c;
      a.val[p] = v;
    });
  }

  // Adds to what R already holds, so a caller that wants the plain product clears R first. V and R
  // must be different vectors, as entries of V are still being read while rows of R are written.
  // The stretches do not overlap, so no two threads write the same row.
  void MultiplyAdd(const std::vector<double>& V, std::vector<double>& R) const {
    const int parts = static_cast<int>(bound.size()) - 1;
    ForSources(threads, 0, parts - 1, [&](int, int k) {
      const int to = bound[static_cast<std::size_t>(k) + 1];
      for (int t = bound[static_cast<std::size_t>(k)]; t < to; ++t) {
        double sum = R[t];
        for (std::size_t p = a.start[t]; p < a.start[t + 1]; ++p) sum += a.val[p] * V[a.adj[p]];
        R[t] = sum;
      }
    });
  }
};

}  // namespace

// Applies the matrix k times to the vector. The result has an element per row in a 2-mode network
// and per vertex otherwise; k below 1 makes a vector of zeros. The vector must have an element per
// column, which in a 2-mode network is dimen - dimen2.
bool MultiplyNetworkByVector(State& st, int k) {
  net1* net = st.CurrentNetwork;
  vec* V = st.CurrentVector;
  if (net == nullptr || V == nullptr) return false;
  const bool twoMode = net->dimen2 > 0;
  if (V->dimen != (twoMode ? net->dimen - net->dimen2 : net->dimen))
    return Refused(st, kCompatibleVector);
  // The product of a 2-mode network is over the rows and cannot be multiplied again.
  if (twoMode && k > 1) k = 1;
  const int m = twoMode ? net->dimen2 : net->dimen;
  std::vector<double> r(static_cast<std::size_t>(m) + 1, 0.0);
  if (k >= 1) {
    const LineMatrix A(*net, twoMode);
    A.MultiplyAdd(V->p, r);
    std::vector<double> t(r.size());
    // After the swap t holds the last product and r is cleared for the next one, so two buffers
    // serve any number of rounds.
    for (int rep = 2; rep <= k; ++rep) {
      t.swap(r);
      std::fill(r.begin(), r.end(), 0.0);
      A.MultiplyAdd(t, r);
      // Once a product gives its input back (all values gone to 0, to
      // infinity or to a fixed point) every further one would too: a count
      // of millions need not be run out.
      if (std::memcmp(r.data(), t.data(), r.size() * sizeof(double)) == 0) break;
    }
    if (A.skipped > 0)
      ReportLine(st, "Lines not from a row to a column left out of N" + Str(net->oznaka_tabele) +
                         " * V" + Str(V->oznaka_tabele) + ": " + Str(A.skipped));
  }
  vec* R = NewVector(st, m);
  R->p = std::move(r);
  Title(*R, "Multiplying N" + Str(net->oznaka_tabele) + " by V" + Str(V->oznaka_tabele) + " [" +
                Str(k) + "*]");
  LogLine(st, "V " + Str(R->oznaka_tabele) + " NETVEC " + Str(net->oznaka_tabele) + " " +
                  Str(V->oznaka_tabele) + " [" + Str(k) + "] (" + Str(m) + ")");
  return true;
}

// Vertices of class 1 keep their value; another vertex takes the mean of its neighbours weighted
// by line values, round after round until no value moves by more than RealEpsilon. With atEnd a
// round reads the values of the round before; otherwise a new value is used at once by the
// vertices that follow, and the permutation sets that order. O holds the values being read and R
// those of the running round.
bool ComputeHarmonicFunction(State& st, bool once, bool atEnd) {
  net1* net = st.CurrentNetwork;
  vec* V = st.CurrentVector;
  clu1* C = st.CurrentPartition;
  clu1* P = st.CurrentPermutation;
  if (net == nullptr || V == nullptr || C == nullptr || P == nullptr) return false;
  const int n = net->dimen;
  if (V->dimen != n || C->dimen != n || P->dimen != n)
    return Refused(st, "Network, Vector, Partition and Permutation of equal size needed!");
  // The entries index the arrays below, so they are tested for the range 1..n before any work
  // starts.
  for (int k = 1; k <= n; ++k)
    if (P->p[k] < 1 || P->p[k] > n)
      return Refused(st, "P" + Str(P->oznaka_tabele) + " is not a permutation: " +
                             PermutationProblem(*P));
  const int mode = WalkMode(st.LineDirectionMode);
  std::vector<double> W;
  SumIncidentLineValues(*net, W, mode);
  // A working copy, so the current vector itself is not changed.
  std::vector<double> O(V->p.begin(), V->p.begin() + n + 1);
  BeginCommand(st, "Computing Harmonic function");
  std::vector<double> R(static_cast<std::size_t>(n) + 1, 0.0);
  int rounds = 0;
  for (bool changed = true; changed;) {
    CheckStop();  // thousands of rounds over a large network
    ++rounds;
    changed = false;
    std::fill(R.begin(), R.end(), 0.0);
    for (int k = 1; k <= n; ++k) {
      const int v = P->p[k];
      if (C->p[v] == 1) {
        R[v] = O[v];
      } else {
        double sum = 0;
        ForEachLineAtVertex(*net, v, mode, [&](linesp x) {
          const lines& l = net->L(x);
          sum += l.val * O[OtherEnd(l, v)];
        });
        // Lines of value 1 and 3 to neighbours with 4 and 8 give (4 + 24) / 4 = 7. A vertex whose
        // line values do not sum to more than 0 keeps its value, which also avoids a division by
        // 0.
        R[v] = W[v] > 0 ? sum / W[v] : O[v];
      }
      // Smaller differences are not taken over into O, so they cannot keep the rounds going.
      if (!atEnd && std::fabs(O[v] - R[v]) > RealEpsilon) {
        O[v] = R[v];
        changed = true;
      }
    }
    // Merging after the whole round keeps the values the round was reading intact until its last
    // vertex is done.
    if (atEnd)
      for (int v = 1; v <= n; ++v)
        if (std::fabs(O[v] - R[v]) > RealEpsilon) {
          O[v] = R[v];
          changed = true;
        }
    if (rounds % 200 == 0) ReportLine(st, Str(rounds) + " iterations done!");
    // Iteration may go on for long or not settle, so the question comes back after each further
    // 1000 rounds. Answering No clears changed, which ends the loop with R from the round just
    // done.
    if (rounds % 1000 == 0 && changed) {
      // A run without a display takes No: it stops and keeps what was found.
      MessageRequest request{MessageKind::Confirmation, Str(rounds) + " iterations done. Still want to continue?",
                             {Button::Yes, Button::No}, false};
      request.noWhenUnattended = true;
      changed = st.platform.Message(request) == Button::Yes;
      if (!changed) ReportLine(st, "Stopped after " + Str(rounds) + " iterations: the values found so far are kept.");
    }
    if (once) break;
  }
  ReportLine(st, Str(rounds) + " iterations done!");
  EndCommand(st);
  vec* Res = NewVector(st, n);
  Res->p = std::move(R);
  const std::string how = std::string(once ? " (1," : " (it.,") + (atEnd ? " old)" : " new)") +
                          (mode == ModeInput ? " in" : mode == ModeOutput ? " out" : " all");
  Title(*Res, "Harmonic of V" + Str(V->oznaka_tabele) + " acc. to " + how + " neighbours in N" +
                  Str(net->oznaka_tabele) + ", using P" + Str(P->oznaka_tabele) + " and C" +
                  Str(C->oznaka_tabele));
  LogLine(st, "V " + Str(Res->oznaka_tabele) + " HARMFUNC " + Str(net->oznaka_tabele) + " " +
                  Str(V->oznaka_tabele) + " " + Str(P->oznaka_tabele) + " " +
                  Str(C->oznaka_tabele) + " [" + Str(st.LineDirectionMode) + "] " + Flag(once) +
                  " " + Flag(atEnd) + " (" + Str(n) + ")");
  return true;
}

// Lets weight flow from vertices of low degree to neighbours of higher degree, so that it gathers
// at vertices without a higher neighbour. For either character 'w' selects weighting by degree,
// and another character selects equal weights.
bool ComputeCenters(State& st, char start, char method) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  const bool weightedStart = start == 'w', weighted = method == 'w';
  BeginCommand(st, "Searching for Centers");
  std::vector<std::int32_t> deg(static_cast<std::size_t>(n) + 1, 0);
  ForEachLine(*net, [&](linesp x) {
    const lines& l = net->L(x);
    // Both ends are counted without looking at direction, so a loop adds 2 to its vertex.
    ++deg[l.i()];
    ++deg[l.j()];
  });
  std::vector<double> keys(static_cast<std::size_t>(n) + 1, 0.0);
  for (int v = 1; v <= n; ++v) keys[v] = deg[v];
  std::vector<std::int32_t> order;
  // The sweep needs the vertices from low to high degree: a vertex must have received what its
  // lower neighbours give before it passes its own weight on and is emptied.
  SortRealsWithIndex(keys, order, n);
  std::vector<double> R(static_cast<std::size_t>(n) + 1, 0.0);
  // A vertex without lines starts with 1 in the weighted form too.
  for (int v = 1; v <= n; ++v) R[v] = weightedStart && deg[v] != 0 ? deg[v] : 1;
  for (int k = 1; k <= n; ++k) {
    const double now = st.platform.Now();
    if ((now - st.LastProgressTime) * 86400.0 > 10.0) {
      ReportLine(st, RealToStr(7, 2, 100.0 * k / n) + "% finished.    Time spent: " +
                         ElapsedText(st.CommandStartTime, now));
      st.LastProgressTime = now;
    }
    const int v = order[k];
    double total = 0;
    ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
      const int u = OtherEnd(net->L(x), v);
      // A first walk finds the total that the shares of the second walk are divided by. Neighbours
      // of equal degree take no part, and parallel lines count separately.
      if (deg[u] > deg[v]) total += weighted ? deg[u] : 1;
    });
    // Without a higher neighbour the vertex keeps what it has gathered, and a division by 0 is
    // avoided.
    if (total == 0) continue;
    ForEachLineAtVertex(*net, v, ModeAll, [&](linesp x) {
      const int u = OtherEnd(net->L(x), v);
      // A vertex holding 8 with higher neighbours of degree 3 and 5 gives them 3 and 5 when
      // weighted, and 4 each otherwise.
      if (deg[u] > deg[v]) R[u] += weighted ? R[v] * deg[u] / total : R[v] / total;
    });
    // The weight has been handed on in full, so apart from rounding the sum over the vertices does
    // not change.
    R[v] = 0;
  }
  ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  vec* Res = NewVector(st, n);
  Res->p = std::move(R);
  const std::string s(1, start), m(1, method);
  Title(*Res, "Centers in N" + Str(net->oznaka_tabele) + " [" + s + "," + m + " ]");
  LogLine(st, "V " + Str(Res->oznaka_tabele) + " CENTERS " + Str(net->oznaka_tabele) + " " + s +
                  " " + m);
  EndCommand(st);
  return true;
}

// Spreads adoption along outgoing lines: cluster members adopt at step 1, and another vertex
// adopts when the share of its incoming lines that come from adopters reaches its value in the
// vector. The partition holds the step of adoption, with 0 for vertices that do not adopt.
bool DiffusionPartition(State& st) {
  net1* net = st.CurrentNetwork;
  vec* V = st.CurrentVector;
  skupina* S = st.CurrentCluster;
  if (net == nullptr || V == nullptr || S == nullptr || V->dimen != net->dimen || S->dimen < 1)
    return Refused(st, "Network, Vector (of equal size) and nonempty Cluster needed!");
  const int n = net->dimen;
  if (const std::int32_t bad = ClusterMemberOutside(*S, n); bad != 0) {
    st.platform.ShowMessage("Value in Cluster: " + Str(bad) + " larger than dimension of network!");
    return false;
  }
  BeginCommand(st, "Diffusion Partition");
  clu1* D = NewPartition(st, n, true);
  std::int32_t* d = D->p.data();
  std::vector<std::int32_t> frontier;
  // The test on d lets a vertex listed twice in the cluster enter the frontier once; otherwise its
  // lines would be counted twice in heard.
  for (const std::int32_t v : ClusterMembers(*S))
    if (d[v] == 0) {
      d[v] = 1;
      frontier.push_back(v);
    }
  std::vector<std::int32_t> in;
  CountDegrees(*net, in, ModeInput);
  std::vector<std::int32_t> heard(static_cast<std::size_t>(n) + 1, 0);
  // Only a vertex that heard something new can adopt at a later step; at the
  // first step every vertex is looked at (a threshold of 0 or less adopts
  // without hearing anything).
  std::vector<std::int32_t> touched, next;
  std::vector<char> isTouched(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t step = 1;; ++step) {
    touched.clear();
    // The frontier holds the vertices that adopted at this step, so an adopter passes its message
    // on once and heard can accumulate across steps.
    for (const std::int32_t w : frontier)
      ForEachLineAtVertex(*net, w, ModeOutput, [&](linesp x) {
        const int u = OtherEnd(net->L(x), w);
        ++heard[u];
        if (!isTouched[u]) {
          isTouched[u] = 1;
          touched.push_back(u);
        }
      });
    const std::int32_t now = step + 1;
    next.clear();
    auto consider = [&](int v) {
      // With threshold 0.3 and 4 incoming lines, one adopter gives 0.25 and is not enough, while
      // two give 0.5. A vertex without incoming lines does not adopt here, whatever its threshold,
      // and the test on in[v] also guards the division.
      if (d[v] == 0 && in[v] > 0 && static_cast<double>(heard[v]) / in[v] >= V->p[v]) {
        d[v] = now;
        next.push_back(v);
      }
    };
    if (step == 1) {
      for (int v = 1; v <= n; ++v) consider(v);
    } else {
      for (const std::int32_t v : touched) consider(v);
    }
    // Resets the marks of this step's vertices alone, so a step costs no pass over the whole
    // network.
    for (const std::int32_t v : touched) isTouched[v] = 0;
    if (next.empty()) break;
    // New adopters speak at the next step, not within this one, so the order in which vertices are
    // considered does not matter.
    frontier.swap(next);
  }
  D->vsebina = Str(D->oznaka_tabele) + ". Diffusion partition of N" + Str(net->oznaka_tabele) +
               " according to V" + Str(V->oznaka_tabele) + " and Cluster" +
               Str(S->oznaka_tabele) + " (" + Str(n) + ")";
  LogLine(st, "C " + Str(D->oznaka_tabele) + " DIFFUS " + Str(net->oznaka_tabele) + " " +
                  Str(V->oznaka_tabele) + " " + Str(S->oznaka_tabele) + " (" + Str(n) + ")");
  EndCommand(st);
  return true;
}

// ---- Loops and line values with vectors ----

bool VectorFromLoops(State& st) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  vec* R = NewVector(st, n);
  ForEachLine(*net, [&](linesp x) {
    const lines& l = net->L(x);
    // Several loops at a vertex are summed, which relies on the new vector starting with zeros.
    if (l.loop()) R->p[l.i()] += l.val;
  });
  Title(*R, "Loops from N" + Str(net->oznaka_tabele));
  LogLine(st, "V " + Str(R->oznaka_tabele) + " GETLOOPS " + Str(net->oznaka_tabele) + " (" +
                  Str(n) + ")");
  return true;
}

// Adds a loop for each value that is not 0 and none for a zero. With makeNew false the lines go
// into the current network itself.
bool LoopsFromVector(State& st, bool makeNew, bool asEdges) {
  if (!NetworkAndVector(st)) return Refused(st, kNetworkVectorSize);
  vec& V = *st.CurrentVector;
  const std::int32_t net0 = st.CurrentNetwork->oznaka_tabele;
  net1* net = makeNew ? CopyNetworkAddVertices(st, *st.CurrentNetwork, 0, true)
                      : st.CurrentNetwork;
  // The room of all the loops first: the network never holds some of them.
  net->pool.Reserve(static_cast<std::size_t>(
      std::count_if(V.p.begin() + 1, V.p.begin() + V.dimen + 1, [](double x) { return x != 0; })));
  for (int v = 1; v <= V.dimen; ++v)
    if (V.p[v] != 0) AddLine(*net, v, v, 1, 1, V.p[v], asEdges, {}, 0);
  const std::string kind = asEdges ? "Edges" : "Arcs";
  net->vsebina = Str(net->oznaka_tabele) + ". Values from V" + Str(V.oznaka_tabele) +
                 " set as loops (" + kind + ") in N" + Str(net0) + " (" + Str(V.dimen) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " PUTLOOPS" + kind.substr(0, 1) + " " +
                  Str(V.oznaka_tabele) + " " + Str(net0) + " " + (makeNew ? "1" : "0") + " (" +
                  Str(V.dimen) + ")");
  return true;
}

bool MultiplyLinesByVector(State& st, bool rows) {
  if (!NetworkAndVector(st) || st.CurrentNetwork->dimen2 > 0) return Refused(st, kCompatibleSizes);
  vec& V = *st.CurrentVector;
  const std::int32_t net0 = st.CurrentNetwork->oznaka_tabele;
  net1* net = CopyNetwork(st, *st.CurrentNetwork, 0);
  // An edge carries one value but needs a different factor in each direction, so it must become
  // two arcs first. An edge 1-2 of value 3 with V = (2, 5) and rows chosen gives arcs of 6 and 15.
  SplitEdgesIntoArcs(*net, true);
  ForEachLine(*net, [&](linesp x) {
    lines& l = net->L(x);
    int t, h;
    LineTailHead(l, t, h);
    l.val *= V.p[rows ? t : h];
  });
  net->vsebina = Str(net->oznaka_tabele) + (rows ? ". Rows of N" : ". Columns of N") + Str(net0) +
                 " \"multiplied\" by V" + Str(V.oznaka_tabele) + " (" + Str(net->dimen) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " VECNET" + (rows ? "1 " : "0 ") +
                  Str(V.oznaka_tabele) + " " + Str(net0) + " (" + Str(net->dimen) + ")");
  return true;
}

// Scales the lines of a copy by the value of their row or of their column, so the vector's
// dimension must match the chosen mode and not the whole network.
bool MultiplyTwoModeLinesByVector(State& st, bool rows) {
  net1* source = st.CurrentNetwork;
  vec* V = st.CurrentVector;
  if (source == nullptr || V == nullptr || source->dimen2 <= 0 ||
      V->dimen != (rows ? source->dimen2 : source->dimen - source->dimen2))
    return Refused(st, kCompatibleSizes);
  const std::int32_t net0 = source->oznaka_tabele;
  net1* net = CopyNetwork(st, *source, 0);
  const int r = net->dimen2;
  std::int64_t skipped = 0;
  ForEachLine(*net, [&](linesp x) {
    lines& l = net->L(x);
    // A line inside one mode has no row or no column to take a value from.
    if (l.i() > r || l.j() <= r) {
      ++skipped;
      return;
    }
    l.val *= V->p[rows ? l.i() : l.j() - r];
  });
  if (skipped > 0)
    ShowWarning(st, Str(skipped) + " lines of N" + Str(net0) +
                        " do not join a row with a column: their values are unchanged.");
  net->vsebina = Str(net->oznaka_tabele) + (rows ? ". Rows of N" : ". Cols of N") + Str(net0) +
                 " by V" + Str(V->oznaka_tabele) + " (" + Str(net->dimen) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " VEC2MNET" + (rows ? "1 " : "0 ") +
                  Str(V->oznaka_tabele) + " " + Str(net0) + " (" + Str(net->dimen) + ")");
  return true;
}

// Replaces each line value by a combination of the first vector at its tail and the second at its
// head. The same vector may be passed for both. The old line values play no part in the result.
bool LineValuesFromVectors(State& st, vec* first, vec* second, int operation, bool makeNew) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr || first == nullptr || second == nullptr ||
      first->dimen != source->dimen || second->dimen != source->dimen ||
      operation < 1 || operation > 4)
    return Refused(st, "Network and (two) Vector(s) of equal size needed!");
  BeginCommand(st, "Changing line values accroding to values in vector(s)");
  ReportLine(st, first == second ? " Only one vector used."
                                 : " Different vectors for initial and terminal vertices used.");
  const std::int32_t net0 = source->oznaka_tabele;
  net1* net = makeNew ? CopyNetworkAddVertices(st, *source, 0, true) : source;
  const double zeroByZero = st.options.ZeroByZeroResult, byZero = st.options.DivByZeroResult;
  const double* a = first->p.data();
  const double* b = second->p.data();
  ForEachLine(*net, [&](linesp x) {
    lines& l = net->L(x);
    int t, h;
    LineTailHead(l, t, h);
    switch (operation) {
      case 1: l.val = a[t] + b[h]; break;
      // An edge has no direction to give the difference a sign, so its absolute value is stored;
      // an arc keeps the sign.
      case 2: l.val = l.edge() ? std::fabs(a[t] - b[h]) : a[t] - b[h]; break;
      case 3: l.val = a[t] * b[h]; break;
      default:
        // A zero divisor is settled by two options, one for 0 / 0 and one for other numerators, so
        // no division by 0 is carried out.
        l.val = b[h] != 0 ? a[t] / b[h] : a[t] == 0 ? zeroByZero : byZero;
    }
  });
  static const char* const kOp[] = {" sum ", " difference ", " product ", " quotient "};
  net->vsebina = Str(net->oznaka_tabele) + ". Line values in N" + Str(net0) + " replaced by" +
                 kOp[operation - 1] + "of values in V" + Str(first->oznaka_tabele) + " and V" +
                 Str(second->oznaka_tabele) + " (" + Str(net->dimen) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " NETVECT " + Str(net0) + " " +
                  Str(first->oznaka_tabele) + " " + Str(second->oznaka_tabele) + " " +
                  Str(operation) + " " + (makeNew ? "1" : "0") + " (" + Str(net->dimen) + ")");
  EndCommand(st);
  return true;
}

bool RemoveLinesInsideClustersByVector(State& st, bool makeNew, bool lower) {
  net1* source = st.CurrentNetwork;
  clu1* C = st.CurrentPartition;
  vec* V = st.CurrentVector;
  if (source == nullptr || C == nullptr || V == nullptr || C->dimen != source->dimen)
    return Refused(st, "Cannot execute operation!");
  // The vector is indexed by class number and not by vertex, so it needs an element for each class
  // up to the highest.
  if (V->dimen != HighestClass(C->p, C->dimen))
    return Refused(st, "Dimension of Vector must be equal to the highest cluster number in Partition!");
  const std::int32_t net0 = source->oznaka_tabele;
  net1* net = makeNew ? CopyNetworkAddVertices(st, *source, 0, true) : source;
  // Marks left below 1 by an earlier command must not delete lines here.
  MarkAllLines(*net);
  const std::int32_t* c = C->p.data();
  ForEachLine(*net, [&](linesp x) {
    lines& l = net->L(x);
    const std::int32_t k = c[l.i()];
    // Lines between classes are left alone. The upper limit matters for missing classes, which
    // HighestClass passes over and which would read beyond the vector.
    if (k != c[l.j()] || k < 1 || k > V->dimen) return;
    const double t = V->p[k];
    // Lines are marked here and removed after the walk, so the walk does not lose its place. A
    // value equal to the threshold stays in both forms.
    if (lower ? l.val < t : l.val > t) l.k = 0;
  });
  RemoveLinesMarkedBelow(*net, 1);
  const std::string word = lower ? "lower" : "higher";
  net->vsebina = Str(net->oznaka_tabele) + ". Removing lines inside clusters of N" + Str(net0) +
                 " according to C" + Str(C->oznaka_tabele) + " with value " + word + " than V" +
                 Str(V->oznaka_tabele) + " (" + Str(net->dimen) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + " REMLINCLUV" + (lower ? "LOWER " : "HIGHER ") +
                  Str(net0) + " " + Str(C->oznaka_tabele) + " " + Str(V->oznaka_tabele) + " [" +
                  (makeNew ? "1" : "0") + "] (" + Str(net->dimen) + ")");
  return true;
}

bool VectorToTwoModeNetwork(State& st, bool row) {
  vec* V = st.CurrentVector;
  if (V == nullptr) return false;
  const int m = V->dimen;
  BeginCommand(st, row ? "Transforming Vector to 2-Mode Network (Row)"
                       : "Transforming Vector to 2-Mode Network (Col)");
  // The row form has the single row 1 and columns 2..m + 1; the column form has rows 1..m and the
  // single column m + 1. Element 3 of the vector therefore becomes the edge 1-4 or, with m = 5,
  // the edge 3-6.
  net1* net = st.NewEmptyNetwork(m + 1, row ? 1 : m);
  for (int v = 1; v <= m; ++v) {
    const double x = V->p[v];
    // Written as a negation so that NaN is left out along with zero and negative values.
    if (!(x > 0)) continue;
    if (row) AddLine(*net, 1, v + 1, 1, 1, x, true, {}, 0);
    else AddLine(*net, v, m + 1, 1, 1, x, true, {}, 0);
  }
  const std::string which = row ? "(Row)" : "(Col)";
  net->vsebina = Str(net->oznaka_tabele) + ". 2-Mode Network " + which + " obtained from V" +
                 Str(V->oznaka_tabele) + " (" + Str(m + 1) + ")";
  LogLine(st, "N " + Str(net->oznaka_tabele) + (row ? " VEC2MROW " : " VEC2MCOL ") +
                  Str(V->oznaka_tabele) + " (" + Str(m + 1) + ")");
  EndCommand(st);
  return true;
}

// Follows, for each class of selected founders (vertices without incoming lines), how large a
// share of every vertex comes from it. Founders of the class have 1 and other founders 0; a later
// vertex has the mean of its predecessors. Afterwards the class with the largest share at a vertex
// gives its dominant class, and that share goes into a second vector.
bool ComputeGeneInfluence(State& st) {
  net1* net = st.CurrentNetwork;
  clu1* C = st.CurrentPartition;
  if (net == nullptr || C == nullptr || C->dimen != net->dimen)
    return Refused(st, "Network and Partition of equal size needed!");
  const int n = net->dimen;
  std::vector<std::int32_t> order(static_cast<std::size_t>(n) + 1, 0);
  // A vertex is computed from its predecessors, so these have to come earlier in the order; a
  // network with cycles has no such order and is refused.
  if (!TopologicalOrder(st, order)) return Refused(st, "Network is not acyclic!");
  std::vector<std::int32_t> in;
  CountDegrees(*net, in, ModeInput);
  std::vector<std::int32_t> F(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> classes;
  for (int v = 1; v <= n; ++v)
    if (in[v] == 0) {
      // F lists the founders still to be handled by their class; the others hold 0. It is cleared
      // class by class below, while C keeps the classes themselves.
      F[v] = C->p[v];
      if (F[v] > 0) classes.push_back(F[v]);
    }
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  // One vector of n values per class of founders, and three objects more.
  if (!EnoughMemoryForValues(st, (static_cast<std::int64_t>(classes.size()) + 2) * n,
                             sizeof(double)))
    return false;
  Adjacency g;
  BuildAdjacency(*net, ModeInput, WalkOrder::Ring, g);
  struct Gene {
    vec* vector;
    std::int32_t founderClass;
  };
  std::vector<Gene> genes;
  const std::string tail = " according to C" + Str(C->oznaka_tabele) + " in N" +
                           Str(net->oznaka_tabele) + " (" + Str(n) + ")";
  for (int p = 1; p <= n; ++p) {
    // The first founder of a class that is still listed starts its vector, whose title names that
    // vertex. The pass below clears F for the whole class, so a class gets one vector however many
    // founders it has.
    if (F[p] <= 0) continue;
    const std::int32_t cls = C->p[p];
    vec* G = NewVector(st, n);
    G->vsebina = Str(G->oznaka_tabele) + ". Gene Influence of cluster containing vertex " +
                 Str(p) + tail;
    double* g1 = G->p.data();
    for (int k = 1; k <= n; ++k) {
      const int v = order[k];
      if (in[v] == 0) {
        if (F[v] > 0 && C->p[v] == cls) {
          g1[v] = 1;
          F[v] = 0;
        } else {
          g1[v] = 0;
        }
        continue;
      }
      double sum = 0;
      for (const std::int32_t* q = g.Begin(v); q != g.End(v); ++q) sum += g1[*q];
      // Predecessors with shares 1 and 0.5 give 0.75. Vertices without incoming lines have left
      // the loop body before this point, so the divisor is not 0.
      g1[v] = sum / static_cast<double>(g.Degree(v));
    }
    genes.push_back({G, cls});
  }
  // Must precede the search for the best class, which dereferences its result and needs at least
  // one candidate.
  if (genes.empty()) return Refused(st, "No first vertex selected in the Partition!");
  clu1* D = NewPartition(st, n, true);
  D->vsebina = Str(D->oznaka_tabele) + ". Dominant Gene Partition" + tail;
  vec* DG = NewVector(st, n);
  DG->vsebina = Str(DG->oznaka_tabele) + ". Dominant Gene Vector" + tail;
  for (int v = 1; v <= n; ++v) {
    const Gene* best = nullptr;
    // The strict comparison keeps the earlier class when shares are equal, that is, the one whose
    // first founder has the lower number.
    for (const Gene& gene : genes)
      if (best == nullptr || gene.vector->p[v] > best->vector->p[v]) best = &gene;
    // A vertex that no selected class reaches gets neither a class nor a share.
    if (best->vector->p[v] > 0) {
      D->p[v] = best->founderClass;
      DG->p[v] = best->vector->p[v];
    }
  }
  LogLine(st, "V " + Str(DG->oznaka_tabele) + " GENETIC " + Str(net->oznaka_tabele) + " " +
                  Str(C->oznaka_tabele) + " (" + Str(n) + ")");
  return true;
}

}  // namespace vexal
