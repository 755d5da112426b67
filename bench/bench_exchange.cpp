// Foreign formats, time events and tab-delimited exports: UCINET DL reading
// against igraph's DL reader, time events reading and writing against
// igraph's edge-list reader and writer, and the tab-delimited exports
// against NumPy's savetxt. Prints RATIO lines, and after the time events
// writing a CHECK line, or MISMATCH when the file's events differ from the
// records.
#include <igraph.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "files/tabexport.h"
#include "files/timeevents.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s failed\n", what);
  std::exit(1);
}

void Forget(State& st) {
  st.Networks.clear();
  st.CurrentNetwork = nullptr;
  st.Vectors.clear();
  st.CurrentVector = nullptr;
  st.report.Clear();
}

// Appends an integer.
void Int(std::string& b, long x) {
  char tmp[24];
  b.append(tmp, std::to_chars(tmp, tmp + sizeof tmp, x).ptr);
}

void Flush(std::string& b, std::FILE* f, bool always = false) {
  if (!always && b.size() < (1u << 21)) return;
  std::fwrite(b.data(), 1, b.size(), f);
  b.clear();
}

// ---- UCINET DL: a 5,000 x 5,000 binary matrix ----

void DlRead(State& st) {
  const int n = 5000;
  std::mt19937_64 rng(20261214);
  std::bernoulli_distribution one(0.1);
  std::string rows;
  rows.reserve(static_cast<std::size_t>(n) * n * 2);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      rows += one(rng) ? '1' : '0';
      rows += j + 1 < n ? ' ' : '\n';
    }
  }
  {
    std::FILE* f = std::fopen("m.dat", "wb");
    std::FILE* g = std::fopen("igraph.dl", "wb");
    std::fprintf(f, "DL\nN=%d NM=1\nFORMAT = FULLMATRIX DIAGONAL PRESENT\nDATA:\n", n);
    std::fprintf(g, "DL n=%d\nformat = fullmatrix\ndata:\n", n);
    std::fwrite(rows.data(), 1, rows.size(), f);
    std::fwrite(rows.data(), 1, rows.size(), g);
    std::fclose(f);
    std::fclose(g);
  }
  std::size_t lines = 0;
  const double v = bench::Best(3, [&] {
    Forget(st);
    int kind = 0;
    std::int32_t m = 0;
    if (!ReadNetworkFile(st, "m.dat", kind, m)) Fail("reading m.dat");
    lines = st.CurrentNetwork->LineCount();
  });
  Forget(st);
  igraph_integer_t edges = 0;
  const double i = bench::Best(3, [&] {
    std::FILE* f = std::fopen("igraph.dl", "r");
    igraph_t g;
    if (igraph_read_graph_dl(&g, f, IGRAPH_DIRECTED) != IGRAPH_SUCCESS) Fail("igraph_read_graph_dl");
    edges = igraph_ecount(&g);
    igraph_destroy(&g);
    std::fclose(f);
  });
  if (static_cast<igraph_integer_t>(lines) != edges)
    std::printf("WARNING dl_read: %zu lines, igraph %ld edges\n", lines, static_cast<long>(edges));
  bench::Ratio("dl_read", v, "igraph", i, 3);
  std::remove("m.dat");
  std::remove("igraph.dl");
}

// ---- Time events: 10,000,000 events ----

void TimRead(State& st) {
  const int n = 1000000;
  const long events = 10000000;
  std::mt19937_64 rng(20261215);
  std::uniform_int_distribution<int> vertex(1, n);
  {
    std::FILE* f = std::fopen("big.tim", "wb");
    std::FILE* g = std::fopen("pairs.edges", "wb");
    std::string b = "*Vertices " + std::to_string(n) + "\n*Events\n", e;
    for (long k = 0; k < events; ++k) {
      if (k % 5000 == 0) {
        b += "TI ";
        Int(b, k / 5000 + 1);
        b += '\n';
      }
      const int i = vertex(rng), j = vertex(rng);
      b += "AA ";
      Int(b, i);
      b += ' ';
      Int(b, j);
      b += '\n';
      Int(e, i - 1);
      e += ' ';
      Int(e, j - 1);
      e += '\n';
      Flush(b, f);
      Flush(e, g);
    }
    Flush(b, f, true);
    Flush(e, g, true);
    std::fclose(f);
    std::fclose(g);
  }
  std::size_t lines = 0;
  const double v = bench::Best(2, [&] {
    Forget(st);
    if (!ReadTimeEventsFile(st, "big.tim")) Fail("reading big.tim");
    lines = st.CurrentNetwork->LineCount();
  });
  Forget(st);
  igraph_integer_t edges = 0;
  const double i = bench::Best(2, [&] {
    std::FILE* f = std::fopen("pairs.edges", "r");
    igraph_t g;
    igraph_read_graph_edgelist(&g, f, 0, IGRAPH_DIRECTED);
    edges = igraph_ecount(&g);
    igraph_destroy(&g);
    std::fclose(f);
  });
  if (static_cast<igraph_integer_t>(lines) != edges)
    std::printf("WARNING tim_read: %zu lines, igraph %ld edges\n", lines, static_cast<long>(edges));
  bench::Ratio("tim_read", v, "igraph", i, 3);
  std::remove("big.tim");
  std::remove("pairs.edges");
}

