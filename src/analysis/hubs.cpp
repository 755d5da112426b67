// Important vertices by power iteration.
#include "analysis/hubs.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/adjacency.h"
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

// Stored as the command's result 0 when the centralization is not computed.
constexpr double kNotComputed = -999999999;
// Bound on the largest absolute change of a single weight in one round; a round below it ends the
// iteration.
constexpr double kConverged = 1e-4;

// sum over the snapshot's lines at i of weight(other end) * value.
void Products(const Adjacency& g, const std::vector<double>& weight, int from, int to, std::vector<double>& out) {
  // The sums go to a separate vector because later rows still read the old weights; cells of out
  // beyond from..to keep their values. Parallel lines each add their own product.
  for (int i = from; i <= to; ++i) {
    if ((i & 1023) == 0) CheckStop();  // per block of rows: the weights are the caller's scratch
    double s = 0;
    for (std::size_t e = g.start[i]; e < g.start[i + 1]; ++e) s += weight[g.adj[e]] * g.val[e];
    out[i] = s;
  }
}

// The iteration loop shared by both commands: `step` makes one round and
// returns the largest change; progress lines, the count and the limit.
template <class Step>
void Iterate(State& st, bool& zero, Step step) {
  const double started = st.platform.Now();
  std::int64_t count = 0;
  // Starts above the bound so that the first round is run before any change is known.
  double change = 1;
  while (change >= kConverged && count < kMostWeightIterations) {
    CheckStop();
    const double now = st.platform.Now();
    // Times are in days, so 86400 turns the difference into seconds: 0.0002 days is 17.28 seconds
    // and gives a report. The time of the last report is kept in the state, which spaces the lines
    // more than 10 seconds apart.
    if ((now - st.LastProgressTime) * 86400.0 > 10.0) {
      ReportLine(st, IntToStrWidth(count, 10) + " iterations. Time spent: " + ElapsedText(started, now).substr(0, 50));
      st.LastProgressTime = now;
    }
    ++count;
    change = step();
  }
  ReportLine(st, IntToStrWidth(count, 10) + " iterations.");
  // Tests the change and not the count, so a run that converges in the very last permitted round
  // gets no such message.
  if (change >= kConverged)
    ReportLine(st, " No convergence after " + std::to_string(kMostWeightIterations) +
                       " iterations: the weights of the last iteration are given.");
  // The flag belongs to the caller and is set inside step. It stays set once one round has met a
  // side with only zero products.
  if (zero) ReportLine(st, " Some weights are 0: all their products were 0.");
}

std::string Dim(int n) { return " (" + std::to_string(n) + ")"; }

}  // namespace

// Scales source[from..to] to Euclidean length 1, writes it to target and returns the largest
// absolute difference from what target held before. With source 3, 4 and target 0, 0 the length is
// 5, target becomes 0.6, 0.8 and the result is 0.8. The flag zero is only ever set here, so
// clearing it is up to the caller; an empty range leaves it alone and returns 0.
double NormalizeWeights(const std::vector<double>& source, std::vector<double>& target, int from, int to,
                        bool& zero) {
  double sum = 0;
  for (int i = from; i <= to; ++i) sum += source[i] * source[i];
  const double length = std::sqrt(sum);
  double change = 0;
  // A side whose products are all 0 has no direction to scale: its weights
  // become 0 rather than 0 / 0.
  if (to >= from && !(length > 0)) zero = true;
  for (int i = from; i <= to; ++i) {
    const double x = length > 0 ? source[i] / length : 0.0;
    change = std::max(change, std::abs(x - target[i]));
    target[i] = x;
  }
  return change;
}

