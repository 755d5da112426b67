// Degree partitions with the degree centralization, and core partitions.
#include "analysis/degrees.h"

#include "analysis/adjacency.h"
#include "core/bracket.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/subnet.h"
#include "core/text.h"
#include "objects/vectors.h"

namespace vexal {

const char* ModeWord(int mode) {
  switch (mode) {
    case ModeInput: return "Input ";
    case ModeOutput: return "Output ";
    default: return "All ";
  }
}

namespace {

inline constexpr double kNotComputed = -999999999.0;

// 0: neither; 1: a loop found first; 2: a multiple line found first. The
// output lines of every vertex are walked in ring order, so which of the two
// is met first is the one the rings give.
int FindLoopOrMultipleLine(const net1& net) {
  const int n = net.dimen;
  std::vector<std::int32_t> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const linesp start = net.vl[v];
    for (linesp x = FirstLineAtVertex(net, start, v, ModeOutput); x != NilLine;
         x = NextLineAtVertex(net, start, x, v, ModeOutput)) {
      const int u = OtherEnd(net.L(x), v);
      if (u == v) return 1;
      if (seen[u] == v) return 2;
      seen[u] = v;
    }
  }
  return 0;
}

}  // namespace

bool DegreePartition(State& st, clu1*& partition, int mode) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  const std::string modeWord = ModeWord(mode);
  clu1* c = NewPartition(st, n, true);
  partition = c;
  st.CommandResults[0] = kNotComputed;
  BeginCommand(st, modeWord + "degree centrality of " + net->vsebina);
  std::vector<std::int32_t> degree;
  const bool arcs = CountDegrees(*net, degree, mode);
  for (int v = 1; v <= n; ++v) c->p[v] = degree[v];
  const std::string netNo = std::to_string(net->oznaka_tabele);
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " DEGC " + netNo + " [" +
                  std::to_string(mode) + "] (" + std::to_string(n) + ")");
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + modeWord + "Degree partition of N" +
               netNo + " (" + std::to_string(n) + ")";

  vec* d = NewVector(st, n);
  const int r = net->dimen2;
  double largest = 0, sum = 0;
  for (int v = 1; v <= n; ++v) {
    double x;
    if (r == 0) {
      // One vertex has no other to be linked to: its normalized degree is 0.
      x = n > 1 ? static_cast<double>(degree[v]) / (n - 1) : 0.0;
      if (mode == ModeAll && arcs) x /= 2;
    } else {
      const int others = v <= r ? n - r : r;
      x = others > 0 ? static_cast<double>(degree[v]) / others : 0.0;
    }
    d->p[v] = x;
    if (x > largest) largest = x;
    sum += x;
  }
  d->vsebina = std::to_string(d->oznaka_tabele) + ". Normalized " + modeWord +
               "Degree partition of N" + netNo + " (" + std::to_string(n) + ")";

  if (n > 2 && r == 0) {
    std::string message;
    switch (FindLoopOrMultipleLine(*net)) {
      case 1:
        message = "Degree centralization cannot be computed since the network contains loops!";
        break;
      case 2:
        message =
            "Degree centralization cannot be computed since the network contains multiple lines!";
        break;
      default: {
        const double c2 = (arcs && mode != ModeAll) ? (n * largest - sum) / (n - 1)
                                                    : (n * largest - sum) / (n - 2);
        st.CommandResults[0] = c2;
        message = "Network " + modeWord + "Degree Centralization = " + RealToStr(0, 8, c2);
      }
    }
    const std::string dashes(message.size(), '-');
    ReportLine(st, dashes);
    ReportLine(st, message);
    ReportLine(st, dashes);
  }
  EndCommand(st);
  return true;
}

int ComputeCoreNumbers(State& st, std::vector<std::int32_t>& deg) {
  const net1& net = *st.CurrentNetwork;
  const int n = net.dimen;
  const int mode = st.LineDirectionMode;
  CountDegrees(net, deg, mode);
  if (n == 0) return 0;
  // The lines whose other end loses a degree when a vertex goes: the reverse
  // direction of the mode. Core numbers do not depend on the order in which
  // the lines are met, so the cheapest snapshot serves.
  const int reverse = mode == ModeInput ? ModeOutput : mode == ModeOutput ? ModeInput : ModeAll;
  Adjacency g;
  BuildAdjacency(net, reverse, WalkOrder::Any, g);
  int maxDeg = 0;
  for (int v = 1; v <= n; ++v) maxDeg = std::max(maxDeg, static_cast<int>(deg[v]));
  std::vector<std::int32_t> bin(static_cast<std::size_t>(maxDeg) + 1, 0);
  for (int v = 1; v <= n; ++v) ++bin[deg[v]];
  std::int32_t startPos = 1;
  for (int d = 0; d <= maxDeg; ++d) {
    const std::int32_t num = bin[d];
    bin[d] = startPos;
    startPos += num;
  }
  std::vector<std::int32_t> pos(static_cast<std::size_t>(n) + 1), vert(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) {
    pos[v] = bin[deg[v]];
    vert[pos[v]] = v;
    ++bin[deg[v]];
  }
  for (int d = maxDeg; d >= 1; --d) bin[d] = bin[d - 1];
  bin[0] = 1;
  for (int i = 1; i <= n; ++i) {
    if ((i & 1023) == 0) ReportProgress(st, static_cast<double>(i) / n);
    const std::int32_t v = vert[i];
    const std::int32_t dv = deg[v];
    for (const std::int32_t* p = g.Begin(v); p != g.End(v); ++p) {
      const std::int32_t u = *p;
      const std::int32_t du = deg[u];
      if (du > dv) {
        const std::int32_t pu = pos[u];
        const std::int32_t pw = bin[du];
        const std::int32_t w = vert[pw];
        if (u != w) {
          pos[u] = pw;
          vert[pu] = w;
          pos[w] = pu;
          vert[pw] = u;
        }
        ++bin[du];
        deg[u] = du - 1;
      }
    }
  }
  if (n > 1000000) ReportLine(st, RealToStr(7, 2, 100.0) + "% finished.");
  int highest = 0;
  for (int v = 1; v <= n; ++v) highest = std::max(highest, static_cast<int>(deg[v]));
  return highest;
}

bool CorePartition(State& st, clu1*& partition) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return false;
  const int n = net->dimen;
  const int mode = st.LineDirectionMode;
  BeginCommand(st, "Core Partition");
  clu1* c = NewPartition(st, n, true);
  partition = c;
  const int highest = ComputeCoreNumbers(st, c->p);
  st.CommandResults[0] = highest;
  EndCommand(st);
  const std::string netNo = std::to_string(net->oznaka_tabele);
  c->vsebina = std::to_string(c->oznaka_tabele) + ". " + ModeWord(mode) + "core partition of N" +
               netNo + " (" + std::to_string(n) + ", core=" + std::to_string(highest) + ")";
  LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " CORE " + netNo + " [" +
                  std::to_string(mode) + "] (" + std::to_string(n) + ")");
  return true;
}

}  // namespace vexal