// ---- Time events: writing 100,000 vertices and 1,000,000 lines over 1..2000 ----
// The peer writes what the file holds as far as an edge list can: the ends
// of every line event of the file (a line added, shown again or hidden), in
// the file's order, one line each. The writer does more: it reads every
// element's time record, groups the openings and closings by time point,
// writes the vertices with their labels and places, the keywords, the line
// values and the time points, follows the hiding of lines in parallel, and
// saves safely (a temporary file flushed to the disk, then renamed). In
// tim_write a line's record is one range (a third of them open to the
// end), which the writer reads directly: 1.67 million line events; in
// tim_write_ranges it holds 2 to 4 ranges, so a line is added once and then
// shown and hidden again: 5.7 million. The file written is checked by
// counting its events against the records: a vertex added and a line added
// once each, a line shown again for each further range and hidden at the
// end of each closed one.

// The events a file must hold: "AV", "AA", "SA" and "HA" lines, and the sum
// of the ends of the added lines; with `ends`, the ends of every line event
// (0-based, in the order of the file) are appended to it.
struct TimCounts {
  long addV = 0, addA = 0, showA = 0, hideA = 0;
  unsigned long long ends = 0;
  bool operator==(const TimCounts&) const = default;
};

TimCounts CountTimEvents(const char* file, igraph_vector_int_t* ends = nullptr) {
  TimCounts c;
  std::FILE* f = std::fopen(file, "rb");
  if (f == nullptr) return c;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    const std::string_view w(line, 3);
    const bool add = w == "AA ", show = w == "SA ", hide = w == "HA ";
    if (w == "AV ") ++c.addV;
    if (!add && !show && !hide) continue;
    c.showA += show;
    c.hideA += hide;
    c.addA += add;
    long i = 0, j = 0;
    std::sscanf(line + 3, "%ld %ld", &i, &j);
    if (add) c.ends += static_cast<unsigned long long>(i) * 1000003ULL + static_cast<unsigned long long>(j);
    if (ends != nullptr) {
      igraph_vector_int_push_back(ends, i - 1);
      igraph_vector_int_push_back(ends, j - 1);
    }
  }
  std::fclose(f);
  return c;
}

void TimWrite(State& st, const char* name, bool manyRanges) {
  const int n = 100000;
  const long m = 1000000;
  Forget(st);
  net1& g = *st.NewEmptyNetwork(n, 0);
  std::mt19937_64 rng(20261216);
  std::uniform_int_distribution<int> vertex(1, n), time(1, 2000), ranges(2, 4), third(0, 2);
  TimCounts expected;
  for (int v = 1; v <= n; ++v) {
    const int a = time(rng);
    g.vd[v].opis = g.NewDescriptionCell(" [" + std::to_string(a) + "-*]");
    ++expected.addV;
  }
  std::vector<int> points;
  for (long k = 0; k < m; ++k) {
    const int i = vertex(rng), j = vertex(rng);
    std::string label;
    if (!manyRanges) {
      int a = time(rng), b = time(rng);
      if (a > b) std::swap(a, b);
      const bool open = k % 3 == 0;
      label = open ? " [" + std::to_string(a) + "-*]" : " [" + std::to_string(a) + "-" + std::to_string(b) + "]";
      expected.hideA += !open;
    } else {
      // 2 to 4 ranges apart from each other, the last open to the end one
      // time in three.
      const int r = ranges(rng);
      points.clear();
      while (static_cast<int>(points.size()) < 2 * r) {
        const int t = time(rng);
        if (std::find(points.begin(), points.end(), t) == points.end()) points.push_back(t);
      }
      std::sort(points.begin(), points.end());
      const bool open = third(rng) == 0;
      label = " [";
      for (int q = 0; q < r; ++q) {
        label += std::to_string(points[2 * q]) + "-";
        label += q == r - 1 && open ? "*" : std::to_string(points[2 * q + 1]);
        label += q == r - 1 ? "]" : ",";
      }
      expected.showA += r - 1;
      expected.hideA += open ? r - 1 : r;
    }
    ++expected.addA;
    expected.ends += static_cast<unsigned long long>(i) * 1000003ULL + static_cast<unsigned long long>(j);
    AddLine(g, i, j, 1, 1, 1, false, label, 0);
  }
  const double v = bench::Best(3, [&] {
    if (!WriteTimeEventsFile(st, "out.tim")) Fail("writing out.tim");
  });
  igraph_vector_int_t events;
  igraph_vector_int_init(&events, 0);
  const TimCounts found = CountTimEvents("out.tim", &events);
  igraph_t ig;
  igraph_create(&ig, &events, n, IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&events);
  const double i = bench::Best(3, [&] {
    std::FILE* f = std::fopen("out.edges", "w");
    igraph_write_graph_edgelist(&ig, f);
    std::fclose(f);
  });
  igraph_destroy(&ig);
  bench::Ratio(name, v, "igraph", i, 3);
  if (!(found == expected))
    std::printf("MISMATCH %s: %ld AV, %ld AA, %ld SA, %ld HA lines where the records give %ld, %ld, %ld, %ld%s\n",
                name, found.addV, found.addA, found.showA, found.hideA, expected.addV, expected.addA,
                expected.showA, expected.hideA, found.ends == expected.ends ? "" : ", other ends");
  else
    std::printf("CHECK %s: %ld AV, %ld AA, %ld SA, %ld HA lines, as the records give\n", name, found.addV,
                found.addA, found.showA, found.hideA);
  std::remove("out.tim");
  std::remove("out.edges");
  Forget(st);
}