// Marks the vertices of from..to that k successive picks would reach, which can be fewer than k.
// For weights 0.8, 0, 0.6 and k = 3 the picks are vertices 1 and 3, then vertex 1 again as the
// first that counts as 0, so two marks result.
void MarkLargestWeights(const std::vector<double>& weights, int from, int to, std::vector<char>& marks,
                        std::int64_t k) {
  // Only this range is cleared, so one array can be reused for another ranking or hold the marks
  // of two disjoint ranges.
  for (int i = from; i <= to; ++i) marks[i] = 0;
  if (to < from || k <= 0) return;
  // The picks of "the first largest, then set it to 0", k times, without the
  // k scans: the positive weights in falling order first, then the first
  // vertex of weight 0 (a picked one counts as 0) for all further picks.
  std::vector<std::int32_t> order;
  for (int i = from; i <= to; ++i)
    if (weights[i] > 0) order.push_back(i);
  // The stable sort keeps equal weights in vertex order, so the lower number is picked first.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return weights[x] > weights[y]; });
  std::int64_t picks = 0;
  for (const std::int32_t i : order) {
    if (picks == k) return;
    marks[i] = 1;
    ++picks;
  }
  if (picks == k) return;
  int first = -1;
  // Reached only with picks left over, when every positive weight is already marked.
  for (int i = from; i <= to && first < 0; ++i)
    if (weights[i] == 0 || marks[i]) first = i;
  if (first < 0) {
    // Only negative weights: the largest is picked once and is 0 afterwards.
    first = from;
    for (int i = from + 1; i <= to; ++i)
      if (weights[i] > weights[first]) first = i;
  }
  marks[first] = 1;
}

// Alternates between the two sides until neither changes much: authority weights come from the hub
// weights over the in adjacency, hub weights from the new authority weights over the out
// adjacency. Then it makes two vectors, the centralization where it applies, and a partition of
// the h strongest hubs and a strongest authorities.
bool ComputeHubsAuthorities(State& st, std::int32_t h, std::int32_t a) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen;
  BeginCommand(st, "Hubs & Authorities");
  Adjacency in, out;
  BuildAdjacency(net, ModeInput, WalkOrder::Ring, in, true);
  BuildAdjacency(net, ModeOutput, WalkOrder::Ring, out, true);
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  // Cell 0 is unused, as vertices count from 1. The ones in scratch are the starting weights,
  // which scaling turns into 1/sqrt(n) each, 0.5 for n = 4.
  std::vector<double> hubs(size, 0.0), auth(size, 0.0), scratch(size, 1.0);
  bool zero = false;
  NormalizeWeights(scratch, hubs, 1, n, zero);
  NormalizeWeights(scratch, auth, 1, n, zero);
  zero = false;
  Iterate(st, zero, [&] {
    Products(in, hubs, 1, n, scratch);
    const double dA = NormalizeWeights(scratch, auth, 1, n, zero);
    // Uses the authority weights updated just above, so the order of the two halves of a round
    // matters.
    Products(out, auth, 1, n, scratch);
    const double dH = NormalizeWeights(scratch, hubs, 1, n, zero);
    return std::max(dA, dH);
  });
  vec* hubVector = NewVector(st, n);
  std::copy(hubs.begin() + 1, hubs.end(), hubVector->p.begin() + 1);
  vec* authVector = NewVector(st, n);
  std::copy(auth.begin() + 1, auth.end(), authVector->p.begin() + 1);

  st.CommandResults[0] = kNotComputed;
  // The centralization needs at least one line, and every line must be an edge of value 1.
  bool unit = net.LineCount() > 0;
  ForEachLine(net, [&](linesp x) { unit = unit && net.L(x).edge() && net.L(x).val == 1.0; });
  // Below three vertices the largest possible sum of differences is 0.
  if (unit && n > 2) {
    const double m = *std::max_element(auth.begin() + 1, auth.end());
    double s = 0;
    for (int v = 1; v <= n; ++v) s += m - auth[v];
    // The divisor is 0 for n = 1 and n = 2, which the test on n keeps out; for n = 5 it is (4 - 2)
    // / sqrt(2), about 1.414.
    st.CommandResults[0] = s / ((n - 1 - std::sqrt(n - 1.0)) / std::sqrt(2.0));
    const std::string rule(47, '-');
    ReportLine(st, rule);
    ReportLine(st, "Network Eigenvector Centralization = " + RealToStr(0, 8, st.CommandResults[0]));
    ReportLine(st, rule);
  }
  clu1* part = NewPartition(st, n, true);
  std::vector<char> marks(size, 0);
  MarkLargestWeights(auth, 1, n, marks, a);
  // Adding relies on the new partition starting with 0 in every cell.
  for (int v = 1; v <= n; ++v) part->p[v] += marks[v];
  MarkLargestWeights(hubs, 1, n, marks, h);
  for (int v = 1; v <= n; ++v) {
    // Authority only 1, both 2, hub only 3.
    const std::int32_t c = part->p[v] + 2 * marks[v];
    // The sum gives 2 for a hub only and 3 for both, so these two values are swapped.
    part->p[v] = c == 2 ? 3 : c == 3 ? 2 : c;
  }
  const std::string netNo = std::to_string(net.oznaka_tabele);
  hubVector->vsebina = std::to_string(hubVector->oznaka_tabele) + ". Hub Weights of N" + netNo + Dim(n);
  authVector->vsebina = std::to_string(authVector->oznaka_tabele) + ". Authority Weights of N" + netNo + Dim(n);
  const std::string counts = std::to_string(h) + "," + std::to_string(a);
  part->vsebina = std::to_string(part->oznaka_tabele) + ". Hubs and Authorities of N" + netNo + " (" +
                  std::to_string(n) + ", hubs=" + std::to_string(h) + ", auth=" + std::to_string(a) + ")";
  LogLine(st, "C " + std::to_string(part->oznaka_tabele) + " HUBSAUTH " + netNo + " [" + counts + "]" + Dim(n));
  st.CurrentVector = authVector;
  EndCommand(st);
  return true;
}