// ---- Tab-delimited: a 3,000 x 3,000 network and 1,000,000 x 4 vectors ----

void Tab(State& st) {
  Forget(st);
  const int n = 3000;
  net1& g = *st.NewEmptyNetwork(n, 0);
  std::mt19937_64 rng(20261217);
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_real_distribution<double> value(0.5, 2.0);
  for (long k = 0; k < 900000; ++k) AddLine(g, vertex(rng), vertex(rng), 1, 1, value(rng), false, {}, 0);
  const double net = bench::Best(3, [&] {
    if (!ExportNetworkTabDelimited(st, g, "net.txt")) Fail("writing net.txt");
  });
  const double netPeer = bench::PythonPeerSeconds(
      std::filesystem::current_path(), "tab_net_peer",
      "import time, numpy as np\n"
      "rng = np.random.default_rng(1)\n"
      "a = np.zeros((3000, 3000))\n"
      "i = rng.integers(0, 3000, 900000); j = rng.integers(0, 3000, 900000)\n"
      "np.add.at(a, (i, j), rng.uniform(0.5, 2.0, 900000))\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter()\n"
      "    np.savetxt('peer.txt', a, delimiter='\\t', fmt='%.7g')\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n");
  if (netPeer > 0) bench::Ratio("tab_network", net, "numpy", netPeer, 3);
  else std::printf("SKIP tab_network: numpy not available\n");
  Forget(st);

  const int rows = 1000000;
  std::uniform_real_distribution<double> x(-1000.0, 1000.0);
  for (int k = 0; k < 4; ++k) {
    vec* v = NewVector(st, rows);
    for (int r = 1; r <= rows; ++r) v->p[static_cast<std::size_t>(r)] = k == 0 ? r % 17 : x(rng);
  }
  const double vectors = bench::Best(3, [&] {
    if (!ExportPartitionsVectorsTabDelimited(st, "vec.txt", TabAll, TabVectors, 1))
      Fail("writing vec.txt");
  });
  const double vecPeer = bench::PythonPeerSeconds(
      std::filesystem::current_path(), "tab_vec_peer",
      "import time, numpy as np\n"
      "rng = np.random.default_rng(2)\n"
      "a = rng.uniform(-1000, 1000, (1000000, 4))\n"
      "best = 1e300\n"
      "for r in range(3):\n"
      "    t = time.perf_counter()\n"
      "    np.savetxt('peer.txt', a, delimiter='\\t', fmt='%.7g')\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print(best)\n");
  if (vecPeer > 0) bench::Ratio("tab_vectors", vectors, "numpy", vecPeer, 3);
  else std::printf("SKIP tab_vectors: numpy not available\n");
  std::remove("net.txt");
  std::remove("vec.txt");
  std::remove("peer.txt");
  Forget(st);
}

}  // namespace

// With arguments, only the cases named ("tim_write", "tim_write_ranges",
// "tab" for both tab cases), for profiling one of them.
int main(int argc, char** argv) {
  ScriptedPlatform platform;
  platform.memory = QuerySystemMemory();
  State st(platform);
  CreateSessionLogFile(st, ".");
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int k = 1; k < argc; ++k)
      if (std::string_view(argv[k]) == name) return true;
    return false;
  };
  if (wanted("dl_read")) DlRead(st);
  if (wanted("tim_read")) TimRead(st);
  if (wanted("tim_write")) TimWrite(st, "tim_write", false);
  if (wanted("tim_write_ranges")) TimWrite(st, "tim_write_ranges", true);
  if (wanted("tab")) Tab(st);
  return 0;
}