// Works on one weight vector in two parts, vertices 1..rows and rows + 1..n, each scaled to length
// 1 on its own. The h largest of the first part get class 1, the a largest of the second class 2,
// all others 0.
bool ComputeImportantVertices(State& st, std::int32_t h, std::int32_t a) {
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  const net1& net = *source;
  const int n = net.dimen, rows = net.dimen2;
  // Both parts must have at least one vertex.
  if (rows <= 0 || rows >= n) {
    ShowWarning(st, "Not a 2-Mode network!");
    return false;
  }
  BeginCommand(st, "Important vertices");
  Adjacency g;
  BuildAdjacency(net, ModeAll, WalkOrder::Ring, g, true);
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  std::vector<double> weight(size, 0.0), scratch(size, 1.0);
  bool zero = false;
  // With 4 and 9 vertices in the parts, the starting weights are 1/2 and 1/3.
  NormalizeWeights(scratch, weight, 1, rows, zero);
  NormalizeWeights(scratch, weight, rows + 1, n, zero);
  Iterate(st, zero, [&] {
    Products(g, weight, 1, rows, scratch);
    const double dR = NormalizeWeights(scratch, weight, 1, rows, zero);
    // Reads the first part as just rescaled, not as it was when the round began.
    Products(g, weight, rows + 1, n, scratch);
    const double dC = NormalizeWeights(scratch, weight, rows + 1, n, zero);
    return std::max(dR, dC);
  });
  vec* result = NewVector(st, n);
  std::copy(weight.begin() + 1, weight.end(), result->p.begin() + 1);
  clu1* part = NewPartition(st, n, true);
  std::vector<char> marks(size, 0);
  MarkLargestWeights(weight, 1, rows, marks, h);
  // The ranges do not overlap, so this call leaves the marks of the first part in place.
  MarkLargestWeights(weight, rows + 1, n, marks, a);
  for (int v = 1; v <= n; ++v) part->p[v] = marks[v] ? (v <= rows ? 1 : 2) : 0;
  const std::string netNo = std::to_string(net.oznaka_tabele);
  result->vsebina = std::to_string(result->oznaka_tabele) + ". Weights of N" + netNo + Dim(n);
  part->vsebina = std::to_string(part->oznaka_tabele) + ". Important vertices of N" + netNo + " (" +
                  std::to_string(n) + ", hubs=" + std::to_string(h) + ", auth=" + std::to_string(a) + ")";
  LogLine(st, "C " + std::to_string(part->oznaka_tabele) + " IMPVERT " + netNo + " [" + std::to_string(h) + "," +
                  std::to_string(a) + "]" + Dim(n));
  EndCommand(st);
  return true;
}

}  // namespace vexal
